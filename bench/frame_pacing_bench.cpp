// SPDX-License-Identifier: MIT
// Frames as a player sees them while driving: the game's own windowed loop (the window's clock,
// paced to 60 a second, a picture drawn only when it differs from the one shown) with the
// autopilot at the wheel, per level. Reports the pictures shown a second, how many display frames
// in a row showed the same picture, the frame time, and how evenly the camera moves frame to
// frame, as drawn and as the fixed steps leave it (the picture before poses were blended between
// steps). Run under Xvfb for software GL:
//   xvfb-run -a -s "-screen 0 1280x720x24" taskset -c 0,1 build/bench/frame_pacing_bench [level
//   ...]
// (default: levels 1, 4 and 9, a mountain, a city and a country level). Environment:
// BENCH_SECONDS (default 10) of driving measured after 4 s of settling, BENCH_CAR (default 0) is
// the garage's car that drives, BENCH_SCALE fixes the 3D view's scale, BENCH_SHOT=prefix writes
// prefix<level>.png at the end of each drive.
// BENCH_SOUND=1 plays the game's sound through SDL's audio device, as windowed play does; with
// SDL_AUDIODRIVER=disk and SDL_DISKAUDIOFILE=drive.f32 the drive is recorded (32-bit float
// stereo at 44.1 kHz: sox -t f32 -r 44100 -c 2 drive.f32 drive.wav).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/frame_loop.h"
#include "autopilot/driver.h"
#include "autopilot/route_source.h"
#include "content/catalogue.h"
#include "platform/audio_mixer.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/picture_signature.h"
#include "platform/window.h"
#include "run_state/local_storage.h"
#include "run_state/pref_keys.h"
#include "services/level_tables.h"

namespace {

using Clock = std::chrono::steady_clock;

double msBetween(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

struct Pacing {
  int displayFrames = 0;  // loop iterations: what a 60 Hz display would show
  int drawn = 0;          // pictures drawn and swapped
  int distinct = 0;       // drawn pictures that differ from the one before
  int longestSame = 1;    // display frames in a row showing one picture
  int repeats = 0;        // display frames that showed the picture of the frame before
  double seconds = 0;
  std::vector<double> frameMs;
  double scaleSum = 0;
};

// A camera's speed frame to frame: its mean change against its mean, 0 for even motion.
struct Evenness {
  tr::Vec3 before{0.f};
  double speedBefore = -1, change = 0, sum = 0;
  int frames = 0;
  void start(tr::Vec3 eye) {
    before = eye;
    speedBefore = -1;
  }
  void see(tr::Vec3 eye, double dt) {
    const double speed = dt > 0 ? glm::distance(eye, before) / dt : 0;
    if (speedBefore >= 0) {
      change += std::abs(speed - speedBefore);
      sum += speed;
      ++frames;
    }
    speedBefore = speed;
    before = eye;
  }
  double percent() const { return frames && sum > 0 ? 100.0 * change / sum : 0; }
};

void chooseLevel(tr::PreferenceStore& store, int level) {
  store.setInt(pref::kLevelNo, level);
  const char* car = std::getenv("BENCH_CAR");
  store.setInt(pref::kCarSpawnIndex, car ? std::atoi(car) : 0);
  store.setInt(pref::kLevelOn, level);
  LocalStorage::setMode(2);
  LocalStorage::setDefaultConfig("1");
  LocalStorage::setLevelsTime(VarValue::leveltime_);
  LocalStorage::setLevelsScore(VarValue::levelscore);
}

bool drive(int level, double measureSeconds, Pacing& p, Evenness& drawnEye, Evenness& steppedEye) {
  auto store = tr::makeMemoryPreferenceStore();
  tr::Prefs::Binding binding(*store);
  chooseLevel(*store, level);
  tr::WindowOptions options;
  if (const char* scale = std::getenv("BENCH_SCALE")) {
    options.renderScale = static_cast<float>(std::atof(scale));
  }
  std::string error;
  auto window = tr::GameWindow::open(options, &error);
  if (!window) {
    std::fprintf(stderr, "frame_pacing_bench: %s\n", error.c_str());
    return false;
  }
  tr::Engine engine;
  content::registerScenes(engine.catalogue());
  bool drawn = false;
  std::uint64_t shown = 0;
  engine.setRenderHook([&] { drawn = window->drawIfChanged(engine); });
  engine.scenes().loadScene("GameScene");
  engine.tick(1.f / 60.f);
  autopilot::LevelDataRoutes routes;
  auto route = routes.route(engine, level, &error);
  if (!route) {
    std::fprintf(stderr, "frame_pacing_bench: level %d: %s\n", level, error.c_str());
    return false;
  }
  autopilot::Driver driver(engine, std::move(*route), autopilot::Driving::FollowRoute);
  app::FrameLoop loop(engine, window.get(), app::FrameSource::clock(*window));
  loop.paced = true;
  tr::AudioMixer mixer;
  if (const char* sound = std::getenv("BENCH_SOUND"); sound && std::string(sound) == "1") {
    mixer.registerGameClips();
    mixer.bakeGameClipsAhead();
    mixer.openDevice();
    loop.mixer = &mixer;
  }
  const auto start = Clock::now();
  constexpr double kSettle = 4.0;  // the help panel, the countdown's start, the car under way
  int same = 1;
  auto last = start;
  while (true) {
    driver.beforeFrame();
    drawn = false;
    if (!loop.step()) break;
    const auto now = Clock::now();
    const double t = msBetween(start, now) / 1e3;
    if (t >= kSettle) {
      ++p.displayFrames;
      p.frameMs.push_back(msBetween(last, now));
      p.scaleSum += window->renderer().renderScale;
      const std::uint64_t signature = tr::pictureSignature(engine);
      if (drawn) ++p.drawn;
      if (drawn && signature != shown) {
        ++p.distinct;
        same = 1;
      } else {
        ++p.repeats;
        p.longestSame = std::max(p.longestSame, ++same);
      }
      shown = drawn ? signature : shown;
      if (tr::Camera* cam = tr::Camera::main(engine)) {
        drawnEye.see(engine.drawnPoses().pose(cam->gameObject()).position, engine.time().deltaTime);
        steppedEye.see(cam->transform().position(), engine.time().deltaTime);
      }
      if (t >= kSettle + measureSeconds) {
        p.seconds = t - kSettle;
        break;
      }
    } else if (drawn) {
      shown = tr::pictureSignature(engine);
    }
    if (t < kSettle) {
      if (tr::Camera* cam = tr::Camera::main(engine)) {
        drawnEye.start(engine.drawnPoses().pose(cam->gameObject()).position);
        steppedEye.start(cam->transform().position());
      }
    }
    last = now;
  }
  if (const char* shot = std::getenv("BENCH_SHOT")) {
    window->draw(engine);
    const std::string path = std::string(shot) + std::to_string(level) + ".png";
    if (!window->screenshot(path, &error)) std::fprintf(stderr, "%s\n", error.c_str());
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> levels;
  for (int i = 1; i < argc; ++i) levels.push_back(std::atoi(argv[i]));
  if (levels.empty()) levels = {1, 4, 9};
  const double seconds =
      std::getenv("BENCH_SECONDS") ? std::atof(std::getenv("BENCH_SECONDS")) : 10.0;
  std::printf(
      "level  display fps  pictures/s  distinct/s  repeated  longest same  median ms  p95 ms  "
      "scale  camera speed change: drawn  as stepped\n");
  for (int level : levels) {
    Pacing p;
    Evenness drawnEye, steppedEye;
    if (!drive(level, seconds, p, drawnEye, steppedEye) || p.displayFrames == 0) return 1;
    std::sort(p.frameMs.begin(), p.frameMs.end());
    const double n = p.displayFrames;
    std::printf("%5d  %11.1f  %10.1f  %10.1f  %8d  %12d  %9.2f  %6.2f  %5.2f  %9.0f%%  %12.0f%%\n",
                level, n / p.seconds, p.drawn / p.seconds, p.distinct / p.seconds, p.repeats,
                p.longestSame, p.frameMs[p.frameMs.size() / 2],
                p.frameMs[p.frameMs.size() * 95 / 100], p.scaleSum / n, drawnEye.percent(),
                steppedEye.percent());
    std::fflush(stdout);
  }
  return 0;
}
