#include "content/track_actors.h"

#include <cmath>
#include <optional>

#include "content/placeholder_track.h"
#include "content/ui_builder.h"
#include "content/visuals.h"
#include "level_play/game_scene_manager.h"
#include "platform/animation.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "services/level_tables.h"
#include "track/game_over_base.h"
#include "track/game_over_controller.h"
#include "track/level_placement.h"
#include "track/roll_stone.h"
#include "track/traffic_cars.h"
#include "track/traffic_collision.h"
#include "track/traffic_lights.h"

namespace content {

namespace {

// Where a piece waits on levels that do not use it: far below and away from every road.
constexpr tr::Vec3 kParked{-5000.f, -500.f, -5000.f};

// A level's own axes: x across the road (to the driver's right), z along it, on the ground.
struct Frame {
  tr::Vec3 origin{0.f};
  tr::Vec3 forward{0.f, 0.f, 1.f};
  tr::Vec3 right{1.f, 0.f, 0.f};
  tr::Vec3 at(float x, float z, float y = 0.f) const {
    return origin + right * x + forward * z + tr::Vec3(0.f, y, 0.f);
  }
  tr::Quat facing(tr::Vec3 localDir) const {
    const tr::Vec3 d = right * localDir.x + forward * localDir.z;
    return tr::math::lookRotation(glm::normalize(d));
  }
};

Frame frameOf(const LevelFrame& l) {
  Frame f;
  f.origin = l.start;
  tr::Vec3 d = l.destination - l.start;
  d.y = 0.f;
  if (glm::length(d) > 1e-3f) f.forward = glm::normalize(d);
  f.right = {f.forward.z, 0.f, -f.forward.x};
  return f;
}

tr::Vec3 flat(tr::Vec3 v) {
  return {v.x, 0.f, v.z};
}

// The level's axes `metres` along its route (or its straight road), on the route's ground.
Frame frameAt(const LevelFrame& l, float metres) {
  if (l.route.size() < 2) {
    Frame f = frameOf(l);
    f.origin = f.at(0.f, metres);
    return f;
  }
  float done = 0.f;
  for (std::size_t i = 1; i < l.route.size(); ++i) {
    const tr::Vec3 seg = flat(l.route[i] - l.route[i - 1]);
    const float len = glm::length(seg);
    if (len < 1e-4f) continue;
    if (done + len >= metres || i + 1 == l.route.size()) {
      Frame f;
      const float t = std::clamp((metres - done) / len, 0.f, 1.f);
      f.origin = glm::mix(l.route[i - 1], l.route[i], t);
      f.forward = seg / len;
      f.right = {f.forward.z, 0.f, -f.forward.x};
      return f;
    }
    done += len;
  }
  return frameOf(l);
}

// How far along the level's route the point nearest to `p` lies.
float metresOf(const LevelFrame& l, tr::Vec3 p) {
  if (l.route.size() < 2) {
    const Frame f = frameOf(l);
    return glm::dot(flat(p) - flat(f.origin), f.forward);
  }
  float best = 1e30f, at = 0.f, done = 0.f;
  for (std::size_t i = 1; i < l.route.size(); ++i) {
    const tr::Vec3 a = flat(l.route[i - 1]), seg = flat(l.route[i]) - a;
    const float len = glm::length(seg);
    if (len < 1e-4f) continue;
    const float t = std::clamp(glm::dot(flat(p) - a, seg) / (len * len), 0.f, 1.f);
    const float d = glm::distance(flat(p), a + seg * t);
    if (d < best) {
      best = d;
      at = done + t * len;
    }
    done += len;
  }
  return at;
}

void placeAt(tr::GameObject& m, const Frame& f) {
  m.transform().setPosition(f.origin);
  m.transform().setRotation(f.facing({0.f, 0.f, 1.f}));
}

// The shortest rotation that turns direction `a` onto direction `b`.
tr::Quat fromTo(tr::Vec3 a, tr::Vec3 b) {
  const tr::Vec3 c = glm::cross(a, b);
  const float d = glm::dot(a, b);
  if (glm::length(c) < 1e-6f) {
    return d > 0.f ? tr::math::identity() : tr::math::angleAxis(180.f, {1.f, 0.f, 0.f});
  }
  return tr::math::angleAxis(glm::degrees(std::atan2(glm::length(c), d)), glm::normalize(c));
}

tr::MeshRenderer& glow(tr::GameObject& o) {
  auto& r = *o.getComponent<tr::MeshRenderer>();
  r.material.emission = 1.f;
  r.castShadows = false;
  return r;
}

tr::Collider& trigger(tr::GameObject& o, tr::Vec3 size, tr::Vec3 centre = tr::Vec3(0.f)) {
  return o.addComponent<tr::Collider>(
      {.shape = tr::BoxShape{size}, .center = centre, .isTrigger = true});
}

tr::GameObject& marker(tr::Scene& s, tr::GameObject& parent, const std::string& name, tr::Vec3 at,
                       tr::Quat rotation = tr::math::identity()) {
  tr::GameObject& m = s.createObject(name, &parent);
  m.transform().setPosition(at);
  m.transform().setRotation(rotation);
  return m;
}

// A list with one child per level, the markers of the levels in `levels` placed by `place`
// (which is given the level's frame and says false to leave the marker out of the way).
template <class Place>
tr::GameObject& perLevelMarkers(tr::Scene& s, tr::GameObject& parent, const std::string& name,
                                const std::vector<LevelFrame>& frames,
                                std::initializer_list<int> levels, Place place) {
  tr::GameObject& list = s.createObject(name, &parent);
  for (int i = 0; i < VarValue::No_of_Levels; ++i) {
    tr::GameObject& m = s.createObject("Level" + std::to_string(i + 1), &list);
    bool wanted = false;
    for (int l : levels) wanted = wanted || l == i + 1;
    const bool placed = wanted && static_cast<std::size_t>(i) < frames.size() &&
                        place(m, frames[static_cast<std::size_t>(i)]);
    if (!placed) m.transform().setPosition(kParked);  // out of the way of every level
  }
  return list;
}

// Puts `piece` on its level's marker when the scene starts.
void placedPer(tr::GameObject& piece, tr::GameObject& markers) {
  piece.addComponent<LevelPlacement>().markers = &markers;
}

// ---- people ---------------------------------------------------------------------------------

struct Look {
  tr::Vec4 shirt, trousers, skin, hair;
};
constexpr Look kLooks[] = {
    {{0.85f, 0.3f, 0.25f, 1.f},
     {0.2f, 0.22f, 0.35f, 1.f},
     {0.93f, 0.76f, 0.62f, 1.f},
     {0.2f, 0.13f, 0.08f, 1.f}},
    {{0.25f, 0.55f, 0.8f, 1.f},
     {0.3f, 0.28f, 0.26f, 1.f},
     {0.62f, 0.44f, 0.3f, 1.f},
     {0.08f, 0.07f, 0.06f, 1.f}},
    {{0.95f, 0.8f, 0.25f, 1.f},
     {0.15f, 0.3f, 0.2f, 1.f},
     {0.85f, 0.66f, 0.5f, 1.f},
     {0.55f, 0.35f, 0.15f, 1.f}},
};

}  // namespace

tr::GameObject& passengerFigure(tr::Scene& s, tr::GameObject* parent, const std::string& name,
                                int look) {
  const Look& k = kLooks[static_cast<std::size_t>(look) % std::size(kLooks)];
  tr::GameObject& p = s.createObject(name, parent);
  tr::GameObject& body = s.createObject("Body", &p);
  prop(s, body, "Torso", tr::meshes::box({0.46f, 0.62f, 0.26f}), k.shirt, {0.f, 1.2f, 0.f});
  prop(s, body, "Neck", tr::meshes::box({0.12f, 0.1f, 0.12f}), k.skin, {0.f, 1.55f, 0.f});
  prop(s, body, "Head", tr::meshes::sphere(0.14f, 6, 8), k.skin, {0.f, 1.7f, 0.f});
  prop(s, body, "Hair", tr::meshes::sphere(0.145f, 4, 8), k.hair, {0.f, 1.75f, -0.02f});
  prop(s, body, "Belt", tr::meshes::box({0.47f, 0.08f, 0.27f}), k.trousers * 0.6f,
       {0.f, 0.9f, 0.f});
  auto& walk = p.addComponent<tr::WalkCycle>();
  // Limbs hang from pivots at the hips and shoulders, so the walk swings them from there.
  for (float side : {-1.f, 1.f}) {
    tr::GameObject& leg = s.createObject(side < 0 ? "LegL" : "LegR", &body);
    leg.transform().setLocalPosition({side * 0.12f, 0.9f, 0.f});
    prop(s, leg, "Thigh", tr::meshes::box({0.17f, 0.82f, 0.19f}), k.trousers, {0.f, -0.42f, 0.f});
    prop(s, leg, "Shoe", tr::meshes::box({0.18f, 0.1f, 0.3f}), {0.12f, 0.1f, 0.1f, 1.f},
         {0.f, -0.85f, 0.05f});
    walk.legs.emplace_back(&leg);
  }
  for (float side : {-1.f, 1.f}) {
    tr::GameObject& arm = s.createObject(side < 0 ? "ArmL" : "ArmR", &body);
    arm.transform().setLocalPosition({side * 0.3f, 1.47f, 0.f});
    prop(s, arm, "Sleeve", tr::meshes::box({0.12f, 0.6f, 0.14f}), k.shirt * 0.9f,
         {0.f, -0.3f, 0.f});
    prop(s, arm, "Hand", tr::meshes::sphere(0.07f, 4, 6), k.skin, {0.f, -0.64f, 0.f});
    walk.arms.emplace_back(&arm);
  }
  p.addComponent<tr::Animator>();
  return p;
}

namespace {

// ---- traffic --------------------------------------------------------------------------------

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
  const float bodyY = 0.35f + c.bodyHeight / 2.f;
  trigger(car, {c.width, c.bodyHeight + c.cabinHeight + 0.3f, c.length},
          {0.f, 0.35f + (c.bodyHeight + c.cabinHeight) / 2.f, 0.f});

  tr::GameObject& looks = s.createObject("Looks", &car);
  prop(s, looks, "Body", tr::meshes::box({c.width, c.bodyHeight, c.length}), colour,
       {0.f, bodyY, 0.f});
  const float top = 0.35f + c.bodyHeight;
  if (c.cabinLength > 0.f) {
    prop(s, looks, "Cabin", tr::meshes::box({c.width - 0.16f, c.cabinHeight, c.cabinLength}),
         kGlass, {0.f, top + c.cabinHeight / 2.f, c.cabinOffset});
    prop(s, looks, "Roof", tr::meshes::box({c.width - 0.12f, 0.07f, c.cabinLength - 0.3f}), colour,
         {0.f, top + c.cabinHeight, c.cabinOffset - 0.05f});
  } else {
    // The van's windscreen and side windows are painted on its one box.
    prop(s, looks, "Windscreen", tr::meshes::box({c.width - 0.2f, 0.55f, 0.04f}), kGlass,
         {0.f, top - 0.4f, c.length / 2.f + 0.01f});
    for (float side : {-1.f, 1.f}) {
      prop(s, looks, "Window", tr::meshes::box({0.04f, 0.5f, 1.1f}), kGlass,
           {side * (c.width / 2.f + 0.01f), top - 0.4f, c.length / 2.f - 0.9f});
    }
  }
  if (kind == 3) {  // the pickup's bed walls
    prop(s, looks, "Bed", tr::meshes::box({c.width - 0.2f, 0.06f, 2.2f}), colour * 0.7f,
         {0.f, top + 0.02f, -1.15f});
  }
  if (kind == 4) {  // the taxi's roof sign, lit
    glow(prop(s, looks, "Sign", tr::meshes::box({0.7f, 0.22f, 0.3f}), {1.f, 0.95f, 0.7f, 1.f},
              {0.f, top + c.cabinHeight + 0.15f, c.cabinOffset}));
  }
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

  // The sensor ahead halts the car for a "CarLevel" volume and queues it behind stopped cars; the
  // one behind halts a car whose sensor comes too close.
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
  return car;
}

namespace {

tr::GameObject& bus(tr::Scene& s, tr::GameObject& parent) {
  tr::GameObject& b = s.createObject("Bus", &parent);
  b.setTag("CarCollision1");
  b.addComponent<tr::Rigidbody>({.useGravity = false, .isKinematic = true});
  trigger(b, {2.5f, 3.1f, 11.f}, {0.f, 1.9f, 0.f});
  const tr::Vec4 paint{0.9f, 0.45f, 0.1f, 1.f};
  prop(s, b, "Body", tr::meshes::box({2.5f, 2.7f, 11.f}), paint, {0.f, 1.85f, 0.f});
  prop(s, b, "Stripe", tr::meshes::box({2.52f, 0.25f, 11.02f}), {0.95f, 0.95f, 0.92f, 1.f},
       {0.f, 1.05f, 0.f});
  for (float side : {-1.f, 1.f}) {
    prop(s, b, "Windows", tr::meshes::box({0.04f, 0.8f, 9.6f}), kGlass,
         {side * 1.26f, 2.5f, -0.3f});
    for (float z : {-3.6f, 3.4f}) {
      prop(s, b, "Wheel", tr::meshes::cylinder(0.5f, 0.3f, 12), kTyre, {side * 1.1f, 0.5f, z},
           {0.f, 0.f, 90.f});
    }
  }
  prop(s, b, "Windscreen", tr::meshes::box({2.3f, 1.1f, 0.04f}), kGlass, {0.f, 2.4f, 5.51f});
  glow(prop(s, b, "Destination", tr::meshes::box({1.6f, 0.3f, 0.04f}), {1.f, 0.75f, 0.2f, 1.f},
            {0.f, 3.0f, 5.52f}));
  return b;
}

// ---- lights ---------------------------------------------------------------------------------

constexpr tr::Vec4 kRed{1.f, 0.12f, 0.08f, 1.f};
constexpr tr::Vec4 kGreen{0.15f, 1.f, 0.35f, 1.f};
constexpr tr::Vec4 kPole{0.2f, 0.21f, 0.23f, 1.f};

// One head of a light: a pole, a housing facing `yaw`, a dark lens under each lamp, the lamps.
void lightHead(tr::Scene& s, tr::GameObject& rig, const char* name, tr::Vec3 at, float yaw,
               const char* redTag, const char* greenTag) {
  tr::GameObject& head = s.createObject(name, &rig);
  head.transform().setLocalPosition(at);
  head.transform().setLocalEulerAngles({0.f, yaw, 0.f});
  // Larger than life, so the lamps read from the stop line of a phone-sized view.
  head.transform().setLocalScale(tr::Vec3(1.35f));
  prop(s, head, "Pole", tr::meshes::cylinder(0.1f, 4.2f, 8), kPole, {0.f, 2.1f, 0.f});
  prop(s, head, "Housing", tr::meshes::box({0.5f, 1.15f, 0.34f}), {0.08f, 0.08f, 0.09f, 1.f},
       {0.f, 4.55f, 0.f});
  prop(s, head, "Visor", tr::meshes::box({0.56f, 0.05f, 0.3f}), {0.08f, 0.08f, 0.09f, 1.f},
       {0.f, 5.14f, 0.2f});
  auto lens = tr::meshes::cylinder(0.17f, 0.02f, 12);
  auto bulb = tr::meshes::sphere(0.16f, 6, 10);
  for (auto [tag, colour, y] :
       {std::tuple{redTag, kRed, 4.82f}, std::tuple{greenTag, kGreen, 4.3f}}) {
    prop(s, head, "Lens", lens, colour * 0.22f, {0.f, y, 0.18f}, {90.f, 0.f, 0.f});
    // The lamp sits proud of its lens and is drawn unlit: on, it glows; off, the dark lens shows.
    tr::GameObject& lamp = prop(s, head, tag, bulb, colour, {0.f, y, 0.19f});
    lamp.transform().setLocalScale({1.f, 1.f, 0.45f});
    lamp.setTag(tag);
    glow(lamp);
    prop(s, lamp, "Halo", tr::meshes::sphere(0.24f, 6, 10), colour * 0.9f, {0.f, 0.f, -0.1f})
        .transform()
        .setLocalScale({1.f, 1.f, 0.2f});
  }
}

void paintStripe(tr::Scene& s, tr::GameObject& parent, tr::Vec3 at, tr::Vec3 size) {
  prop(s, parent, "StopLine", tr::meshes::box(size), colours::kWhite, at);
}

}  // namespace

tr::GameObject& redLightNotice(tr::Scene& scene, tr::GameObject& hud, tr::GameObject& manager) {
  // Hung from the top edge, as the clock, the distance and the city's wrong-way line above it
  // are: a gap under that line at every window shape (a place in proportion to the height
  // met it at 16:9 and covered it at 21:9, where the canvas is less tall).
  tr::GameObject& notice =
      element(scene, hud, "TrafficSignalBreak", {0.5f, 1.f}, {0.f, -350.f}, {620.f, 120.f});
  auto& image = notice.addComponent<tr::Image>();
  image.color = {0.78f, 0.06f, 0.04f, 0.92f};
  image.sprite = "rounded";
  tr::Text& text =
      label(scene, notice, "RedLightText", {0.5f, 0.5f}, {0.f, 0.f}, {620.f, 120.f}, "RED LIGHT!");
  text.fontSize = 64.f;
  tr::GameObject& zone = scene.createObject("RedLightFailZone", &notice);
  zone.setTag("GameOverLayer");
  auto& follow = zone.addComponent<RedLightFailZone>();
  follow.gameSceneManagerObj = &manager;
  trigger(zone, {3.f, 3.f, 6.f}, {0.f, 1.f, 0.f}).setEnabled(false);
  notice.setActive(false);
  manager.getComponent<GameSceneManager>()->trafficSignalBreak = &notice;
  return notice;
}

namespace {

// Levels with traffic, by the cars' group index: 4, 5, 6, 7, 12.
constexpr int kTrafficLevels[] = {4, 5, 6, 7, 12};
constexpr int kCarsPerLevel = 4;
// The crossing, along the level's road from its start, and the cross street's loop.
constexpr float kCrossingAlong = 92.f;
constexpr float kLoopHalfLength = 32.f;
constexpr float kLane = 3.5f;

struct LoopPoint {
  float x, z;    // frame coordinates
  tr::Vec3 dir;  // heading of the leg that starts here, in frame axes
};

// The cross street's loop: out along the first direction's lane, a U-turn, back along the
// second direction's lane, a U-turn.
std::vector<LoopPoint> crossLoop() {
  const float h = kLoopHalfLength, z1 = kCrossingAlong - kLane, z2 = kCrossingAlong + kLane;
  return {{-h, z1, {1.f, 0.f, 0.f}},
          {h, z1, {0.f, 0.f, 1.f}},
          {h, z2, {-1.f, 0.f, 0.f}},
          {-h, z2, {0.f, 0.f, -1.f}}};
}

// One traffic car's plan on one level: where it starts, how fast, the loop it drives.
struct CarPlan {
  tr::Vec3 at{0.f};
  tr::Quat heading = tr::math::identity();
  float speed = 8.9f;  // carried on the spawn marker's x scale
  std::vector<std::pair<tr::Vec3, tr::Quat>> loop;
};

constexpr float kSpeeds[] = {8.9f, 7.9f, 9.9f, 8.9f};

// Waypoints along `points`, each facing the next.
void addLeg(std::vector<std::pair<tr::Vec3, tr::Quat>>& loop, const std::vector<tr::Vec3>& points) {
  for (std::size_t i = 0; i < points.size(); ++i) {
    // The last point faces on from the one before it (in this leg or the loop so far).
    const tr::Vec3 before = i > 0 ? points[i - 1] : loop.empty() ? points[i] : loop.back().first;
    const tr::Vec3 next = i + 1 < points.size() ? points[i + 1] : points[i] * 2.f - before;
    const tr::Vec3 d = flat(next - points[i]);
    loop.emplace_back(points[i], glm::length(d) > 1e-4f ? tr::math::lookRotation(glm::normalize(d))
                                                        : tr::math::identity());
  }
}

// The level's cars from its data: each drives its road out in the right-hand lane and back in the
// other, so its route loops.
std::vector<CarPlan> plannedCars(const LevelFrame& l) {
  std::vector<CarPlan> cars;
  const ActorGroup* spawns = l.group("TrafficSpawnPoints");
  const ActorGroup* routes = l.group("TrafficRoutes");
  if (!spawns || !routes) return cars;
  for (std::size_t k = 0; k < spawns->spots.size() && k < routes->routes.size(); ++k) {
    const std::vector<tr::Vec3>& out = routes->routes[k];
    if (out.size() < 2) continue;
    CarPlan c;
    c.at = spawns->spots[k].position;
    c.heading = tr::math::lookRotation(glm::normalize(flat(spawns->spots[k].forward)));
    c.speed = kSpeeds[k % std::size(kSpeeds)];
    std::vector<tr::Vec3> back;
    for (std::size_t i = out.size(); i-- > 0;) {
      const tr::Vec3 d = flat(out[std::min(i + 1, out.size() - 1)] - out[i > 0 ? i - 1 : 0]);
      const tr::Vec3 right =
          glm::length(d) > 1e-4f ? tr::Vec3(d.z, 0.f, -d.x) / glm::length(d) : tr::Vec3(0.f);
      back.push_back(out[i] - right * (l.roadWidth / 2.f));
    }
    addLeg(c.loop, {out.begin() + 1, out.end()});
    addLeg(c.loop, back);
    addLeg(c.loop, {out.front()});
    cars.push_back(std::move(c));
  }
  return cars;
}

// The cars on the current track's cross street, when the level's data gives none.
std::vector<CarPlan> crossStreetCars(const LevelFrame& l) {
  const Frame f = frameOf(l);
  const std::vector<LoopPoint> loop = crossLoop();
  constexpr float kShares[kCarsPerLevel] = {0.05f, 0.3f, 0.55f, 0.8f};
  std::vector<float> legs;
  float total = 0.f;
  for (std::size_t i = 0; i < loop.size(); ++i) {
    const LoopPoint& a = loop[i];
    const LoopPoint& b = loop[(i + 1) % loop.size()];
    legs.push_back(std::hypot(b.x - a.x, b.z - a.z));
    total += legs.back();
  }
  std::vector<CarPlan> cars;
  for (int k = 0; k < kCarsPerLevel; ++k) {
    float d = kShares[k] * total;
    std::size_t leg = 0;
    while (d > legs[leg]) d -= legs[leg++];
    const LoopPoint& a = loop[leg];
    const LoopPoint& b = loop[(leg + 1) % loop.size()];
    const float t = d / legs[leg];
    CarPlan c;
    c.at = f.at(a.x + (b.x - a.x) * t, a.z + (b.z - a.z) * t);
    c.heading = f.facing(a.dir);
    c.speed = kSpeeds[k];
    for (std::size_t w = 0; w < loop.size(); ++w) {
      const LoopPoint& p = loop[(leg + 1 + w) % loop.size()];
      c.loop.emplace_back(f.at(p.x, p.z), f.facing(p.dir));
    }
    cars.push_back(std::move(c));
  }
  return cars;
}

bool hasBusData(const std::vector<LevelFrame>& frames) {
  for (const LevelFrame& l : frames) {
    if (l.group("Bus")) return true;
  }
  return false;
}

bool hasTrafficData(const std::vector<LevelFrame>& frames) {
  for (int level : kTrafficLevels) {
    const auto i = static_cast<std::size_t>(level - 1);
    if (i < frames.size() && frames[i].group("TrafficRoutes")) return true;
  }
  return false;
}

void buildTraffic(tr::Scene& s, GameSceneManager& m, const std::vector<LevelFrame>& frames) {
  tr::GameObject& root = *m.trafficCars.get();
  tr::GameObject& spawns = s.createObject("TrafficSpawnPoints", &root);
  tr::GameObject& routes = s.createObject("TrafficRoutes", &root);
  const bool fromData = hasTrafficData(frames);
  std::vector<std::vector<CarPlan>> plans;
  std::size_t cars = 0;
  for (int level : kTrafficLevels) {
    const auto i = static_cast<std::size_t>(level - 1);
    const LevelFrame l = i < frames.size() ? frames[i] : LevelFrame{};
    plans.push_back(fromData ? plannedCars(l) : crossStreetCars(l));
    cars = std::max(cars, plans.back().size());
  }
  for (std::size_t g = 0; g < plans.size(); ++g) {
    const std::string name = "Level" + std::to_string(kTrafficLevels[g]);
    tr::GameObject& spawnGroup = s.createObject(name, &spawns);
    tr::GameObject& routeGroup = s.createObject(name, &routes);
    for (std::size_t k = 0; k < cars; ++k) {
      const std::string n = std::to_string(k);
      tr::GameObject& route = s.createObject("Route" + n, &routeGroup);
      if (k < plans[g].size()) {
        const CarPlan& c = plans[g][k];
        tr::GameObject& spawn = marker(s, spawnGroup, "Spawn" + n, c.at, c.heading);
        spawn.transform().setLocalScale({c.speed, 1.f, 1.f});  // the speed rides on the x scale
        std::size_t w = 0;
        for (const auto& [at, heading] : c.loop) {
          marker(s, route, "Waypoint" + std::to_string(w++), at, heading);
        }
      } else {
        // A level with fewer cars: the others wait out of sight, on a route of one spot.
        const tr::Vec3 away{10.f * static_cast<float>(k), -500.f, 0.f};
        marker(s, spawnGroup, "Spawn" + n, away).transform().setLocalScale({1.f, 1.f, 1.f});
        marker(s, route, "Waypoint0", away);
      }
    }
  }
  for (std::size_t k = 0; k < cars; ++k) {
    const int i = static_cast<int>(k);
    tr::GameObject& car = trafficCar(s, &root, "TrafficCar" + std::to_string(k), i, i + 1);
    auto& move = car.addComponent<CarMove>();
    move.initialPosition = &spawns;
    move.dest_ = &routes;
    move.carIndex = i;
    move.helppanal = m.helpPanal;
  }
}

void buildCrossStreets(tr::Scene& s, tr::GameObject& city, const std::vector<LevelFrame>& frames) {
  if (hasTrafficData(frames)) return;  // the levels' own streets carry the traffic
  for (int level : kTrafficLevels) {
    const auto index = static_cast<std::size_t>(level - 1);
    if (index >= frames.size()) continue;
    const Frame f = frameOf(frames[index]);
    tr::GameObject& street = s.createObject("CrossStreet" + std::to_string(level), &city);
    street.transform().setPosition(f.at(0.f, kCrossingAlong));
    street.transform().setRotation(f.facing({0.f, 0.f, 1.f}));
    const float width = 2.f * kLoopHalfLength + 10.f;
    tr::GameObject& surface = prop(s, street, "Asphalt", tr::meshes::box({width, 0.04f, 14.f}),
                                   {0.36f, 0.37f, 0.4f, 1.f}, {0.f, 0.01f, 0.f}, {}, true);
    surface.setTag("Road");
    surface.addComponent<tr::Collider>({.shape = tr::BoxShape{{width, 0.04f, 14.f}}});
    prop(s, street, "CentreLine", tr::meshes::box({width, 0.01f, 0.2f}), colours::kWhite,
         {0.f, 0.035f, 0.f}, {}, true);
  }
}

// Where the rigs of a light level stand, facing the way the player drives through: from its data
// (a rig's spot lies in a lane; the rig stands at the road's middle), or the current track's
// crossing.
std::vector<Frame> rigFrames(const LevelFrame& l) {
  std::vector<Frame> out;
  const ActorGroup* rigs = l.group("LightRigs");
  if (!rigs) {
    const Frame f = frameOf(l);
    Frame c = f;
    c.origin = f.at(0.f, kCrossingAlong);
    return {c};
  }
  for (const ActorSpot& spot : rigs->spots) {
    Frame f;
    f.forward = glm::normalize(flat(spot.forward));
    f.right = {f.forward.z, 0.f, -f.forward.x};
    f.origin = spot.position - f.right * (l.roadWidth / 4.f);
    // The player's heading where the route passes the crossing.
    const Frame onRoute = frameAt(l, metresOf(l, f.origin));
    if (glm::distance(flat(onRoute.origin), flat(f.origin)) < l.roadWidth) {
      f.forward = onRoute.forward;
      f.right = onRoute.right;
    }
    out.push_back(f);
  }
  return out;
}

void buildLights(tr::Scene& s, GameSceneManager& m, const std::vector<LevelFrame>& frames) {
  tr::GameObject& root = *m.trafficLights.get();
  root.addComponent<TrafficLightmanager>();
  tr::GameObject& positions = s.createObject("LightPositions", &root);
  std::vector<std::vector<Frame>> perLevel;
  std::size_t rigs = 0;
  float road = 20.f, cross = 14.f, lane = kLane;  // the current track's road and cross street
  for (int level : {4, 5}) {
    const auto i = static_cast<std::size_t>(level - 1);
    const LevelFrame l = i < frames.size() ? frames[i] : LevelFrame{};
    if (l.group("LightRigs")) {
      road = cross = l.roadWidth;
      lane = l.roadWidth / 4.f;
    }
    perLevel.push_back(rigFrames(l));
    rigs = std::max(rigs, perLevel.back().size());
  }
  for (std::size_t g = 0; g < perLevel.size(); ++g) {
    tr::GameObject& group = s.createObject("Level" + std::to_string(g + 4), &positions);
    for (std::size_t k = 0; k < rigs; ++k) {
      tr::GameObject& at = s.createObject("Crossing" + std::to_string(k), &group);
      if (k < perLevel[g].size()) {
        placeAt(at, perLevel[g][k]);
      } else {
        at.transform().setPosition(kParked);  // this level has fewer crossings
      }
    }
  }
  const float halfRoad = road / 2.f, halfCross = cross / 2.f;
  for (std::size_t k = 0; k < rigs; ++k) {
    // One rig a crossing, its six lamps created together so the tag groups line up.
    tr::GameObject& rig = s.createObject("LightRig" + std::to_string(k), &root);
    auto& place = rig.addComponent<TrafficLightPosition>();
    place.initialPosition = &positions;
    place.Index = static_cast<int>(k);
    // The player comes from −z; the first cross direction from −x, the second from +x.
    lightHead(s, rig, "PlayerHead", {halfRoad + 1.5f, 0.f, halfCross + 2.f}, 180.f,
              "RedLightGameCar", "GreenLightGamecar");
    lightHead(s, rig, "FirstHead", {halfRoad + 2.f, 0.f, -halfCross - 2.f}, 270.f,
              "RedLightTrafficcar", "GreenLightTrafficCar");
    lightHead(s, rig, "SecondHead", {-halfRoad - 2.f, 0.f, halfCross + 2.f}, 90.f,
              "RedLightTrafficCar1", "GreenLightTrafficCar1");
    // Stop lines: the player's across its road, one in each cross lane.
    tr::GameObject& line = s.createObject("TrafficSignalBreakZone", &rig);
    line.setTag("TrafficSignalBreak");
    line.transform().setLocalPosition({0.f, 1.f, -halfCross - 4.f});
    trigger(line, {road, 2.f, 2.f});
    paintStripe(s, rig, {0.f, 0.04f, -halfCross - 3.5f}, {road, 0.02f, 0.5f});
    tr::GameObject& first = s.createObject("TrafficSignalBreak1Zone", &rig);
    first.setTag("TrafficSignalBreak1");
    first.transform().setLocalPosition({-halfRoad - 3.f, 1.f, -lane});
    trigger(first, {2.f, 2.f, 3.f});
    paintStripe(s, rig, {-halfRoad - 1.f, 0.04f, -lane}, {0.5f, 0.02f, 2.f * lane});
    tr::GameObject& second = s.createObject("TrafficSignalBreak2Zone", &rig);
    second.setTag("TrafficSignalBreak2");
    second.transform().setLocalPosition({halfRoad + 3.f, 1.f, lane});
    trigger(second, {2.f, 2.f, 3.f});
    paintStripe(s, rig, {halfRoad + 1.f, 0.04f, lane}, {0.5f, 0.02f, 2.f * lane});
  }
}

// ---- hazards --------------------------------------------------------------------------------

// The stone: a boulder on a steep bank left of the road that tumbles down across it.
constexpr float kStoneAlong = 78.f;
constexpr float kRollAlong = 12.f;
// The boulder, and the bank it waits on: it comes down onto the road and rolls across it.
constexpr float kBankShift = 8.5f;
constexpr float kStoneRadius = 1.5f;
constexpr float kStoneLeadOnData = 150.f;
// A rock parapet along the far verge, this far right of the lane's middle: the boulder comes to
// rest against it in the driver's lane instead of rolling on off the road, so whether it catches a
// driver who keeps going no longer hangs on a second either way.
constexpr float kParapetSide = 2.9f;
// The trees: three spots right of the road; each spot's volume lies this far before it.
constexpr float kTreeAlong[] = {52.f, 82.f, 112.f};
constexpr float kFallLead = 45.f;
constexpr float kFallLeadOnData = 90.f;
// The bus: waits on a side street left of the road and crosses it.
constexpr float kBusAlong = 105.f;
constexpr float kBusLead = 30.f;
constexpr float kBusStartX = -55.f;
constexpr float kBusSpeed = 30.f;     // the bus's own speed
constexpr float kDriverSpeed = 12.f;  // the speed the bus's timing assumes of the player
constexpr float kPullAway = 2.5f;     // m/s², on a level's own streets
constexpr float kStreetSpeed = 28.f;  // m/s
// How far right of the lane a tree spot stands: its 12 m trunk then leaves the far lane free.
constexpr float kTreeSide = 11.5f;

tr::GameObject& volume(tr::Scene& s, tr::GameObject& parent, const std::string& name,
                       const std::string& tag, tr::Vec3 localAt, tr::Vec3 size) {
  tr::GameObject& v = s.createObject(name, &parent);
  v.setTag(tag);
  v.transform().setLocalPosition(localAt);
  trigger(v, size);
  v.setActive(false);
  return v;
}

// A piece of a hazard that stands on its level's own marker: `where` gives the level's frame for
// it, or nothing to leave the marker out of the way.
template <class Where>
void placePiece(tr::Scene& s, tr::GameObject& piece, tr::GameObject& markerRoot,
                const std::vector<LevelFrame>& frames, std::initializer_list<int> levels,
                Where where) {
  tr::GameObject& markers = perLevelMarkers(s, markerRoot, piece.name() + "Markers", frames, levels,
                                            [&](tr::GameObject& m, const LevelFrame& l) {
                                              std::optional<Frame> f = where(l);
                                              if (f) placeAt(m, *f);
                                              return f.has_value();
                                            });
  piece.transform().setPosition(kParked);
  placedPer(piece, markers);
}

constexpr std::initializer_list<int> kStoneLevels = {2, 11, 14};
constexpr std::initializer_list<int> kTreeLevels = {9, 13, 17};
constexpr std::initializer_list<int> kBusLevels = {6, 12, 16};

// Where along its route a level's stone waits: its data's spot, or the current track's.
float stoneAlong(const LevelFrame& l) {
  const ActorGroup* g = l.group("Stone");
  return g && !g->spots.empty() ? metresOf(l, g->spots[0].position) : kStoneAlong;
}

void stoneHazard(tr::Scene& s, tr::GameObject& root, TrackActors& a,
                 const std::vector<LevelFrame>& frames) {
  tr::GameObject& g = s.createObject("StoneHazard", &root);
  placePiece(s, g, root, frames, kStoneLevels,
             [](const LevelFrame& l) { return std::optional(frameAt(l, stoneAlong(l))); });
  tr::GameObject& triggers = s.createObject("StoneTriggers", &root);
  tr::GameObject& group = s.createObject("Group0", &triggers);
  tr::GameObject& roll = volume(s, group, "Roll", "Roll", {}, {20.f, 3.f, 2.f});
  placePiece(s, roll, root, frames, kStoneLevels, [](const LevelFrame& l) {
    // A level's own road is driven faster than the current track's short one: the stone is sent
    // earlier there, so it comes down as a driver who keeps going arrives.
    const float lead = l.group("Stone") ? kStoneLeadOnData : kStoneAlong - kRollAlong;
    Frame f = frameAt(l, std::max(3.f, stoneAlong(l) - lead));
    f.origin.y += 1.5f;
    return std::optional(f);
  });
  // The bank: a steep slab up to the boulder, ending in a ledge at the road's left verge so that
  // a driver who swings out round the fallen boulder has the whole left lane.
  tr::GameObject& bank = s.createObject("Bank", &g);
  bank.transform().setLocalPosition({-19.4f + kBankShift, 5.1f, 0.f});
  bank.transform().setLocalEulerAngles({0.f, 0.f, -32.f});
  bank.addComponent<tr::Collider>({.shape = tr::BoxShape{{10.4f, 1.f, 14.f}}});
  // Looks: a scree of rock under the slope, and the cliff it came down from.
  const tr::Vec4 rock{0.52f, 0.47f, 0.42f, 1.f};
  prop(s, bank, "Scree", tr::meshes::box({10.4f, 3.f, 14.f}), rock, {0.f, -1.f, 0.f});
  prop(s, g, "Cliff", tr::meshes::box({8.f, 11.f, 16.f}), rock * 0.9f,
       {-27.f + kBankShift, 5.f, 0.f});
  tr::GameObject& parapet = s.createObject("Parapet", &g);
  // Taller than the boulder, so it cannot ride up over it.
  // Short, so that on a bend it stays off the lane.
  parapet.transform().setLocalPosition({kParapetSide, 0.5f, 1.f});
  parapet.addComponent<tr::Collider>({.shape = tr::BoxShape{{1.f, 3.4f, 12.f}}});
  prop(s, parapet, "Wall", tr::meshes::box({1.f, 3.4f, 12.f}), rock * 0.8f, {});
  tr::GameObject& stones = s.createObject("Stones", &g);
  tr::GameObject& stone = s.createObject("Stone", &stones);
  stone.setTag("GameOverLayer1");
  stone.transform().setLocalPosition({-21.f + kBankShift, 8.6f, 0.f});
  // It settles where it lands rather than creeping on down a road that falls away along the
  // parapet (the drags reach the body as a fiftieth: about 0.5 of its speed lost a second). It is
  // held on the bank until the car sets it off.
  stone.addComponent<tr::Rigidbody>(
      {.mass = 900.f, .drag = 25.f, .angularDrag = 25.f, .friction = 0.9f, .isKinematic = true});
  stone.addComponent<tr::Collider>({.shape = tr::SphereShape{kStoneRadius}});
  stone.addComponent<StoneTrigger>();
  prop(s, stone, "Rock", tr::meshes::sphere(kStoneRadius, 5, 7), {0.46f, 0.44f, 0.42f, 1.f}, {});
  prop(s, stone, "Face", tr::meshes::box(tr::Vec3(kStoneRadius * 1.5f)), {0.4f, 0.38f, 0.36f, 1.f},
       {}, {35.f, 20.f, 10.f});
  a.stoneTriggers = &triggers;
  a.stones = &stones;
}

// A tree that falls about its foot: the trunk lies along `down` (the fall's end) in the tree's
// own frame, so the fallen pose (20, 270, 0) lays it across the road.
tr::GameObject& fallingTree(tr::Scene& s, tr::GameObject& spot) {
  const tr::Quat fallen = tr::math::fromEuler(RollStone::kFallenTree);
  // Across the road, toward the driver's left, in the spot's frame; the tree's own axis there.
  const tr::Vec3 across{-1.f, 0.f, 0.f};
  const tr::Vec3 axis = glm::normalize(glm::inverse(fallen) * across);
  tr::GameObject& tree = s.createObject("Tree", &spot);
  tree.setTag("TreeCollide");
  // Standing: the same pose turned up by a quarter about the road's direction.
  const tr::Quat standUp = tr::math::angleAxis(-90.f, {0.f, 0.f, 1.f});
  tree.transform().setLocalRotation(standUp * fallen);
  const tr::Quat along = fromTo({0.f, 1.f, 0.f}, axis);
  auto piece = [&](const char* name, std::shared_ptr<const tr::Mesh> mesh, tr::Vec4 colour,
                   float at) {
    tr::GameObject& o = s.createObject(name, &tree);
    o.transform().setLocalPosition(axis * at);
    o.transform().setLocalRotation(along);
    show(o, std::move(mesh), colour);
    return &o;
  };
  piece("Trunk", tr::meshes::cylinder(0.35f, 9.f, 8), {0.42f, 0.28f, 0.16f, 1.f}, 4.5f);
  piece("CrownLow", tr::meshes::cone(2.2f, 4.f, 10), {0.16f, 0.42f, 0.18f, 1.f}, 7.f);
  piece("CrownHigh", tr::meshes::cone(1.6f, 3.5f, 10), {0.2f, 0.5f, 0.22f, 1.f}, 9.5f);
  // The solid part the car meets: trunk and crown in one box along the tree's axis.
  tr::GameObject& body = s.createObject("TreeBody", &tree);
  body.setTag("TreeCollide");
  body.transform().setLocalPosition(axis * 6.f);
  body.transform().setLocalRotation(along);
  body.addComponent<tr::Collider>({.shape = tr::BoxShape{{1.6f, 12.f, 1.6f}}});
  return tree;
}

// Along its route, where a level's tree spot i stands: its data's spots in turn, or the current
// track's three.
float treeAlong(const LevelFrame& l, int i) {
  const ActorGroup* g = l.group("TreeSpots");
  if (!g || g->spots.empty()) return kTreeAlong[i];
  return metresOf(l, g->spots[static_cast<std::size_t>(i) % g->spots.size()].position);
}

void treeHazard(tr::Scene& s, tr::GameObject& root, TrackActors& a,
                const std::vector<LevelFrame>& frames) {
  tr::GameObject& triggers = s.createObject("TreeTriggers", &root);
  tr::GameObject& group = s.createObject("Group0", &triggers);
  tr::GameObject& spots = s.createObject("TreeSpots", &root);
  for (int i = 0; i < 3; ++i) {
    tr::GameObject& fall =
        volume(s, group, "Fall" + std::to_string(i), "fall", {}, {20.f, 3.f, 2.f});
    placePiece(s, fall, root, frames, kTreeLevels, [i](const LevelFrame& l) {
      // The levels' own country roads are driven fast: their trees are sent earlier.
      const float lead = l.group("TreeSpots") ? kFallLeadOnData : kFallLead;
      Frame f = frameAt(l, std::max(3.f, treeAlong(l, i) - lead));
      f.origin.y += 1.5f;
      return std::optional(f);
    });
    // The spot stands far enough right of the lane that the fallen tree leaves room to pass on
    // the left.
    tr::GameObject& spot = s.createObject("Spot" + std::to_string(i), &spots);
    placePiece(s, spot, root, frames, kTreeLevels, [i](const LevelFrame& l) {
      Frame f = frameAt(l, treeAlong(l, i));
      f.origin = f.at(kTreeSide, 0.f);
      return std::optional(f);
    });
    fallingTree(s, spot);
    prop(s, spot, "Stump", tr::meshes::cylinder(0.45f, 0.4f, 8), {0.35f, 0.24f, 0.14f, 1.f},
         {0.f, 0.2f, 0.f});
  }
  a.treeTriggers = &triggers;
  a.treeSpots = &spots;
}

// A level's bus: where it waits, where it goes, and the volume on the route that sends it so that
// it crosses as a driver who keeps going arrives.
struct BusPlan {
  Frame start, stop, send;
};

std::optional<BusPlan> busPlan(const LevelFrame& l) {
  BusPlan p;
  const ActorGroup* g = l.group("Bus");
  if (!g || g->spots.size() < 2) {
    const Frame f = frameAt(l, kBusAlong);
    p.start = p.stop = f;
    p.start.origin = f.at(kBusStartX, 0.f);
    p.stop.origin = f.at(-kBusStartX, 0.f);
    p.send = frameAt(l, kBusAlong - kBusLead);
  } else {
    p.start.origin = g->spots[0].position;
    p.stop.origin = g->spots[1].position;
    // Where the bus's line crosses the route, and how long the bus takes to get there.
    const tr::Vec3 a = flat(p.start.origin), d = flat(p.stop.origin) - a;
    float crossAt = -1.f, busMetres = 0.f, done = 0.f;
    for (std::size_t i = 1; i < l.route.size() && crossAt < 0.f; ++i) {
      const tr::Vec3 c = flat(l.route[i - 1]), e = flat(l.route[i]) - c;
      const float den = d.x * e.z - d.z * e.x;
      const float len = glm::length(e);
      if (std::abs(den) > 1e-4f) {
        const tr::Vec3 w = c - a;
        const float t = (w.x * e.z - w.z * e.x) / den;  // along the bus's line
        const float u = (w.x * d.z - w.z * d.x) / den;  // along the route's piece
        if (t >= 0.f && t <= 1.f && u >= 0.f && u <= 1.f) {
          crossAt = done + u * len;
          busMetres = t * glm::length(d);
        }
      }
      done += len;
    }
    if (crossAt < 0.f) crossAt = metresOf(l, p.start.origin);
    const float busTime = std::max(0.f, busMetres - 6.f) / kBusSpeed;
    // The speed a driver who keeps going has reached by the junction: the levels' own streets are
    // long, so it grows with the way from the start, up to a city street's fastest.
    const float approach = std::min(kStreetSpeed, std::sqrt(2.f * kPullAway * crossAt));
    p.send = frameAt(l, std::max(3.f, crossAt - approach * busTime));
  }
  const tr::Vec3 across = flat(p.stop.origin - p.start.origin);
  if (glm::length(across) > 1e-3f) {
    p.start.forward = p.stop.forward = glm::normalize(across);
    p.start.right = p.stop.right = {p.start.forward.z, 0.f, -p.start.forward.x};
  }
  p.send.origin.y += 1.5f;
  return p;
}

void busHazard(tr::Scene& s, tr::GameObject& root, TrackActors& a,
               const std::vector<LevelFrame>& frames) {
  tr::GameObject& triggers = s.createObject("BusTriggers", &root);
  tr::GameObject& group = s.createObject("Group0", &triggers);
  tr::GameObject& send = volume(s, group, "BusStart", "Bus", {}, {20.f, 3.f, 2.f});
  placePiece(s, send, root, frames, kBusLevels, [](const LevelFrame& l) {
    auto p = busPlan(l);
    return p ? std::optional(p->send) : std::nullopt;
  });
  tr::GameObject& b = bus(s, root);
  placePiece(s, b, root, frames, kBusLevels, [](const LevelFrame& l) {
    auto p = busPlan(l);
    return p ? std::optional(p->start) : std::nullopt;
  });
  b.setActive(false);
  tr::GameObject& dest = s.createObject("BusDestination", &root);
  placePiece(s, dest, root, frames, kBusLevels, [](const LevelFrame& l) {
    auto p = busPlan(l);
    return p ? std::optional(p->stop) : std::nullopt;
  });
  // On the current track the bus comes out of a side street of its own.
  if (!hasBusData(frames)) {
    tr::GameObject& street = s.createObject("BusSideStreet", &root);
    placePiece(s, street, root, frames, kBusLevels,
               [](const LevelFrame& l) { return std::optional(frameAt(l, kBusAlong)); });
    tr::GameObject& surface = prop(s, street, "Asphalt", tr::meshes::box({120.f, 0.04f, 9.f}),
                                   {0.36f, 0.37f, 0.4f, 1.f}, {0.f, 0.012f, 0.f});
    surface.setTag("Road");
    surface.addComponent<tr::Collider>({.shape = tr::BoxShape{{120.f, 0.04f, 9.f}}});
  }
  a.busTriggers = &triggers;
  a.bus = &b;
  a.busDestination = &dest;
}

}  // namespace

TrackActors buildTrackActors(tr::Scene& scene, tr::GameObject& manager,
                             const std::vector<LevelFrame>& levels) {
  // The manager object must already carry its GameSceneManager, which is used unchecked. Its
  // cityEnvironment should be set by now too, because cross streets are built only when there is
  // one.
  auto& m = *manager.getComponent<GameSceneManager>();
  TrackActors a;
  buildTraffic(scene, m, levels);
  buildLights(scene, m, levels);
  if (tr::GameObject* city = m.cityEnvironment.get()) buildCrossStreets(scene, *city, levels);
  tr::GameObject& hazards = scene.createObject("Hazards");
  stoneHazard(scene, hazards, a, levels);
  treeHazard(scene, hazards, a, levels);
  busHazard(scene, hazards, a, levels);
  return a;
}

void equipPlayerCar(tr::Scene& scene, tr::GameObject& car, tr::GameObject& manager,
                    const TrackActors& a) {
  car.addComponent<GameOverController>().gameSceneManagerObj = &manager;
  car.addComponent<TrafficCollision>().gameSceneManagerObj = &manager;
  auto& hazards = car.addComponent<RollStone>();
  hazards.surprizeTriggerPosition = a.stoneTriggers;
  hazards.surprizeTriggerPositionTree = a.treeTriggers;
  hazards.surprizeTriggerPositionBus = a.busTriggers;
  hazards.surprizeStones = {a.stones};
  hazards.surprizeTree = {a.treeSpots};
  hazards.rollingBus = a.bus;
  hazards.busdestPoint = a.busDestination;
  // Traffic halts when this reaches a car's sensor; it is no bigger than the car, so a traffic
  // car's body never meets the player's before its sensor does.
  tr::GameObject& halt = scene.createObject("CarLevel", &car);
  // As a child of the car the volume moves with it. Centred 0.8 up and 1.4 high, it spans 0.1 to
  // 1.5 above the car's origin.
  halt.setTag("CarLevel");
  halt.transform().setLocalPosition({0.f, 0.8f, 0.f});
  trigger(halt, {1.8f, 1.4f, 4.3f});
}

}  // namespace content
