// SPDX-License-Identifier: MIT
#include "track/timer_start.h"

#include <gtest/gtest.h>

#include <functional>

#include "../support/game_scene.h"
#include "platform/vehicle.h"
#include "run_state/run_state.h"

using test::GameSceneFixture;

namespace {

// Plays a level scene through pedals, buttons and input axes and checks when the countdown starts.
// The clock counts as started once the TimeManager object is active. The countdown tests apply an
// input, run the scene for a moment and then look at the clock together with
// runState().isWrongtittleShow, which the first press also sets, even in free ride where the clock
// stays off. The last test checks which throttle controls are visible.
bool counting(GameSceneFixture& g) {
  return g.object("TimeManager").activeSelf();
}

}  // namespace

TEST(CountdownStart, TheFirstPressOfTheAcceleratorStartsItWhateverFeedsThePedal) {
  struct Case {
    const char* source;
    std::function<void(GameSceneFixture&)> press;
  };
  const Case cases[] = {
      {"the on-screen pedal",
       [](GameSceneFixture& g) {
         g.engine.eventSystem().send(*g.object("AccWithBack").findChild("Accelerator"),
                                     tr::PointerEventKind::Down, {0.f, 0.f});
       }},
      // The set-up with the reverse lever: its own throttle button is its accelerator, and the
      // clock runs while its panel shows.
      {"the throttle button",
       [](GameSceneFixture& g) {
         g.manager().toggleSteeringFromButton();
         // A failed ASSERT returns from this lambda only, so the checks after c.press(g) still run
         // for the case.
         ASSERT_FALSE(g.on("AccWithBack"));
         ASSERT_TRUE(g.on("AccWithRev"));
         g.engine.eventSystem().send(g.object("ThrottleBtn"), tr::PointerEventKind::Down,
                                     {0.f, 0.f});
       }},
      // Keys, the gamepad's trigger and the drive protocol all write this axis.
      {"the throttle axis", [](GameSceneFixture& g) { g.engine.input().setAxis("Vertical", 1.f); }},
      {"the accelerator axis of a pedal set",
       [](GameSceneFixture& g) {
         g.manager().desktopInput->throttleSetup = tr::CarInput::AcceleratorMinusBrake;
         g.engine.input().setAxis("Accelerator", 1.f);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    // A new scene for each source keeps a clock started by the previous case from passing for this
    // one. The two EXPECT_FALSE lines below prove that the start is clean.
    GameSceneFixture g(GameSceneFixture::Launch{.level = 8});
    g.manager().helppanalshowornot();
    g.seconds(1.f);
    EXPECT_FALSE(counting(g));
    EXPECT_FALSE(runState().isWrongtittleShow);
    c.press(g);
    g.seconds(0.2f);
    EXPECT_TRUE(counting(g));
    EXPECT_TRUE(runState().isWrongtittleShow);
    g.seconds(2.f);
    EXPECT_EQ(g.text("TimerText"), "00:22") << "it ticks from the first press";
  }
}

TEST(CountdownStart, TheBrakeAPressUnderTheHelpPanelAndFreeRideStartNoCountdown) {
  {
    GameSceneFixture g(GameSceneFixture::Launch{.level = 8});
    g.engine.input().setAxis("Vertical", 1.f);
    g.seconds(1.f);
    EXPECT_FALSE(counting(g)) << "the car cannot move while the help panel is up";
    // The axis goes straight from full throttle to brake before the panel closes, so no frame runs
    // with the panel gone and the accelerator still held.
    g.engine.input().setAxis("Vertical", -1.f);
    g.manager().helppanalshowornot();
    g.seconds(1.f);
    EXPECT_FALSE(counting(g)) << "the brake is not the accelerator";
    g.engine.input().setAxis("Vertical", 1.f);
    g.seconds(0.1f);
    EXPECT_TRUE(counting(g));
  }
  {
    GameSceneFixture g(GameSceneFixture::Launch{.level = 4, .mode = 1});
    g.manager().helppanalshowornot();
    g.seconds(1.f);
    g.engine.input().setAxis("Vertical", 1.f);
    g.seconds(0.2f);
    EXPECT_FALSE(counting(g)) << "free ride has no countdown";
    EXPECT_TRUE(runState().isWrongtittleShow) << "but the road check may now warn";
  }
}

// One throttle set-up shows at a time: every level starts with the pedals, the steering-option
// control swaps them for the throttle button and its lever and back.
TEST(CountdownStart, OneThrottleSetUpShowsAtATime) {
  GameSceneFixture g(GameSceneFixture::Launch{.level = 8});
  g.seconds(0.1f);
  // The toggle ends each pass, so the passes see the starting state, the state after one toggle
  // and the state after two, which must match the first.
  for (bool pedals : {true, false, true}) {
    EXPECT_EQ(g.on("AccWithBack"), pedals);
    EXPECT_EQ(g.on("AccWithRev"), !pedals);
    EXPECT_EQ(g.on("ThrottleBtn"), !pedals);
    EXPECT_EQ(g.on("ReverseBtn"), !pedals);
    g.manager().toggleSteeringFromButton();
  }
}
