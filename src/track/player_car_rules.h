// SPDX-License-Identifier: MIT
#pragma once
// The game's rules on the player's car, beside its CarController: the road and wrong-way checks
// that drive the warning image in city levels, the pauses of the velocity measurement, the
// conditions on the freeze, the start-of-level hold and the sound rules.
#include <optional>

#include "platform/engine.h"
#include "platform/vehicle.h"

class PlayerCarRules : public tr::WithSurface<PlayerCarRules>, public tr::VehicleRules {
 public:
  static constexpr const char* kType = "PlayerCarRules";

  static constexpr float kWrongWayProbe = 200.f;

  bool onRoad = false;
  tr::ObjectRef wrongturnImage;
  tr::ObjectRef blinklights2;  // fixes the direction of the wrong-way probe
  tr::Vec3 fwd{0.f};
  tr::ObjectRef throlleBtnObj;

  void CheckRoad();
  void CheckIfRayCastHit();

  void awake() override;
  void onDestroy() override;
  static void describe(auto& s) {
    s.field("onRoad", &PlayerCarRules::onRoad);
    s.field("wrongturnImage", &PlayerCarRules::wrongturnImage);
    s.field("blinklights2", &PlayerCarRules::blinklights2);
    s.field("fwd", &PlayerCarRules::fwd);
    s.field("throlleBtnObj", &PlayerCarRules::throlleBtnObj);
    s.op("CheckRoad", &PlayerCarRules::CheckRoad);
    s.op("CheckIfRayCastHit", &PlayerCarRules::CheckIfRayCastHit);
  }

  bool measureVelocity(const tr::CarController&) override;
  void afterMeasure(tr::CarController&) override;
  bool lockWhenFrozen(const tr::CarController&) override;
  bool kinematicWhenFrozen(const tr::CarController&) override;
  bool unlockWhenReleased(const tr::CarController&) override;
  void onWheelContact(tr::CarController& car, tr::CarWheel& wheel) override;
  bool soundsOn(const tr::CarController&) override;
  bool crashSoundAllowed(const tr::CarController&) override;
  bool engineHeard(const tr::CarController&) override;
  tr::Ground surfaceUnder(const tr::CarController&, const tr::RaycastHit& ground) override;
  std::string impactClip(const tr::CarController&, const tr::Collision& c) override;
  bool mixIdle(tr::CarController& car, tr::AudioSource* idle, tr::AudioSource* idle2) override;

 private:
  // "WRONG" is written when a timed level starts and holds for the level (a free ride keeps the
  // last one); it is read once, on the first step, rather than from the store every step.
  void readLevel();
  bool cityChecks() const;
  void showWarning(bool on);

  tr::Ref<tr::CarController> car_;
  bool levelRead_ = false;
  int wrong_ = 0;
  // Within one step the road check and the wrong-way probe may each set the warning; only the
  // last word is shown, so the image is not switched off and on again every step.
  bool holdWarning_ = false;
  std::optional<bool> heldWarning_;
};
