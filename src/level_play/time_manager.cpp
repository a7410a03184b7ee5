// SPDX-License-Identifier: MIT
#include "level_play/time_manager.h"

#include "level_play/check_point_manager.h"
#include "level_play/game_scene_manager.h"
#include "platform/analytics.h"
#include "platform/prefs.h"
#include "run_state/local_storage.h"
#include "run_state/run_state.h"
#include "run_state/saved_texts.h"

// Runs the level's countdown, whose only clock is the display text. Once the manager and the text
// are found, a routine calls tick every second; tick parses the text, takes off a second if
// clockRuns allows it and writes the text back. At zero it calls timeOver, which marks the run as
// over and fails it. resetTime only has to change the text, because the next tick reads it again.
void timeManager::start() {
  tr::GameObject* manager = engine().find("GameSceneManager");
  gameSceneManager = manager ? manager->getComponent<GameSceneManager>() : nullptr;
  timerBtn = engine().find("TimerBtn");
  if (tr::GameObject* btn = timerBtn.get()) timerText = btn->getComponentInChildren<tr::Text>(true);
  if (gameSceneManager && timerText) startRoutine(ticking());
}

// The first tick comes before any wait. Once tick returns false the routine ends, and a later
// valid text does not restart it.
tr::Routine timeManager::ticking() {
  while (tick()) co_await tr::wait_seconds(1.0);
}

bool timeManager::clockRuns() const {
  const GameSceneManager* g = gameSceneManager.get();
  if (!g || runState().levelcompleted || g->hasPassengerReachedDestination) return false;
  // Both driving panels go while play is held (a boarding, a crash, the end); either one shown
  // means the player drives, whichever throttle set-up it is. Their own switch, not whether they
  // show: a desktop hides the touch controls from a player on the keys.
  for (const tr::ObjectRef* panel : {&g->acc_with_back_obj, &g->acc_with_rev_obj}) {
    if (const tr::GameObject* p = panel->get(); p && p->activeSelf()) return true;
  }
  return false;
}

bool timeManager::tick() {
  tr::Text* text = timerText.get();
  if (!text) return false;
  auto parsed = readCountdown(text->text);
  if (!parsed) return false;
  minutes = parsed->minutes;
  seconds = parsed->seconds;
  const bool runs = clockRuns();
  if (minutes >= 1) {
    if (runs) {
      // Borrows from the minutes: 02:00 becomes 01:59.
      if (seconds == 0) {
        --minutes;
        seconds = 59;
      } else {
        --seconds;
      }
    }
  } else {
    const GameSceneManager* g = gameSceneManager.get();
    const tr::GameObject* complete = g ? g->gameCompletePanel.get() : nullptr;
    // 00:01 steps to 00:00 here and time runs out only on the following tick. A level completed at
    // 00:00 also takes this branch, so it is not failed for time.
    if (seconds >= 1 || (complete && complete->activeInHierarchy()) || runState().levelcompleted) {
      if (runs) --seconds;
    } else {
      timeOver();
    }
  }
  text->text = writeCountdown(minutes, seconds);
  return true;
}

void timeManager::timeOver() {
  runState().progressbutton = true;
  GameSceneManager* g = gameSceneManager.get();
  if (!g) return;
  if (tr::activeInHierarchy(g->cityEnvironment) || tr::activeInHierarchy(g->countryEnvironment)) {
    g->saveLastCheckPointOnGameOver();
  }
  // Ticks go on at 00:00 and call this again each second, so the run is not failed again while the
  // revive button or the game over panel is up.
  if (!g->isHome && !tr::activeInHierarchy(g->reviveBtn) &&
      !tr::activeInHierarchy(g->gameOverPanel))
    g->failRun(FailCause::OutOfTime);
  // The flag keeps those repeated calls from logging the event more than once.
  if (!istoastShow) {
    engine().analytics().logEvent("Fail", "state", levelLabel());
    istoastShow = true;
  }
}

void timeManager::resetTime() {
  tr::Text* text = timerText.get();
  if (!text) return;
  auto parsed = readCountdown(text->text);
  if (!parsed) return;
  if (parsed->totalSeconds() <= 11) text->text = "00:30";
}
