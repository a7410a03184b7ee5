// SPDX-License-Identifier: MIT
// The renderer against a real OpenGL context: SDL's offscreen driver, so no display is needed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/render.h"
#include "platform/render/gl_renderer.h"
#include "platform/window.h"

namespace {

struct Gpu : ::testing::Test {
  tr::Engine engine;
  std::unique_ptr<tr::GameWindow> window;

  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    tr::WindowOptions o;
    o.width = 160;
    o.height = 90;
    o.hidden = true;
    o.frameRate = tr::FrameRate::Uncapped;
    std::string error;
    window = tr::GameWindow::open(o, &error);
    if (!window) GTEST_SKIP() << "no OpenGL context here: " << error;
    engine.setRenderHook([this] { window->draw(engine); });
    // Each build makes fresh meshes, as the game's scene builders do.
    auto boxes = [](int count) {
      return [count](tr::Scene& s) {
        auto& cam = s.createObject("Camera");
        cam.addComponent<tr::Camera>();
        for (int k = 0; k < count; ++k) {
          auto& o = s.createObject("Box" + std::to_string(k));
          o.transform().setPosition({static_cast<float>(k), 0.f, 8.f});
          o.addComponent<tr::MeshRenderer>().mesh = tr::meshes::box(tr::Vec3(1.f));
        }
      };
    };
    engine.catalogue().add("Four", boxes(4));
    engine.catalogue().add("One", boxes(1));
  }
  void TearDown() override {
    engine.setRenderHook({});
    window.reset();  // the context goes before the engine's scenes, as in the game
  }
  std::size_t live() { return window->renderer().liveMeshes(); }
};

}  // namespace

// A scene's uploads go with it: after each load only the meshes of the scene in view are held.
TEST_F(Gpu, AnUnloadedScenesMeshesAreReleased) {
  for (int round = 0; round < 20; ++round) {
    engine.scenes().loadScene("Four");
    engine.tick(1.f / 60.f);
    ASSERT_EQ(live(), 4u) << "round " << round;
    engine.scenes().loadScene("One");
    engine.tick(1.f / 60.f);
    ASSERT_EQ(live(), 1u) << "round " << round;
  }
  engine.scenes().loadScene("Four", tr::LoadMode::Additive);
  engine.tick(1.f / 60.f);
  EXPECT_EQ(live(), 5u);
  engine.scenes().unloadSceneAsync("Four");
  engine.tick(1.f / 60.f);  // the unload happens at the end of this frame
  engine.tick(1.f / 60.f);
  EXPECT_EQ(live(), 1u);
}

// Past the fog's end a mesh would be drawn in the fog's colour alone: one wholly beyond it is
// left out, one reaching into the fog is drawn, and fog that never ends culls nothing.
TEST_F(Gpu, AMeshWhollyBeyondTheFogsEndIsNotDrawn) {
  struct Case {
    float fogEnd;
    int drawn;
  };
  for (Case c : {Case{100.f, 2}, Case{62.f, 2}, Case{40.f, 1}, Case{12.f, 0}}) {
    engine.catalogue().add("Fogged", [&c](tr::Scene& s) {
      auto& cam = s.createObject("Camera");
      cam.addComponent<tr::Camera>();
      auto& lit = s.createObject("Light").addComponent<tr::SceneLighting>();
      lit.lighting.fogStart = 5.f;
      lit.lighting.fogEnd = c.fogEnd;
      for (float z : {20.f, 60.f}) {  // unit boxes: nearest points about 19 and 59 m out
        auto& o = s.createObject("Box");
        o.transform().setPosition({0.f, 0.f, z});
        auto& r = o.addComponent<tr::MeshRenderer>();
        r.mesh = tr::meshes::box(tr::Vec3(1.f));
        r.castShadows = false;  // the count is the view's alone
      }
    });
    engine.scenes().loadScene("Fogged");
    engine.tick(1.f / 60.f);
    EXPECT_EQ(window->renderer().stats().drawCalls, c.drawn) << "fog ending at " << c.fogEnd;
  }
}

// A far static cell behind a wall is left out from the frame after its box was found hidden; one
// in sight goes on being drawn, and a camera that jumps draws everything again before asking.
TEST_F(Gpu, AFarCellHiddenBehindAWallIsLeftOutFromTheNextFrame) {
  for (bool wall : {false, true}) {
    const std::string name = wall ? "WalledStreet" : "OpenStreet";
    engine.catalogue().add(name, [wall](tr::Scene& s) {
      s.createObject("Camera").addComponent<tr::Camera>();
      auto add = [&s](tr::Vec3 at, tr::Vec3 size) {
        auto& o = s.createObject("Block");
        o.transform().setPosition(at);
        auto& r = o.addComponent<tr::MeshRenderer>();
        r.mesh = tr::meshes::box(size);
        r.isStatic = true;
        r.castShadows = false;  // the counts are the view's alone
      };
      add({30.f, 0.f, 250.f}, tr::Vec3(10.f));  // in one cell, whose box is some 245 m out
      if (wall) add({0.f, 0.f, 20.f}, {400.f, 200.f, 1.f});
    });
    engine.scenes().loadScene(name);
    engine.tick(1.f / 60.f);
    window->present();
    const int all = window->renderer().stats().drawCalls;
    const int shown = wall ? all - 1 : all;
    for (int frame = 0; frame < 3; ++frame) {
      engine.tick(1.f / 60.f);
      window->present();
      EXPECT_EQ(window->renderer().stats().drawCalls, shown)
          << "wall " << wall << " frame " << frame;
    }
    if (!wall) continue;
    engine.findAny("Camera")->transform().setPosition({30.f, 0.f, 0.f});
    engine.tick(1.f / 60.f);
    window->present();
    EXPECT_EQ(window->renderer().stats().drawCalls, all) << "the first frame after the jump";
    engine.tick(1.f / 60.f);
    window->present();
    EXPECT_EQ(window->renderer().stats().drawCalls, shown) << "the second frame after the jump";
  }
}
