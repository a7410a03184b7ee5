// SPDX-License-Identifier: MIT
#pragma once
// The ranges the game is built for, checked as its data is read: the roads, terrain and scenery of
// a track file and the markers of a level. A number past them (a 3e38 m straight, a terrain of
// 1e9 m, a hundred million trees) would allocate without bound or overflow the sizes computed
// from it; the problem names the file, the road or level, and the member.
#include <cstddef>
#include <optional>
#include <string>

#include "content/level_content.h"
#include "content/road/road_data.h"

namespace content {

// Collects the first number out of its range, as "<where><member> must be ...".
class RangeCheck {
 public:
  explicit RangeCheck(std::string where) : where_(std::move(where)) {}
  RangeCheck& number(const std::string& member, double value, double lo, double hi);
  RangeCheck& count(const std::string& member, std::size_t n, std::size_t most);
  // Each of `values` in [lo, hi]; for coordinates and the like.
  template <class Values>
  RangeCheck& each(const std::string& member, const Values& values, double lo, double hi) {
    for (std::size_t i = 0; i < values.size() && !problem_; ++i) {
      number(member + "[" + std::to_string(i) + "]", static_cast<double>(values[i]), lo, hi);
    }
    return *this;
  }
  RangeCheck& fail(const std::string& why);
  const std::optional<std::string>& problem() const { return problem_; }

 private:
  std::string where_;
  std::optional<std::string> problem_;
};

// Why the track file's data is out of the game's ranges, or nullopt; `file` starts the message.
std::optional<std::string> trackRangeProblem(const TrackDef& def, const std::string& file);

// Why a level's data is out of the game's ranges, or nullopt; `where` starts the message.
std::optional<std::string> levelRangeProblem(const LevelDef& def, const std::string& where);

// Why a road as laid leaves the world the terrain and the road index cover, or nullopt.
std::optional<std::string> roadOutsideWorld(const Road& road);

}  // namespace content
