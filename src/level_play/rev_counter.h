// SPDX-License-Identifier: MIT
#pragma once
// The HUD's rev counter: the engine's speed as a row of lights that run green, amber, then red
// towards the red line, and the gear beside the speed ("R" in reverse).
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

class RevCounter : public tr::WithSurface<RevCounter> {
 public:
  static constexpr const char* kType = "RevCounter";

  std::vector<tr::ObjectRef> carList;
  std::vector<tr::Ref<tr::Image>> lights;  // left to right, idle to the red line
  tr::Ref<tr::Text> gearText;

  void update() override;

  // How many of `count` lights `rpm` lights up against the red line `maxRpm` (any running
  // engine lights the first; nonsense reads as none).
  static int litLights(float rpm, float maxRpm, int count);
  static std::string gearLabel(int gear);
  static tr::Vec4 lightColour(int index, int count, bool lit);

  static void describe(auto& s) {
    s.field("carList", &RevCounter::carList);
    s.field("gearText", &RevCounter::gearText);
  }

 private:
  int shownLit_ = -1;
};
