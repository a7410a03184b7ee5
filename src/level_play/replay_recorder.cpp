// SPDX-License-Identifier: MIT
#include "level_play/replay_recorder.h"

#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/saturate.h"
#include "platform/version.h"
#include "platform/world_hash.h"
#include "run_state/audio_switches.h"
#include "run_state/game_scene_port.h"
#include "run_state/key_binding_prefs.h"
#include "run_state/local_storage.h"
#include "run_state/pref_keys.h"
#include "run_state/run_state.h"
#include "run_state/saved_texts.h"
#include "services/level_tables.h"
#include "services/replay_shelf.h"

using tr::Prefs;

namespace {

// What the game scene reads from the store: a replay plays on these values.
constexpr std::string_view kIntKeys[] = {
    pref::kLevelNo,   pref::kMode,      pref::kCarSpawnIndex,
    pref::kLevelOn,   pref::kLastLevel, pref::kCoins,
    pref::kFirstRate, pref::kDefault,   pref::kToggleSteeringOptions,
    pref::kSound,     pref::kMusic};
constexpr std::string_view kTextKeys[] = {pref::kTimeValue,   pref::kScoreValue, pref::kConfigValue,
                                          pref::kMountain,    pref::kCity,       pref::kCountry,
                                          pref::kCheckPoint1, pref::kCheckPoint2};

int countdownOf(int levelNo) {
  auto text = levelTime(LocalStorage::getLevelsTime(), tr::subSaturated(levelNo, 1));
  auto countdown = text ? readCountdown(*text) : std::nullopt;
  return countdown ? countdown->totalSeconds() : 0;
}

}  // namespace

void ReplayRecorder::awake() {
  // The scene has just been built; nothing of it has run. The run starts from here.
  Replay& r = replay_;
  r.gameVersion = tr::gameVersion();
  r.level = Prefs::getInt(pref::kLevelNo);
  r.mode = LocalStorage::getMode();
  r.car = Prefs::getInt(pref::kCarSpawnIndex);
  r.music = audioSwitches().music;
  r.sound = audioSwitches().sound;
  r.desktop = engine().application().profile() == tr::PlatformProfile::Desktop;
  // Without its data (a car outside the garage, say) the run has none to be checked against: the
  // scene's start already says what is wrong, and a replay of it is refused.
  std::string ignored;
  r.levelData = levelDataHash(levelTable().forRun(r.level, r.mode).environment, r.car, &ignored);
  r.random = engine().random().state();
  r.clock = engine().clock();
  r.screen = engine().screen();
  for (std::string_view key : kIntKeys) r.intPrefs.emplace_back(key, Prefs::getInt(key));
  for (std::string_view key : kTextKeys) r.textPrefs.emplace_back(key, Prefs::getString(key));
  // The replay keeps the keys the player's actions were on, as the store keeps them: played
  // back on other bindings, the same key presses would drive another run.
  const tr::KeyBindings& keys = engine().input().bindings();
  for (int a = 0; a < tr::kActionCount; ++a) {
    const auto action = static_cast<tr::Action>(a);
    r.textPrefs.emplace_back(keyBindingPrefKey(action), tr::keysText(keys.keys(action)));
  }
  r.outcome.countdown = r.mode == 2 ? countdownOf(r.level) : 0;
  engine().input().setJournal(true);
}

void ReplayRecorder::lateUpdate() {
  if (finished) return;
  const std::vector<tr::InputEvent>& fed = engine().input().journalled();
  if (!fed.empty()) {
    replay_.frames.push_back({static_cast<std::uint32_t>(framesRecorded), fed});
  }
  ++framesRecorded;
  replay_.outcome.frames = static_cast<std::uint32_t>(framesRecorded);
  const double now = engine().time().time;
  const tr::GameObject* t = timer.get();
  if (countdownFrom_ < 0.0 && t && t->activeSelf()) countdownFrom_ = now;
  if (countdownFrom_ >= 0.0) {
    replay_.outcome.seconds = static_cast<float>(now - countdownFrom_);
    keepPose();
  }
  const RunState& run = runState();
  if (run.levelcompleted || run.progressbutton) {
    replay_.outcome.completed = run.levelcompleted;
    finish(true);
  } else if (framesRecorded >= static_cast<int>(Replay::kMaxFrames)) {
    finish(false);
  }
}

void ReplayRecorder::keepPose() {
  // One pose each interval of the countdown, the first as it starts.
  const float due = static_cast<float>(replay_.poses.size()) * Replay::kPoseInterval;
  GameScenePort* g = gameScenePort(gameSceneManagerObj);
  const tr::GameObject* car = g ? g->playerCar() : nullptr;
  if (!car || replay_.outcome.seconds + 1e-4f < due) return;
  replay_.poses.push_back({car->transform().position(), car->transform().rotation()});
}

void ReplayRecorder::onDestroy() {
  if (!finished) finish(false);
}

void ReplayRecorder::finish(bool decided) {
  finished = true;
  replay_.outcome.decided = decided;
  // A run left before its end is kept without the world's hash: its last frame is the scene
  // being taken down.
  if (decided) replay_.outcome.worldHash = tr::bodiesHash(engine(), gameObject().scene());
  engine().input().setJournal(false);
  keep();
}

void ReplayRecorder::keep() {
  const std::optional<ReplayShelf>& shelf = ReplayShelf::session();
  if (!shelf || replay_.outcome.frames == 0) return;
  const ReplayShelf::Kept kept = shelf->keep(replay_);
  if (kept.error.empty()) return;
  const std::string text = "replay cannot be saved: " + kept.error;
  tr::log::warn(text);
  static bool told = false;  // one notice a session; the log has every one
  if (!told) {
    told = true;
    engine().application().addNotice(text);
  }
}
