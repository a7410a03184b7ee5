// SPDX-License-Identifier: MIT
#pragma once
// The HUD's speed readout: the speed of whichever car of the list is being driven, in km/h.
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

class Speedometer : public tr::WithSurface<Speedometer> {
 public:
  static constexpr const char* kType = "Speedometer";

  std::vector<tr::ObjectRef> carList;
  tr::Ref<tr::Text> speedText;

  void update() override;
  static void describe(auto& s) {
    s.field("carList", &Speedometer::carList);
    s.field("speedText", &Speedometer::speedText);
  }
};
