// SPDX-License-Identifier: MIT
// The window's remembered place, and the desktop's keys for full screen, on SDL's offscreen
// driver (no display needed).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "../support/temp_dir.h"
#include "platform/engine.h"
#include "platform/window.h"

// Round-trips a window placement through a JSON file, then drives a hidden window with synthetic
// key events. The first test works on plain files in a temporary directory and needs no window.
// The second queues SDL events, lets the window pump them into an engine and ticks once, so
// shortcuts the window keeps for itself can be told from keys that reach the game's input.
TEST(WindowPlacement, IsKeptBetweenRunsAndADamagedFileCostsOnlyThePlace) {
  test::TempDir dir;
  const auto file = dir.path() / "state" / "window.json";
  EXPECT_FALSE(tr::loadWindowPlacement(file)) << "a first run has nothing kept";
  const tr::WindowPlacement kept{
      .x = 40, .y = 60, .width = 1600, .height = 900, .fullscreen = true};
  ASSERT_TRUE(tr::saveWindowPlacement(file, kept));
  auto back = tr::loadWindowPlacement(file);
  ASSERT_TRUE(back);
  EXPECT_EQ(std::tie(back->x, back->y, back->width, back->height, back->fullscreen),
            std::tie(kept.x, kept.y, kept.width, kept.height, kept.fullscreen));
  // Each text replaces the whole file. They cover empty and cut-off JSON, a wrong top-level type,
  // a width that is no number, sizes too small or too large, and a far-off position.
  for (const char* text : {"", "{", "[1,2]", "{\"width\":\"wide\"}", "{\"width\":20,\"height\":10}",
                           "{\"width\":99999,\"height\":720}", "{\"x\":-900000}"}) {
    std::ofstream(file, std::ios::trunc) << text;
    EXPECT_FALSE(tr::loadWindowPlacement(file)) << text;
  }
  EXPECT_FALSE(tr::saveWindowPlacement("/proc/no-such/window.json", kept));
}

TEST(Window, F11AndAltEnterToggleFullScreenAndAreNotKeysOfTheGame) {
  // SDL picks its video driver when video starts, so this has to come before the window opens.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  tr::WindowOptions o;
  o.width = 640;
  o.height = 360;
  o.hidden = true;
  o.frameRate = tr::FrameRate::Uncapped;
  std::string error;
  auto window = tr::GameWindow::open(o, &error);
  if (!window) GTEST_SKIP() << "no OpenGL context here: " << error;
  tr::Engine engine;
  auto press = [&](SDL_Keycode key, Uint16 mod) {
    // Press and release are queued together and pumped in one go, so both edges show in the same
    // tick.
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event e{};
      e.type = type;
      e.key.keysym.sym = key;
      e.key.keysym.mod = mod;
      SDL_PushEvent(&e);
    }
    window->pumpEvents(engine);
    engine.tick(1.f / 60.f);
  };
  press(SDLK_F11, KMOD_NONE);
  EXPECT_TRUE(window->placement().fullscreen);
  EXPECT_EQ(window->placement().width, 640) << "the windowed size is what is kept";
  press(SDLK_RETURN, KMOD_LALT);
  EXPECT_FALSE(window->placement().fullscreen);
  EXPECT_FALSE(engine.input().getKeyUp(tr::Key::Return)) << "Alt+Enter presses no button";
  press(SDLK_KP_ENTER, KMOD_NONE);
  EXPECT_TRUE(engine.input().getKeyDown(tr::Key::Return)) << "keypad Enter is Enter";
}
