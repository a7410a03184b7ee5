// SPDX-License-Identifier: MIT
#pragma once
// The bus: waits on a cross street until the car drives into its volume, then drives to its
// destination at its own speed and is put away there; touching the car stops it for good where
// it is. While it stands its engine runs (BusEngine), so a driver sees it is about to move;
// it sounds its horn as it sets off and again halfway, so the player hears it coming.
#include <vector>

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
  float run_ = 0.f;  // its distance to its stop as it set off
  int horns_ = 0;
};

}  // namespace hazards

// A standing bus with its engine running: its body trembles and its exhaust puffs. Still while it
// drives. Decoration only: nothing that touches the car moves.
class BusEngine : public tr::WithSurface<BusEngine> {
 public:
  static constexpr const char* kType = "BusEngine";
  static constexpr float kPuffLife = 0.9f;  // s a puff of exhaust takes to rise and go

  tr::ObjectRef body;                // what trembles: the bus's shell
  std::vector<tr::ObjectRef> puffs;  // the exhaust's puffs, each in its turn
  tr::Vec3 tailpipe{0.f};            // where they leave, in the bus's own frame

  void start() override;
  void update() override;
  bool running() const { return running_; }

  static void describe(auto& s) {
    s.field("body", &BusEngine::body);
    s.field("puffs", &BusEngine::puffs);
    s.field("tailpipe", &BusEngine::tailpipe);
    s.property("running", &BusEngine::running);
  }

 private:
  void idle(float t);
  void rest();

  tr::Vec3 bodyAt_{0.f};
  tr::Vec3 last_{0.f};
  bool running_ = false;
};
