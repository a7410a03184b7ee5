// SPDX-License-Identifier: MIT
#include "app/launch.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <tuple>

#include "app/drive_protocol.h"
#include "app/events_table.h"
#include "app/frame_loop.h"
#include "app/game_services.h"
#include "app/line_reader.h"
#include "app/replay_check.h"
#include "autopilot/level_run.h"
#include "content/catalogue.h"
#include "platform/ads/simulated_network.h"
#include "platform/analytics.h"
#include "platform/audio_mixer.h"
#include "platform/crash_reporter.h"
#include "platform/engine.h"
#include "platform/launch_trace.h"
#include "platform/links.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/settings.h"
#include "platform/window.h"
#include "run_state/display_prefs.h"
#include "run_state/key_binding_prefs.h"
#include "run_state/local_storage.h"
#include "run_state/pref_keys.h"
#include "services/constants.h"
#include "services/level_tables.h"
#include "services/replay_shelf.h"

namespace app {

namespace {

// The launch path: the splash, then the scene holding the delegate, then the home screen.
constexpr const char* kSplashScene = "SplashScene";
constexpr const char* kLaunchScene = "LaunchScene";
constexpr long kDefaultHeadlessFrames = 600;

tr::EngineConfig engineConfig(const tr::Settings& s, const Options& o) {
  tr::EngineConfig c;
  c.seed = o.seed;
  c.screen = {s.headlessScreen.width, s.headlessScreen.height, s.headlessScreen.dpi};
  c.app.profile =
      s.platform == "desktop" ? tr::PlatformProfile::Desktop : tr::PlatformProfile::Phone;
  c.app.version = s.version;
  c.app.productName = s.productName;
  c.app.systemLanguage = s.systemLanguage;
  c.app.feedbackAddress = s.links.feedbackAddress;
  c.app.storePage = s.links.storePage;
  c.app.webMail = s.links.webMail;
  c.app.makerSite = s.links.makerSite;
  c.app.privacyPolicy = s.links.privacyPolicy;
  c.app.soundLibrary = s.links.soundLibrary;
  return c;
}

// What the menus would have written before opening a level: the car, the level and the mode.
// The delegate's launch work writes the rest, as on every launch.
void writeMenuKeys(const Options& o) {
  if (o.car) tr::Prefs::setInt(pref::kCarSpawnIndex, *o.car);
  if (!o.level && !o.freeRide) return;
  tr::Prefs::setInt(pref::kLevelNo, o.level ? *o.level : *o.freeRide);
  LocalStorage::setMode(o.level ? 2 : 1);
}

// Scenes that stand alone (the demo and the test track) open as they are; every other scene
// a launch names opens after the delegate's launch work, as it would through the menus.
bool standsAlone(const std::string& scene) {
  return scene == "DemoScene" || scene == "DemoOverlay" || scene == "TestTrack" ||
         scene == kSplashScene || scene == kLaunchScene;
}

int driveLoop(tr::Engine& engine, tr::PreferenceStore& prefs, tr::GameWindow* window,
              tr::SimulatedAdNetwork* ads) {
  DriveProtocol protocol(engine, prefs);
  protocol.adNetwork = ads;
  // Drive sessions repeat exactly: fixed frames, windowed or not, as fast as they go.
  FrameLoop loop(engine, window, FrameSource::fixed());
  protocol.runFrame = [&loop] { loop.step(); };
  if (window) {
    protocol.takeScreenshot = [&loop, window](const std::string& path) {
      std::string error;
      loop.drawShown();  // a watched replay while one plays
      if (!window->screenshot(path, &error)) return std::optional<std::string>(error);
      return std::optional<std::string>();
    };
  }
  LineReader input(0);
  protocol.stepBegins = [&input] { input.beginWatch(); };
  protocol.stopStepping = [&input] { return input.stopWaiting(); };
  std::string line;
  while (!protocol.quitRequested() && input.next(line)) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    std::cout << protocol.handle(line) << '\n' << std::flush;
  }
  return 0;
}

// Every level in a headless engine of its own, on an in-memory store: the player's progress and
// settings stay as they are.
int runAutopilot(const Options& o) {
  std::vector<int> levels;
  if (o.level) {
    levels.push_back(*o.level);
  } else {
    for (int l = 1; l <= levelTable().count(); ++l) levels.push_back(l);
  }
  const auto hands = o.keys ? autopilot::Hands::Keys : autopilot::Hands::Axes;
  return autopilot::playLevels(levels, o.car.value_or(0), hands, std::cout, o.record.value_or(""),
                               &std::cerr);
}

std::filesystem::path stateDirectory(const Options& o) {
  return o.stateDir ? std::filesystem::path(*o.stateDir) : tr::defaultStateDirectory();
}

// The player's runs are kept beside the player's store; a drive session on a store in memory
// keeps none.
void keepReplaysBesideTheStore(const Options& o) {
  if (o.drive && !o.prefsPath) return;
  const auto store =
      o.prefsPath ? std::filesystem::path(*o.prefsPath) : tr::defaultPreferencePath();
  ReplayShelf::session().emplace(store.parent_path() / "replays");
}

tr::LoadedSettings readSettings(const Options& o) {
  tr::LoadedSettings loaded = o.settingsPath ? tr::loadSettings(*o.settingsPath, true)
                                             : tr::loadSettings(tr::defaultSettingsPath(), false);
  for (const auto& p : loaded.problems) tr::log::warn(p);
  return loaded;
}

// Settings problems are the player's to see too, once: the first, and how many more there are.
std::string settingsNotice(const std::vector<std::string>& problems) {
  std::string text = "settings: " + problems.front();
  if (problems.size() > 1) {
    text += " (" + std::to_string(problems.size() - 1) + " more on standard error)";
  }
  return text;
}

tr::OpenedPreferenceStore openStore(const Options& o) {
  // A drive session is a script: the same commands must give the same world. The player's own
  // store is what earlier runs left, and another running game writes it under the session's
  // feet (the store is read through, so a level or car chosen elsewhere would be picked up
  // mid-launch). Without --prefs, a session starts from an empty store in memory, as a first
  // launch, and leaves the player's progress alone.
  if (o.drive && !o.prefsPath) {
    tr::OpenedPreferenceStore inMemory;
    inMemory.store = tr::makeMemoryPreferenceStore();
    return inMemory;
  }
  const auto path = o.prefsPath ? std::filesystem::path(*o.prefsPath) : tr::defaultPreferencePath();
  tr::OpenedPreferenceStore opened = tr::openPreferenceStore(path);
  if (!opened.notice.empty()) tr::log::warn(opened.notice);
  return opened;
}

std::string buildName(const tr::Settings& s) {
  return s.productName + " " + s.version;
}

// The crash reporter starts with the process, before anything can go wrong; the next launch
// says where the report of a crash is.
void startCrashReporting(const std::filesystem::path& stateDir, const std::string& build) {
  tr::installCrashReporter(stateDir, build);
  if (std::string notice = tr::crashReportsNotice(tr::takeNewCrashReports(stateDir));
      !notice.empty()) {
    tr::log::warn(notice);
  }
}

// The store's notices and checkpoints, the scenes and the frame rate each load starts with.
void prepareEngine(tr::Engine& engine, tr::OpenedPreferenceStore& opened) {
  if (!opened.notice.empty()) engine.application().addNotice(opened.notice);
  // A store that opened unsaved has said so already.
  if (!opened.unsaved) tellPlayerOfUnsavedProgress(engine, *opened.store);
  content::registerScenes(engine.catalogue());
  content::registerClassFields();
  // Scene loads are where a short checkpoint stall cannot be seen.
  tr::PreferenceStore& store = *opened.store;
  engine.scenes().addLoadListener([&store](const tr::Scene&) { store.checkpoint(); });
  // Each screen asks for its own frame rate; a load goes back to the full rate.
  engine.scenes().addLoadListener(
      [&engine](const tr::Scene&) { engine.application().setTargetFrameRate(60); });
  // The player's keys, from the store (a script may have changed them there since).
  engine.input().setBindings(loadKeyBindings());
  engine.scenes().addLoadListener(
      [&engine](const tr::Scene&) { engine.input().setBindings(loadKeyBindings()); });
}

std::string firstScene(const Options& o) {
  if (o.level || o.freeRide) return "GameScene";
  return o.scene.empty() ? kSplashScene : o.scene;
}

int reportUnknownScene(const tr::SceneCatalogue& catalogue, const std::string& name) {
  tr::log::error("no scene \"" + name + "\"; the scenes are:");
  for (const auto& e : catalogue.entries()) tr::log::info("  " + e.name);
  return 2;
}

bool isPlayersWindow(const Options& o) {
  return !o.headless && !o.drive && !o.screenshot && !o.fixedFrame;
}

std::filesystem::path windowPlacementFile(const std::filesystem::path& stateDir) {
  return stateDir / "window.json";
}

// The window a run asks for (none for a headless one): false when the run cannot go on
// without it. A plain run with no display goes on headless.
bool openWindow(const Options& o, const tr::Settings& s, const tr::DisplayChoices& display,
                const std::filesystem::path& stateDir, std::unique_ptr<tr::GameWindow>& window) {
  if (o.headless && !o.screenshot) return true;
  tr::WindowOptions wo;
  // A player's window opens where it was left; the command line's size and full screen win,
  // and scripted or offscreen runs always start the same.
  if (isPlayersWindow(o)) {
    if (auto kept = tr::loadWindowPlacement(windowPlacementFile(stateDir))) {
      wo.position = std::pair{kept->x, kept->y};
      std::tie(wo.width, wo.height) = std::pair{kept->width, kept->height};
      wo.fullscreen = kept->fullscreen;
    }
  }
  wo.fullscreen = wo.fullscreen || o.fullscreen;
  if (o.windowSize) std::tie(wo.width, wo.height) = *o.windowSize;
  wo.controllerMappings = tr::defaultSettingsPath().parent_path() / "gamecontrollerdb.txt";
  wo.hidden = o.headless;  // a headless screenshot renders offscreen
  wo.frameRate = display.frameRate;
  wo.renderScale = static_cast<float>(display.renderScale) / 100.f;
  wo.frameTargetMs = s.graphics.frameTargetMs;
  std::string error;
  window = tr::GameWindow::open(wo, &error);
  tr::launch_trace::mark("window open");
  if (window) return true;
  const bool noDisplay = error.rfind("no display", 0) == 0 || error.rfind("cannot open", 0) == 0;
  if (o.screenshot || !noDisplay) {
    tr::log::error(error);
    return false;
  }
  tr::log::info(error + ": running headless");
  return true;
}

// A player's window opens links with the desktop's handler; scripted and offscreen runs only
// record them.
void openLinksOnTheDesktop(tr::Engine& engine, const tr::LinkSettings& l) {
  engine.application().setLinkOpener(
      [policy =
           tr::LinkPolicy({l.storePage, l.webMail, l.makerSite, l.privacyPolicy, l.soundLibrary},
                          {l.feedbackAddress})](const std::string& url) {
        if (std::string why = policy.refusal(url); !why.empty()) {
          tr::log::warn("a link is not opened: " + why);
          return;
        }
        if (std::string error; !tr::openWithDesktop(url, &error)) {
          tr::log::warn("the desktop could not open a link: " + error);
        }
      });
}

int takeScreenshot(tr::Engine& engine, tr::GameWindow& window, const Options& o) {
  // The last frame stays in the back buffer for the picture.
  FrameLoop loop(engine, &window, FrameSource::fixed());
  const long frames = o.frames.value_or(60);
  for (long i = 0; i < frames; ++i) {
    if (!loop.step(i + 1 < frames)) break;
  }
  std::string error;
  window.draw(engine);  // the picture as it stands now, drawn or not by the last frame
  if (!window.screenshot(*o.screenshot, &error)) {
    tr::log::error(error);
    return 1;
  }
  tr::log::info("wrote " + *o.screenshot + " (" + window.glVersion() + ")");
  return 0;
}

int playWindowed(tr::Engine& engine, tr::GameWindow& window, const Options& o,
                 const std::filesystem::path& stateDir) {
  tr::AudioMixer mixer;
  FrameLoop loop(engine, &window, o.fixedFrame ? FrameSource::fixed() : FrameSource::clock(window));
  loop.paced = true;
  // --frames ends a windowed run too (handy for a quick look).
  const long frames = o.frames.value_or(-1);
  // The splash's first frame goes first; sound and the gamepads start behind it (the splash
  // plays no sound).
  const long first = loop.run(frames == 0 ? 0 : 1);
  mixer.registerGameClips();
  mixer.bakeMenuClipsAhead();
  mixer.bakeAheadOnLoads(engine);
  mixer.openDevice();
  loop.mixer = &mixer;
  window.openGamepads();
  tr::launch_trace::mark("sound and gamepads");
  loop.run(frames < 0 ? -1 : frames - first);
  if (isPlayersWindow(o))
    tr::saveWindowPlacement(windowPlacementFile(stateDir), window.placement());
  return 0;
}

int runHeadless(tr::Engine& engine, const Options& o) {
  FrameLoop loop(engine, nullptr, FrameSource::fixed());
  loop.run(o.frames.value_or(kDefaultHeadlessFrames));
  tr::log::info("ran " + std::to_string(engine.time().frameCount) + " frames of \"" +
                engine.scenes().activeSceneName() + "\" headless");
  return 0;
}

}  // namespace

void tellPlayerOfUnsavedProgress(tr::Engine& engine, tr::PreferenceStore& store) {
  store.onFirstWriteFailure([&engine](const std::string& reason) {
    const std::string text = "progress cannot be saved: " + reason;
    tr::log::warn(text);
    // Writes come from any thread; the notice is added on the main one.
    engine.mainThread().post([&engine, text] { engine.application().addNotice(text); });
  });
}

int run(const Options& options) {
  tr::launch_trace::mark("main");
  std::ios::sync_with_stdio(false);
  if (options.autopilot) return runAutopilot(options);
  if (options.replay) return checkReplayFile(*options.replay, std::cout, std::cerr);
  const std::filesystem::path stateDir = stateDirectory(options);
  if (options.events) {
    const tr::EventLogReading reading = tr::readEventLog(stateDir, options.since.value_or(""));
    for (const auto& p : reading.problems) tr::log::warn(p);
    printEventTable(reading, std::cout);
    return 0;
  }

  const tr::LoadedSettings loaded = readSettings(options);
  const tr::Settings& settings = loaded.settings;
  tr::OpenedPreferenceStore opened = openStore(options);
  tr::Prefs::Binding binding(*opened.store);
  keepReplaysBesideTheStore(options);
  const std::string build = buildName(settings);
  startCrashReporting(stateDir, build);

  tr::Engine engine(engineConfig(settings, options));
  Constants::setIdentifierSets(settings.ads.builds());
  GameServices services(engine, settings, stateDir, build, options.seed);
  prepareEngine(engine, opened);
  if (!loaded.problems.empty()) engine.application().addNotice(settingsNotice(loaded.problems));
  const std::string first = firstScene(options);
  writeMenuKeys(options);
  if (!engine.catalogue().find(first)) return reportUnknownScene(engine.catalogue(), first);

  std::unique_ptr<tr::GameWindow> window;
  tr::Display& display = engine.application().display();
  display.shown(storedDisplayChoices(tr::displayChoices(settings.graphics)));
  if (!openWindow(options, settings, display.choices(), stateDir, window)) return 1;
  if (window) {
    display.shown(window->displayChoices());
    display.setApplier([&w = *window](const tr::DisplayChoices& c) { w.apply(c); });
  }
  // A still screen is not drawn again: its picture stands until something changes.
  if (window) engine.setRenderHook([&] { window->drawIfChanged(engine); });
  if (window && !options.headless && !options.drive && settings.links.openInDesktop) {
    openLinksOnTheDesktop(engine, settings.links);
  }
  if (!standsAlone(first)) engine.scenes().loadScene(kLaunchScene);
  engine.scenes().loadScene(first);

  if (window && (options.drive || options.screenshot)) window->openGamepads();
  if (options.drive) return driveLoop(engine, *opened.store, window.get(), &services.adNetwork());
  if (options.screenshot) return takeScreenshot(engine, *window, options);
  if (window) return playWindowed(engine, *window, options, stateDir);
  return runHeadless(engine, options);
}

}  // namespace app
