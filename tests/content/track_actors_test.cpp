// The track actors as the level table lays them out: each level's row says which hazard stands on
// it and which group of the traffic's and the light rigs' lists is its own.
#include <gtest/gtest.h>

#include "support/game_scene.h"
#include "track/hazards/hazard_table.h"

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
