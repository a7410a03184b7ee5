// SPDX-License-Identifier: MIT
#include "app/watch_session.h"

#include <algorithm>
#include <utility>

#include "app/replay_check.h"
#include "content/catalogue.h"
#include "level_play/replay_recorder.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "run_state/key_binding_prefs.h"

namespace app {

WatchSession::WatchSession(Made, Replay replay)
    : replay_(std::move(replay)),
      sandbox_(replay_),
      engine_(std::make_unique<tr::Engine>(ReplayPlayer::engineConfig(replay_))),
      player_(replay_) {}

WatchSession::~WatchSession() {
  // The run's scene goes first, while the sandbox still stands: what its end writes lands there.
  engine_.reset();
}

std::unique_ptr<WatchSession> WatchSession::start(Replay replay, tr::Engine& host,
                                                  tr::GameWindow* window, std::string* error) {
  if (std::string why = refusal(replay); !why.empty()) {
    *error = why;
    return nullptr;
  }
  auto s = std::make_unique<WatchSession>(Made{}, std::move(replay));
  tr::Engine& e = *s->engine_;
  e.input().setBindings(loadKeyBindings());  // the keys the run was played on
  content::registerScenes(e.catalogue());
  e.scenes().loadScene("GameScene");
  tr::GameObject* manager = e.findAny("GameSceneManager");
  s->recorder_ = manager ? manager->getComponent<ReplayRecorder>() : nullptr;
  if (!s->recorder_) {
    *error = "the level's scene does not build";
    return nullptr;
  }
  // The run's own screens keep working for its replayed touches, unseen; the overlay lies over
  // them in a scene of its own, so no object of the run moves in its scene's order.
  for (tr::Canvas* c : tr::rootCanvases(e)) c->drawn = false;
  e.scenes().loadScene("WatchOverlay", tr::LoadMode::Additive);
  s->player_.begin(e);
  if (window) {
    e.setRenderHook([session = s.get(), window] {
      if (session->drawNow_) session->draw(*window, true);
    });
  }
  s->host_ = &host;
  return s;
}

float WatchSession::frame(bool lastOfShow, float owed) {
  // Past the outcome (or the recorded frames) the world runs on with nobody at the wheel.
  const bool played = !recorder_->finished && next_ < replay_.outcome.frames;
  const float dt = player_.feed(*engine_, next_++);
  // Of a show's frames only the last is drawn: the one whose time reaches the window's.
  drawNow_ = lastOfShow || owed - dt <= 0.f;
  engine_->tick(dt);
  if (!played) afterOutcome_ += dt;
  return dt;
}

bool WatchSession::done() const {
  return (recorder_->finished || next_ >= replay_.outcome.frames) && afterOutcome_ >= kAfterOutcome;
}

bool WatchSession::advance(float realSeconds) {
  if (realSeconds < 0.f) {
    if (!done()) frame(true, 0.f);
    return !done();
  }
  // A stall (a slow first frame, the window dragged) is not played back in a rush.
  owed_ = std::min(owed_ + realSeconds, 0.25f);
  for (int n = 0; n < kMaxFramesPerShow && owed_ > 0.f && !done(); ++n) {
    owed_ -= frame(n + 1 == kMaxFramesPerShow, owed_);
  }
  return !done();
}

void WatchSession::draw(tr::GameWindow& window, bool onlyIfChanged) {
  // The run plays on the screen it was played on (its touches land where they landed); it is
  // drawn on the window as it is now, which the player's engine follows.
  tr::Engine& watched = *engine_;
  const tr::ScreenInfo played = watched.screen();
  watched.setScreen(host_->screen());
  if (onlyIfChanged) {
    window.drawIfChanged(watched);
  } else {
    window.draw(watched);
  }
  watched.setScreen(played);
}

bool WatchSession::reachedOutcome() const {
  return recorder_->finished && recorder_->replay().outcome.decided;
}

std::uint64_t WatchSession::worldHash() const {
  return reachedOutcome() ? recorder_->replay().outcome.worldHash : 0;
}

}  // namespace app
