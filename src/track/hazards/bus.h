#pragma once
// The bus: waits on a cross street until the car drives into its volume, then drives to its
// destination at its own speed and is put away there; touching the car stops it for good where
// it is.
#include "track/hazards/hazard.h"

namespace hazards {

class Bus final : public Hazard {
 public:
  static constexpr std::string_view kName = "bus";
  static constexpr const char* kTrigger = "Bus";             // the volume that sends it
  static constexpr const char* kObstacle = "CarCollision1";  // the bus's body
  static constexpr float kSpeed = 30.f;                      // world units a second

  bool arm(RollStone& car, int spot) override;
  void meet(RollStone& car, const tr::GameObject& volume) override;
  void move(RollStone& car) override;

  bool driving() const { return driving_; }    // sent
  bool collided() const { return collided_; }  // touched by the car: stopped for good

 private:
  bool driving_ = false;
  bool collided_ = false;
  float speed_ = kSpeed;
};

}  // namespace hazards
