// SPDX-License-Identifier: MIT
#include "content/game_scene/player_car.h"

#include <algorithm>

#include "content/actors/actor_sounds.h"
#include "content/game_scene/car_bodies.h"
#include "content/visuals.h"
#include "level_play/fuel_manager.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/vehicle.h"
#include "track/car_effects.h"
#include "track/car_lamps.h"
#include "track/chase_camera_modes.h"
#include "track/player_car_rules.h"

namespace content {

namespace {
tr::GameObject& box(tr::Scene& s, tr::GameObject* parent, const std::string& name, tr::Vec3 pos,
                    tr::Vec3 size, bool trigger = false) {
  tr::GameObject& o = s.createObject(name, parent);
  o.transform().setLocalPosition(pos);
  o.addComponent<tr::Collider>({.shape = tr::BoxShape{size}, .isTrigger = trigger});
  return o;
}

// The car's own object: the "Player" layer and its body.
tr::GameObject& chassis(tr::Scene& scene, const std::string& name, tr::Vec3 position,
                        const tr::CarTuning& t) {
  tr::GameObject& car = scene.createObject(name);
  car.setTag("Player");
  car.setLayer(tr::PhysicsLayers::byName("Player"));
  car.transform().setPosition(position);
  // The controller sets the centre of mass from the tuning.
  car.addComponent<tr::Rigidbody>({.mass = t.mass, .angularDrag = 2.f, .friction = 0.3f});
  return car;
}

// The boxes the car collides with: its body and cabin. The design below draws them.
void shell(tr::Scene& scene, tr::GameObject& car) {
  box(scene, &car, "Body", {0.f, 0.5f, 0.f}, {1.8f, 0.7f, 4.2f});
  box(scene, &car, "Cabin", {0.f, 1.1f, -0.2f}, {1.6f, 0.55f, 2.2f});
}

// Looks only: the garage's design of this car fitted over the wheels below (the wheels' centres
// sit about this high at rest). Its pieces are drawn by the trim's objects, which keep the
// names and places scripted sessions have always seen in the world.
struct Trim {
  tr::GameObject* looks;
  CarLamps* lamps;
};

Trim trim(tr::Scene& scene, tr::GameObject& car, int design, float wheelRadius) {
  tr::GameObject& looks = scene.createObject("Trim", &car);
  const CarModel model = fittedCarModel(design, {0.8f, 1.35f, -1.3f, 0.1f, wheelRadius});
  struct Holder {
    const char* name;
    tr::Vec3 at;
    std::vector<CarPiece> pieces;
    float side;  // the lamps: the left (−1) or right (1) ones; 0 all
  };
  const Holder holders[] = {
      {"Roof", {0.f, 1.41f, -0.3f}, {CarPiece::Panels, CarPiece::Accent, CarPiece::Livery}, 0.f},
      {"FrontBumper", {0.f, 0.3f, 2.12f}, {CarPiece::Trim, CarPiece::Chrome}, 0.f},
      {"RearBumper",
       {0.f, 0.3f, -2.12f},
       {CarPiece::Plate, CarPiece::Lettering, CarPiece::Underside},
       0.f},
      {"TailBand", {0.f, 0.66f, -2.105f}, {CarPiece::Glass, CarPiece::StopLamp}, 0.f},
      {"HeadLamp", {-0.6f, 0.66f, 2.11f}, {CarPiece::HeadLamps}, -1.f},
      {"TailLamp", {-0.6f, 0.66f, -2.12f}, {CarPiece::TailLamps, CarPiece::ReverseLamps}, -1.f},
      {"HeadLamp", {0.6f, 0.66f, 2.11f}, {CarPiece::HeadLamps}, 1.f},
      {"TailLamp", {0.6f, 0.66f, -2.12f}, {CarPiece::TailLamps, CarPiece::ReverseLamps}, 1.f}};
  // The tail's lamps answer the pedals and the gear.
  auto& lamps = car.addComponent<CarLamps>();
  for (const Holder& h : holders) {
    tr::GameObject& o = scene.createObject(h.name, &looks);
    o.transform().setLocalPosition(h.at);
    for (CarPiece piece : h.pieces) {
      auto mesh = carPieceMesh(model, piece, h.at, h.side);
      if (!mesh) continue;
      tr::MeshRenderer& r = show(o, std::move(mesh), {});
      applyPaint(r.material, carPiecePaint(design, piece));
      if (piece == CarPiece::TailLamps) lamps.tail.emplace_back(&r);
      if (piece == CarPiece::StopLamp) lamps.stop.emplace_back(&r);
      if (piece == CarPiece::ReverseLamps) lamps.reverse.emplace_back(&r);
    }
  }
  return {&looks, &lamps};
}

// Four wheels, the front ones steering and the rear ones driven and held by the handbrake, each
// with the model it turns.
void wheels(tr::Scene& scene, tr::GameObject& car, const tr::CarTuning& t) {
  auto tyre = tyreMesh(t.wheelRadius, 0.26f, 16);
  auto hub = rimMesh(t.wheelRadius, 0.26f, 12);
  auto spokes = wheelSpokes(t.wheelRadius, 0.26f);
  struct WheelSpot {
    const char* name;
    tr::Vec3 at;
    bool front;
  };
  for (WheelSpot w : {WheelSpot{"WheelFL", {-0.8f, 0.f, 1.35f}, true},
                      WheelSpot{"WheelFR", {0.8f, 0.f, 1.35f}, true},
                      WheelSpot{"WheelRL", {-0.8f, 0.f, -1.3f}, false},
                      WheelSpot{"WheelRR", {0.8f, 0.f, -1.3f}, false}}) {
    tr::GameObject& wheel = scene.createObject(w.name, &car);
    wheel.transform().setLocalPosition(w.at);
    auto& cw = wheel.addComponent<tr::CarWheel>();
    cw.steers = w.front;
    cw.driven = !w.front;
    cw.handbrake = !w.front;
    tr::GameObject& model = scene.createObject(std::string(w.name) + "Model", &car);
    model.transform().setLocalPosition(w.at);
    // The tyre's axle lies along x.
    applyPaint(prop(scene, model, "Tyre", tyre, {}, {}, {0.f, 0.f, 90.f})
                   .getComponent<tr::MeshRenderer>()
                   ->material,
               tyrePaint());
    tr::GameObject& rim = prop(scene, model, "Hub", hub, {}, {}, {0.f, 0.f, 90.f});
    applyPaint(rim.getComponent<tr::MeshRenderer>()->material, rimPaint());
    applyPaint(show(rim, spokes, {}).material, spokeGapPaint());
    cw.visual = &model;
  }
}

// The fuel tank and the controller with its sounds.
tr::CarController& drivetrain(tr::Scene& scene, tr::GameObject& car, const tr::CarTuning& t) {
  auto& fuel = car.addComponent<tr::CarFuel>();
  fuel.capacity = t.fuelCapacity;
  fuel.amount = t.fuelCapacity;
  auto& controller = car.addComponent<tr::CarController>();
  controller.tuning = t;
  controller.fuel = &fuel;
  auto addSound = [&](const char* child, const char* clip, bool loop) {
    tr::GameObject& o = scene.createObject(child, &car);
    auto& a = o.addComponent<tr::AudioSource>();
    a.clip = clip;
    a.loop = loop;
    return &a;
  };
  tr::GameObject& engine = scene.createObject("EngineSound", &car);
  controller.engineSound = &engine.addComponent<tr::EngineSound>();
  controller.idleSound = addSound("IdleSound", "IdleLoop", true);
  controller.idleSound2 = addSound("IdleSound2", "IdleLoop", true);
  controller.crashSound = addSound("CrashSound", "Impact", false);
  controller.crashSound->ducksMusic = true;
  playerCarSounds(scene, car, controller);
  return controller;
}

// The game's side of the car: its input (unless a shared one drives it), its rules, which look
// ahead through the probe, and its pickups.
void gameRules(tr::GameObject& car, tr::CarController& controller, tr::GameObject& probe,
               tr::GameObject* gameSceneManager, bool ownInput) {
  if (ownInput) car.addComponent<tr::CarInput>().vehicle = &controller;
  auto& rules = car.addComponent<PlayerCarRules>();
  rules.blinklights2 = &probe;
  auto& pickups = car.addComponent<fuelManager>();
  pickups.gameSceneManagerObj = gameSceneManager;
}

// The chase camera rides among the car's children, where the game scene looks for it.
tr::GameObject& chaseCamera(tr::Scene& scene, tr::GameObject& car, tr::CarController& controller) {
  tr::GameObject& camera = scene.createObject("MainCamera", &car);
  camera.setTag("MainCamera");
  camera.addComponent<tr::Camera>();
  camera.addComponent<tr::AudioListener>();  // the world is heard from behind the car
  auto& chase = camera.addComponent<tr::CarCamera>();
  chase.playerCar = &controller;
  camera.addComponent<ChaseCameraModes>();
  return camera;
}
}  // namespace

PlayerCarParts buildPlayerCar(tr::Scene& scene, const std::string& name, int tuningIndex,
                              tr::Vec3 position, tr::GameObject* gameSceneManager, bool ownInput) {
  tr::LoadedTuning loaded = tr::loadCarTuning(tuningIndex);
  if (!loaded.error.empty()) tr::log::error(loaded.error);
  const tr::CarTuning& t = loaded.tuning;

  tr::GameObject& car = chassis(scene, name, position, t);
  shell(scene, car);
  const Trim looks = trim(scene, car, tuningIndex % kCarCount, t.wheelRadius);
  // The ground under the car at rest: its springs reach up from the wheels' mounts, which the
  // weight lets sink by the springs' sag, and the tyres touch down a radius below their centres.
  const float sag =
      std::min(t.suspensionRest * 0.8f, t.mass * 9.81f / (4.f * std::max(t.springStiffness, 1.f)));
  contactShadow(car, 0.86f, 2.05f, sag - t.wheelRadius);
  box(scene, &car, "CarTrigger", {0.f, 0.8f, 0.f}, {2.0f, 1.6f, 4.6f}, true);
  wheels(scene, car, t);
  tr::GameObject& probe = scene.createObject("blinklights2", &car);
  probe.transform().setLocalPosition({0.f, 0.f, 3.f});
  tr::CarController& controller = drivetrain(scene, car, t);
  controller.bodyVisual = looks.looks;
  looks.lamps->car = &controller;
  car.addComponent<CarEffects>().car = &controller;
  gameRules(car, controller, probe, gameSceneManager, ownInput);
  return {&car, &chaseCamera(scene, car, controller)};
}

}  // namespace content
