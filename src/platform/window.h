// SPDX-License-Identifier: MIT
#pragma once
// The game's window: an SDL2 window with an OpenGL 3.3 core context, its input turned into the
// engine's, and the renderer drawing into it. `hidden` renders offscreen for screenshots.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/engine/display.h"
#include "platform/render.h"

namespace tr {

class Engine;
class GlRenderer;

// Where the player left the window and how big it was, kept between runs.
struct WindowPlacement {
  int x = 0, y = 0;
  int width = 1280, height = 720;
  bool fullscreen = false;
  static void describe(auto& v) {
    v.field("x", &WindowPlacement::x);
    v.field("y", &WindowPlacement::y);
    v.field("width", &WindowPlacement::width);
    v.field("height", &WindowPlacement::height);
    v.field("fullscreen", &WindowPlacement::fullscreen);
  }
};

// The placement kept in `file`; nullopt, with the reason logged, when there is none or it is
// damaged or of a size no window of ours has (a damaged file costs only the remembered place).
std::optional<WindowPlacement> loadWindowPlacement(const std::filesystem::path& file);
// Written whole or not at all (through a temporary file); false, logged, when it cannot be.
bool saveWindowPlacement(const std::filesystem::path& file, const WindowPlacement& placement);

struct WindowOptions {
  int width = 1280;
  int height = 720;
  std::optional<std::pair<int, int>> position;  // unset: centred
  bool fullscreen = false;
  bool hidden = false;
  // Vertical sync or a cap of the game's own (FrameLoop waits out the cap).
  FrameRate frameRate = FrameRate::Vsync;
  // The 3D view's share of the window; 0 chooses (see GraphicsSettings).
  float renderScale = 0.f;
  float frameTargetMs = 13.f;
  std::string title = "Three Roads";
  // SDL's gamepad mappings to add, when the file is there (gamecontrollerdb.txt).
  std::filesystem::path controllerMappings;
};

class GameWindow {
 public:
  // nullptr with the reason in *error (no display, or OpenGL below 3.3).
  static std::unique_ptr<GameWindow> open(const WindowOptions& options, std::string* error);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Starts the gamepads: every one connected drives, one plugged in (again) later is opened and
  // one unplugged closed. Apart from open() because probing the devices can take long, and the
  // first frame need not wait.
  void openGamepads();
  // Where the window is now and how big (in the desktop's units), and whether it fills the
  // screen; F11 and Alt+Enter toggle that.
  WindowPlacement placement() const;
  void setFullscreen(bool on);
  // The player's display choices: full screen, vertical sync or not, the render scale (the
  // frame cap itself is the loop's to wait out); and what is applied now.
  void apply(const DisplayChoices& choices);
  DisplayChoices displayChoices() const;
  // Window, mouse, touch, keyboard and gamepad events into the engine; false once closed.
  bool pumpEvents(Engine& engine);
  void draw(Engine& engine);
  // Draws only when the picture would differ from the one on screen (or the window was
  // uncovered); false when the last picture still stands.
  bool drawIfChanged(Engine& engine);
  // Shows what was drawn; nothing when nothing was drawn since the last time.
  void present();
  // Seconds since the last call, for the frame's time step.
  float frameTime();
  // Waits out the rest of a frame of 1/`fps` s, unless a vertical sync already waited; no
  // wait for 0 (uncapped).
  void limitFrameRate(int fps = 60);
  bool screenshot(const std::string& path, std::string* error);
  int width() const;
  int height() const;
  std::string glVersion() const;
  Lighting& lighting();
  GlRenderer& renderer();

 private:
  struct Impl;
  explicit GameWindow(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace tr
