// SPDX-License-Identifier: MIT
// The track actors as the level table lays them out: each level's row says which hazard stands on
// it and which group of the traffic's and the light rigs' lists is its own.
#include <gtest/gtest.h>

#include "content/level_content.h"
#include "platform/physics.h"
#include "support/game_scene.h"
#include "track/hazards/hazard_table.h"
#include "track/roll_stone.h"

namespace {

// A piece waiting for no level stands far below every road.
bool parked(const tr::GameObject& marker) {
  return marker.transform().position().y < -100.f;
}

}  // namespace

TEST(TrackActors, EachHazardStandsOnTheLevelsWhoseRowNamesIt) {
  test::GameSceneFixture g;
  const LevelTable& table = levelTable();
  // One list of per-level markers of each kind's pieces.
  const std::pair<std::string_view, const char*> lists[] = {
      {"stone", "StoneHazardMarkers"}, {"tree", "Spot0Markers"}, {"bus", "BusMarkers"}};
  ASSERT_EQ(std::size(lists), hazards::hazardTable().size());
  for (const auto& [kind, list] : lists) {
    ASSERT_TRUE(hazards::hazardNamed(kind)) << kind;
    tr::GameObject& markers = g.object(list);
    ASSERT_EQ(markers.children().size(), static_cast<std::size_t>(table.count())) << list;
    for (int n = 1; n <= table.count(); ++n) {
      const tr::GameObject& m = *markers.child(static_cast<std::size_t>(n - 1));
      EXPECT_EQ(!parked(m), table.level(n).hazard == kind) << kind << " on level " << n;
    }
  }
}

TEST(TrackActors, TheTrafficAndLightListsHoldOneGroupPerLevelThatUsesThem) {
  test::GameSceneFixture g;
  const LevelTable& table = levelTable();
  struct List {
    const char* name;
    bool LevelRules::*uses;
    int LevelRules::*group;
  };
  for (const List& l :
       {List{"TrafficSpawnPoints", &LevelRules::trafficCars, &LevelRules::trafficGroup},
        List{"LightPositions", &LevelRules::trafficLights, &LevelRules::lightGroup}}) {
    tr::GameObject& list = g.object(l.name);
    std::size_t groups = 0;
    for (int n = 1; n <= table.count(); ++n) {
      const LevelRules& row = table.level(n);
      if (!(row.*l.uses)) continue;
      ++groups;
      const tr::GameObject* group = list.child(static_cast<std::size_t>(row.*l.group));
      ASSERT_TRUE(group) << l.name << ", level " << n;
      EXPECT_EQ(group->name(), "Level" + std::to_string(n)) << l.name;
    }
    EXPECT_EQ(list.children().size(), groups) << l.name;
  }
}

// Armed, the bus waits at the mouth of its cross street: from the route coming up to the
// crossing nothing solid stands between a driver's eyes and the bus's front.
TEST(TrackActors, AWaitingBusIsInViewOfADriverComingUpToItsCrossing) {
  const LevelTable& table = levelTable();
  int levels = 0;
  for (int n = 1; n <= table.count(); ++n) {
    if (table.level(n).hazard != hazards::Bus::kName) continue;
    ++levels;
    test::GameSceneFixture g(test::GameSceneFixture::Launch{.level = n});
    g.store->setString("COUNTRY", "1");
    g.load({.level = n});
    g.frames(2);
    const RollStone* hazards = g.object("Car0").getComponent<RollStone>();
    ASSERT_TRUE(hazards && hazards->busArmed()) << "level " << n;
    const tr::Transform& bus = hazards->rollingBus->transform();
    const tr::Vec3 front = bus.position() + bus.forward() * 5.5f + tr::Vec3(0.f, 1.8f, 0.f);
    const std::vector<tr::Vec3>& route = content::LevelCatalogue::shared().level(n)->route;
    std::size_t crossing = 0;
    for (std::size_t i = 0; i < route.size(); ++i) {
      if (glm::distance(route[i], front) < glm::distance(route[crossing], front)) crossing = i;
    }
    int looks = 0;
    for (std::size_t i = 0; i < crossing; ++i) {
      const float away = glm::distance(route[i], front);
      if (away < 20.f || away > 50.f) continue;
      ++looks;
      const tr::Vec3 eye = route[i] + tr::Vec3(0.f, 1.2f, 0.f);
      const auto hit = g.engine.physics().raycast(
          eye, glm::normalize(front - eye), {.maxDistance = glm::distance(eye, front) - 0.5f});
      EXPECT_FALSE(hit) << "level " << n << ": from " << away << " m out the bus is behind "
                        << hit->object->name();
    }
    EXPECT_GT(looks, 3) << "level " << n;
  }
  EXPECT_GT(levels, 0);
}
