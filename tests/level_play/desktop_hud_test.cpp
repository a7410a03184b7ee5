// SPDX-License-Identifier: MIT
// The HUD a desktop player sees: the phone's touch controls out of the way until the screen is
// clicked, the keys named for the first seconds of the first level, Escape as the pause key; and
// on either profile the rev counter with the gear.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "level_play/game_scene_manager.h"
#include "level_play/rev_counter.h"
#include "run_state/run_state.h"
#include "support/menus.h"

namespace {

tr::EngineConfig profile(tr::PlatformProfile p) {
  tr::EngineConfig c;
  c.app.profile = p;
  return c;
}

// A timed level of the real game scene, past its help panel, at 1280 × 720.
struct LevelRun {
  test::MenuFixture f;
  // Points into the scene that `f` holds, so it is good while that scene stays open. It is null
  // until the constructor has opened GameScene.
  GameSceneManager* m = nullptr;
  // Handing in a store lets a later run see what an earlier one kept, which the key hint test
  // relies on.
  explicit LevelRun(tr::PlatformProfile p, std::shared_ptr<tr::PreferenceStore> store = nullptr)
      : f(std::move(store), profile(p)) {
    // The screen size and the stored level and mode are set before open(), so the scene starts
    // with them in place.
    f.engine->setScreen({1280, 720, 96.f});
    f.store->setInt("LevelNo", 1);
    f.store->setInt("Mode", 2);
    f.open("GameScene");
    m = &f.component<GameSceneManager>("GameSceneManager");
    tr::setActive(m->helpPanal, false);
    m->helppanalshowornot();  // the help panel's OK
    f.frames(1);
  }
  tr::Input& in() { return f.engine->input(); }
  bool controlsShown() const { return f.shown("TouchControls"); }
  tr::Vec2 centreOf(const char* name) const {
    // Worked out against the engine's current screen, so the result can be fed straight in as a
    // mouse position.
    const tr::Rect r =
        f.find(name)->getComponent<tr::RectTransform>()->screenRect(f.engine->screen());
    return {r.x + r.width / 2.f, r.y + r.height / 2.f};
  }
  // Leaves the button down; the caller decides when to call mouseRelease(), so a pedal can be held
  // through other input.
  void mousePress(tr::Vec2 at) {
    in().feedMousePosition(at);
    in().feedMouseButton(0, true);
    f.frames(1);
  }
  void mouseRelease() {
    in().feedMouseButton(0, false);
    f.frames(1);
  }
  // One frame with the stick moved, then one with a default pad state, so the deflection does not
  // carry over into the next step.
  void pad(float stick) {
    tr::PadState p;
    p.connected = true;
    p.stickX = stick;
    in().feedPad(p);
    f.frames(1);
    in().feedPad({});
    f.frames(1);
  }
};

}  // namespace

TEST(DesktopHud, TheTouchControlsShowFromAClickOrTouchAndHideAtAKeyOrThePad) {
  LevelRun r(tr::PlatformProfile::Desktop);
  EXPECT_FALSE(r.controlsShown()) << "a desktop level starts on the keys";
  EXPECT_TRUE(r.f.find("SteeringButtons")->activeSelf()) << "the controls' own switches stay";

  // The first click only reveals: the pedal under it, unseen, is not pressed.
  r.m->toggleSteeringFromButton();  // every level starts on the pedals
  r.mousePress(r.centreOf("Accelerator"));
  EXPECT_TRUE(r.controlsShown());
  EXPECT_EQ(r.in().axis("Vertical"), 0.f) << "an unseen pedal was pressed";
  r.mouseRelease();
  // This press is not released here: the first step below needs the pedal still held when the key
  // hides it, and the second step lets go.
  r.mousePress(r.centreOf("Accelerator"));
  EXPECT_EQ(r.in().axis("Vertical"), 1.f) << "once shown, the pedal works";

  struct Step {
    const char* what;
    std::function<void()> act;
    bool shown;
  };
  // The steps share one run and their order matters. The resting stick expects the controls shown
  // because the finger before it brought them up, which proves that 0.03 does not hide them; 0.6
  // then does.
  for (const Step& s : std::initializer_list<Step>{
           {"a key while the pedal is held", [&] { r.f.press(tr::Key::Up); }, false},
           {"letting go of the hidden pedal", [&] { r.mouseRelease(); }, false},
           {"the mouse moving",
            [&] {
              r.in().feedMousePosition({5.f, 5.f}), r.f.frames(1);
            },
            false},
           {"a finger",
            [&] {
              r.in().feedTouch(2, tr::TouchPhase::Began, {600.f, 300.f});
              r.f.frames(1);
              r.in().feedTouch(2, tr::TouchPhase::Ended, {600.f, 300.f});
              r.f.frames(1);
            },
            true},
           {"a stick resting in its dead zone", [&] { r.pad(0.03f); }, true},
           {"the stick steering", [&] { r.pad(0.6f); }, false},
       }) {
    s.act();
    EXPECT_EQ(r.controlsShown(), s.shown) << s.what;
  }
  EXPECT_EQ(r.in().axis("Vertical"), 0.f) << "the pedal hidden under the finger let go";
}

TEST(DesktopHud, WithTheControlsHiddenTheClockRunsAndTheKeysWorkTheLeverAndPause) {
  LevelRun r(tr::PlatformProfile::Desktop);
  r.m->toggleSteeringFromButton();
  ASSERT_FALSE(r.controlsShown());
  r.f.find("TimeManager")->setActive(true);
  r.f.frames(1);
  const std::string before = r.f.text("TimerText");
  // More than two whole seconds, so a clock that reads in seconds must have changed its text.
  r.f.seconds(2.1f);
  EXPECT_NE(r.f.text("TimerText"), before) << "the clock stopped with the controls hidden";

  r.f.press(tr::Key::R);
  EXPECT_TRUE(r.m->isRev) << "R works the lever behind the hidden controls";
  EXPECT_TRUE(runState().swipedown);
  r.f.press(tr::Key::Escape);
  EXPECT_TRUE(r.f.shown("PauseMenuPanel")) << "Escape is a desktop's pause key";
  EXPECT_EQ(r.f.engine->time().timeScale, 0.f);
}

TEST(DesktopHud, OnAPhoneTheControlsAlwaysShowAndNoKeyHintsAppear) {
  LevelRun r(tr::PlatformProfile::Phone);
  EXPECT_TRUE(r.controlsShown());
  // The same kinds of input that hide the controls on a desktop, a key and a stick well out of its
  // dead zone, must leave them showing here.
  r.f.press(tr::Key::Up);
  r.pad(0.8f);
  EXPECT_TRUE(r.controlsShown());
  EXPECT_FALSE(r.f.shown("KeyHintLine"));
  // Longer than the eight seconds the hints last on a desktop, so an unseen count running on a
  // phone would have set KeyHintsSeen by now.
  r.f.seconds(9.f);
  EXPECT_EQ(r.f.pref("KeyHintsSeen"), 0) << "a phone player never saw them";
  r.f.press(tr::Key::Escape);
  EXPECT_TRUE(r.f.shown("PauseMenuPanel")) << "the device back key pauses";
}

TEST(DesktopHud, TheKeyHintsShowForTheFirstEightSecondsOfPlayOfTheFirstLevelOnly) {
  // Held by the test itself, so the preferences outlive the first run, which ends with the inner
  // scope before the next one opens.
  auto store = std::shared_ptr<tr::PreferenceStore>(tr::makeMemoryPreferenceStore());
  {
    LevelRun r(tr::PlatformProfile::Desktop, store);
    EXPECT_TRUE(r.f.shown("KeyHintLine"));
    // The ten paused seconds would use up the hints' eight if they counted. After them come 7.5 s
    // of play, with the hints still up, and one more second takes the total to 8.5. KeyHintsSeen
    // is written at that point, not when the hints first appear.
    r.m->openPauseMenu();
    r.f.seconds(10.f);
    r.m->closePauseMenu();
    EXPECT_TRUE(r.f.shown("KeyHintLine")) << "a pause holds their time";
    r.f.seconds(7.5f);
    EXPECT_TRUE(r.f.shown("KeyHintLine"));
    EXPECT_EQ(r.f.pref("KeyHintsSeen"), 0) << "not yet seen to the end";
    r.f.seconds(1.f);
    EXPECT_FALSE(r.f.shown("KeyHintLine"));
    EXPECT_EQ(r.f.pref("KeyHintsSeen"), 1);
  }
  LevelRun next(tr::PlatformProfile::Desktop, store);
  EXPECT_FALSE(next.f.shown("KeyHintLine")) << "the next level knows the player has seen them";
}

TEST(RevCounter, LightsRunWithTheRevsUpToTheRedLineAndTheGearReads) {
  struct Case {
    float rpm, maxRpm;
    int lit;
  };
  // A light that is partly reached counts as lit: 900 / 6500 * 10 is about 1.4 and lights 2, 3250
  // gives exactly 5, and 3300 gives just over 5 and lights 6. Revs past the red line stop at 10
  // and negative ones at 0. A red line of 0, NaN or infinite revs light none, so infinity is not
  // treated as a full row.
  for (const Case& c : {Case{0.f, 6500.f, 0}, Case{900.f, 6500.f, 2}, Case{3250.f, 6500.f, 5},
                        Case{3300.f, 6500.f, 6}, Case{6500.f, 6500.f, 10}, Case{9000.f, 6500.f, 10},
                        Case{-50.f, 6500.f, 0}, Case{1.f, 6500.f, 1}, Case{3000.f, 0.f, 0},
                        Case{std::nanf(""), 6500.f, 0}, Case{INFINITY, 6500.f, 0}}) {
    EXPECT_EQ(RevCounter::litLights(c.rpm, c.maxRpm, 10), c.lit) << c.rpm << " of " << c.maxRpm;
  }
  EXPECT_EQ(RevCounter::litLights(3000.f, 6500.f, 0), 0);
  EXPECT_EQ(RevCounter::gearLabel(-1), "R");
  EXPECT_EQ(RevCounter::gearLabel(0), "N");
  EXPECT_EQ(RevCounter::gearLabel(3), "3");
  // Green, then amber, then red towards the red line; an unlit light is dim.
  EXPECT_GT(RevCounter::lightColour(0, 10, true).g, 0.8f);
  EXPECT_GT(RevCounter::lightColour(6, 10, true).r, 0.9f);
  EXPECT_GT(RevCounter::lightColour(6, 10, true).g, 0.5f);
  EXPECT_LT(RevCounter::lightColour(9, 10, true).g, 0.3f);
  EXPECT_LT(RevCounter::lightColour(9, 10, false).a, 0.3f);
}

TEST(RevCounter, TheHudShowsTheDrivenCarsRevsAndGear) {
  LevelRun r(tr::PlatformProfile::Phone);
  tr::CarController& car = *r.m->vehicle();
  const auto lit = [&] {
    int n = 0;
    for (int k = 0; k < 10; ++k) {
      const tr::Image& light = r.f.component<tr::Image>("RevLight" + std::to_string(k));
      // An alpha of 0.5 tells lit from unlit, as an unlit light is drawn below 0.3.
      n += light.color.a > 0.5f ? 1 : 0;
    }
    return n;
  };
  r.in().setAxis("Vertical", -1.f);  // from a stop, the throttle held back reverses
  r.f.seconds(1.f);
  EXPECT_EQ(car.gear(), -1);
  EXPECT_EQ(r.f.text("GearText"), "R");
  r.in().setAxis("Vertical", 1.f);
  r.f.seconds(4.f);
  EXPECT_GT(car.speedKmh(), 10.f);
  // The HUD is compared with the car's revs as they stand now, so no tick may come between the run
  // above and this check.
  EXPECT_EQ(lit(), RevCounter::litLights(car.rpm(), car.tuning.maxRpm, 10));
  // Keeps the comparison above from passing with a dark row on both sides.
  EXPECT_GT(lit(), 1);
  EXPECT_GT(car.gear(), 0);
  EXPECT_EQ(r.f.text("GearText"), RevCounter::gearLabel(car.gear()));
}
