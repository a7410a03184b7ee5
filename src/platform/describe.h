// SPDX-License-Identifier: MIT
#pragma once
// A type names its members once, in a static describe(v) that hands each name with a member
// pointer to a visitor:
//
//   struct Level {
//     std::string level;
//     int score = 0;
//     static void describe(auto& v) {
//       v.field("level", &Level::level);
//       v.field("score", &Level::score);
//     }
//   };
//
// The JSON reader (json.h) fills records through it; a component's surface table
// (engine/surface.h) is built from it, with properties and operations beside the fields.
#include <concepts>
#include <string_view>

namespace tr {

template <class T, class Visitor>
concept DescribedFor = requires(Visitor& v) {
  T::describe(v);
};

}  // namespace tr
