// SPDX-License-Identifier: MIT
#pragma once
// The test track loaded in a fresh engine, with an in-memory preference store.
#include "level_play/game_scene_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "support/scene_fixture.h"

namespace test {

struct TrackFixture : SceneFixture {
  // Preferences are written before the scene loads, as the menus would.
  explicit TrackFixture(std::initializer_list<std::pair<const char*, int>> prefs = {}) {
    for (auto& [k, v] : prefs) store->setInt(k, v);
    engine.scenes().loadScene("TestTrack");
  }
  tr::GameObject& carObject() { return object("PlayerCar"); }
  tr::CarController& car() { return component<tr::CarController>("PlayerCar"); }
  tr::Rigidbody& body() { return component<tr::Rigidbody>("PlayerCar"); }
  GameSceneManager& manager() { return component<GameSceneManager>("GameSceneManager"); }
  void throttle(float v) { engine.input().setAxis("Vertical", v); }
  void steer(float v) { engine.input().setAxis("Horizontal", v); }
  // Lets the car settle with the help panel acknowledged, ready to drive.
  void ready() {
    engine.tick(1.f / 60.f);  // the scene's start-up resets the flags first
    manager().helppanalshowornot();
    seconds(1.5f);
  }
  void place(tr::Vec3 p, float yaw = 0.f) { body().teleport(p, tr::math::fromEuler({0, yaw, 0})); }
};

}  // namespace test
