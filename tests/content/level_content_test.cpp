// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <map>

#include "../support/game_scene.h"
#include "content/level_content.h"
#include "platform/assets.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "run_state/level_rules.h"

using content::LevelCatalogue;

namespace {

// The real asset files, with some replaced or taken away.
struct Files {
  // A file with text here is read as that text, one with no value counts as missing, and one not
  // listed comes from the real assets.
  std::map<std::string, std::optional<std::string>> replaced;
  LevelCatalogue load() const {
    // The catalogue reads through this callback, so a test can damage a file without touching the
    // disk, and each load gives a catalogue of its own beside the shared one.
    return LevelCatalogue::load([this](const std::string& file, std::string* error) {
      if (auto it = replaced.find(file); it != replaced.end()) {
        if (!it->second && error) *error = file + ": not found";
        return it->second;
      }
      return tr::readAsset(file, error);
    });
  }
};

// Both texts must stand in the same line; one in each of two lines does not count.
bool mentions(const std::vector<std::string>& lines, const std::string& a, const std::string& b) {
  for (const std::string& l : lines) {
    if (l.find(a) != std::string::npos && l.find(b) != std::string::npos) return true;
  }
  return false;
}

// Read once as the program starts, before a test can point the asset directory elsewhere. The
// dereference needs the file to be there.
const std::string kCityLevels = [] {
  std::string e;
  return *tr::readAsset("levels/city_levels.json", &e);
}();

// Changes the first match only, so the level that breaks is the one holding that match. Text that
// is not found fails the test and comes back unchanged, which shows a case that no longer fits the
// asset file.
std::string replace(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  // std::string::replace throws when given npos as its position, hence the guard after the
  // expectation, which does not stop the function.
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

}  // namespace

TEST(LevelContent, EveryLevelHasARouteOnItsOwnEnvironmentsRoads) {
  const LevelCatalogue& c = LevelCatalogue::shared();
  // The message is evaluated only when the expectation fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(c.errors().empty()) << c.errors().front();
  for (int n = 1; n <= 30; ++n) {
    const content::LevelContent* l = c.level(n);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(l->playable()) << n << ": " << l->problem;
    EXPECT_EQ(l->environment, loadLevelTable().level(n).env());
    EXPECT_GE(l->route.size(), 20u) << n;
    EXPECT_EQ(l->route.front(), l->start.position);
    // A quarter of the width from the middle is the centre of one half of the road: at a width of
    // 8, the route has to end 2 from the destination's position.
    EXPECT_NEAR(glm::distance(l->route.back(), l->destination.position), l->destinationWidth / 4.f,
                0.1f)
        << n << ": the route ends in the lane beside the destination's middle";
    for (std::size_t i = 1; i < l->route.size(); ++i) {
      ASSERT_LT(glm::distance(l->route[i], l->route[i - 1]), 12.f)
          << n << ": the waypoints run on without a jump at " << i;
    }
  }
  EXPECT_EQ(c.level(0), nullptr);
  EXPECT_EQ(c.level(31), nullptr);
  // The bays, in the order the car stops in them.
  using content::BayKind;
  const std::map<int, std::vector<BayKind>> bays = {{5, {BayKind::Pickup, BayKind::Dropoff}},
                                                    {6, {BayKind::Pickup, BayKind::Dropoff}},
                                                    {16, {BayKind::Parking}},
                                                    {24, {BayKind::Pickup, BayKind::Dropoff}}};
  for (int n = 1; n <= 30; ++n) {
    std::vector<BayKind> kinds;
    for (const content::Bay& b : c.level(n)->bays) kinds.push_back(b.kind);
    // Comparing whole vectors checks the number and the order of the bays at once; a level that is
    // not in the table must have none.
    EXPECT_EQ(kinds, bays.count(n) ? bays.at(n) : std::vector<BayKind>{}) << n;
  }
  // The groups the track actors fill.
  const std::map<std::string, std::vector<int>> groups = {{"TrafficSpawnPoints", {4, 5, 6, 7, 12}},
                                                          {"TrafficRoutes", {4, 5, 6, 7, 12}},
                                                          {"LightRigs", {4, 5}},
                                                          {"Stone", {2, 11, 14}},
                                                          {"TreeSpots", {9, 13, 17}},
                                                          {"Bus", {6, 12, 16}}};
  for (const auto& [name, levels] : groups) {
    for (int n : levels) {
      const content::Group* g = c.level(n)->group(name);
      ASSERT_NE(g, nullptr) << name << " on level " << n;
      // Either spots or routes will do here, as a group may hold just one of the two.
      EXPECT_FALSE(g->spots.empty() && g->routes.empty()) << name << " on level " << n;
    }
  }
  EXPECT_NE(c.level(6)->group("Bus")->routes.size(), 0u) << "the bus has a way to its stop";
}

// Each level in the real scene: the car is placed at the start facing along the start road, on
// a "Road" surface, and the whole route runs over road.
TEST(LevelContent, TheCarStartsOnItsRoadFacingAlongItAndTheRouteStaysOnRoad) {
  for (int n = 1; n <= 30; ++n) {
    test::GameSceneFixture g(test::GameSceneFixture::Launch{.level = n});
    const content::LevelContent& l = *LevelCatalogue::shared().level(n);
    const tr::GameObject& car = g.object("Car0");
    // Only the heading matters: the height is dropped so that the car's pitch does not count, and
    // the rest is normalised again below because that shortens it.
    tr::Vec3 facing = car.transform().forward();
    facing.y = 0.f;
    // Rounding can take the dot product of two unit vectors just past 1, where acos gives NaN; the
    // clamp keeps it in range.
    const float off = glm::degrees(
        std::acos(std::clamp(glm::dot(glm::normalize(facing), l.start.forward), -1.f, 1.f)));
    EXPECT_LT(off, 1.f) << "level " << n << " starts " << off << " degrees off its road";
    tr::RayQuery q;
    // The car stands at the start of the route, where a ray cast down from above could hit it
    // instead of the road.
    q.ignore = &car;
    // Every sixth waypoint is a sample: with gaps under 12, as the test above requires, two probes
    // lie less than 72 apart.
    for (std::size_t i = 0; i < l.route.size(); i += 6) {
      const auto hit =
          g.engine.physics().raycast(l.route[i] + tr::Vec3(0.f, 2.f, 0.f), {0.f, -1.f, 0.f}, q);
      // Stops the test here, since the next check dereferences the hit.
      ASSERT_TRUE(hit) << "level " << n << ": nothing under waypoint " << i;
      EXPECT_EQ(hit->tag(), "Road")
          << "level " << n << ": waypoint " << i << " is over " << hit->object->name();
    }
  }
}

TEST(LevelContent, ABadFileNamesItselfAndTheLevelAndSparesTheOtherLevels) {
  struct Case {
    const char* what;
    Files files;
    int broken;        // a level that cannot be played
    int fine;          // one that still can
    std::string says;  // in the broken level's problem and the errors
  };
  // The first three cases lose a whole file, so the level that stays fine belongs to another
  // environment. The last three spoil one route inside the city file, and the fine level is a
  // neighbour from that same file.
  const Case cases[] = {
      {"a malformed level file",
       {{{"levels/city_levels.json", std::string("{\"levels\":[")}}},
       20,
       1,
       "levels/city_levels.json"},
      {"a missing level file",
       {{{"levels/country_levels.json", std::nullopt}}},
       8,
       20,
       "levels/country_levels.json"},
      {"a missing track",
       {{{"tracks/mountain.json", std::nullopt}}},
       29,
       8,
       "tracks/mountain.json"},
      {"a route on an unknown road",
       {{{"levels/city_levels.json",
          replace(kCityLevels, "\"road\": \"A1\"", "\"road\": \"Nowhere Street\"")}}},
       6,
       3,
       "\"Nowhere Street\""},
      {"a route that does not join up",
       {{{"levels/city_levels.json", replace(kCityLevels, "\"road\": \"S4\",\n     \"from\": 0,",
                                             "\"road\": \"S4\",\n     \"from\": 200,")}}},
       20,
       3,
       "does not start where the piece before it ends"},
      {"a level without a route",
       {{{"levels/city_levels.json",
          replace(kCityLevels, "\"level\": 3,\n   \"route\": [", "\"level\": 3,\n   \"old\": [")}}},
       3,
       4,
       "no destination"},
  };
  for (const Case& c : cases) {
    const LevelCatalogue cat = c.files.load();
    // A broken level keeps its entry, which carries the reason; null is for numbers outside 1 to
    // 30.
    ASSERT_NE(cat.level(c.broken), nullptr);
    EXPECT_FALSE(cat.level(c.broken)->playable()) << c.what;
    EXPECT_NE(cat.level(c.broken)->problem.find(c.says), std::string::npos)
        << c.what << ": " << cat.level(c.broken)->problem;
    EXPECT_TRUE(cat.level(c.fine)->playable()) << c.what << ": " << cat.level(c.fine)->problem;
    EXPECT_TRUE(mentions(cat.errors(), c.says, "level " + std::to_string(c.broken)) ||
                mentions(cat.errors(), c.says, ""))
        << c.what;
  }
}

// Every marker is an object and most a trigger volume, and overlapping volumes are paired as the
// level loads: 20,000 restart points took 11 s. Past the game's ranges a level is refused.
TEST(LevelContent, MarkersPastTheGamesRangesLeaveTheLevelUnplayableAndSayWhich) {
  // Puts the members straight after level 3's number and leaves the rest of the level as it was.
  // The comma in the search text keeps it from matching a number such as 30.
  auto level3 = [](const std::string& members) {
    return replace(kCityLevels, "\"level\": 3,", "\"level\": 3, " + members + ",");
  };
  // Builds a JSON array, so 3 gives [0,1,2]. The values start again at 0 after 499, which keeps
  // each within 0 to 60000 and leaves the count as the only thing to refuse.
  auto numbers = [](int n) {
    std::string out = "[";
    for (int i = 0; i < n; ++i) out += (i ? "," : "") + std::to_string(i % 500);
    return out + "]";
  };
  struct Case {
    std::string members;
    const char* says;
  };
  // 501 entries is one past the limit. The messages give the index of the bad entry, counted from
  // 0: of the two fuel values, 10 passes and fuel[1] is named.
  const Case cases[] = {
      {"\"restarts\": " + numbers(20000), "restarts has 20000 entries, more than 500"},
      {"\"fuel\": [10, 1e9]", "fuel[1] must be between 0 and 60000 (it is 1e+09)"},
      {"\"checks\": " + numbers(501), "checks has 501 entries, more than 500"},
      {R"("bays": [{"kind": "parking", "at": 100, "side": 1e6}])",
       "bays[0].side must be between -50 and 50"},
      {R"("groups": [{"name": "Stone", "spots": [{"at": 3e38}]}])",
       "groups[0] \"Stone\".spots[0].at must be between 0 and 60000"},
  };
  for (const Case& c : cases) {
    Files files{{{"levels/city_levels.json", level3(c.members)}}};
    const LevelCatalogue cat = files.load();
    // The members are cut to 60 characters because 20,000 entries would swamp the message.
    EXPECT_FALSE(cat.level(3)->playable()) << c.members.substr(0, 60);
    EXPECT_NE(cat.level(3)->problem.find(c.says), std::string::npos) << cat.level(3)->problem;
    EXPECT_TRUE(mentions(cat.errors(), "levels/city_levels.json: level 3: ", c.says));
    EXPECT_TRUE(cat.level(4)->playable()) << "the other levels stand";
  }
}

TEST(LevelContent, ALevelThatCannotBePlayedLeavesItsListsEmptyAndSaysWhy) {
  // Assets with level 3 missing its route, for this process only.
  const auto dir =
      std::filesystem::temp_directory_path() / ("threeroads-assets-" + std::to_string(::getpid()));
  // A directory left under the same name would make the copy fail, as it does not overwrite
  // existing files.
  std::filesystem::remove_all(dir);
  std::filesystem::copy(tr::assetPath(""), dir, std::filesystem::copy_options::recursive);
  {
    // The inner block closes the stream, so the changed file is fully written before the scene
    // reads it.
    std::ofstream out(dir / "levels/city_levels.json");
    out << replace(kCityLevels, "\"level\": 3,\n   \"route\": [", "\"level\": 3,\n   \"old\": [");
  }
  ::setenv("THREEROADS_ASSETS", dir.c_str(), 1);
  // Static, so that the sink's lambda can reach it without a capture.
  static std::vector<std::string> lines;
  auto previous =
      tr::log::setSink([](std::string_view, std::string_view line) { lines.emplace_back(line); });
  {
    // The block ends the scene while the copied assets and the log sink are still in place; both
    // are taken away only afterwards.
    test::GameSceneFixture g(test::GameSceneFixture::Launch{.level = 3});
    // Children count from 0, so child(2) belongs to level 3 and child(3) to level 4.
    EXPECT_EQ(g.object("InitialPoints").child(2)->children().size(), 0u);
    EXPECT_EQ(g.object("CheckPoints").child(2)->children().size(), 0u);
    EXPECT_EQ(g.object("InitialPoints").child(3)->children().size(), 1u) << "level 4 is whole";
    g.seconds(0.5f);  // the scene runs on without its level
  }
  // The lines are collected by now; the sink and the environment variable go back before the last
  // checks, so later tests run with the usual ones.
  tr::log::setSink(previous);
  ::unsetenv("THREEROADS_ASSETS");
  std::filesystem::remove_all(dir);
  // The log has to give the reason along with the refusal to start, and also to name the file
  // together with the level.
  EXPECT_TRUE(mentions(lines, "level 3 cannot be started", "no destination"));
  EXPECT_TRUE(mentions(lines, "levels/city_levels.json", "level 3"));
}
