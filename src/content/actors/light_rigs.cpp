// SPDX-License-Identifier: MIT
#include "content/actors/actor_parts.h"
#include "content/actors/track_actors.h"

#include "content/menus/ui_builder.h"
#include "content/road/placeholder_road.h"
#include "content/visuals.h"
#include "level_play/game_scene_manager.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "track/failure_zone.h"
#include "track/level_placement.h"
#include "track/traffic_lights.h"

namespace content {

using namespace actor_parts;

namespace {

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
  zone.addComponent<FailureZone>().cause = FailCause::RedLight;
  auto& follow = zone.addComponent<RedLightFailZone>();
  follow.gameSceneManagerObj = &manager;
  trigger(zone, {3.f, 3.f, 6.f}, {0.f, 1.f, 0.f}).setEnabled(false);
  notice.setActive(false);
  manager.getComponent<GameSceneManager>()->trafficSignalBreak = &notice;
  return notice;
}

namespace actor_parts {

namespace {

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
}  // namespace

void buildLights(tr::Scene& s, GameSceneManager& m, const std::vector<LevelFrame>& frames) {
  tr::GameObject& root = *m.trafficLights.get();
  root.addComponent<TrafficLightmanager>();
  tr::GameObject& positions = s.createObject("LightPositions", &root);
  std::vector<std::vector<Frame>> perLevel;
  std::size_t rigs = 0;
  float road = 20.f, cross = 14.f, lane = kLane;  // the current track's road and cross street
  const std::vector<GroupLevel> levels = levelsByGroup(frames, &LevelFrame::lightGroup);
  for (const GroupLevel& level : levels) {
    const LevelFrame& l = level.frame;
    if (l.group("LightRigs")) {
      road = cross = l.roadWidth;
      lane = l.roadWidth / 4.f;
    }
    perLevel.push_back(rigFrames(l));
    rigs = std::max(rigs, perLevel.back().size());
  }
  for (std::size_t g = 0; g < perLevel.size(); ++g) {
    tr::GameObject& group = s.createObject("Level" + std::to_string(levels[g].level), &positions);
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

}  // namespace actor_parts

}  // namespace content
