// SPDX-License-Identifier: MIT
// The light cycle, the blinking guidance, and the traffic cars that follow routes, wait on their
// lights and queue, on small scenes built here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/recorder.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "run_state/run_state.h"
#include "track/guidance.h"
#include "track/traffic_cars.h"
#include "track/traffic_lights.h"

namespace {

// Builds small scenes object by object, runs them at 60 frames a second and checks lamp states,
// tags and car positions. Scene supplies the engine, preferences and level table, and diverts log
// errors into this list; Lights adds lamp rigs, and Traffic adds spawn markers, routes and a help
// panel. Tests set a component's fields after adding it and before running the first frame,
// because start-up work such as taking a marker's pose happens there. This list and runState()
// outlive a single test, so SetUp resets what the tests depend on.
std::vector<std::string> errors;
// The level must match "error: " exactly, colon and space included; other levels are dropped. The
// line is copied into a string, so the list does not depend on the storage behind the view.
void capture(std::string_view level, std::string_view line) {
  if (level == "error: ") errors.emplace_back(line);
}

struct Scene : ::testing::Test {
  // Members are built in this order and destroyed in reverse, so the store exists before the
  // binding that refers to it and outlives it.
  std::unique_ptr<tr::PreferenceStore> store = tr::makeMemoryPreferenceStore();
  tr::Prefs::Binding binding{*store};
  test::EngineFixture f;
  const LevelTable table = loadLevelTable();
  tr::log::Sink previous = nullptr;

  void SetUp() override {
    errors.clear();
    previous = tr::log::setSink(capture);
    // The level number is written both to the preferences and to the run state, so that code
    // reading either one sees level 4.
    store->setInt("LevelNo", 4);
    runState().level = table.level(4);
    runState().levelcompleted = false;
    runState().istrafficCarCollide = false;
  }
  // Puts the earlier sink back, so that later tests do not log into capture.
  void TearDown() override { tr::log::setSink(previous); }

  tr::GameObject& object(const std::string& name, tr::GameObject* parent = nullptr,
                         tr::Vec3 at = tr::Vec3(0.f)) {
    tr::GameObject& o = f.scene().createObject(name, parent);
    o.transform().setPosition(at);
    return o;
  }
  tr::GameObject& volume(const std::string& name, const std::string& tag, tr::Vec3 at,
                         tr::Vec3 size, tr::GameObject* parent = nullptr) {
    tr::GameObject& o = object(name, parent, at);
    o.setTag(tag);
    o.addComponent<tr::Collider>({.shape = tr::BoxShape{size}, .isTrigger = true});
    return o;
  }
  // Adding 0.5 rounds to the nearest frame. Without it, a product a hair below a whole number
  // would lose a frame in the cast; 0.1 seconds gives 6 frames.
  void seconds(float s) { f.frames(static_cast<int>(s * 60.f + 0.5f)); }
};

// ---- lights ---------------------------------------------------------------------------------

struct Lights : Scene {
  // The order matters: a tag's index is its lamp's place in a rig's list and in the string from
  // lit(). Red and green alternate for the player, the first and the second direction, so index 2
  // is the first direction's red.
  static constexpr const char* kTags[] = {"RedLightGameCar",     "GreenLightGamecar",
                                          "RedLightTrafficcar",  "GreenLightTrafficCar",
                                          "RedLightTrafficCar1", "GreenLightTrafficCar1"};
  // Rig r's lamp of tag group g.
  std::vector<std::vector<tr::GameObject*>> lamps;

  void rigs(int n, int missingGroup = -1) {
    for (int r = 0; r < n; ++r) {
      tr::GameObject& rig = object("Rig" + std::to_string(r));
      lamps.emplace_back();
      for (int g = 0; g < 6; ++g) {
        // Only the last rig goes without the group, and the default of -1 matches no group. The
        // null entry keeps the lamps after it at their own index.
        if (g == missingGroup && r == n - 1) {
          lamps.back().push_back(nullptr);
          continue;
        }
        tr::GameObject& lamp = object(kTags[g], &rig);
        lamp.setTag(kTags[g]);
        lamps.back().push_back(&lamp);
      }
    }
  }
  // The lit lamps of a rig, as one bit a group.
  std::string lit(int r) {
    std::string s;
    for (tr::GameObject* l : lamps[static_cast<std::size_t>(r)]) {
      // A missing lamp still takes one character, so the positions in the string keep matching
      // kTags.
      s += l ? (l->activeSelf() ? '1' : '0') : '-';
    }
    return s;
  }
};

TEST_F(Lights, TheGreenPhaseGoesSecondThenPlayerThenFirstEveryFiveSecondsOnEveryRig) {
  rigs(3);
  object("Lights").addComponent<TrafficLightmanager>();
  f.frames(1);
  // Player red/green, first red/green, second red/green.
  const std::string second = "101001", player = "011010", first = "100110";
  // The waits add up, so the samples fall at 0.1, 5.1, 10.1 and 15.1 seconds after the first
  // frame. The 0.1 keeps each sample clear of the moment of switching.
  for (auto [at, phase] : {std::pair{0.1f, second}, std::pair{5.f, player}, std::pair{5.f, first},
                           std::pair{5.f, second}}) {
    seconds(at);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(lit(r), phase) << "rig " << r;
  }
}

TEST_F(Lights, ALightWithoutItsFirstRedIsSkippedAndSaidSoTheOthersCycle) {
  rigs(2, /*missingGroup=*/2);
  object("Lights").addComponent<TrafficLightmanager>();
  f.frames(1);
  EXPECT_EQ(lit(0), "101001");
  // Cutting out the character at index 2, the dash of the missing lamp, leaves five lamps. All of
  // them are still lit as created, a mix of red and green that no phase shows.
  EXPECT_EQ(lit(1).substr(0, 2) + lit(1).substr(3), "11111") << "untouched";
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("lamp group"), std::string::npos) << errors[0];
}

TEST_F(Lights, NoPlayerRedMeansNoCycle) {
  tr::GameObject& green = object("Green");
  green.setTag("GreenLightTrafficCar");
  auto& m = object("Lights").addComponent<TrafficLightmanager>();
  // Six seconds is longer than the five-second phase, so a cycle that had started would have
  // switched by now.
  seconds(6.f);
  EXPECT_TRUE(green.activeSelf());
  EXPECT_FALSE(m.isInvoking("RedLightToggle"));
}

TEST_F(Lights, ARigTakesItsLevelsMarkerPoseAndScale) {
  tr::GameObject& positions = object("Positions");
  for (int g = 0; g < 2; ++g) {
    tr::GameObject& group = object("Group", &positions);
    for (int i = 0; i < 2; ++i) {
      // Group and marker can be told apart by pose: x is 10 times the group, z is 100 times the
      // marker, the turn is 90 degrees times the marker and the y scale is 2 plus the group.
      tr::GameObject& m = object("Marker", &group, {10.f * g, 0.f, 100.f * i});
      m.transform().setEulerAngles({0.f, 90.f * i, 0.f});
      m.transform().setLocalScale({1.f, 2.f + g, 1.f});
    }
  }
  struct Case {
    int level, index;
    tr::Vec3 at;
    float scaleY;
  };
  // Level 4 takes group 0 and level 5 takes group 1, while level 7 comes back to group 0. Index
  // then picks the marker inside the group.
  for (Case c :
       {Case{4, 1, {0, 0, 100}, 2.f}, Case{5, 0, {10, 0, 0}, 3.f}, Case{7, 1, {0, 0, 100}, 2.f}}) {
    store->setInt("LevelNo", c.level);
    runState().level = table.level(c.level);
    tr::GameObject& rig = object("Rig");
    auto& p = rig.addComponent<TrafficLightPosition>();
    p.initialPosition = &positions;
    p.Index = c.index;
    f.frames(1);
    EXPECT_EQ(rig.transform().position(), c.at) << c.level;
    EXPECT_FLOAT_EQ(rig.transform().localScale().y, c.scaleY) << c.level;
    EXPECT_NEAR(rig.transform().eulerAngles().y, 90.f * c.index, 0.01f);
  }
}

// ---- guidance -------------------------------------------------------------------------------

TEST_F(Scene, OneBlinkingRedLampNeverBlinksTwoFlipEveryFiveSeconds) {
  for (int n : {1, 2}) {
    std::vector<tr::GameObject*> red;
    for (int i = 0; i < n; ++i) {
      red.push_back(&object("Red" + std::to_string(n)));
      red.back()->setTag("RedLightLayer");
    }
    auto& m = object("Blink" + std::to_string(n)).addComponent<RedLightManager>();
    f.frames(1);
    std::vector<bool> start;
    // The states are recorded after the manager's first frame, so the test does not depend on
    // which lamp begins lit.
    for (auto* r : red) start.push_back(r->activeSelf());
    if (n == 1) {
      EXPECT_TRUE(start[0]) << "a lone lamp keeps its state";
    }
    for (int k = 1; k <= 3; ++k) {
      seconds(5.f);
      for (std::size_t i = 0; i < red.size(); ++i) {
        // With two lamps, each is the opposite of its start after 5 and 15 seconds and back to it
        // after 10.
        EXPECT_EQ(red[i]->activeSelf(), n == 1 ? true : (start[i] != (k % 2 == 1)))
            << n << " lamps, lamp " << i << ", after " << 5 * k << " s";
      }
    }
    // Both rounds use the same tag, so a lamp left over from the first would join the pair in the
    // second. The extra frame runs before new lamps are made.
    for (auto* r : red) f.engine.destroy(r);
    f.engine.destroy(&m.gameObject());
    f.frames(1);
  }
}

TEST_F(Scene, ArrowsAreOffAtStartAndOnASecondLaterTogether) {
  std::vector<tr::GameObject*> arrows;
  for (int i = 0; i < 3; ++i) {
    arrows.push_back(&object("Arrow"));
    arrows.back()->setTag("GreenArrowLayer");
  }
  object("Arrows").addComponent<PathArrowManager>();
  f.frames(1);
  for (auto* a : arrows) EXPECT_FALSE(a->activeSelf());
  seconds(1.f);
  for (auto* a : arrows) EXPECT_TRUE(a->activeSelf());
  seconds(1.f);
  for (auto* a : arrows) EXPECT_FALSE(a->activeSelf());
}

TEST_F(Scene, CorrectPathRetagsOnlyUntaggedGround) {
  // The marking reaches from -5 to 5 in z, and the three grounds, each 2 wide at -3, 0 and 3,
  // reach from -4 to 4. All of them overlap it, so only the tag decides the outcome.
  volume("Marking", "Untagged", {0, 0, 0}, {10, 2, 10}).addComponent<CorrectPath>();
  struct Case {
    const char* tag;
    const char* after;
  };
  std::vector<std::pair<tr::GameObject*, Case>> grounds;
  float z = -3.f;
  for (Case c : {Case{"Untagged", "Road"}, Case{"Road", "Road"}, Case{"Sidewall", "Sidewall"}}) {
    tr::GameObject& g = object(std::string("Ground") + c.tag, nullptr, {0.f, 0.f, z});
    z += 3.f;
    g.setTag(c.tag);
    g.addComponent<tr::Collider>({.shape = tr::BoxShape{{2.f, 0.5f, 2.f}}});
    g.addComponent<tr::Rigidbody>({.isKinematic = true});
    grounds.emplace_back(&g, c);
  }
  f.frames(3);
  for (auto& [g, c] : grounds) EXPECT_EQ(g->tag(), c.after) << c.tag;
}

// ---- traffic cars ---------------------------------------------------------------------------

struct Traffic : Scene {
  tr::GameObject* spawns = nullptr;
  tr::GameObject* routes = nullptr;
  tr::GameObject* help = nullptr;

  void SetUp() override {
    // The override replaces the base version, so it has to call it for the log sink, level and
    // flags to be set.
    Scene::SetUp();
    spawns = &object("Spawns");
    routes = &object("Routes");
    help = &object("HelpPanel");
    // An active help panel holds the cars, so it starts hidden.
    help->setActive(false);
    // The groups are named for level 4, the level Scene sets, and each is child 0 of its root,
    // which is where car() adds markers and routes.
    object("Group4", spawns);
    object("Group4", routes);
  }
  // A car of group 0 (level 4) spawning at `at` with `scaleX`, along `waypoints`.
  CarMove& car(tr::Vec3 at, float scaleX, std::vector<tr::Vec3> waypoints,
               tr::Quat heading = tr::math::identity()) {
    // Counted before the marker is added, so the first car gets 0 and the second 1. One marker and
    // one route are added per call, which keeps the marker, the route and carIndex in step.
    const int index = static_cast<int>(spawns->child(0)->childCount());
    tr::GameObject& m = object("Spawn", spawns->child(0), at);
    m.transform().setRotation(heading);
    m.transform().setLocalScale({scaleX, 1.f, 1.f});
    tr::GameObject& route = object("Route", routes->child(0));
    for (tr::Vec3 w : waypoints) object("Waypoint", &route, w);
    tr::GameObject& c = object("Car" + std::to_string(index));
    c.setTag("CarCollision");
    c.addComponent<tr::Rigidbody>({.useGravity = false, .isKinematic = true});
    c.addComponent<tr::Collider>({.shape = tr::BoxShape{{1.8f, 1.5f, 4.f}}, .isTrigger = true});
    auto& move = c.addComponent<CarMove>();
    move.initialPosition = spawns;
    move.dest_ = routes;
    move.carIndex = index;
    move.helppanal = help;
    return move;
  }
  static tr::Vec3 at(CarMove& c) { return c.transform().position(); }
};

TEST_F(Traffic, TheMarkersXScaleIsTheSpeedAndTheRouteLoops) {
  // The speed drops the fraction, so 7.9 gives 7. The first leg is 70 units and takes about 10
  // seconds; the second is 20 units and takes about 3. The checks at 11 and 14 seconds therefore
  // fall just after each waypoint.
  CarMove& c = car({0.5f, 0.f, 0.5f}, 7.9f, {{0.5f, 0.f, 70.5f}, {20.5f, 0.f, 70.5f}});
  f.frames(1);
  EXPECT_EQ(c.Car_speed, 7);
  seconds(5.f);
  EXPECT_NEAR(at(c).z, 0.5f + 7.f * (5.f + 1.f / 60.f), 0.2f) << "7 units a second";
  seconds(6.f);  // the first waypoint, then on toward the second
  EXPECT_EQ(c.destno(), 1);
  seconds(3.f);  // the second, then back toward the first
  EXPECT_EQ(c.destno(), 0) << "after the last waypoint the car heads for the first again";
  EXPECT_LT(at(c).z, 70.5f);
}

TEST_F(Traffic, ACarWaitsOnItsRedAndGoesOnItsGreen) {
  // First cross direction: stops while its red lamp is lit; second: until its green is lit.
  for (bool firstDirection : {true, false}) {
    tr::GameObject& lamp = object(firstDirection ? "FirstRed" : "SecondGreen");
    lamp.setTag(firstDirection ? "RedLightTrafficcar" : "GreenLightTrafficCar1");
    lamp.setActive(true);
    // The first round's car stays in the scene, so the second round runs 40 units to the side,
    // where the two cannot touch.
    const float x = firstDirection ? 0.5f : 40.5f;
    volume("StopLine", firstDirection ? "TrafficSignalBreak1" : "TrafficSignalBreak2",
           {x, 0.f, 12.f}, {6.f, 2.f, 2.f});
    CarMove& c = car({x, 0.f, 0.5f}, 8.9f, {{x, 0.f, 200.5f}});
    f.frames(1);
    // The lamp is lit during the car's first frame in both rounds and goes dark only afterwards.
    if (!firstDirection) lamp.setActive(false);  // the second direction's green is dark
    // The line's box begins at z 11 and the car reaches 2 ahead of its centre, so they meet with
    // the car near z 9. At 8 units a second from 0.5 that takes just over a second, well inside
    // the four allowed.
    seconds(4.f);
    const float held = at(c).z;
    EXPECT_LT(held, 12.f) << firstDirection;
    EXPECT_TRUE(c.stopCar);
    seconds(2.f);
    EXPECT_FLOAT_EQ(at(c).z, held) << "still waiting";
    lamp.setActive(!firstDirection);  // the red goes dark / the green lights
    seconds(1.f);
    EXPECT_GT(at(c).z, held + 5.f) << firstDirection;
    lamp.setActive(false);
    // Takes the lamp out of its tag group, so it no longer counts as a signal in the next round.
    lamp.setTag("Untagged");
  }
}

TEST_F(Traffic, WithoutLampsTheStopLinesLeaveTheCarGoing) {
  volume("StopLine", "TrafficSignalBreak1", {0.5f, 0.f, 12.f}, {6.f, 2.f, 2.f});
  CarMove& c = car({0.5f, 0.f, 0.5f}, 8.9f, {{0.5f, 0.f, 200.5f}});
  // At 8 units a second the car gets to about 24.5, well past the line at 12, which it could not
  // do if the line alone stopped it.
  seconds(3.f);
  EXPECT_GT(at(c).z, 20.f);
}

TEST_F(Traffic, ACarQueuesBehindAStoppedCarAndGoesWhenItLeaves) {
  CarMove& front = car({0.5f, 0.f, 20.5f}, 5.9f, {{0.5f, 0.f, 300.5f}});
  CarMove& back = car({0.5f, 0.f, 0.5f}, 9.9f, {{0.5f, 0.f, 300.5f}});
  f.frames(1);
  front.stopCar = true;  // held by its light, say
  seconds(4.f);
  EXPECT_TRUE(back.stopCar);
  // Both car boxes are 4 long, so they touch when the centres are 4 apart. With the front car near
  // 20.5 the back one stops near 16.5, between the two bounds.
  const float queued = at(back).z;
  EXPECT_LT(queued, 20.5f);
  EXPECT_GT(queued, 14.f) << "it stopped on touching the car in front";
  front.stopCar = false;
  seconds(3.f);
  EXPECT_FALSE(back.stopCar) << "the front car's volume left its own";
  EXPECT_GT(at(back).z, queued + 5.f);
}

TEST_F(Traffic, EveryHoldFreezesTheCarAndReleasingItResumesTheRoute) {
  CarMove& c = car({0.5f, 0.f, 0.5f}, 6.9f, {{0.5f, 0.f, 500.5f}});
  f.frames(1);
  struct Hold {
    const char* what;
    std::function<void(bool)> set;
  };
  // Each hold is released before the next one is set, so every pass tests a single cause.
  for (const Hold& h : {Hold{"crash", [](bool on) { runState().istrafficCarCollide = on; }},
                        Hold{"help panel", [this](bool on) { help->setActive(on); }},
                        Hold{"level completed", [](bool on) { runState().levelcompleted = on; }},
                        Hold{"sensor", [&c](bool on) { c.stopAi = on; }}}) {
    h.set(true);
    // Read before any frame has run under the hold, so even one frame of travel, 0.1 units at
    // speed 6, would fail the check.
    const float held = at(c).z;
    seconds(1.f);
    EXPECT_FLOAT_EQ(at(c).z, held) << h.what;
    h.set(false);
    seconds(1.f);
    EXPECT_NEAR(at(c).z, held + 6.f, 0.2f) << h.what;
  }
}

TEST_F(Traffic, SensorsHaltForCarLevelAndBackSensorsHaltTheCarBehind) {
  CarMove& c = car({0.5f, 0.f, 0.5f}, 9.9f, {{0.5f, 0.f, 500.5f}});
  // The sensor is a child of the car and sits ahead of its centre, so it travels with the car and
  // meets obstacles first.
  tr::GameObject& sensor =
      volume("Sensor", "CarAI", {0.5f, 0.f, 3.5f}, {1.5f, 1.f, 2.f}, &c.gameObject());
  sensor.addComponent<AI>();
  // Something carrying a "CarLevel" volume stands ahead, then goes.
  tr::GameObject& player = volume("Player", "CarLevel", {0.5f, 0.f, 25.f}, {2.f, 1.5f, 4.f});
  player.addComponent<tr::Rigidbody>({.isKinematic = true});
  // Unhindered, 3 seconds at 9 units a second would bring the car to 27.5, beyond the obstacle's
  // centre at 25.
  seconds(3.f);
  EXPECT_TRUE(c.stopAi);
  EXPECT_LT(at(c).z, 22.f);
  // Moving the volume 30 units aside ends the overlap without the car having to move, and that
  // must clear stopAi.
  player.transform().setPosition({30.f, 0.f, 25.f});
  seconds(1.f);
  EXPECT_FALSE(c.stopAi);

  // A back sensor ahead stops the car whose sensor comes into it, until it moves off.
  tr::GameObject& back = volume("Back", "CarBack", {0.5f, 0.f, 60.f}, {2.f, 1.5f, 2.f});
  back.addComponent<tr::Rigidbody>({.isKinematic = true});
  back.addComponent<AIBack>();
  seconds(5.f);
  // This halt shows in stopCar, the flag also used for lights and queues, whereas the "CarLevel"
  // volume sets stopAi.
  EXPECT_TRUE(c.stopCar);
  EXPECT_LT(at(c).z, 60.f);
  back.transform().setPosition({30.f, 0.f, 60.f});
  seconds(1.f);
  EXPECT_FALSE(c.stopCar);
}

TEST_F(Traffic, ShortGroupsLeaveTheirCarsParkedWithOneLineEach) {
  // A car with a route of no waypoints, and a car beyond the level's markers.
  CarMove& empty = car({0.5f, 0.f, 0.5f}, 8.9f, {});
  tr::GameObject& stray = object("Stray", nullptr, {5.f, 0.f, 5.f});
  auto& extra = stray.addComponent<CarMove>();
  extra.initialPosition = spawns;
  extra.dest_ = routes;
  // The level's group holds a single marker, added by the car() call above, so index 7 is out of
  // range.
  extra.carIndex = 7;
  tr::GameObject& orphan = object("Orphan", nullptr, {9.f, 0.f, 9.f});
  orphan.addComponent<CarMove>().carIndex = 0;  // no groups at all
  seconds(2.f);
  // car() creates the object at the origin, so this position shows that a car without waypoints is
  // still placed on its marker. The other two stay where they were created.
  EXPECT_EQ(at(empty), tr::Vec3(0.5f, 0.f, 0.5f));
  EXPECT_EQ(stray.transform().position(), tr::Vec3(5.f, 0.f, 5.f));
  EXPECT_EQ(orphan.transform().position(), tr::Vec3(9.f, 0.f, 9.f));
  // Two seconds are 120 frames, so three lines in all means that each car reports once and not on
  // every frame.
  EXPECT_EQ(errors.size(), 3u);
  for (const auto& e : errors) EXPECT_NE(e.find("CarMove"), std::string::npos) << e;
}

TEST_F(Traffic, CarMovementDrivesOnlyItsTurnAtEightAndStopsAtItsGoal) {
  tr::GameObject& starts = object("Starts");
  tr::GameObject& goals = object("Goals");
  for (int i = 0; i < 2; ++i) {
    object("Start", &starts, {10.f * i, 0.f, 0.f});
    object("Goal", &goals, {10.f * i, 0.f, 20.f});
  }
  std::vector<tr::GameObject*> cars;
  for (int i = 0; i < 2; ++i) {
    cars.push_back(&object("Mover"));
    auto& m = cars.back()->addComponent<CarMovement>();
    m.initialPosition = &starts;
    m.destObject = &goals;
    m.carIndex = i;
    m.helppanal = help;
  }
  // Selects the second mover. The first is set up in the same way, so its standing still comes
  // from the turn alone.
  runState().Moving_Car_Index = 1;
  help->setActive(true);
  seconds(1.f);
  EXPECT_EQ(cars[1]->transform().position().z, 0.f) << "the help panel holds it";
  help->setActive(false);
  seconds(1.f);
  EXPECT_EQ(cars[0]->transform().position().z, 0.f) << "not its turn";
  EXPECT_NEAR(cars[1]->transform().position().z, 8.f, 0.2f);
  seconds(3.f);
  // The 20 units take 2.5 seconds at 8 a second, and the car has had 4. The exact comparison shows
  // that it ends on the goal and does not overshoot.
  EXPECT_EQ(cars[1]->transform().position().z, 20.f);
  // SetUp does not reset this index, so it is put back here for the tests that follow.
  runState().Moving_Car_Index = 0;
}

}  // namespace
