#include "content/actors/actor_parts.h"
#include "content/actors/actor_sounds.h"
#include "content/actors/track_actors.h"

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

// The top of the body: the cabin, bed and sign stand on it.
float roofLine(const CarShape& c) {
  return 0.35f + c.bodyHeight;
}

// The body, and the glass cabin with its roof on it; the van has no cabin: its windscreen and
// side windows are painted on its one box.
void bodyAndCabin(tr::Scene& s, tr::GameObject& looks, const CarShape& c, tr::Vec4 colour) {
  const float bodyY = 0.35f + c.bodyHeight / 2.f;
  prop(s, looks, "Body", tr::meshes::box({c.width, c.bodyHeight, c.length}), colour,
       {0.f, bodyY, 0.f});
  const float top = roofLine(c);
  if (c.cabinLength > 0.f) {
    prop(s, looks, "Cabin", tr::meshes::box({c.width - 0.16f, c.cabinHeight, c.cabinLength}),
         kGlass, {0.f, top + c.cabinHeight / 2.f, c.cabinOffset});
    prop(s, looks, "Roof", tr::meshes::box({c.width - 0.12f, 0.07f, c.cabinLength - 0.3f}), colour,
         {0.f, top + c.cabinHeight, c.cabinOffset - 0.05f});
    return;
  }
  prop(s, looks, "Windscreen", tr::meshes::box({c.width - 0.2f, 0.55f, 0.04f}), kGlass,
       {0.f, top - 0.4f, c.length / 2.f + 0.01f});
  for (float side : {-1.f, 1.f}) {
    prop(s, looks, "Window", tr::meshes::box({0.04f, 0.5f, 1.1f}), kGlass,
         {side * (c.width / 2.f + 0.01f), top - 0.4f, c.length / 2.f - 0.9f});
  }
}

// What only one kind has: the pickup's bed walls, the taxi's lit roof sign.
void kindExtras(tr::Scene& s, tr::GameObject& looks, int kind, const CarShape& c, tr::Vec4 colour) {
  const float top = roofLine(c);
  if (kind == 3) {
    prop(s, looks, "Bed", tr::meshes::box({c.width - 0.2f, 0.06f, 2.2f}), colour * 0.7f,
         {0.f, top + 0.02f, -1.15f});
  }
  if (kind == 4) {
    glow(prop(s, looks, "Sign", tr::meshes::box({0.7f, 0.22f, 0.3f}), {1.f, 0.95f, 0.7f, 1.f},
              {0.f, top + c.cabinHeight + 0.15f, c.cabinOffset}));
  }
}

// Bumpers at both ends, lit head and tail lamps, four wheels.
void runningGear(tr::Scene& s, tr::GameObject& looks, const CarShape& c) {
  const tr::Vec4 bumper{0.16f, 0.16f, 0.17f, 1.f};
  for (float end : {-1.f, 1.f}) {
    prop(s, looks, "Bumper", tr::meshes::box({c.width + 0.04f, 0.22f, 0.16f}), bumper,
         {0.f, 0.42f, end * (c.length / 2.f + 0.03f)});
  }
  auto lamp = tr::meshes::box({0.3f, 0.13f, 0.04f});
  for (float side : {-1.f, 1.f}) {
    glow(prop(s, looks, "HeadLamp", lamp, {1.f, 0.97f, 0.85f, 1.f},
              {side * (c.width / 2.f - 0.3f), 0.62f, c.length / 2.f + 0.02f}));
    glow(prop(s, looks, "TailLamp", lamp, {0.95f, 0.15f, 0.1f, 1.f},
              {side * (c.width / 2.f - 0.3f), 0.62f, -c.length / 2.f - 0.02f}));
  }
  auto tyre = tr::meshes::cylinder(0.34f, 0.24f, 12);
  for (float side : {-1.f, 1.f}) {
    for (float end : {-1.f, 1.f}) {
      prop(s, looks, "Wheel", tyre, kTyre,
           {side * (c.width / 2.f - 0.1f), 0.34f, end * (c.length / 2.f - 0.85f)},
           {0.f, 0.f, 90.f});
    }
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
  bodyAndCabin(s, looks, c, colour);
  kindExtras(s, looks, kind, c, colour);
  runningGear(s, looks, c);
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
