// SPDX-License-Identifier: MIT
#include <SDL.h>
#include <sched.h>
#include <stb_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/assets.h"
#include "platform/engine/engine.h"
#include "platform/log.h"
#include "platform/render/gl.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/picture_signature.h"
#include "platform/render/resolution_governor.h"
#include "platform/window.h"

namespace tr {

namespace {

// The game's icon on the window (the desktop entry's icon covers launchers); without the file
// the window keeps the desktop's default, which is no reason to stop.
void setWindowIcon(SDL_Window* window) {
  const std::string path = assetPath("icons/threeroads-64.png").string();
  int w = 0, h = 0, channels = 0;
  stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!pixels) {
    log::warn("no window icon: " + path + " cannot be read");
    return;
  }
  if (SDL_Surface* icon =
          SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32)) {
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
  }
  stbi_image_free(pixels);
}

std::optional<Key> mapKey(SDL_Keycode k) {
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return Key::Escape;  // the device back key reads as Escape
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Return;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_LSHIFT:
      return Key::LeftShift;
    case SDLK_LCTRL:
      return Key::LeftControl;
    default:
      break;
  }
  // Keys beyond the game's own, for the player's bindings.
  static constexpr std::pair<SDL_Keycode, Key> kMore[] = {
      {SDLK_F1, Key::F1},
      {SDLK_F2, Key::F2},
      {SDLK_F3, Key::F3},
      {SDLK_F4, Key::F4},
      {SDLK_F5, Key::F5},
      {SDLK_F6, Key::F6},
      {SDLK_F7, Key::F7},
      {SDLK_F8, Key::F8},
      {SDLK_F9, Key::F9},
      {SDLK_F10, Key::F10},
      {SDLK_F12, Key::F12},
      {SDLK_RSHIFT, Key::RightShift},
      {SDLK_RCTRL, Key::RightControl},
      {SDLK_LALT, Key::LeftAlt},
      {SDLK_RALT, Key::RightAlt},
      {SDLK_INSERT, Key::Insert},
      {SDLK_DELETE, Key::Delete},
      {SDLK_HOME, Key::Home},
      {SDLK_END, Key::End},
      {SDLK_PAGEUP, Key::PageUp},
      {SDLK_PAGEDOWN, Key::PageDown},
      {SDLK_COMMA, Key::Comma},
      {SDLK_PERIOD, Key::Period},
      {SDLK_SLASH, Key::Slash},
      {SDLK_SEMICOLON, Key::Semicolon},
      {SDLK_QUOTE, Key::Apostrophe},
      {SDLK_LEFTBRACKET, Key::LeftBracket},
      {SDLK_RIGHTBRACKET, Key::RightBracket},
      {SDLK_BACKSLASH, Key::Backslash},
      {SDLK_MINUS, Key::Minus},
      {SDLK_EQUALS, Key::Equals},
      {SDLK_BACKQUOTE, Key::Grave},
      {SDLK_KP_0, Key::Keypad0},
      {SDLK_KP_1, Key::Keypad1},
      {SDLK_KP_2, Key::Keypad2},
      {SDLK_KP_3, Key::Keypad3},
      {SDLK_KP_4, Key::Keypad4},
      {SDLK_KP_5, Key::Keypad5},
      {SDLK_KP_6, Key::Keypad6},
      {SDLK_KP_7, Key::Keypad7},
      {SDLK_KP_8, Key::Keypad8},
      {SDLK_KP_9, Key::Keypad9},
      {SDLK_KP_PLUS, Key::KeypadPlus},
      {SDLK_KP_MINUS, Key::KeypadMinus},
      {SDLK_KP_MULTIPLY, Key::KeypadMultiply},
      {SDLK_KP_DIVIDE, Key::KeypadDivide},
      {SDLK_KP_PERIOD, Key::KeypadPeriod},
  };
  for (const auto& [sdl, key] : kMore) {
    if (sdl == k) return key;
  }
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) {
    return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
  }
  return std::nullopt;
}

// Whether a window at (x, y) of w x h would show on one of the displays connected now: a
// remembered place on a monitor since unplugged is not one to open at.
bool onSomeDisplay(int x, int y, int w, int h) {
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect d;
    if (SDL_GetDisplayUsableBounds(i, &d) != 0) continue;
    const int visibleW = std::min(x + w, d.x + d.w) - std::max(x, d.x);
    const int visibleH = std::min(y + h, d.y + d.h) - std::max(y, d.y);
    if (visibleW >= 100 && visibleH >= 50) return true;
  }
  return false;
}

// Software OpenGL starts one raster thread per processor of the machine, even when this
// process may run on only a few of them, and threads beyond the usable cores only wait for
// each other. Match them to the cores we have unless the player chose a number.
void matchSoftwareRasterThreads() {
  if (std::getenv("LP_NUM_THREADS")) return;
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return;
  const int usable = CPU_COUNT(&set);
  if (usable > 0) setenv("LP_NUM_THREADS", std::to_string(usable).c_str(), 0);
}

}  // namespace

std::optional<Key> padMenuKey(std::uint8_t button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return Key::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return Key::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return Key::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return Key::Right;
    case SDL_CONTROLLER_BUTTON_A:
      return Key::Return;
    default:
      return std::nullopt;
  }
}

struct GameWindow::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::vector<SDL_GameController*> pads;  // every one connected
  bool padsStarted = false;
  float pointScaleX = 1.f, pointScaleY = 1.f;  // drawable pixels per window unit (high DPI)
  int windowedX = 0, windowedY = 0, windowedW = 1280, windowedH = 720;  // before full screen
  // Its GPU objects live in the context, so it goes first (see ~Impl).
  std::optional<GlRenderer> renderer;
  int width = 0, height = 0;
  bool vsync = false;
  std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point frameStart = last;
  std::chrono::steady_clock::time_point drawStart = last;
  PictureSignature signature;
  std::uint64_t shownSignature = 0;
  bool drawn = false;       // something was drawn since the last swap
  bool swapWaited = false;  // the last swap waited for the vertical sync
  bool mustRedraw = true;
  int stickDirection = 0;
  // The display's density; a window is not the phone the headless settings describe.
  float dpi = 96.f;  // 0 centred, 1 right, 2 left, 3 up, 4 down    // uncovered or resized: the
                     // picture on screen is not ours
  std::optional<ResolutionGovernor> governor;  // dynamic resolution, on software OpenGL
  bool software = false;                       // software OpenGL (llvmpipe)
  float frameTargetMs = 13.f;
  DisplayChoices shown;  // what the player chose, as applied

  ~Impl() {
    renderer.reset();
    for (SDL_GameController* p : pads) SDL_GameControllerClose(p);
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    if (padsStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // Opens the pad at device index `device` unless it is open already.
  void openPad(int device) {
    if (!SDL_IsGameController(device)) return;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device);
    for (SDL_GameController* p : pads) {
      if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) == id) return;
    }
    if (SDL_GameController* p = SDL_GameControllerOpen(device)) {
      pads.push_back(p);
      log::info(std::string("gamepad: ") +
                (SDL_GameControllerName(p) ? SDL_GameControllerName(p) : "unnamed"));
    }
  }
  void closePad(SDL_JoystickID id) {
    std::erase_if(pads, [id](SDL_GameController* p) {
      if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) != id) return false;
      SDL_GameControllerClose(p);
      return true;
    });
  }
  void measurePoints() {
    SDL_GL_GetDrawableSize(window, &width, &height);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    pointScaleX = w > 0 ? static_cast<float>(width) / static_cast<float>(w) : 1.f;
    pointScaleY = h > 0 ? static_cast<float>(height) / static_cast<float>(h) : 1.f;
  }
  // A mouse position in window units, as the engine's pixels from the bottom left.
  Vec2 pointer(int x, int y) const {
    return {static_cast<float>(x) * pointScaleX,
            static_cast<float>(height) - static_cast<float>(y) * pointScaleY};
  }

  // The pads as they stand this frame, as one: the stick pushed furthest steers, the triggers,
  // the hand brake and the put-back button (Y) of any pad count. The input's mapping turns it
  // into the driving axes, as it does the keys.
  void feedPad(Engine& e) {
    Input& in = e.input();
    PadState state;
    float stickY = 0.f;
    for (SDL_GameController* pad : pads) {
      auto read = [&](SDL_GameControllerAxis a) {
        return SDL_GameControllerGetAxis(pad, a) / 32767.f;
      };
      state.connected = true;
      const float x = read(SDL_CONTROLLER_AXIS_LEFTX), y = read(SDL_CONTROLLER_AXIS_LEFTY);
      if (std::abs(x) > std::abs(state.stickX)) state.stickX = x;
      if (std::abs(y) > std::abs(stickY)) stickY = y;
      state.accelerator = std::max(state.accelerator, read(SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
      state.brake = std::max(state.brake, read(SDL_CONTROLLER_AXIS_TRIGGERLEFT));
      state.handbrake =
          state.handbrake || SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_A);
      state.recover = state.recover || SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_Y);
    }
    // The left stick pushed well over moves the menu focus once, like an arrow key.
    const int dir = state.stickX > 0.6f    ? 1
                    : state.stickX < -0.6f ? 2
                    : stickY < -0.6f       ? 3
                    : stickY > 0.6f        ? 4
                                           : 0;
    if (dir != stickDirection) {
      const Key keys[] = {Key::Right, Key::Left, Key::Up, Key::Down};
      if (stickDirection) in.feedKey(keys[stickDirection - 1], false);
      if (dir) in.feedKey(keys[dir - 1], true);
      stickDirection = dir;
    }
    in.feedPad(state);
  }
  std::filesystem::path controllerMappings;
};

GameWindow::GameWindow(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
GameWindow::~GameWindow() = default;

std::unique_ptr<GameWindow> GameWindow::open(const WindowOptions& o, std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<GameWindow> {
    if (error) *error = why;
    return nullptr;
  };
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  const bool offscreenAsked = asked && std::string(asked) == "offscreen";
  if ((!x11 || !*x11) && (!wayland || !*wayland) && !offscreenAsked) {
    return fail("no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
  }
  matchSoftwareRasterThreads();
  // The desktop matches the window to threeroads.desktop (StartupWMClass) and names it so.
  SDL_SetHint(SDL_HINT_APP_NAME, "Three Roads");
  setenv("SDL_VIDEO_X11_WMCLASS", "threeroads", 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", "threeroads", 0);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    return fail(std::string("no display: ") + SDL_GetError());
  }
  // With no usable display SDL falls back to drawing offscreen: a window nobody sees. That is
  // no display unless the player asked for that driver, or for a hidden window anyway.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::string(driver) == "offscreen" && !o.hidden && !offscreenAsked) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return fail("no display (the display named in DISPLAY or WAYLAND_DISPLAY cannot be opened)");
  }
  auto impl = std::make_unique<Impl>();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  if (o.position && onSomeDisplay(o.position->first, o.position->second, o.width, o.height)) {
    std::tie(x, y) = *o.position;
  }
  impl->window = SDL_CreateWindow(o.title.c_str(), x, y, o.width, o.height, flags);
  impl->controllerMappings = o.controllerMappings;
  if (!impl->window) return fail(std::string("cannot open a window: ") + SDL_GetError());
  setWindowIcon(impl->window);
  impl->context = SDL_GL_CreateContext(impl->window);
  if (!impl->context) {
    return fail(std::string("OpenGL 3.3 core is not available here: ") + SDL_GetError());
  }
  const char* missing = nullptr;
  if (!gl::load(&SDL_GL_GetProcAddress, &missing)) {
    return fail(std::string("OpenGL function ") + (missing ? missing : "?") + " is missing");
  }
  // A name that resolves is no proof of version: ask the context itself.
  GLint major = 0, minor = 0;
  gl::GetIntegerv(GL_MAJOR_VERSION, &major);
  gl::GetIntegerv(GL_MINOR_VERSION, &minor);
  if (major < 3 || (major == 3 && minor < 3)) {
    return fail("OpenGL " + std::to_string(major) + "." + std::to_string(minor) +
                " is below the 3.3 the game needs");
  }
  impl->vsync = o.frameRate == FrameRate::Vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (o.frameRate != FrameRate::Vsync) SDL_GL_SetSwapInterval(0);
  impl->measurePoints();
  std::string why;
  impl->renderer.emplace();
  if (!impl->renderer->init(&why)) return fail("the renderer cannot start: " + why);
  // Software OpenGL shades every pixel on the CPU: unless the player fixed a scale, the 3D
  // view's resolution follows the frame's drawing time, from three quarters of the window.
  const auto* rendererName = reinterpret_cast<const char*>(gl::GetString(GL_RENDERER));
  const bool software =
      rendererName && std::string(rendererName).find("llvmpipe") != std::string::npos;
  impl->software = software;
  impl->frameTargetMs = o.frameTargetMs;
  if (o.renderScale > 0.f) {
    impl->renderer->renderScale = o.renderScale;
  } else if (software) {
    impl->governor.emplace(o.frameTargetMs, 0.5f, 1.f, 0.75f);
    impl->renderer->renderScale = impl->governor->scale();
  }
  impl->shown = {.fullscreen = o.fullscreen,
                 .frameRate = o.frameRate,
                 .renderScale = static_cast<int>(std::lround(o.renderScale * 100.f))};
  float ddpi = 0.f;
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(impl->window), &ddpi, nullptr, nullptr) == 0 &&
      ddpi >= 50.f && ddpi <= 1000.f) {
    impl->dpi = ddpi;
  }
  return std::unique_ptr<GameWindow>(new GameWindow(std::move(impl)));
}

void GameWindow::openGamepads() {
  Impl& w = *impl_;
  if (w.padsStarted) return;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    log::info(std::string("no gamepads: ") + SDL_GetError());
    return;
  }
  w.padsStarted = true;
  std::error_code ec;
  if (!w.controllerMappings.empty() && std::filesystem::is_regular_file(w.controllerMappings, ec)) {
    const int added = SDL_GameControllerAddMappingsFromFile(w.controllerMappings.c_str());
    if (added < 0) {
      log::warn("gamepad mappings in " + w.controllerMappings.string() +
                " cannot be read: " + SDL_GetError());
    } else {
      log::info("gamepad mappings: " + std::to_string(added) + " from " +
                w.controllerMappings.string());
    }
  }
  for (int i = 0; i < SDL_NumJoysticks(); ++i) w.openPad(i);
}

WindowPlacement GameWindow::placement() const {
  WindowPlacement p;
  SDL_Window* window = impl_->window;
  p.fullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (!p.fullscreen) {
    SDL_GetWindowPosition(window, &p.x, &p.y);
    SDL_GetWindowSize(window, &p.width, &p.height);
  } else {
    p.x = impl_->windowedX, p.y = impl_->windowedY;
    p.width = impl_->windowedW, p.height = impl_->windowedH;
  }
  return p;
}

void GameWindow::setFullscreen(bool on) {
  Impl& w = *impl_;
  const bool now = (SDL_GetWindowFlags(w.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (on == now) return;
  if (on) {  // where it was, so that leaving full screen (and the next run) can put it back
    SDL_GetWindowPosition(w.window, &w.windowedX, &w.windowedY);
    SDL_GetWindowSize(w.window, &w.windowedW, &w.windowedH);
  }
  if (SDL_SetWindowFullscreen(w.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    log::warn(std::string("full screen cannot be switched: ") + SDL_GetError());
  }
  w.measurePoints();
  w.mustRedraw = true;
}

void GameWindow::apply(const DisplayChoices& c) {
  Impl& w = *impl_;
  setFullscreen(c.fullscreen);
  if (c.frameRate != w.shown.frameRate) {
    const bool sync = c.frameRate == FrameRate::Vsync;
    w.vsync = sync && SDL_GL_SetSwapInterval(1) == 0;
    if (!sync) SDL_GL_SetSwapInterval(0);
  }
  if (c.renderScale != w.shown.renderScale) {
    if (c.renderScale > 0) {
      w.governor.reset();
      w.renderer->renderScale = static_cast<float>(c.renderScale) / 100.f;
    } else if (w.software) {
      w.governor.emplace(w.frameTargetMs, 0.5f, 1.f, 0.75f);
      w.renderer->renderScale = w.governor->scale();
    } else {
      w.renderer->renderScale = 1.f;
    }
    w.mustRedraw = true;
  }
  w.shown = c;
  w.shown.fullscreen = placement().fullscreen;
}

DisplayChoices GameWindow::displayChoices() const {
  DisplayChoices c = impl_->shown;
  c.fullscreen = placement().fullscreen;
  return c;
}

bool GameWindow::pumpEvents(Engine& engine) {
  Impl& w = *impl_;
  Input& in = engine.input();
  bool open = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        open = false;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) w.measurePoints();
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
            e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_RESTORED) {
          w.mustRedraw = true;
        }
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine.setApplicationPaused(true);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine.setApplicationPaused(false);
        break;
      case SDL_MOUSEMOTION:
        in.feedMousePosition(w.pointer(e.motion.x, e.motion.y));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID) break;  // touches come as touches
        in.feedMousePosition(w.pointer(e.button.x, e.button.y));
        in.feedMouseButton(e.button.button == SDL_BUTTON_LEFT    ? 0
                           : e.button.button == SDL_BUTTON_RIGHT ? 1
                                                                 : 2,
                           e.type == SDL_MOUSEBUTTONDOWN);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                 : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                          : TouchPhase::Moved;
        in.feedTouch(static_cast<int>(e.tfinger.fingerId), phase,
                     {e.tfinger.x * w.width, (1.f - e.tfinger.y) * w.height});
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (e.key.repeat) break;
        // F11 and Alt+Enter are the desktop's: full screen on or off, not keys of the game.
        if (e.key.keysym.sym == SDLK_F11 ||
            ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) &&
             (e.key.keysym.mod & KMOD_ALT))) {
          if (e.type == SDL_KEYDOWN) setFullscreen(!placement().fullscreen);
          break;
        }
        if (auto k = mapKey(e.key.keysym.sym)) in.feedKey(*k, e.type == SDL_KEYDOWN);
        break;
      case SDL_CONTROLLERDEVICEADDED:
        w.openPad(e.cdevice.which);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        w.closePad(e.cdevice.which);
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        if (e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK ||
            e.cbutton.button == SDL_CONTROLLER_BUTTON_B) {
          in.feedKey(Key::Escape, e.type == SDL_CONTROLLERBUTTONDOWN);
        }
        // The pad works the menus as the keyboard does: the d-pad moves the focus, A presses.
        if (auto k = padMenuKey(e.cbutton.button))
          in.feedKey(*k, e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
      default:
        break;
    }
  }
  engine.setScreen({w.width, w.height, w.dpi});
  w.feedPad(engine);
  engine.application().display().shown(displayChoices());
  return open && !engine.application().quitRequested();
}

void GameWindow::draw(Engine& engine) {
  impl_->drawStart = std::chrono::steady_clock::now();
  impl_->renderer->draw(engine, impl_->width, impl_->height);
  impl_->drawn = true;
}

bool GameWindow::drawIfChanged(Engine& engine) {
  const std::uint64_t signature = impl_->signature.of(engine);
  if (!impl_->mustRedraw && signature == impl_->shownSignature) return false;
  impl_->shownSignature = signature;
  impl_->mustRedraw = false;
  draw(engine);
  return true;
}

void GameWindow::present() {
  impl_->swapWaited = false;
  if (!impl_->drawn) return;
  impl_->drawn = false;
  SDL_GL_SwapWindow(impl_->window);
  impl_->swapWaited = impl_->vsync;
  // Software OpenGL finishes the frame in the swap (and has no vertical sync to wait for), so
  // drawing start to swap end is the frame's drawing time.
  if (impl_->governor) {
    const auto now = std::chrono::steady_clock::now();
    impl_->renderer->renderScale = impl_->governor->frame(
        std::chrono::duration<double, std::milli>(now - impl_->drawStart).count());
  }
}

float GameWindow::frameTime() {
  auto now = std::chrono::steady_clock::now();
  float dt = std::chrono::duration<float>(now - impl_->last).count();
  impl_->last = now;
  return dt;
}

void GameWindow::limitFrameRate(int fps) {
  if (fps <= 0) {  // uncapped
    impl_->frameStart = std::chrono::steady_clock::now();
    return;
  }
  if (impl_->swapWaited && fps >= 60) return;
  const auto kFrame = std::chrono::microseconds(1000000 / std::max(fps, 1));
  auto next = impl_->frameStart + kFrame;
  auto now = std::chrono::steady_clock::now();
  if (next > now) std::this_thread::sleep_for(next - now);
  impl_->frameStart = std::max(next, now);
}

bool GameWindow::screenshot(const std::string& path, std::string* error) {
  return impl_->renderer->writePng(path, impl_->width, impl_->height, error);
}

int GameWindow::width() const {
  return impl_->width;
}
int GameWindow::height() const {
  return impl_->height;
}

std::string GameWindow::glVersion() const {
  auto* v = reinterpret_cast<const char*>(gl::GetString(GL_VERSION));
  return v ? v : "";
}

Lighting& GameWindow::lighting() {
  return impl_->renderer->lighting;
}

GlRenderer& GameWindow::renderer() {
  return *impl_->renderer;
}

}  // namespace tr
