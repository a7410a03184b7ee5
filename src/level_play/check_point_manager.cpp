// SPDX-License-Identifier: MIT
#include "level_play/check_point_manager.h"

#include <cmath>

#include "level_play/game_scene_manager.h"
#include "level_play/time_manager.h"
#include "platform/analytics.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/saturate.h"
#include "platform/vehicle.h"
#include "run_state/audio_switches.h"
#include "run_state/local_storage.h"
#include "run_state/pref_keys.h"
#include "run_state/run_state.h"
#include "run_state/saved_texts.h"
#include "services/level_tables.h"

using tr::Prefs;

// Turns the car's trigger contacts into level progress. A destination contact with time left
// completes the level at once, and a routine then slows the car before a menu opens. Parking
// instead needs four corner flags, kept by the stay and exit handlers, and a car at rest; with
// passengers aboard, repeated stay contacts also walk them to the drop-off first. Both routes
// share the run state, the coin award and the scene manager's panels, and one-shot flags keep
// repeated contacts from starting things twice.
void CheckPointManager::start() {
  findManagers();
}

// Runs at start and again before each completion checks the clock. A manager that is not found
// leaves its pointer null, which the other methods test for.
void CheckPointManager::findManagers() {
  timerManagerObj = engine().find("TimeManager");
  timerManagerClass = timerManagerObj ? timerManagerObj->getComponent<timeManager>() : nullptr;
  gameSceneManagerObj = engine().find("GameSceneManager");
  gameSceneManager =
      gameSceneManagerObj ? gameSceneManagerObj->getComponent<GameSceneManager>() : nullptr;
}

// Climbs from this object through its parents to the first one with a car controller. Without one
// it falls back to this object, and car() then returns null.
tr::GameObject& CheckPointManager::carObject() const {
  // The handler sits on the car's trigger volume, so it hears only that volume's contacts.
  for (tr::GameObject* o = &gameObject(); o; o = o->parent()) {
    if (o->getComponent<tr::CarController>()) return *o;
  }
  return gameObject();
}

tr::CarController* CheckPointManager::car() const {
  return carObject().getComponent<tr::CarController>();
}

int CheckPointManager::level() const {
  return runState().levelNo;
}

bool CheckPointManager::timeLeft() const {
  const timeManager* t = timerManagerClass.get();
  // A missing timer counts as no time left, so neither route can complete the level without one.
  // 0:01 gives 1 and passes; 0:00 does not.
  return t && t->minutes * 60 + t->seconds > 0;
}

void CheckPointManager::hideControls() {
  if (GameSceneManager* g = gameSceneManager.get()) {
    tr::setActive(g->acc_with_back_obj, false);
    tr::setActive(g->acc_with_rev_obj, false);
    tr::setActive(g->steeringWheelObj, false);
    tr::setActive(g->steeringButtonsObj, false);
  }
}

void CheckPointManager::onTriggerEnter(tr::Collider& other) {
  // An object carries one tag, so at most one rule applies; each may destroy the object.
  tr::GameObject& o = other.gameObject();
  if (o.compareTag("CheckPointLayer")) {
    const tr::Transform& t = carObject().transform();
    // Stored before the clock is checked, so the placement is kept even when the level is not
    // completed.
    Prefs::setString(pref::kCheckPoint, writePlacement({t.position(), t.rotation()}));
    findManagers();
    // The levelcompleted test keeps a second destination contact from starting another braking
    // routine.
    if (timeLeft() && !runState().levelcompleted) completeAtDestination();
    engine().destroy(&o);
  } else if (o.compareTag("Check")) {
    engine().destroy(&o);
  } else if (o.compareTag("RestartPointLayer")) {
    if (GameSceneManager* g = gameSceneManager.get()) g->saveLastCheckPointOnGameOver();
  } else if (o.compareTag("CityCheckPoints")) {
    cityCheckpoint(o);
  }
}

void CheckPointManager::cityCheckpoint(tr::GameObject& checkpoint) {
  GameSceneManager* g = gameSceneManager.get();
  tr::GameObject* arrows = g ? g->arrowPoint.get() : nullptr;
  noOfArrowPoints = arrows ? static_cast<int>(arrows->childCount()) : 0;
  // The flag lets one checkpoint count per entry; onTriggerExit clears it. With 3 arrow points,
  // index 2 still passes and becomes 3, which lights no arrow but uses up the checkpoint; index 3
  // is refused. Without arrows the count is 0, so index 0 is refused as well.
  if (isArrowNo_Incresed || arrowIndex > noOfArrowPoints - 1) return;
  ++arrowIndex;
  ++runState().Moving_Car_Index;
  isArrowNo_Incresed = true;
  if (arrowIndex <= noOfArrowPoints - 1) {
    arrows->child(static_cast<std::size_t>(arrowIndex))->setActive(true);
    // The set is a queue: child 0 is the checkpoint just reached, child 1 the next.
    if (tr::GameObject* set = g->cityCheckpoint.get()) {
      if (tr::GameObject* next = set->child(1)) next->setActive(true);
    }
  }
  // Comes after the lookup of child 1, which counts on this checkpoint still being child 0.
  engine().destroy(&checkpoint);
}

void CheckPointManager::completeAtDestination() {
  hideControls();
  runState().levelcompleted = true;
  if (tr::CarController* c = car()) {
    c->setForwardVelocity(1.f);
    // braking() scales its speeds by u, so u must be set before the routine starts.
    u = c->ForwardVelocity();
  } else {
    u = 1.f;
  }
  y = u;
  if (GameSceneManager* g = gameSceneManager.get()) {
    if (tr::Text* t = g->levelCompleteText.get()) {
      t->text = "Level " + std::to_string(level()) + " Completed";
    }
  }
  startRoutine(braking());
  award(false);
}

// The index counts from zero: award() passes the stored level less one. If the built-in table has
// no entry either, the level pays 0.
int CheckPointManager::getCoinValue(int levelIndex) {
  if (auto coins = levelScore(Prefs::getString(pref::kScoreValue), levelIndex)) return *coins;
  // A table that does not parse, or is short, must not cost the player the level they just
  // completed: the built-in table pays instead.
  tr::log::warn("the stored score table is unusable; the built-in table pays this level");
  return levelScore(VarValue::levelscore, levelIndex).value_or(0);
}

void CheckPointManager::award(bool bothPanels) {
  const int levelOn = Prefs::getInt(pref::kLevelOn);
  // Replaying an earlier level pays nothing: with levelOn 5, level 3 stops here, while level 5
  // pays entry 4.
  if (level() < levelOn) return;
  const int coins = getCoinValue(tr::subSaturated(levelOn, 1));
  // Stored values may be anything: the sum stops at the top instead of wrapping.
  Prefs::setInt(pref::kCoins, tr::addSaturated(Prefs::getInt(pref::kCoins), coins));
  noCoins = std::to_string(coins);
  if (GameSceneManager* g = gameSceneManager.get()) {
    tr::setActive(g->coinButtonUI, true);
    if (tr::Text* t = g->coinstext.get()) t->text = noCoins;
    if (bothPanels) {
      tr::setActive(g->coinButtonUI1, true);
      if (tr::Text* t = g->coinstext1.get()) t->text = noCoins;
    }
  }
  // Moving levelOn from 5 to 6 also makes a second award for level 5 return early.
  Prefs::setInt(pref::kLevelOn, tr::addSaturated(levelOn, 1));
}

void CheckPointManager::restartMenuMusic() {
  GameSceneManager* g = gameSceneManager.get();
  if (audioSwitches().music && g && g->audio_obj) g->audio_obj->setActive(true);
}

void CheckPointManager::logSuccess() {
  engine().analytics().logEvent("success", {{"level", levelLabel()}});
}

tr::Routine CheckPointManager::braking() {
  // 34 frames at speeds √(x/10) for x = 10, 9.7, … 0.1.
  while (x >= 0.f) {
    // x is a field and ends below zero, so a second run would skip the loop. The last speed is
    // about 0.1 of u, not zero.
    y = std::sqrt(u * u * x / s);
    x -= 0.3f;
    if (tr::CarController* c = car()) c->setForwardVelocity(y);
    co_await tr::next_frame();
  }
  GameSceneManager* g = gameSceneManager.get();
  // The rating menu takes the place of the completion menu the first time; the stored 1 sends
  // later runs to the other branch.
  if (runState().level.ratePrompt && Prefs::getInt(pref::kFirstRate) == 0) {
    if (g) g->openRateUsMenu();
    Prefs::setInt(pref::kFirstRate, 1);
  } else if (g && !tr::activeInHierarchy(g->RatePopup)) {
    g->openCompleteGameMenu();
  }
  restartMenuMusic();
  logSuccess();
}

// Returns the flag itself, so callers can test the tag and write the flag with one lookup. Other
// tags give null.
bool* CheckPointManager::bayCorner(const std::string& tag) {
  if (tag == "ParkingTrigger1") return &coll1;
  if (tag == "ParkingTrigger2") return &coll2;
  if (tag == "ParkingTrigger3") return &coll3;
  if (tag == "ParkingTrigger4") return &coll4;
  return nullptr;
}

bool CheckPointManager::stoppedInBay() const {
  if (!(coll1 && coll2 && coll3 && coll4)) return false;
  tr::CarController* c = car();
  const tr::Vec3 v = c ? c->RigidBodyVelocity() : tr::Vec3(0.f);
  // Vertical speed is left out, so a car still settling on its springs counts as stopped. With no
  // car the velocity is taken as zero.
  return v.x == 0.f && v.z == 0.f;  // fully at rest, exactly
}

void CheckPointManager::onTriggerStay(tr::Collider& other) {
  if (bool* corner = bayCorner(other.gameObject().tag())) *corner = true;
  // Checked on contact with any collider, not just a corner, since the flags last between calls.
  if (!stoppedInBay()) return;
  if (!runState().level.passengers()) {
    if (!isparkingTrue) ParkingLevelCompletion();
    // Contacts go on while the car stands in the bay; this flag limits completion to one attempt.
    isparkingTrue = true;
  } else if (GameSceneManager* g = gameSceneManager.get()) {
    dropOff(*g);
  }
}

void CheckPointManager::onTriggerExit(tr::Collider& other) {
  const std::string& tag = other.gameObject().tag();
  if (tag == "CityCheckPoints") isArrowNo_Incresed = false;
  // Leaving one corner is enough to make stoppedInBay() fail until that corner is touched again.
  if (bool* corner = bayCorner(tag)) {
    *corner = false;
    if (tr::Animator* a = runState().anim.get()) a->setBool("isWalking", false);
  }
}

namespace {
// Whether a walking passenger has reached the drop-off, by whole metres across.
bool sameColumn(const tr::GameObject& a, const tr::GameObject& b) {
  // 12.1 and 12.9 match, 12.9 and 13.0 do not. Truncation goes toward zero, so -0.5 and 0.5 match
  // too. Height and z are not compared.
  return std::trunc(a.transform().position().x) == std::trunc(b.transform().position().x);
}
}  // namespace

// Runs again on each stay contact while the car is stopped in the bay, and moves the walk on a
// little each time.
void CheckPointManager::dropOff(GameSceneManager& g) {
  if (!g.isPassengerInCar) return;
  g.hasPassengerReachedDestination = true;
  const Riders riders{runState().passengerObj.get(), runState().passengerSecondObj.get(),
                      runState().destinationObj.get()};
  // Passengers not yet out wait at the car, where they get out.
  for (tr::GameObject* p : {riders.first, riders.second}) {
    if (p && !p->activeSelf()) p->transform().setPosition(carObject().transform().position());
  }
  CameraView();
  if (!riders.destination) return;
  // lookBack() sets isdelayy a second after the first call, so nobody walks before the camera has
  // turned.
  if (runState().isdelayy) walkOut(riders);
  if (riders.first && sameColumn(*riders.first, *riders.destination)) firstArrived(g);
  if (riders.second && sameColumn(*riders.second, *riders.destination)) secondArrived(g);
}

void CheckPointManager::walkOut(const Riders& riders) {
  // The first passenger gets out first; the second alone only where there is no first.
  const LevelRules& rules = runState().level;
  if (rules.firstPassenger && riders.first) {
    // Once active, the passenger is no longer put back at the car by dropOff().
    riders.first->setActive(true);
    stepToward(*riders.first, *riders.destination, "anim");
  }
  if (!rules.firstPassenger && rules.secondPassenger && riders.second) {
    riders.second->setActive(true);
    stepToward(*riders.second, *riders.destination, "anim1");
  }
}

void CheckPointManager::firstArrived(GameSceneManager& g) {
  const LevelRules& rules = runState().level;
  if (!isparkingTrue) {
    if (rules.firstPassenger && !rules.secondPassenger) {
      completeDropOff(g);
    } else if (rules.firstPassenger) {
      // Each routine moves the second passenger one step, so the walk needs this call repeated on
      // later contacts. It ends when secondArrived() sets isparkingTrue.
      startRoutine(secondPassengerStep());
    }
  }
  // walkOut() has just switched the walk on again in the same pass, so this has to come after it.
  if (tr::Animator* a = runState().anim.get()) a->setBool("isWalking", false);
}

void CheckPointManager::secondArrived(GameSceneManager& g) {
  if (!isparkingTrue) completeDropOff(g);
  if (tr::Animator* a = runState().anim1.get()) a->setBool("isWalking", false);
}

void CheckPointManager::completeDropOff(GameSceneManager& g) {
  ParkingLevelCompletion();
  g.backCamera();
  // Set after the completion call; from then on both arrival methods only stop the animations.
  isparkingTrue = true;
}

void CheckPointManager::stepToward(tr::GameObject& walker, tr::GameObject& target,
                                   const char* animator) {
  tr::Animator* a =
      (std::string_view(animator) == "anim" ? runState().anim : runState().anim1).get();
  if (a) a->setBool("isWalking", true);
  // Serves as both metres and radians: a frame of 0.02 s allows 0.004 of each.
  const float step = 0.2f * engine().time().deltaTime;
  tr::Transform& t = walker.transform();
  const tr::Vec3 goal = target.transform().position();
  t.setPosition(tr::math::moveTowards(t.position(), goal, step));
  const tr::Vec3 d = goal - t.position();
  // On the goal there is no direction to face, and normalizing a zero vector would give NaN.
  if (glm::length(d) < 1e-6f) return;
  // Turn the forward direction towards the target by at most `step` radians.
  const tr::Vec3 f = t.forward();
  const float angle =
      std::acos(std::clamp(glm::dot(glm::normalize(f), glm::normalize(d)), -1.f, 1.f));
  tr::Vec3 turned = f;
  if (angle > 1e-6f) {
    // With 0.5 radians to turn and a step of 0.004, the share is 0.008. The angle test above keeps
    // zero out of the division.
    const float share = std::min(1.f, step / angle);
    turned = tr::math::slerp(f, glm::normalize(d) * glm::length(f), share);
  }
  t.setRotation(tr::math::lookRotation(turned));
}

tr::Routine CheckPointManager::lookBack() {
  co_await tr::wait_seconds(1.0);
  runState().passengerReverseCamera = true;
  if (GameSceneManager* g = gameSceneManager.get()) g->reverseCamera();
  runState().isdelayy = true;
}

tr::Routine CheckPointManager::secondPassengerStep() {
  co_await tr::next_frame();
  tr::GameObject* second = runState().passengerSecondObj.get();
  tr::GameObject* destination = runState().destinationObj.get();
  // Both objects are fetched after the wait, so this tests what is there in the new frame.
  if (!second || !destination) co_return;
  second->setActive(true);
  stepToward(*second, *destination, "anim1");
}

void CheckPointManager::CameraView() {
  // dropOff() calls this on each pass; the flag lets the controls be hidden and the camera routine
  // start just once.
  if (isParked) return;
  hideControls();
  startRoutine(lookBack());
  isParked = true;
}

void CheckPointManager::ParkingLevelCompletion() {
  findManagers();
  // Out of time, this returns before any menu, log entry or coins. Otherwise the menu opens
  // directly, as the car already stands still.
  if (!timeLeft()) return;
  hideControls();
  runState().levelcompleted = true;
  GameSceneManager* g = gameSceneManager.get();
  const std::string text = "Level " + std::to_string(level()) + " Completed";
  if (g) {
    if (tr::Text* t = g->levelCompleteText.get()) t->text = text;
    if (tr::Text* t = g->levelCompleteText1.get()) t->text = text;
    if (runState().level.lastLevel) {
      g->openCompleteGameMenu1();
    } else {
      g->openCompleteGameMenu();
    }
  }
  restartMenuMusic();
  logSuccess();
  // The parking route fills both coin panels; the destination route fills just the first.
  award(true);
}
