// SPDX-License-Identifier: MIT
#pragma once
// The lamps at the car's tail, shown as the car is driven: the tail lamps glow a dim red always
// and brighten with the stop lamp while the brakes act, and the reversing lamps light white in
// reverse. Drawn only: it reads the car's pedals and gear and writes its renderers' paint.
#include <vector>

#include "platform/engine.h"
#include "platform/render.h"
#include "platform/vehicle.h"

class CarLamps : public tr::WithSurface<CarLamps> {
 public:
  static constexpr const char* kType = "CarLamps";

  tr::Ref<tr::CarController> car;
  std::vector<tr::Ref<tr::MeshRenderer>> tail, stop, reverse;
  float brakingFrom = 0.05f;  // of the brakes' force that lights the stop lamps

  bool braking() const { return braking_; }
  bool reversing() const { return reversing_; }

  void start() override;
  void lateUpdate() override;
  static void describe(auto& s) {
    s.field("brakingFrom", &CarLamps::brakingFrom);
    s.property("braking", &CarLamps::braking);
    s.property("reversing", &CarLamps::reversing);
  }

 private:
  void show(bool braking, bool reversing);

  bool braking_ = false;
  bool reversing_ = false;
  bool shown_ = false;  // the paint matches the two flags
};
