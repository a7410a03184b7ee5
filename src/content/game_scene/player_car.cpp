#include "content/game_scene/player_car.h"

#include "content/visuals.h"
#include "level_play/fuel_manager.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/vehicle.h"
#include "track/chase_camera_modes.h"
#include "track/player_car_rules.h"

namespace content {

namespace {
constexpr tr::Vec4 kPaints[] = {{0.85f, 0.15f, 0.12f, 1.f},
                                {0.15f, 0.4f, 0.85f, 1.f},
                                {0.95f, 0.65f, 0.1f, 1.f},
                                {0.1f, 0.65f, 0.45f, 1.f},
                                {0.92f, 0.92f, 0.94f, 1.f}};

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
  car.addComponent<tr::Rigidbody>({.mass = t.mass,
                                   .angularDrag = 2.f,
                                   // Low, so the car corners without tipping.
                                   .centerOfMass = {0.f, 0.1f, 0.f},
                                   .friction = 0.3f});
  return car;
}

// The painted body and the dark cabin: the boxes the car collides with, and what they look like.
void shell(tr::Scene& scene, tr::GameObject& car, tr::Vec4 paint) {
  show(box(scene, &car, "Body", {0.f, 0.5f, 0.f}, {1.8f, 0.7f, 4.2f}),
       tr::meshes::box({1.8f, 0.7f, 4.2f}), paint);
  show(box(scene, &car, "Cabin", {0.f, 1.1f, -0.2f}, {1.6f, 0.55f, 2.2f}),
       tr::meshes::box({1.6f, 0.55f, 2.2f}), {0.16f, 0.2f, 0.26f, 1.f});
}

// Looks only: a painted roof over the dark glass, bumpers, lamps that glow.
void trim(tr::Scene& scene, tr::GameObject& car, tr::Vec4 paint) {
  tr::GameObject& looks = scene.createObject("Trim", &car);
  prop(scene, looks, "Roof", tr::meshes::box({1.66f, 0.08f, 1.9f}), paint, {0.f, 1.41f, -0.3f});
  const tr::Vec4 bumper{0.18f, 0.18f, 0.2f, 1.f};
  prop(scene, looks, "FrontBumper", tr::meshes::box({1.86f, 0.26f, 0.2f}), bumper,
       {0.f, 0.3f, 2.12f});
  prop(scene, looks, "RearBumper", tr::meshes::box({1.86f, 0.26f, 0.2f}), bumper,
       {0.f, 0.3f, -2.12f});
  // The rear lamps sit in a dark band so they read on any paint.
  prop(scene, looks, "TailBand", tr::meshes::box({1.6f, 0.22f, 0.03f}), bumper,
       {0.f, 0.66f, -2.105f});
  auto lamp = tr::meshes::box({0.38f, 0.14f, 0.04f});
  for (float side : {-0.6f, 0.6f}) {
    prop(scene, looks, "HeadLamp", lamp, {1.f, 0.96f, 0.8f, 1.f}, {side, 0.66f, 2.11f})
        .getComponent<tr::MeshRenderer>()
        ->material.emission = 1.f;
    prop(scene, looks, "TailLamp", lamp, {1.f, 0.22f, 0.16f, 1.f}, {side, 0.66f, -2.12f})
        .getComponent<tr::MeshRenderer>()
        ->material.emission = 1.f;
  }
}

// Four wheels, the front ones steering and the rear ones driven and held by the handbrake, each
// with the model it turns.
void wheels(tr::Scene& scene, tr::GameObject& car, const tr::CarTuning& t) {
  auto tyre = tr::meshes::cylinder(t.wheelRadius, 0.26f, 14);
  auto hub = tr::meshes::cylinder(t.wheelRadius * 0.55f, 0.28f, 10);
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
    prop(scene, model, "Tyre", tyre, {0.1f, 0.1f, 0.11f, 1.f}, {}, {0.f, 0.f, 90.f});
    prop(scene, model, "Hub", hub, {0.72f, 0.74f, 0.78f, 1.f}, {}, {0.f, 0.f, 90.f});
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
  controller.engineSound = addSound("EngineSound", "EngineLoop", true);
  controller.idleSound = addSound("IdleSound", "IdleLoop", true);
  controller.idleSound2 = addSound("IdleSound2", "IdleLoop", true);
  controller.crashSound = addSound("CrashSound", "CrashTraffic", false);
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
  const tr::Vec4 paint = kPaints[static_cast<std::size_t>(tuningIndex) % std::size(kPaints)];
  shell(scene, car, paint);
  trim(scene, car, paint);
  box(scene, &car, "CarTrigger", {0.f, 0.8f, 0.f}, {2.0f, 1.6f, 4.6f}, true);
  wheels(scene, car, t);
  tr::GameObject& probe = scene.createObject("blinklights2", &car);
  probe.transform().setLocalPosition({0.f, 0.f, 3.f});
  tr::CarController& controller = drivetrain(scene, car, t);
  gameRules(car, controller, probe, gameSceneManager, ownInput);
  return {&car, &chaseCamera(scene, car, controller)};
}

}  // namespace content
