#include <gtest/gtest.h>

#include "../support/menus.h"
#include "menus/complete_animation.h"
#include "menus/drag_handler.h"
#include "run_state/run_state.h"

using test::MenuFixture;

namespace {

// A lever wired to a controller stand-in that counts gear toggles.
struct Gearbox : tr::WithSurface<Gearbox> {
  static constexpr const char* kType = "GameSceneManager";
  int toggles = 0;
  void reverseBtnAction() { ++toggles; }
  static void describe(auto& s) { s.op("reverseBtnAction", &Gearbox::reverseBtnAction); }
};

struct Lever {
  tr::Engine engine;
  tr::GameObject* lever = nullptr;
  Gearbox* gearbox = nullptr;
  Lever() {
    runState() = RunState{};
    engine.catalogue().add("Main", [this](tr::Scene& s) {
      tr::GameObject& manager = s.createObject("GameSceneManager");
      gearbox = &manager.addComponent<Gearbox>();
      lever = &s.createObject("ReverseLever");
      lever->addComponent<DragHandler>().gameSceneManagerObj = &manager;
    });
    engine.scenes().loadScene("Main");
    engine.tick(1.f / 60.f);
  }
  void swipe(float dy) {
    engine.eventSystem().send(*lever, tr::PointerEventKind::Down, {500.f, 500.f});
    engine.eventSystem().send(*lever, tr::PointerEventKind::EndDrag, {500.f, 500.f + dy});
  }
  float y() const { return lever->transform().position().y; }
};

}  // namespace

TEST(GearLever, EachAcceptedSwipeTogglesTheGearOnceAndMovesTheLeverAQuarterScreen) {
  Lever l;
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
    if (name == std::string("Left")) o.setName("Left");
    auto& feedback = *o.getComponent<ExampleClass>();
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
    panel.setActive(false);
    anim = &panel.addComponent<CompleteAnimation>();
    anim->uGuiElement = parts[0];
    anim->uGuiElement1 = parts[1];
    anim->uGuiElement2 = parts[2];
    anim->uGuiElement3 = parts[3];
    anim->targetPosition = {0.f, 40.f};
    anim->targetPosition2 = {-200.f, -200.f};
    anim->targetPosition3 = {200.f, -200.f};
  });
  engine.scenes().loadScene("Main");
  engine.findAny("Panel")->setActive(true);
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) engine.tick(1.f / 60.f);
  };
  frames(15);
  EXPECT_GT(parts[0]->anchoredPosition.y, 40.f);
  EXPECT_LT(parts[0]->anchoredPosition.y, 300.f);
  EXPECT_EQ(parts[1]->anchoredPosition, tr::Vec2(0.f, 40.f));
  EXPECT_EQ(parts[2]->anchoredPosition, tr::Vec2(0.f, -400.f)) << "stage two waits";
  frames(17);  // just past 0.5 s
  EXPECT_EQ(parts[0]->anchoredPosition, tr::Vec2(0.f, 40.f));
  EXPECT_EQ(parts[1]->anchoredPosition, tr::Vec2(0.f, 40.f));
  frames(25);
  EXPECT_EQ(parts[2]->anchoredPosition, tr::Vec2(-200.f, -200.f));
  EXPECT_EQ(parts[3]->anchoredPosition, tr::Vec2(200.f, -200.f));
  // Shown again without being made anew: no replay.
  parts[0]->anchoredPosition = {0.f, 300.f};
  engine.findAny("Panel")->setActive(false);
  engine.findAny("Panel")->setActive(true);
  frames(40);
  EXPECT_EQ(parts[0]->anchoredPosition, tr::Vec2(0.f, 300.f));
}
