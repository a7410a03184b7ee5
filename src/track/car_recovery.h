// SPDX-License-Identifier: MIT
#pragma once
// Puts the player's car back on the road when it cannot go on. In a level, a car lying on its
// side or roof, or stuck (below 1 km/h with the accelerator held), for 3 s is set down upright
// on the level's route a little behind the nearest point to it, facing along the route, behind
// a short fade; the countdown runs on, and the time lost is the cost. The player can ask for the
// same at once: the on-screen control, or the input's "Recover" axis (Backspace, the pad's Y).
// A free ride has no route: there a car that is over is set back on its wheels where it lies.
// Nothing is done while the level is being set up, paused, over or completed, while a passenger
// boards, or while the car is already being put back.
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"
#include "run_state/game_scene_port.h"

class CarRecovery : public tr::WithSurface<CarRecovery> {
 public:
  static constexpr const char* kType = "CarRecovery";

  static constexpr float kWaitSeconds = 3.f;
  static constexpr float kStuckKmh = 1.f;
  static constexpr float kOverUp = 0.5f;        // the car's up this low (60 degrees): it is over
  static constexpr float kFadeSeconds = 0.25f;  // to black, and as long back
  static constexpr float kBehind = 5.f;    // metres back along the route from the nearest point
  static constexpr float kLift = 0.6f;     // metres over the road the car is set down from
  static constexpr float kOnRoute = 15.f;  // metres from a waypoint that count as having got there

  tr::ObjectRef gameSceneManagerObj;
  std::vector<tr::Vec3> route;  // the level's waypoints, start to destination; none in free ride
  tr::Vec3 startPosition{0.f};  // the level's start on the road, and the way it faces
  tr::Vec3 startForward{0.f, 0.f, 1.f};
  tr::Ref<tr::Image> fade;  // over the whole screen, black, off while unused
  int reached = 0;          // the furthest waypoint the car has come near
  int putBacks = 0;         // cars put back in this scene

  void recoverBtnAction();  // the on-screen control: put the car back now
  bool recovering() const { return phase_ != Phase::Idle; }

  void start() override;
  void update() override;
  static void describe(auto& s) {
    s.field("gameSceneManagerObj", &CarRecovery::gameSceneManagerObj);
    s.field("startPosition", &CarRecovery::startPosition);
    s.field("startForward", &CarRecovery::startForward);
    s.field("fade", &CarRecovery::fade);
    s.field("reached", &CarRecovery::reached);
    s.field("putBacks", &CarRecovery::putBacks);
    s.property("recovering", &CarRecovery::recovering);
    s.op("recoverBtnAction", &CarRecovery::recoverBtnAction);
  }

  // Where the car goes back to: the place on the road and the way it faces.
  struct Placement {
    tr::Vec3 position{0.f};
    tr::Vec3 forward{0.f, 0.f, 1.f};
  };
  // In a level: the route's point kBehind metres short of its nearest point to `at`, among the
  // part reached; the level's start when the route has no point behind that.
  Placement onRoute(tr::Vec3 at) const;

 private:
  enum class Phase { Idle, Darkening, Brightening };

  GameScenePort* game() const { return gameScenePort(gameSceneManagerObj); }
  bool allowed() const;
  bool askedByKey();
  void watch(tr::CarController& car, float dt);
  void follow(tr::Vec3 at);
  void begin();
  void runFade(tr::CarController& car, float dt);
  void endFade();
  void putBack(tr::CarController& car);
  void showFade(float alpha);

  std::vector<float> metres_;  // along the route to each waypoint
  Phase phase_ = Phase::Idle;
  float phaseTime_ = 0.f;
  float overFor_ = 0.f;
  float stuckFor_ = 0.f;
  bool keyHeld_ = false;
};
