// SPDX-License-Identifier: MIT
// A car that lies over or is stuck in a level is put back on the route behind it, facing along
// it, with the countdown still running; the player can ask for the same at once, and asking at
// the wrong moment does nothing harmful.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "../support/game_scene.h"
#include "content/collider_box.h"
#include "content/level_content.h"
#include "platform/physics.h"
#include "platform/vehicle.h"
#include "run_state/run_state.h"
#include "track/car_recovery.h"

namespace {

constexpr int kLevel = 1;  // the mountain pass: a long route with bends

// A level with the help panel acknowledged and its countdown running, car 0 ready to drive.
struct Drive {
  std::unique_ptr<test::GameSceneFixture> g;
  explicit Drive(int level = kLevel, int mode = 2) {
    g = std::make_unique<test::GameSceneFixture>(
        test::GameSceneFixture::Launch{.level = level, .mode = mode});
    g->manager().helppanalshowornot();
    g->object("HelpPanel").setActive(false);
    if (mode == 2) g->object("TimeManager").setActive(true);
    g->seconds(1.6f);
  }
  tr::GameObject& car() { return g->object("Car0"); }
  tr::CarController& controller() { return *car().getComponent<tr::CarController>(); }
  tr::Rigidbody& body() { return *car().getComponent<tr::Rigidbody>(); }
  CarRecovery& recovery() { return g->component<CarRecovery>("CarRecovery"); }
  const content::LevelContent& level() { return *content::LevelCatalogue::shared().level(kLevel); }
  // The car `side` metres right of the route `metres` along it, turned `roll` degrees about its
  // length, free to fall; the recovery told the car came that far.
  void lay(float metres, float roll, float side = 0.f) {
    const content::Spot s = level().along(metres);
    const tr::Vec3 right{s.forward.z, 0.f, -s.forward.x};
    const tr::Quat facing = tr::math::lookRotation(s.forward);
    body().teleport(s.position + right * side + tr::Vec3(0.f, roll > 90.f ? 1.6f : 0.8f, 0.f),
                    facing * tr::math::angleAxis(roll, tr::math::kForward));
    body().setKinematic(false);
    recovery().reached = waypointAt(metres);
  }
  int waypointAt(float metres) {
    const auto& m = level().routeMetres;
    return static_cast<int>(std::lower_bound(m.begin(), m.end(), metres) - m.begin());
  }
  void press() {
    g->engine.input().feedKey(tr::Key::Backspace, true);
    g->frames(1);
    g->engine.input().feedKey(tr::Key::Backspace, false);
    g->frames(1);
  }
  int secondsLeft() {
    const std::string t = g->text("TimerText");
    return std::stoi(t.substr(0, 2)) * 60 + std::stoi(t.substr(3, 2));
  }
  float yaw(tr::Vec3 v) { return glm::degrees(std::atan2(v.x, v.z)); }
};

}  // namespace

TEST(CarRecovery, ACarOverForThreeSecondsIsPutBackOnTheRouteBehindItFacingAlongIt) {
  // On its roof, upside down or tipped a little over (nearer its side the roll hold sets it
  // back on its wheels by itself).
  for (float roll : {150.f, 180.f}) {
    SCOPED_TRACE(roll);
    Drive r;
    r.lay(300.f, roll, 1.f);
    const int left = r.secondsLeft();
    r.g->seconds(2.8f);
    EXPECT_EQ(r.recovery().putBacks, 0) << "not before 3 s";
    float waited = 2.8f;
    while (r.recovery().putBacks == 0 && waited < 5.f) {
      r.g->frames(1);
      waited += 1.f / 60.f;
    }
    ASSERT_EQ(r.recovery().putBacks, 1);
    EXPECT_NEAR(waited, CarRecovery::kWaitSeconds + CarRecovery::kFadeSeconds, 0.1f);
    r.g->seconds(1.f);  // settles on the road
    const content::Spot expected = r.level().along(300.f - CarRecovery::kBehind);
    const tr::Vec3 at = r.car().transform().position();
    EXPECT_LT(glm::length(tr::Vec2(at.x - expected.position.x, at.z - expected.position.z)), 1.f);
    EXPECT_GT(r.car().transform().up().y, 0.95f) << "on its wheels";
    EXPECT_NEAR(r.yaw(r.car().transform().forward()), r.yaw(expected.forward), 3.f);
    EXPECT_FALSE(r.g->on("RecoveryFade")) << "the fade is over";
    EXPECT_LE(r.secondsLeft(), left - 4) << "the countdown ran on";
    EXPECT_FALSE(runState().progressbutton);
  }
}

TEST(CarRecovery, ACarStuckWithTheAcceleratorHeldIsPutBackButOneWaitingIsNot) {
  for (bool accelerating : {true, false}) {
    SCOPED_TRACE(accelerating ? "pushing against a wall" : "waiting with the pedal up");
    Drive r;
    r.lay(300.f, 0.f);
    // A wall across the road just ahead.
    const content::Spot s = r.level().along(304.f);
    tr::GameObject& wall = content::colliderBox(*r.g->engine.scenes().activeScene(), nullptr,
                                                "Wall", "Untagged", s.position, {12.f, 4.f, 1.f});
    wall.transform().setRotation(tr::math::lookRotation(s.forward));
    wall.getComponent<tr::Collider>()->rebuild();
    r.g->engine.input().setAxis("Vertical", accelerating ? 1.f : 0.f);
    r.g->seconds(5.f);
    EXPECT_EQ(r.recovery().putBacks, accelerating ? 1 : 0);
  }
}

TEST(CarRecovery, AskedForItPutsTheCarBackAtOnceAndAtTheWrongMomentDoesNothingHarmful) {
  struct Case {
    const char* what;
    int mode = 2;
    float metres = 300.f;
    std::function<void(Drive&)> before = [](Drive&) {};
    int putBacks = 1;
    // Where the car should end: -1 where it lay, otherwise metres along the route.
    float endsAt = 300.f - CarRecovery::kBehind;
  };
  const Case cases[] = {
      {.what = "the key, in a level"},
      {.what = "twice while the car is already being put back",
       .before = [](Drive& r) { r.recovery().recoverBtnAction(); }},
      {.what = "the on-screen control",
       .before = [](Drive& r) { r.g->component<tr::Button>("RecoverBtn").click(); }},
      {.what = "near the start, with no point of the route behind it",
       .metres = 3.f,
       .endsAt = 0.f},
      {.what = "paused",
       .before = [](Drive& r) { r.g->manager().openPauseMenu(); },
       .putBacks = 0,
       .endsAt = -1.f},
      {.what = "with the level completed",
       .before = [](Drive&) { runState().levelcompleted = true; },
       .putBacks = 0,
       .endsAt = -1.f},
      {.what = "with the run over",
       .before = [](Drive&) { runState().progressbutton = true; },
       .putBacks = 0,
       .endsAt = -1.f},
      {.what = "while the level is still being set up",
       .before = [](Drive&) { runState().isHelppanalshown = false; },
       .putBacks = 0,
       .endsAt = -1.f},
      {.what = "while a passenger boards",
       .before = [](Drive&) { runState().passengerReverseCamera = true; },
       .putBacks = 0,
       .endsAt = -1.f},
      // A free ride has no route: the car is set on its wheels where it is.
      {.what = "in a free ride", .mode = 1, .endsAt = -1.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Drive r(c.mode == 1 ? 1 : kLevel, c.mode);
    r.lay(c.metres, 0.f, 1.f);
    r.g->seconds(0.5f);  // settled on its wheels
    const tr::Vec3 lay = r.car().transform().position();
    c.before(r);
    r.press();
    r.press();  // a second ask on top of the first changes nothing
    r.g->seconds(1.f);
    EXPECT_EQ(r.recovery().putBacks, c.putBacks);
    EXPECT_FALSE(r.recovery().recovering());
    EXPECT_FALSE(r.g->on("RecoveryFade"));
    const tr::Vec3 at = r.car().transform().position();
    const tr::Vec3 expected = c.endsAt < 0.f    ? lay
                              : c.endsAt == 0.f ? r.level().start.position
                                                : r.level().along(c.endsAt).position;
    EXPECT_LT(glm::length(tr::Vec2(at.x - expected.x, at.z - expected.z)), 1.f);
    EXPECT_GT(r.car().transform().up().y, 0.95f);
  }
}

TEST(CarRecovery, InAFreeRideACarOverIsSetBackOnItsWheelsWhereItLies) {
  Drive r(1, 1);
  const tr::Vec3 at = r.car().transform().position() + tr::Vec3(0.f, 1.6f, 0.f);
  r.body().teleport(at, tr::math::angleAxis(180.f, tr::math::kForward));
  r.body().setKinematic(false);
  r.g->seconds(4.f);
  EXPECT_EQ(r.recovery().putBacks, 1);
  EXPECT_GT(r.car().transform().up().y, 0.95f);
  const tr::Vec3 now = r.car().transform().position();
  EXPECT_LT(glm::length(tr::Vec2(now.x - at.x, now.z - at.z)), 1.f) << "where it lay";
}
