// SPDX-License-Identifier: MIT
#pragma once
// Animation controllers as the game drives them: named boolean parameters ("isWalking").
#include <map>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object_ref.h"

namespace tr {

class Animator : public WithSurface<Animator> {
 public:
  static constexpr const char* kType = "Animator";

  void setBool(const std::string& name, bool value) { bools_[name] = value; }
  bool getBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
  }
  static void describe(auto& s) {
    s.property(
        "isWalking", [](const Animator& a) { return a.getBool("isWalking"); },
        [](Animator& a, bool v) { a.setBool("isWalking", v); });
  }

 private:
  std::map<std::string, bool> bools_;
};

// The walk clip of a figure: while its controller's "isWalking" is set, the limbs swing about
// their hips and shoulders (left and right in opposite phase, arms against legs); when it clears,
// they ease back to standing.
class WalkCycle : public WithSurface<WalkCycle> {
 public:
  static constexpr const char* kType = "WalkCycle";

  std::vector<ObjectRef> legs;  // left, right
  std::vector<ObjectRef> arms;  // left, right
  float stridesPerSecond = 1.6f;
  float legSwing = 28.f;  // degrees either way
  float armSwing = 22.f;

  void lateUpdate() override;
  float phase() const { return phase_; }
  static void describe(auto& s) {
    s.field("legs", &WalkCycle::legs);
    s.field("arms", &WalkCycle::arms);
    s.field("stridesPerSecond", &WalkCycle::stridesPerSecond);
    s.property("phase", &WalkCycle::phase_);
  }

 private:
  float phase_ = 0.f;   // radians
  float weight_ = 0.f;  // 0 standing, 1 full stride
};

}  // namespace tr
