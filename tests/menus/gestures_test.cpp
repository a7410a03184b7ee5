// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../support/menus.h"
#include "../support/null_game_scene.h"
#include "level_play/game_scene_manager.h"
#include "menus/complete_animation.h"
#include "menus/drag_handler.h"
#include "run_state/run_state.h"

using test::MenuFixture;

namespace {

// A lever wired to a controller stand-in that counts gear toggles.
struct Gearbox : tr::WithSurface<Gearbox>, test::NullGameScene {
  static constexpr const char* kType = "GameSceneManager";
  int toggles = 0;
  // Counts the call and changes no gear, so which swipes get through is decided by the lever's
  // handler and the run state.
  void reverseBtnAction() override { ++toggles; }
  static void describe(auto&) {}
};

// The smallest scene in which a DragHandler can work: one controller and one lever. The engine
// owns both objects; the pointers are null until loadScene() runs the builder and stay usable only
// while that scene is loaded.
struct Lever {
  tr::Engine engine;
  tr::GameObject* lever = nullptr;
  Gearbox* gearbox = nullptr;
  Lever() {
    // The swipe flags live in the shared run state, so a gear left over from an earlier test would
    // change which swipe is accepted first.
    runState() = RunState{};
    // The builder keeps this pointer, so a Lever must stay where it was constructed and not be
    // copied or moved.
    engine.catalogue().add("Main", [this](tr::Scene& s) {
      tr::GameObject& manager = s.createObject("GameSceneManager");
      gearbox = &manager.addComponent<Gearbox>();
      lever = &s.createObject("ReverseLever");
      lever->addComponent<DragHandler>().gameSceneManagerObj = &manager;
    });
    engine.scenes().loadScene("Main");
    engine.tick(1.f / 60.f);
  }
  // Sends only the two ends of a gesture, with no movement between them. The sign of dy gives the
  // direction: positive is up, negative is down, and zero is a tap.
  void swipe(float dy) {
    engine.eventSystem().send(*lever, tr::PointerEventKind::Down, {500.f, 500.f});
    engine.eventSystem().send(*lever, tr::PointerEventKind::EndDrag, {500.f, 500.f + dy});
  }
  float y() const { return lever->transform().position().y; }
};

}  // namespace

TEST(GearLever, EachAcceptedSwipeTogglesTheGearOnceAndMovesTheLeverAQuarterScreen) {
  Lever l;
  // The lever's travel depends on the screen's height and not on the swipe's length: 200 down and
  // 150 up both move it by this amount.
  const float quarter = static_cast<float>(l.engine.screen().height) * 0.25f;
  l.swipe(+200.f);  // up from forward: blocked
  EXPECT_EQ(l.gearbox->toggles, 0);
  EXPECT_EQ(l.y(), 0.f);
  l.swipe(-200.f);
  EXPECT_EQ(l.gearbox->toggles, 1);
  EXPECT_FLOAT_EQ(l.y(), -quarter);
  EXPECT_TRUE(runState().swipedown);
  l.swipe(-200.f);  // down again: already in reverse
  EXPECT_EQ(l.gearbox->toggles, 1);
  l.swipe(0.f);  // a tap
  EXPECT_EQ(l.gearbox->toggles, 1);
  // Up is accepted now because the lever is in reverse; the same direction was blocked at the
  // start.
  l.swipe(+150.f);
  EXPECT_EQ(l.gearbox->toggles, 2);
  EXPECT_FLOAT_EQ(l.y(), 0.f);
  EXPECT_TRUE(runState().swipeup);
  EXPECT_FALSE(runState().swipedown);
}

TEST(PressFeedback, APressResumesTimeShrinksTheControlAndTapsUnlessItIsADirection) {
  MenuFixture f;
  f.open("IndexScene");
  for (const char* name : {"PlayButton", "Left"}) {
    tr::GameObject& o = *f.find(name == std::string("Left") ? "PrevCarButton" : name);
    // The exemption from the tap sound goes by the object's name, so an ordinary button is renamed
    // to test it.
    if (name == std::string("Left")) o.setName("Left");
    auto& feedback = *o.getComponent<ExampleClass>();
    // Time is stopped first, as behind a pause menu, so the press itself has to set the scale back
    // to 1 before the shrinking can be seen.
    f.engine->setTimeScale(0.f);
    f.engine->eventSystem().send(o, tr::PointerEventKind::Down, {0.f, 0.f});
    EXPECT_EQ(f.engine->time().timeScale, 1.f) << name;
    f.seconds(0.2f);
    EXPECT_LT(o.transform().localScale().x, 0.95f) << name;
    EXPECT_EQ(feedback.audioSource->plays(), name == std::string("Left") ? 0 : 1) << name;
    f.engine->eventSystem().send(o, tr::PointerEventKind::Up, {0.f, 0.f});
    f.seconds(0.2f);
    EXPECT_FLOAT_EQ(o.transform().localScale().x, 1.f) << name;
  }
}

TEST(CompleteAnimation, SlidesTwoStagesAndAnElementAlreadyThereStaysPut) {
  tr::Engine engine;
  CompleteAnimation* anim = nullptr;
  tr::RectTransform* parts[4] = {};
  // The builder fills locals captured by reference, so they have to stay in scope until
  // loadScene() has run it.
  engine.catalogue().add("Main", [&](tr::Scene& s) {
    tr::GameObject& panel = s.createObject("Panel");
    for (int k = 0; k < 4; ++k) {
      parts[k] =
          &s.createObject("Part" + std::to_string(k), &panel).addComponent<tr::RectTransform>();
    }
    parts[0]->anchoredPosition = {0.f, 300.f};
    parts[1]->anchoredPosition = {0.f, 40.f};  // already where it goes
    parts[2]->anchoredPosition = {0.f, -400.f};
    parts[3]->anchoredPosition = {0.f, -500.f};
    // The panel is inactive before the component is added, so the animation begins when the test
    // shows the panel and not while its fields are still being filled in.
    panel.setActive(false);
    anim = &panel.addComponent<CompleteAnimation>();
    anim->uGuiElement = parts[0];
    anim->uGuiElement1 = parts[1];
    anim->uGuiElement2 = parts[2];
    anim->uGuiElement3 = parts[3];
    // Parts 0 and 1 share this target in the first stage; parts 2 and 3 have one each in the
    // second.
    anim->targetPosition = {0.f, 40.f};
    anim->targetPosition2 = {-200.f, -200.f};
    anim->targetPosition3 = {200.f, -200.f};
  });
  engine.scenes().loadScene("Main");
  engine.findAny("Panel")->setActive(true);
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) engine.tick(1.f / 60.f);
  };
  // 15 frames at 60 a second are 0.25 s, halfway through the first stage.
  frames(15);
  EXPECT_GT(parts[0]->anchoredPosition.y, 40.f);
  EXPECT_LT(parts[0]->anchoredPosition.y, 300.f);
  EXPECT_EQ(parts[1]->anchoredPosition, tr::Vec2(0.f, 40.f));
  EXPECT_EQ(parts[2]->anchoredPosition, tr::Vec2(0.f, -400.f)) << "stage two waits";
  // 15 + 17 = 32 frames, about 0.53 s, so the first stage has just ended.
  frames(17);  // just past 0.5 s
  EXPECT_EQ(parts[0]->anchoredPosition, tr::Vec2(0.f, 40.f));
  EXPECT_EQ(parts[1]->anchoredPosition, tr::Vec2(0.f, 40.f));
  // That makes 57 frames, or 0.95 s, by which time the second stage has arrived as well.
  frames(25);
  EXPECT_EQ(parts[2]->anchoredPosition, tr::Vec2(-200.f, -200.f));
  EXPECT_EQ(parts[3]->anchoredPosition, tr::Vec2(200.f, -200.f));
  // Shown again without being made anew: no replay.
  parts[0]->anchoredPosition = {0.f, 300.f};
  engine.findAny("Panel")->setActive(false);
  engine.findAny("Panel")->setActive(true);
  // 40 frames are about 0.67 s, longer than the first stage, so a replay would have brought part 0
  // back to 40.
  frames(40);
  EXPECT_EQ(parts[0]->anchoredPosition, tr::Vec2(0.f, 300.f));
}

namespace {

// The game scene's HUD with the throttle and lever set-up shown, worked through the input a
// player's finger or mouse makes: fed to the engine and routed by the UI's event system.
struct HudLever {
  MenuFixture f;
  GameSceneManager* m = nullptr;
  explicit HudLever(tr::Vec2 window = {1280.f, 720.f}) {
    tr::ScreenInfo screen = f.engine->screen();
    screen.width = static_cast<int>(window.x);
    screen.height = static_cast<int>(window.y);
    // The window is set before the scene opens, so the HUD is laid out for it from the start.
    f.engine->setScreen(screen);
    f.store->setInt("LevelNo", 1);
    f.store->setInt("Mode", 2);
    f.open("GameScene");
    m = &f.component<GameSceneManager>("GameSceneManager");
    tr::setActive(m->helpPanal, false);
    m->toggleSteeringFromButton();  // every level starts on the pedals
    f.frames(1);
  }
  float height() const { return static_cast<float>(f.engine->screen().height); }
  // Worked out from the current screen at each call, so it stays right after the lever moves or
  // the window is resized.
  tr::Rect knob() const {
    return m->reverseBtnObj->getComponent<tr::RectTransform>()->screenRect(f.engine->screen());
  }
  tr::Vec2 centre() const {
    const tr::Rect r = knob();
    return {r.x + r.width / 2.f, r.y + r.height / 2.f};
  }
  // Starts from wherever the knob is now and moves in four equal steps, a frame apart: for dy =
  // -150 the offsets are -37.5, -75, -112.5 and -150. A dy of 0 makes a tap.
  void touchDrag(float dy) {
    tr::Input& in = f.engine->input();
    const tr::Vec2 from = centre();
    in.feedTouch(3, tr::TouchPhase::Began, from);
    f.frames(1);
    for (int k = 1; k <= 4; ++k) {
      in.feedTouch(3, tr::TouchPhase::Moved, from + tr::Vec2(0.f, dy * k / 4.f));
      f.frames(1);
    }
    in.feedTouch(3, tr::TouchPhase::Ended, from + tr::Vec2(0.f, dy));
    f.frames(1);
  }
  // The pointer rests on the knob for a frame before the button goes down. Each change gets a
  // frame of its own, so the UI sees hover, press, move and release in order.
  void mouseDrag(float dy) {
    tr::Input& in = f.engine->input();
    const tr::Vec2 from = centre();
    in.feedMousePosition(from);
    f.frames(1);
    in.feedMouseButton(0, true);
    f.frames(1);
    in.feedMousePosition(from + tr::Vec2(0.f, dy));
    f.frames(1);
    in.feedMouseButton(0, false);
    f.frames(1);
  }
  // The centre height of a gear's letter beside the gate ("D" or "R").
  float gearY(const char* letter) const {
    const tr::Rect r = f.find(std::string("Gear") + letter)
                           ->getComponent<tr::RectTransform>()
                           ->screenRect(f.engine->screen());
    return r.y + r.height / 2.f;
  }
  void resize(tr::Vec2 window) {
    tr::ScreenInfo screen = f.engine->screen();
    screen.width = static_cast<int>(window.x);
    screen.height = static_cast<int>(window.y);
    f.engine->setScreen(screen);
    f.frames(1);
  }
  // Besides returning the gear it checks the throttle's value, 1 forward and -1 in reverse, so
  // each test that asks for the gear also proves that the two agree.
  bool reverse() const {
    const float throttle = m->throlleBtnObj->getComponent<tr::AxisControl>()->value;
    EXPECT_EQ(throttle, m->isRev ? -1.f : 1.f) << "the throttle drives the gear the lever shows";
    return m->isRev;
  }
};

}  // namespace

TEST(GearLever, InTheGameATouchOrMouseDragOrTheKeyWorksTheLeverAndItAlwaysShowsTheGear) {
  HudLever h;
  const float rest = h.centre().y;
  const float down = rest - h.height() * 0.25f;
  EXPECT_GT(rest, h.height() / 2.f) << "forward sits above the middle, where the game leaves it";
  EXPECT_LT(down, h.height() / 2.f);
  struct Step {
    const char* what;
    std::function<void()> act;
    bool reverse;
    float knobY;
  };
  // The rows share one scene and run in order, each starting in the gear the row before left.
  // "down again", for instance, expects reverse only because a finger has just put it there, so
  // rows cannot be moved or dropped alone.
  for (const Step& s : std::initializer_list<Step>{
           {"a drag up from forward", [&] { h.touchDrag(+150.f); }, false, rest},
           {"a tap", [&] { h.touchDrag(0.f); }, false, rest},
           {"a drag too short to be one", [&] { h.touchDrag(-8.f); }, false, rest},
           {"a finger drags it down", [&] { h.touchDrag(-150.f); }, true, down},
           {"down again", [&] { h.touchDrag(-100.f); }, true, down},
           {"the mouse drags it up", [&] { h.mouseDrag(+120.f); }, false, rest},
           {"the R key", [&] { h.f.press(tr::Key::R); }, true, down},
           {"a finger after the key", [&] { h.touchDrag(+150.f); }, false, rest},
           {"the game puts forward back in forward", [&] { h.m->backCamera(); }, false, rest},
           {"R again", [&] { h.f.press(tr::Key::R); }, true, down},
           // A passenger boards: the game puts the lever back up itself.
           {"the game puts it back", [&] { h.m->backCamera(); }, false, rest},
           {"and the finger goes on from there", [&] { h.touchDrag(-150.f); }, true, down},
           {"the mouse up", [&] { h.mouseDrag(+150.f); }, false, rest},
           // Paused, the key leaves the lever under the pause menu alone; resumed, it works.
           {"R while paused",
            [&] {
              h.m->openPauseMenu();
              h.f.press(tr::Key::R);
            },
            false, rest},
           {"R once resumed",
            [&] {
              // If the press made during the pause had been kept for later, it and this one would
              // cancel out and leave the lever in forward.
              h.m->closePauseMenu();
              h.f.press(tr::Key::R);
            },
            true, down},
           {"R while paused in reverse",
            [&] {
              h.m->openPauseMenu();
              h.f.press(tr::Key::R);
              h.m->closePauseMenu();
              // One more frame after the menu closes, so that a delayed reaction to the key would
              // show here.
              h.f.frames(1);
            },
            true, down},
           {"and the mouse up", [&] { h.mouseDrag(+150.f); }, false, rest},
       }) {
    s.act();
    EXPECT_EQ(h.reverse(), s.reverse) << s.what;
    EXPECT_NEAR(h.centre().y, s.knobY, 0.5f) << s.what;
    // The flag has to follow the gear whatever changed it, or the next swipe would be judged
    // against the wrong one.
    EXPECT_EQ(runState().swipedown, s.reverse) << s.what;
  }
  // With the pedals shown the lever is away, and R with it.
  h.m->toggleSteeringFromButton();
  h.f.frames(1);
  h.f.press(tr::Key::R);
  EXPECT_FALSE(h.reverse());
}

TEST(DesktopKeys, TheHeadlightKeyIsHeldWhileThePauseMenuShowsAndWorksOnceResumed) {
  HudLever h;
  tr::CarController& car = *h.m->vehicle();
  const bool before = car.highBeam;
  h.m->openPauseMenu();
  h.f.press(tr::Key::H);
  EXPECT_EQ(car.highBeam, before) << "the lights changed behind the pause menu";
  h.m->closePauseMenu();
  // A press saved up during the pause would toggle the lights twice here and leave them as they
  // were, so this also rules out a late reaction.
  h.f.press(tr::Key::H);
  EXPECT_NE(car.highBeam, before) << "H does nothing once the game runs again";
}

TEST(GearLever, OnEveryWindowTheLeverTravelsInsideTheScreenClearOfTheThrottleAndStaysAtItsGear) {
  const std::vector<tr::Vec2> windows = {
      {800.f, 600.f}, {1024.f, 768.f}, {1280.f, 720.f}, {2560.f, 1080.f}, {2560.f, 1440.f}};
  // Each window is paired with the one two places on, wrapping round: 800x600 goes to 1280x720,
  // and the last, 2560x1440, to 1024x768.
  for (std::size_t i = 0; i < windows.size(); ++i) {
    const tr::Vec2 window = windows[i];
    const std::string at = std::to_string(int(window.x)) + "x" + std::to_string(int(window.y));
    HudLever h(window);
    const tr::Rect throttle =
        h.m->throlleBtnObj->getComponent<tr::RectTransform>()->screenRect(h.f.engine->screen());
    EXPECT_NEAR(h.centre().y, h.gearY("D"), 0.5f) << at;
    // The drag is a fifth of the window's height, 120 pixels at 600 and 288 at 1440, so it is a
    // clear swipe at each size.
    h.touchDrag(-0.2f * window.y);
    ASSERT_TRUE(h.reverse()) << at;
    const tr::Rect r = h.knob();
    EXPECT_GE(r.y, 0.f) << at;
    // Heights grow upwards, so this compares the knob's lower edge with the throttle's upper edge.
    EXPECT_GT(r.y, throttle.y + throttle.height) << "the lever in reverse stays above the throttle";
    EXPECT_NEAR(h.centre().y, h.gearY("R"), 0.5f) << at;
    // The window changes shape with the lever in reverse: it stays at R, and goes up to D.
    const tr::Vec2 other = windows[(i + 2) % windows.size()];
    const std::string to =
        at + " to " + std::to_string(int(other.x)) + "x" + std::to_string(int(other.y));
    h.resize(other);
    EXPECT_TRUE(h.reverse()) << to;
    EXPECT_NEAR(h.centre().y, h.gearY("R"), 0.5f) << to;
    h.touchDrag(+0.2f * other.y);
    EXPECT_FALSE(h.reverse()) << to;
    // The way up has to use the new window's height; a travel remembered from the old one would
    // miss the letter.
    EXPECT_NEAR(h.centre().y, h.gearY("D"), 0.5f) << to;
    EXPECT_LE(h.knob().y + h.knob().height, other.y) << to;
    // And the game's own return to forward after a resize in reverse.
    h.touchDrag(-0.2f * other.y);
    h.resize(window);
    h.m->backCamera();
    EXPECT_FALSE(h.reverse()) << other.x << " back to " << at;
    EXPECT_NEAR(h.centre().y, h.gearY("D"), 0.5f) << other.x << " back to " << at;
  }
}
