// SPDX-License-Identifier: MIT
#include "menus/free_ride_scene_manager.h"

#include "platform/prefs.h"
#include "run_state/pref_keys.h"
#include "services/level_tables.h"

// Runs an overlay of three rides that stay locked until the stored progress passes the number of
// levels. A locked ride needs setBtnId() first; then a rewarded video is shown or requested, and
// the reward callback reads the id to pick the level to play. Both statics outlive the object.
int FreeRideScenemanager::isfreeridescene = 0;
int FreeRideScenemanager::btnid = 0;

void FreeRideScenemanager::start() {
  checkRideisLocked();
  getManagers();
  if (tr::GameObject* fader = engine().find("SceneFader")) {
    scenefaderObj = fader;
    scenefader = fader->getComponent<SceneFader>();
  }
  // Drops a choice left by an earlier opening, so a reward cannot start a ride that was not picked
  // this time.
  btnid = 0;
  isfreeridescene = 1;
}

void FreeRideScenemanager::update() {
  // The back key closes the overlay, so that it never traps a player without a pointer.
  if (!closed_ && engine().input().getKeyDown(tr::Key::Escape) && !tr::activeInHierarchy(loading)) {
    loadIndexScene();
  }
}

void FreeRideScenemanager::checkRideisLocked() {
  for (tr::ObjectRef* b : {&s1l1_btn, &s1l2_btn, &s1l3_btn}) {
    if (tr::GameObject* o = b->get()) setLockInLevelName(*o);
  }
}

void FreeRideScenemanager::setLockInLevelName(tr::GameObject& levelObj) {
  // Progress has to exceed the count: with 20 levels, a stored 20 keeps the rides locked and 21
  // opens them.
  const bool open = tr::Prefs::getInt(pref::kLevelOn) > VarValue::No_of_Levels();
  for (const auto& child : levelObj.children()) {
    if (child->compareTag("LevelLockedLayer") || child->compareTag("TryNow")) {
      child->setActive(!open);
    }
    if (child->compareTag("PlayNow")) child->setActive(open);
  }
}

void FreeRideScenemanager::getManagers() {
  tr::GameObject* a = engine().find("Appdelegate");
  if (!a) return;
  appdel = a->getComponent<appDelegate>();
  appDelegate* d = appdel.get();
  if (!d) return;
  d->FreeRideManager(engine().findAny("FreeRideScenemanager"));
  if (d->bannerView) d->hideBanner();
}

void FreeRideScenemanager::isRevardedAdAvailable() {
  appDelegate* d = appdel.get();
  if (!d) return;
  if (d->isRewardedVideoLoaded()) {
    trynowbtnAction();
    if (engine().application().isPhone()) {
      if (tr::Text* t = adNotLoaded.get()) t->text.clear();
    }
    return;
  }
  d->loadRewardVideoAd();
  // The empty text doubles as a guard: another tap while the notice is up does not start a second
  // routine.
  if (tr::Text* t = adNotLoaded.get(); t && t->text.empty()) startRoutine(adNotice());
}

tr::Routine FreeRideScenemanager::adNotice() {
  if (tr::Text* t = adNotLoaded.get()) t->text = "Ad not loaded";
  co_await tr::wait_seconds(0.5);
  // The label is looked up again, since it may have gone during the wait.
  if (tr::Text* t = adNotLoaded.get()) t->text.clear();
}

void FreeRideScenemanager::trynowbtnAction() {
  appDelegate* d = appdel.get();
  if (!d) return;
  d->hideBanner();
  d->showRewardedAd();
}

void FreeRideScenemanager::DirectgameModeOpen() {
  const std::pair<tr::ObjectRef*, int> rides[] = {{&s1l1_btn, 1}, {&s1l2_btn, 4}, {&s1l3_btn, 9}};
  // This check must precede the lookup, which uses btnid - 1: id 2 gives the second button and
  // level 4, while 0 means no ride is waiting.
  if (btnid < 1 || btnid > 3) return;
  const auto& [button, level] = rides[btnid - 1];
  if (tr::GameObject* b = button->get()) UnlockRide(*b);
  playnowbtnAction(level);
}

// Changes only what is shown and stores nothing, so the next setLockInLevelName() locks the ride
// again if levels remain.
void FreeRideScenemanager::UnlockRide(tr::GameObject& levelObj) {
  for (const auto& child : levelObj.children()) {
    if (child->compareTag("LevelLockedLayer") || child->compareTag("TryNow")) {
      child->setActive(false);
    }
    if (child->compareTag("PlayNow")) child->setActive(true);
  }
}

// The argument is the level number, despite its name; the stored mode is 1. Both are written
// before the transition starts.
void FreeRideScenemanager::playnowbtnAction(int mode) {
  tr::Prefs::setInt(pref::kMode, 1);
  tr::Prefs::setInt(pref::kLevelNo, mode);
  tr::setActive(loading, true);
  if (SceneFader* f = scenefader.get()) f->Transition("GameScene");
}

void FreeRideScenemanager::loadIndexScene() {
  if (closed_) return;  // one close: the unload is already on its way
  closed_ = true;
  isfreeridescene = 0;
  // The banner first: outside a frame a load happens at once, and this screen goes with it.
  if (appDelegate* d = appdel.get()) d->showBanner();
  tr::SceneManager& scenes = engine().scenes();
  scenes.unloadSceneAsync("FreeRideScene");
  // Over the home screen the unload is enough; over the game scene the player is taken home.
  if (scenes.activeSceneName() == "GameScene") scenes.loadScene("IndexScene");
}
