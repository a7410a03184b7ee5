// SPDX-License-Identifier: MIT
#include "track/player_car_rules.h"

#include <cmath>
#include <utility>

#include "platform/prefs.h"
#include "run_state/audio_switches.h"
#include "run_state/pref_keys.h"
#include "run_state/run_state.h"

// Registers itself as the rule set of the CarController on the same object, which then consults it
// through the overrides below. Most answers are read straight from the run state at the moment of
// asking. The warning image is the exception: afterMeasure() runs the road check and the wrong-way
// probe in turn and shows only their final verdict.
void PlayerCarRules::awake() {
  car_ = gameObject().getComponent<tr::CarController>();
  if (tr::CarController* c = car_.get()) c->rules = this;
}

void PlayerCarRules::onDestroy() {
  // The pointer is cleared only while it still names this object, so rules installed later by
  // another component stay in place.
  if (tr::CarController* c = car_.get(); c && c->rules == this) c->rules = nullptr;
}

void PlayerCarRules::readLevel() {
  if (levelRead_) return;
  levelRead_ = true;
  wrong_ = tr::Prefs::getInt(pref::kWrong);
}

// Both the stored "WRONG" value and the level's own rule must ask for the checks. wrong_ is 0
// until readLevel() has run, so callers read the level first.
bool PlayerCarRules::cityChecks() const {
  return wrong_ == 1 && runState().level.cityChecks;
}

void PlayerCarRules::showWarning(bool on) {
  // While held, a request only overwrites the remembered one, so the last caller wins.
  if (holdWarning_) {
    heldWarning_ = on;
    return;
  }
  if (tr::GameObject* w = wrongturnImage.get()) w->setActive(on);
}

void PlayerCarRules::CheckRoad() {
  readLevel();
  if (!cityChecks()) return;
  tr::RayQuery q;
  q.ignore = &gameObject();
  auto hit = engine().physics().raycast(transform().position(), -tr::math::kUp, q);
  // With nothing below the car, onRoad and the warning keep their last state.
  if (!hit) return;
  if (hit->tag() == "Road") {
    onRoad = true;
    showWarning(false);
  } else {
    onRoad = false;
    // isWrongtittleShow holds back only the showing; coming back onto the road hides the image
    // regardless.
    if (cityChecks() && runState().isWrongtittleShow) showWarning(true);
  }
}

void PlayerCarRules::CheckIfRayCastHit() {
  readLevel();
  if (!cityChecks()) return;
  tr::GameObject* probe = blinklights2.get();
  if (!probe) return;
  // The probe object gives only the direction; the ray starts at the car and may reach beyond it,
  // up to kWrongWayProbe.
  fwd = probe->transform().position() - transform().position();
  tr::RayQuery q;
  q.maxDistance = kWrongWayProbe;
  q.layerMask = tr::PhysicsLayers::mask({"WrongPath"});
  q.hitTriggers = true;  // the layer alone decides what the probe sees
  q.ignore = &gameObject();
  auto hit = engine().physics().raycast(transform().position(), fwd, q);
  // Any hit settles the warning, on for a "Sidewall" and off for another tag. Without a hit it is
  // cleared only on the road, so an off-road warning from CheckRoad() survives.
  if (hit) {
    showWarning(hit->tag() == "Sidewall");
  } else if (onRoad) {
    showWarning(false);
  }
}

bool PlayerCarRules::measureVelocity(const tr::CarController&) {
  return !(runState().levelcompleted || runState().brake || runState().istrafficCarCollide);
}

// The road check goes first because the probe reads the onRoad it sets. Off the road, CheckRoad()
// may ask for the warning, yet a probe hit on something other than a "Sidewall" still ends with it
// off.
void PlayerCarRules::afterMeasure(tr::CarController&) {
  readLevel();
  holdWarning_ = true;
  if (runState().mode == 2) CheckRoad();
  CheckIfRayCastHit();
  holdWarning_ = false;
  // The hold must be lifted before this call, or the request would just be stored again. The
  // exchange empties it, so a step in which neither check speaks leaves the image alone.
  if (heldWarning_) showWarning(*std::exchange(heldWarning_, std::nullopt));
}

bool PlayerCarRules::lockWhenFrozen(const tr::CarController&) {
  return runState().level.freezeLock;
}

bool PlayerCarRules::kinematicWhenFrozen(const tr::CarController&) {
  return runState().isgrounded;
}

bool PlayerCarRules::unlockWhenReleased(const tr::CarController&) {
  return runState().level.freezeLock && !runState().brake;
}

void PlayerCarRules::onWheelContact(tr::CarController& car, tr::CarWheel& wheel) {
  runState().isgrounded = true;
  // The count stops at 51, which a wheel starting from 0 reaches on its 51st contact. From then
  // on, each contact pins the body until the help panel has been shown.
  if (wheel.value <= 50) ++wheel.value;
  // The car settles on the road, then waits for the help panel's OK.
  if (!runState().isHelppanalshown && wheel.value >= 51) {
    if (tr::Rigidbody* rb = car.body()) rb->setKinematic(true);
  }
}

bool PlayerCarRules::soundsOn(const tr::CarController&) {
  return audioSwitches().sound;
}

// The road's own surface is asphalt, its decks are bridges, the city's pavement blocks are met
// over their kerbs; off the road the mountain is stony and the rest grass.
tr::Ground PlayerCarRules::surfaceUnder(const tr::CarController&, const tr::RaycastHit& ground) {
  const tr::GameObject* o = ground.object;
  // The deck's name is tested before the tag, so a deck that is also tagged "Road" still sounds
  // like a deck.
  if (o && o->name() == "BridgeDeck") return tr::Ground::Deck;
  if (ground.tag() == "Road") return tr::Ground::Asphalt;
  if (o && o->name() == "Buildings") return tr::Ground::Kerb;
  return runState().level.env() == Environment::Mountain ? tr::Ground::Gravel : tr::Ground::Grass;
}

// Each kind of thing the car hits sounds like itself.
std::string PlayerCarRules::impactClip(const tr::CarController&, const tr::Collision& c) {
  const tr::GameObject* o = c.gameObject;
  if (!o) return "ImpactWall";
  if (o->compareTag("CarCollision") || o->compareTag("CarCollision1")) return "CrashTraffic";
  if (o->compareTag("TreeCollide")) return "ImpactTree";
  if (o->compareTag("GameOverLayer1")) return "ImpactStone";  // the boulder
  if (o->name() == "GuardRails") return "ImpactRail";
  return "ImpactWall";  // walls, barriers, buildings, banks
}

// Paused, or with the run over, the engine falls silent as its idle sound does.
bool PlayerCarRules::engineHeard(const tr::CarController&) {
  return !runState().game_is_paused && !runState().progressbutton;
}

bool PlayerCarRules::crashSoundAllowed(const tr::CarController&) {
  return !runState().progressbutton;
}

bool PlayerCarRules::mixIdle(tr::CarController& car, tr::AudioSource* idle,
                             tr::AudioSource* idle2) {
  const float fv = car.ForwardVelocity();
  const bool completed = runState().levelcompleted;
  const float load = tr::math::clamp01(std::abs(car.throttleInput));
  // The position between idle and maximum revs, from 0 to 1; the floor of 1 on the range avoids
  // dividing by zero.
  const float rev = tr::math::clamp01((car.rpm() - car.tuning.idleRpm) /
                                      std::max(1.f, car.tuning.maxRpm - car.tuning.idleRpm));
  // Idle fades as throttle or revs rise: half throttle at a fifth of the rev range gives 0.5 × 0.8
  // = 0.4.
  const float mixedVolume = car.engineRunning ? (1.f - load) * (1.f - rev) : 0.f;
  if (idle) {
    // The order of these branches matters: below 12 in an unfinished level the pitch follows the
    // speed, 0.6 at a speed of 6, and the pause test further down is not reached.
    if (fv > -12.f && fv < 12.f && !completed) {
      idle->pitch = 0.1f * std::abs(fv);
      if (car.engineRunning && !idle->isPlaying()) idle->play();
    } else if (completed && std::abs(fv) <= 12.f) {
      idle->pitch = std::abs(fv);
    } else if (runState().game_is_paused || runState().progressbutton) {
      idle->stop();
      idle->volume = 0.f;
    } else {
      // Pitch runs from 0.9 at idle revs to 1.3 at maximum.
      idle->pitch = 0.9f + 0.4f * rev;
      idle->volume = mixedVolume;
      if (car.engineRunning && !idle->isPlaying()) idle->play();
    }
  }
  if (idle2) {
    // The second idle sound belongs to a car almost at rest; moving off, crashing, finishing or
    // pausing stops it and zeroes its volume and pitch.
    if (!car.Car_Crashed() && fv > -2.f && fv < 2.f && !completed && !runState().game_is_paused) {
      idle2->volume = mixedVolume;
      if (!idle2->isPlaying()) idle2->play();
    } else {
      idle2->stop();
      idle2->volume = 0.f;
      idle2->pitch = 0.f;
    }
  }
  return true;
}
