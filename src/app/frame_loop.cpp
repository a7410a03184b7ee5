// SPDX-License-Identifier: MIT
#include "app/frame_loop.h"

#include <malloc.h>

#include <string>
#include <utility>

#include "app/watch_session.h"
#include "platform/audio_mixer.h"
#include "platform/engine.h"
#include "platform/launch_trace.h"
#include "platform/log.h"
#include "platform/window.h"
#include "run_state/audio_switches.h"
#include "run_state/replay_watch.h"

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

FrameLoop::~FrameLoop() = default;

bool FrameLoop::step(bool present) {
  if (window_ && !window_->pumpEvents(engine_)) {
    engine_.application().quit();  // a closed window ends every kind of run alike
    return false;
  }
  if (watch_) return watchFrame(present);
  // A load during this frame's tick is shown by the next frame, not by this one's picture.
  const bool showsLoad = std::exchange(*unshownLoad_, false) && tr::launch_trace::enabled();
  const std::string shown = showsLoad ? engine_.scenes().activeSceneName() : std::string();
  engine_.tick(source_.next());
  startAskedWatch();
  finishFrame(engine_, present, engine_.application().targetFrameRate());
  if (showsLoad && window_ && present) tr::launch_trace::mark("shown " + shown);
  return !engine_.application().quitRequested();
}

void FrameLoop::finishFrame(tr::Engine& shown, bool present, int targetFrameRate) {
  if (mixer) {
    const AudioSwitches& sw = audioSwitches();
    mixer->setVolumes(sw.masterVolume, sw.musicVolume, sw.effectsVolume);
    mixer->update(shown);
  }
  if (window_ && present) window_->present();
  // A load frees most of what built the last scene and the new one (the tree, its meshes'
  // building, the data read), in pieces the allocator keeps: once the new scene's first frame
  // is shown, what lies free goes back to the system (5 MiB of the home screen's).
  if (*framesToTrim_ > 0 && --*framesToTrim_ == 0) malloc_trim(0);
  if (window_ && paced) {
    window_->limitFrameRate(
        tr::frameCap(engine_.application().display().choices().frameRate, targetFrameRate));
  }
}

tr::Engine& FrameLoop::shownEngine() {
  return watch_ ? watch_->engine() : engine_;
}

void FrameLoop::drawShown() {
  if (!window_) return;
  if (watch_) {
    watch_->draw(*window_, false);
  } else {
    window_->draw(engine_);
  }
}

void FrameLoop::startAskedWatch() {
  std::optional<Replay> asked = replayWatch().take();
  if (!asked) return;
  std::string error;
  watch_ = WatchSession::start(std::move(*asked), engine_, window_, &error);
  ReplayWatch& w = replayWatch();
  w.problem = watch_ ? "" : unplayableNotice(error);
  if (!watch_) {
    tr::log::warn(w.problem);
    engine_.application().addNotice(w.problem);
    return;
  }
  w.watching = true;
  source_.reset();  // the watched run's load is not played as one long frame
}

bool FrameLoop::watchFrame(bool present) {
  // Escape (the pad's B and Back come as Escape), a click or a touch skips. They were fed to
  // the player's engine, which stands still meanwhile: taken here, none of them reaches the
  // screen the player comes back to. The watch stops at the press and gives way once it is let
  // go, so a key still held is not read there as a new press either.
  tr::Input& in = engine_.input();
  in.beginFrame(0.f);
  skipping_ = skipping_ || in.getKeyDown(tr::Key::Escape) || in.pointerPressed();
  const bool held = in.getKey(tr::Key::Escape) || in.getMouseButton(0) || in.touchCount() > 0;
  in.endFrame();
  const bool goesOn = skipping_ ? held : watch_->advance(source_.isFixed() ? -1.f : source_.next());
  // The watched run's picture is shown (and its sound heard) before the player's comes back.
  finishFrame(watch_->engine(), present, 60);
  if (!goesOn) endWatch(skipping_);
  return !engine_.application().quitRequested();
}

void FrameLoop::endWatch(bool skipped) {
  ReplayWatch& w = replayWatch();
  w.watching = false;
  ++w.watched;
  w.skipped = skipped;
  w.worldHash = watch_->reachedOutcome() ? hexHash(watch_->worldHash()) : "";
  watch_.reset();
  skipping_ = false;
  source_.reset();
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
