// SPDX-License-Identifier: MIT
// The screens' layout at the window shapes players use: no two controls a player can press on
// the same canvas overlap, whatever the size or the aspect. Worked out on the UI model's own
// rectangles, so no display is needed.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../../support/menus.h"
#include "level_play/game_scene_manager.h"
#include "menus/drag_handler.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace {

struct Size {
  int width;
  int height;
};
constexpr Size kSizes[] = {{800, 600}, {1024, 768}, {1280, 720}, {2560, 1440}, {2560, 1080}};

// Pressable: shown, and with a component that takes a press or a click.
bool pressable(const tr::GameObject& o) {
  if (!o.activeInHierarchy()) return false;
  for (const auto& c : o.components()) {
    if (c->isActiveAndEnabled() &&
        (c->pointerEvents() & (tr::pointerBit(tr::PointerEventKind::Down) |
                               tr::pointerBit(tr::PointerEventKind::Click))))
      return true;
  }
  return false;
}

bool intersect(const tr::Rect& a, const tr::Rect& b) {
  constexpr float kHairline = 0.5f;
  const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
  const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
  return w > kHairline && h > kHairline;
}

bool within(const tr::GameObject* inner, const tr::GameObject* outer) {
  for (const tr::GameObject* o = inner; o; o = o->parent()) {
    if (o == outer) return true;
  }
  return false;
}

std::string path(const tr::GameObject& o) {
  std::string p = o.name();
  for (const tr::GameObject* up = o.parent(); up; up = up->parent()) p = up->name() + "/" + p;
  return p;
}

// Every pair of pressable controls of one canvas whose rectangles share more than a hairline.
std::vector<std::string> overlaps(tr::Engine& engine) {
  const tr::ScreenInfo& screen = engine.screen();
  std::map<const tr::Canvas*, std::vector<std::pair<tr::GameObject*, tr::Rect>>> byCanvas;
  engine.forEachObject([&](tr::GameObject& o) {
    auto* rt = o.getComponent<tr::RectTransform>();
    if (!rt || !pressable(o)) return;
    byCanvas[rt->canvas()].push_back({&o, rt->screenRect(screen)});
  });
  std::vector<std::string> found;
  for (auto& [canvas, items] : byCanvas) {
    for (std::size_t i = 0; i < items.size(); ++i) {
      for (std::size_t j = i + 1; j < items.size(); ++j) {
        auto [a, ra] = items[i];
        auto [b, rb] = items[j];
        if (within(a, b) || within(b, a)) continue;  // a control and its own parts
        if (intersect(ra, rb)) found.push_back(path(*a) + " overlaps " + path(*b));
      }
    }
  }
  return found;
}

std::string joined(const std::vector<std::string>& v) {
  std::ostringstream s;
  for (const auto& line : v) s << "\n  " << line;
  return s.str();
}

struct Layout : ::testing::TestWithParam<Size> {
  test::MenuFixture f;
  void SetUp() override {
    tr::ScreenInfo screen = f.engine->screen();
    screen.width = GetParam().width;
    screen.height = GetParam().height;
    f.engine->setScreen(screen);
  }
  void expectClear(const std::string& what) {
    auto found = overlaps(*f.engine);
    // While driving, the car and the road ahead of it (the middle of the screen, from the
    // bottom up to the horizon) stay free of controls.
    if (tr::GameObject* hud = f.find("Canvas"); hud && hud->activeInHierarchy()) {
      const tr::ScreenInfo& screen = f.engine->screen();
      const tr::Rect road{0.3f * screen.width, 0.f, 0.4f * screen.width, 0.75f * screen.height};
      f.engine->forEachObject([&](tr::GameObject& o) {
        auto* rt = o.getComponent<tr::RectTransform>();
        if (rt && within(&o, hud) && pressable(o) && intersect(rt->screenRect(screen), road))
          found.push_back(path(o) + " covers the road");
      });
    }
    EXPECT_TRUE(found.empty()) << what << " at " << GetParam().width << "x" << GetParam().height
                               << joined(found);
  }
};

TEST_P(Layout, TheMenuScreensControlsNeverOverlap) {
  for (const char* scene : {"IndexScene", "LevelScene", "SettingsScene", "CreditsScene"}) {
    f.open(scene);
    f.seconds(1.f);
    expectClear(scene);
  }
}

TEST_P(Layout, TheDrivingHudAndEveryPanelOfARunKeepTheirControlsApart) {
  f.store->setInt("LevelNo", 1);
  f.store->setInt("Mode", 2);
  f.open("GameScene");
  GameSceneManager& m = f.component<GameSceneManager>("GameSceneManager");
  // Each throttle set-up with each steering style: the pedals first, then the lever.
  for (int setUp = 0; setUp < 2; ++setUp) {
    for (int style : {0, 1}) {
      f.store->setInt("Default", style);
      m.GettingDefaults();
      f.frames(1);
      expectClear(std::string(setUp ? "the throttle and lever" : "the pedals") +
                  (style ? " with the wheel" : " with the buttons"));
    }
    if (setUp == 1) {  // the lever swiped down into reverse, and back
      DragHandler& lever = *m.reverseBtnObj->getComponent<DragHandler>();
      lever.shift();
      f.frames(1);
      expectClear("the lever in reverse");
      lever.shift();
    }
    m.toggleSteeringFromButton();
  }
  // The panels, one at a time, as a run shows them.
  tr::setActive(m.helpPanal, false);
  for (tr::ObjectRef* panel :
       {&m.helpPanal, &m.pauseMenuPanel, &m.gameOverPanel, &m.outofTime, &m.gameCompletePanel,
        &m.gameCompletePanel1, &m.RatePopup, &m.reviveBtn}) {
    tr::setActive(*panel, true);
    if (panel == &m.helpPanal) tr::setActive(f.find("OkayButton"), true);
    if (panel == &m.gameCompletePanel) f.seconds(2.f);  // its buttons rise into place
    f.frames(1);
    expectClear(panel->get() ? std::string(panel->get()->name()) : "a panel");
    tr::setActive(*panel, false);
  }
}

TEST_P(Layout, TheDrivingNoticesShowTogetherApartAndClearOfTheClockAndTheDistance) {
  // In the city the wrong-way line, the red-light notice and "TURN BACK" can all be up at once;
  // they are read at a glance, so none may cover another, nor what the HUD shows above them.
  f.store->setInt("LevelNo", 4);
  f.store->setInt("Mode", 2);
  f.open("GameScene");
  tr::setActive(f.find("WrongTurnImage"), true);
  tr::setActive(f.find("TrafficSignalBreak"), true);
  tr::setActive(f.find("TurnBackNotice"), true);
  const tr::ScreenInfo& screen = f.engine->screen();
  auto rect = [&](const char* name) {
    tr::GameObject* o = f.find(name);
    EXPECT_NE(o, nullptr) << name;
    EXPECT_TRUE(o && o->activeInHierarchy()) << name;
    return o ? o->getComponent<tr::RectTransform>()->screenRect(screen) : tr::Rect{};
  };
  const std::string at = std::to_string(screen.width) + "x" + std::to_string(screen.height);
  const char* notices[] = {"WrongTurnImage", "TrafficSignalBreak", "TurnBackNotice"};
  for (const char* notice : notices) {
    const tr::Rect r = rect(notice);
    EXPECT_GE(r.x, 0.f) << notice << " at " << at;
    EXPECT_GE(r.y, 0.f) << notice << " at " << at;
    EXPECT_LE(r.x + r.width, screen.width) << notice << " at " << at;
    EXPECT_LE(r.y + r.height, screen.height) << notice << " at " << at;
    for (const char* above : {"TimerBtn", "DistanceText", "SpeedBox"}) {
      EXPECT_FALSE(intersect(r, rect(above))) << notice << " covers " << above << " at " << at;
    }
  }
  const tr::Rect wrong = rect(notices[0]);
  const tr::Rect red = rect(notices[1]);
  const tr::Rect back = rect(notices[2]);
  EXPECT_FALSE(intersect(wrong, red)) << "the two notices overlap at " << at;
  EXPECT_GE(wrong.y - (red.y + red.height), 4.f)
      << "the red light sits under the line, apart, at " << at;
  EXPECT_GE(red.y - (back.y + back.height), 4.f) << "turn back sits under the red light at " << at;
}

TEST_P(Layout, TheRouteMapKeepsClearOfEveryControlAndReadout) {
  f.store->setInt("LevelNo", 1);
  f.store->setInt("Mode", 2);
  f.open("GameScene");
  GameSceneManager& m = f.component<GameSceneManager>("GameSceneManager");
  tr::GameObject* map = f.find("RouteMap");
  ASSERT_NE(map, nullptr);
  tr::setActive(map, true);
  const tr::ScreenInfo& screen = f.engine->screen();
  const tr::Rect r = map->getComponent<tr::RectTransform>()->screenRect(screen);
  EXPECT_GE(r.x, 0.f);
  EXPECT_LE(r.x + r.width, screen.width);
  EXPECT_LE(r.y + r.height, screen.height);
  for (int setUp = 0; setUp < 2; ++setUp) {
    for (int style : {0, 1}) {
      f.store->setInt("Default", style);
      m.GettingDefaults();
      f.frames(1);
      std::vector<std::string> covered;
      f.engine->forEachObject([&](tr::GameObject& o) {
        auto* rt = o.getComponent<tr::RectTransform>();
        const bool readout = o.name() == "TimerBtn" || o.name() == "DistanceText" ||
                             o.name() == "SpeedBox" || o.name() == "WrongTurnImage" ||
                             o.name() == "TurnBackNotice";
        if (rt && (pressable(o) || readout) && !within(&o, map) &&
            intersect(rt->screenRect(screen), r)) {
          covered.push_back(path(o));
        }
      });
      EXPECT_TRUE(covered.empty()) << "the map covers, at " << GetParam().width << "x"
                                   << GetParam().height << joined(covered);
    }
    m.toggleSteeringFromButton();  // the throttle with the reverse lever's gate
  }
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, Layout, ::testing::ValuesIn(kSizes), [](const auto& info) {
  return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
});

}  // namespace
