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
    o.vsync = false;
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
