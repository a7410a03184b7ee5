// SPDX-License-Identifier: MIT
#include "level_play/replay_player.h"

#include "platform/prefs.h"
#include "platform/ui.h"
#include "run_state/audio_switches.h"

// Rebuilds the conditions of a recorded run and feeds its inputs back frame by frame. The engine
// is made from engineConfig and the store filled by writeStore before the scene loads; begin then
// restores the clock and random state and rewinds the cursor that feed moves forward through the
// recorded frames.
tr::EngineConfig ReplayPlayer::engineConfig(const Replay& replay) {
  tr::EngineConfig config;
  config.seed = replay.random.seed;
  config.screen = replay.screen;
  config.app.profile = replay.desktop ? tr::PlatformProfile::Desktop : tr::PlatformProfile::Phone;
  return config;
}

void ReplayPlayer::writeStore(const Replay& replay) {
  for (const auto& [key, value] : replay.intPrefs) tr::Prefs::setInt(key, value);
  for (const auto& [key, value] : replay.textPrefs) tr::Prefs::setString(key, value);
  audioSwitches().music = replay.music;
  audioSwitches().sound = replay.sound;
}

void ReplayPlayer::begin(tr::Engine& engine) {
  engine.restoreClock(replay_.clock);
  engine.random().restore(replay_.random);
  engine.setScreen(replay_.screen);
  next_ = 0;
  frameTime_ = tr::Time::kFixedFrameTime;
}

float ReplayPlayer::feed(tr::Engine& engine, std::uint32_t frame) {
  while (next_ < replay_.frames.size() && replay_.frames[next_].frame < frame) ++next_;
  // Frames without input have no entry in the recording, so they run at the last frame time that
  // was set.
  if (next_ >= replay_.frames.size() || replay_.frames[next_].frame != frame) return frameTime_;
  for (const tr::InputEvent& e : replay_.frames[next_].events) {
    using Kind = tr::InputEvent::Kind;
    switch (e.kind) {
      case Kind::Pointer:
        // The recorded number is checked against the event kinds before it is cast to one.
        if (tr::GameObject* o = tr::findByPlace(engine, e.name);
            o && e.detail >= 0 && e.detail <= static_cast<int>(tr::PointerEventKind::EndDrag)) {
          engine.eventSystem().send(*o, static_cast<tr::PointerEventKind>(e.detail),
                                    tr::Vec2(e.value), e.code);
        } else if (problem_.empty()) {
          problem_ = "frame " + std::to_string(frame) + " sends a pointer event to " + e.name +
                     ", which is not there";
        }
        break;
      case Kind::AppPause:
        engine.setApplicationPaused(e.detail != 0);
        break;
      case Kind::FrameTime:
        // Holds for the following frames too, until another such event changes it.
        frameTime_ = e.value.x;
        break;
      default:
        engine.input().replay(e);
        break;
    }
  }
  ++next_;
  return frameTime_;
}
