// SPDX-License-Identifier: MIT
#include "app/frame_loop.h"

#include <malloc.h>

#include <string>
#include <utility>

#include "platform/audio_mixer.h"
#include "platform/engine.h"
#include "platform/launch_trace.h"
#include "platform/window.h"
#include "run_state/audio_switches.h"

namespace app {

FrameSource FrameSource::fixed() {
  return FrameSource(nullptr);
}

FrameSource FrameSource::clock(tr::GameWindow& window) {
  return FrameSource([&window] { return window.frameTime(); });
}

FrameSource FrameSource::clock(std::function<float()> elapsed) {
  return FrameSource(std::move(elapsed));
}

void FrameSource::resetOnLoads(tr::Engine& engine) {
  // The flag is shared, so the listener stays harmless whichever of the two goes first.
  engine.scenes().addLoadListener([loaded = loaded_](const tr::Scene&) { *loaded = true; });
}

void FrameSource::reset() {
  *loaded_ = true;
}

float FrameSource::next() {
  if (!elapsed_) return tr::Time::kFixedFrameTime;
  if (*loaded_) {
    *loaded_ = false;
    elapsed_();  // restarts the clock
    return tr::Time::kFixedFrameTime;
  }
  return elapsed_();
}

FrameLoop::FrameLoop(tr::Engine& engine, tr::GameWindow* window, FrameSource source)
    : engine_(engine), window_(window), source_(source) {
  source_.resetOnLoads(engine_);
  if (tr::launch_trace::enabled()) {
    engine_.scenes().addLoadListener(
        [unshown = unshownLoad_](const tr::Scene&) { *unshown = true; });
  }
  engine_.scenes().addLoadListener([trim = framesToTrim_](const tr::Scene&) { *trim = 2; });
}

bool FrameLoop::step(bool present) {
  if (window_ && !window_->pumpEvents(engine_)) {
    engine_.application().quit();  // a closed window ends every kind of run alike
    return false;
  }
  // A load during this frame's tick is shown by the next frame, not by this one's picture.
  const bool showsLoad = std::exchange(*unshownLoad_, false) && tr::launch_trace::enabled();
  const std::string shown = showsLoad ? engine_.scenes().activeSceneName() : std::string();
  engine_.tick(source_.next());
  if (mixer) {
    const AudioSwitches& sw = audioSwitches();
    mixer->setVolumes(sw.masterVolume, sw.musicVolume, sw.effectsVolume);
    mixer->update(engine_);
  }
  if (window_ && present) {
    window_->present();
    if (showsLoad) tr::launch_trace::mark("shown " + shown);
  }
  // A load frees most of what built the last scene and the new one (the tree, its meshes'
  // building, the data read), in pieces the allocator keeps: once the new scene's first frame
  // is shown, what lies free goes back to the system (5 MiB of the home screen's).
  if (*framesToTrim_ > 0 && --*framesToTrim_ == 0) malloc_trim(0);
  if (window_ && paced) {
    const tr::Application& app = engine_.application();
    window_->limitFrameRate(tr::frameCap(app.display().choices().frameRate, app.targetFrameRate()));
  }
  return !engine_.application().quitRequested();
}

long FrameLoop::run(long frames) {
  long done = 0;
  while ((frames < 0 || done < frames) && !engine_.application().quitRequested()) {
    ++done;
    if (!step()) break;
  }
  return done;
}

}  // namespace app
