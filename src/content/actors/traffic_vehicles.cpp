// SPDX-License-Identifier: MIT
#include "content/actors/actor_parts.h"
#include "content/actors/actor_sounds.h"
#include "content/actors/track_actors.h"

#include "content/game_scene/car_bodies.h"
#include "content/road/placeholder_road.h"
#include "content/visuals.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "track/hazards/bus.h"
#include "track/traffic_cars.h"

namespace content {

using namespace actor_parts;

namespace {

// Muted or two-tone colours, none of them the player's garage paints.
constexpr tr::Vec4 kTrafficPaints[] = {
    {0.16f, 0.6f, 0.64f, 1.f}, {0.62f, 0.16f, 0.22f, 1.f}, {0.5f, 0.52f, 0.56f, 1.f},
    {0.86f, 0.8f, 0.66f, 1.f}, {0.22f, 0.28f, 0.6f, 1.f},  {0.5f, 0.58f, 0.22f, 1.f},
};
constexpr tr::Vec4 kTaxi{0.98f, 0.8f, 0.1f, 1.f};
constexpr tr::Vec4 kGlass{0.12f, 0.15f, 0.2f, 1.f};
constexpr tr::Vec4 kTyre{0.08f, 0.08f, 0.09f, 1.f};

struct CarShape {
  float length, width, bodyHeight;
  float cabinLength, cabinHeight, cabinOffset;  // cabinOffset: along z from the middle
};
constexpr CarShape kShapes[] = {
    {4.4f, 1.8f, 0.65f, 2.2f, 0.55f, -0.2f},  // saloon
    {3.7f, 1.7f, 0.7f, 2.1f, 0.62f, -0.45f},  // hatchback
    {4.9f, 1.95f, 1.55f, 0.f, 0.f, 0.f},      // van: one tall box
    {4.9f, 1.85f, 0.7f, 1.6f, 0.7f, 0.9f},    // pickup: cab ahead of an open bed
    {4.4f, 1.8f, 0.65f, 2.2f, 0.55f, -0.2f},  // taxi
};

// The top of the body: the taxi's sign stands on it.
float roofLine(const CarShape& c) {
  return 0.35f + c.bodyHeight;
}

// The body from the cars' kit in the kind's own shape, one renderer a piece, and the four
// wheels (which do not turn) as one tyre, one rim and one spoke mesh.
void looksOf(tr::Scene& s, tr::GameObject& looks, int kind, tr::Vec4 colour) {
  const TrafficBody t = trafficBody(static_cast<TrafficShape>(kind));
  for (std::size_t p = 0; p < kCarPieceCount; ++p) {
    const auto piece = static_cast<CarPiece>(p);
    auto mesh = carPieceMesh(t.model, piece, {}, 0.f);
    if (!mesh) continue;
    applyPaint(show(looks, std::move(mesh), {}).material,
               piecePaint(piece, colour, {0.2f, 0.2f, 0.22f, 1.f}));
  }
  Skin tyres, rims;
  const WheelFit& w = t.wheels;
  for (float side : {-1.f, 1.f}) {
    for (float z : {w.front, w.rear}) {
      Skin one, hub;
      tyre(one, w.radius, 0.24f, 12);
      rim(hub, w.radius, 0.24f, 10);
      // The axle across the car: y turned onto x.
      const tr::Vec3 at{side * w.track, w.centre, z};
      for (tr::Vec3& c : one.corners) c = at + tr::Vec3(-c.y, c.x, c.z);
      for (tr::Vec3& c : hub.corners) c = at + tr::Vec3(-c.y, c.x, c.z);
      tyres.append(one);
      rims.append(hub);
    }
  }
  tr::GameObject& wheels = s.createObject("Wheels", &looks);
  applyPaint(show(wheels, skinMesh(tyres, {}, 0.f, 50.f), {}).material, tyrePaint());
  applyPaint(show(wheels, skinMesh(rims, {}, 0.f, 50.f), {}).material, rimPaint());
}

// The taxi's lit roof sign.
void kindExtras(tr::Scene& s, tr::GameObject& looks, int kind, const CarShape& c) {
  if (kind == 4) {
    glow(prop(s, looks, "Sign", tr::meshes::box({0.7f, 0.22f, 0.3f}), {1.f, 0.95f, 0.7f, 1.f},
              {0.f, roofLine(c) + c.cabinHeight + 0.02f, c.cabinOffset}));
  }
}

// The sensor ahead halts the car for a "CarLevel" volume and queues it behind stopped cars; the
// one behind halts a car whose sensor comes too close.
void sensors(tr::Scene& s, tr::GameObject& car, const CarShape& c) {
  tr::GameObject& sensor = s.createObject("Sensor", &car);
  sensor.setTag("CarAI");
  sensor.transform().setLocalPosition({0.f, 0.9f, c.length / 2.f + 1.6f});
  trigger(sensor, {c.width - 0.3f, 1.2f, 3.f});
  sensor.addComponent<AI>();
  tr::GameObject& back = s.createObject("Back", &car);
  back.setTag("CarBack");
  back.transform().setLocalPosition({0.f, 0.9f, -c.length / 2.f - 0.9f});
  trigger(back, {c.width - 0.3f, 1.2f, 1.6f});
  back.addComponent<AIBack>();
}

}  // namespace

tr::GameObject& trafficCar(tr::Scene& s, tr::GameObject* parent, const std::string& name, int shape,
                           int paint) {
  const int kind = shape % static_cast<int>(std::size(kShapes));
  const CarShape& c = kShapes[static_cast<std::size_t>(kind)];
  const tr::Vec4 colour =
      kind == 4 ? kTaxi
                : kTrafficPaints[static_cast<std::size_t>(paint) % std::size(kTrafficPaints)];
  tr::GameObject& car = s.createObject(name, parent);
  car.setTag("CarCollision");
  car.setLayer(tr::PhysicsLayers::byName("Traffic"));
  car.addComponent<tr::Rigidbody>({.useGravity = false, .isKinematic = true});
  trigger(car, {c.width, c.bodyHeight + c.cabinHeight + 0.3f, c.length},
          {0.f, 0.35f + (c.bodyHeight + c.cabinHeight) / 2.f, 0.f});
  tr::GameObject& looks = s.createObject("Looks", &car);
  looksOf(s, looks, kind, colour);
  contactShadow(looks, c.width / 2.f - 0.1f, c.length / 2.f - 0.15f, 0.f);
  kindExtras(s, looks, kind, c);
  sensors(s, car, c);
  trafficCarSounds(s, car, kind);
  return car;
}

namespace actor_parts {

tr::GameObject& bus(tr::Scene& s, tr::GameObject& parent) {
  tr::GameObject& b = s.createObject("Bus", &parent);
  b.setTag(hazards::Bus::kObstacle);
  b.addComponent<tr::Rigidbody>({.useGravity = false, .isKinematic = true});
  trigger(b, {2.5f, 3.1f, 11.f}, {0.f, 1.9f, 0.f});
  // The shell trembles on its wheels while the engine idles.
  tr::GameObject& shell = s.createObject("Shell", &b);
  const tr::Vec4 paint{0.9f, 0.45f, 0.1f, 1.f};
  prop(s, shell, "Body", tr::meshes::box({2.5f, 2.7f, 11.f}), paint, {0.f, 1.85f, 0.f});
  prop(s, shell, "Stripe", tr::meshes::box({2.52f, 0.25f, 11.02f}), {0.95f, 0.95f, 0.92f, 1.f},
       {0.f, 1.05f, 0.f});
  for (float side : {-1.f, 1.f}) {
    prop(s, shell, "Windows", tr::meshes::box({0.04f, 0.8f, 9.6f}), kGlass,
         {side * 1.26f, 2.5f, -0.3f});
    for (float z : {-3.6f, 3.4f}) {
      prop(s, b, "Wheel", tr::meshes::cylinder(0.5f, 0.3f, 12), kTyre, {side * 1.1f, 0.5f, z},
           {0.f, 0.f, 90.f});
    }
  }
  prop(s, shell, "Windscreen", tr::meshes::box({2.3f, 1.1f, 0.04f}), kGlass, {0.f, 2.4f, 5.51f});
  glow(prop(s, shell, "Destination", tr::meshes::box({1.6f, 0.3f, 0.04f}), {1.f, 0.75f, 0.2f, 1.f},
            {0.f, 3.0f, 5.52f}));
  contactShadow(b, 1.2f, 5.4f, 0.f);
  auto& engine = b.addComponent<BusEngine>();
  engine.body = &shell;
  engine.tailpipe = {0.8f, 0.45f, -5.7f};
  const auto puff = tr::meshes::sphere(0.5f, 5, 7);
  for (int i = 0; i < 3; ++i) {
    tr::GameObject& p = prop(s, b, "Exhaust" + std::to_string(i), puff, {0.72f, 0.72f, 0.74f, 1.f},
                             engine.tailpipe);
    p.transform().setLocalScale(tr::Vec3(0.05f));
    engine.puffs.emplace_back(p);
  }
  busSounds(s, b);
  return b;
}

}  // namespace actor_parts

}  // namespace content
