// What makes a level a level: the car's placement and orientation, the objective text, the
// environment and its traffic, and the countdown from the time table.
#include <array>

#include "level_play/game_scene_manager.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "run_state/pref_keys.h"
#include "run_state/saved_texts.h"
#include "services/level_tables.h"

using tr::Prefs;

const char* const GameSceneManager::kBridgeText =
    "MAKE SURE YOU CROSSED \r\n\r\n\r\nTHE BRIDGE ON TIME";
const char* const GameSceneManager::kReachText =
    "MAKE SURE YOU REACHED  \r\n\r\n\r\nYOUR DESTINATION ON TIME";
const char* const GameSceneManager::kReach2Text =
    "MAKE SURE YOU REACHED  \r\n\r\n\r\nYOUR DESTINATION ON TIME ";
const char* const GameSceneManager::kPassengerText =
    "Pick up the passenger  \r\n\r\n\r\nAnd Drop on Destination on Time";
const char* const GameSceneManager::kParkingText =
    "FIND PARKING SPOT  \r\n\r\n\r\nAND PARK YOUR CAR WITHOUT FAIL";

namespace {

enum class Env { Mountain, City, Country };

struct LevelRow {
  Env env;
  const char* objective;  // nullptr: the panel keeps the scene's text
  tr::Vec4 added;         // added to the orientation's x, y, z, w
};

// Level 8's w becomes (w − 90) + 180, worked out in that order in 32-bit floats.
const std::array<LevelRow, 30>& levelTable() {
  using G = GameSceneManager;
  static const std::array<LevelRow, 30> rows = {{
      {Env::Mountain, nullptr, {0, 0, 0, 0}},             // 1
      {Env::Mountain, nullptr, {0, 0, 0, 180}},           // 2
      {Env::City, G::kBridgeText, {0, 40, 0, 0}},         // 3
      {Env::City, G::kReachText, {0, 20, 0, 0}},          // 4
      {Env::City, G::kPassengerText, {0, 0, 0, 0}},       // 5
      {Env::City, G::kPassengerText, {0, 0, 0, 180}},     // 6
      {Env::City, G::kReachText, {0, -90, 0, -90}},       // 7
      {Env::Country, G::kBridgeText, {0, 90, 0, 0}},      // 8 (w below)
      {Env::Country, G::kReachText, {0, -90, 0, -90}},    // 9
      {Env::Country, G::kReachText, {0, 0, 0, 90}},       // 10
      {Env::Mountain, G::kReachText, {0, 0, 0, 180}},     // 11
      {Env::City, G::kReachText, {0, 0, 0, 0}},           // 12
      {Env::Country, G::kReachText, {0, -90, 0, -90}},    // 13
      {Env::Mountain, G::kReachText, {0, 0, 0, 180}},     // 14
      {Env::Mountain, G::kReachText, {0, 0, 0, 180}},     // 15
      {Env::City, G::kParkingText, {0, 20, 0, 0}},        // 16
      {Env::Country, G::kReach2Text, {0, 0, 0, 90}},      // 17
      {Env::Country, G::kReach2Text, {0, -90, 0, 90}},    // 18
      {Env::Mountain, G::kReach2Text, {0, 0, 0, 0}},      // 19
      {Env::City, G::kReach2Text, {0, 0, 0, 0}},          // 20
      {Env::Mountain, G::kReach2Text, {0, 0, 0, 0}},      // 21
      {Env::Country, G::kReach2Text, {0, 0, 0, 180}},     // 22
      {Env::Country, G::kReach2Text, {0, 90, 0, -90}},    // 23
      {Env::City, G::kPassengerText, {0, 0, 0, 180}},     // 24
      {Env::Mountain, G::kReach2Text, {0, 0, 0, 0}},      // 25
      {Env::Mountain, G::kReach2Text, {0, -40, 0, 180}},  // 26
      {Env::Country, G::kReach2Text, {0, 90, 0, -90}},    // 27
      {Env::City, G::kReach2Text, {0, 0, 0, 180}},        // 28
      {Env::Mountain, G::kReach2Text, {0, 0, 0, 0}},      // 29
      {Env::Country, G::kReach2Text, {0, 0, 0, 180}},     // 30
  }};
  return rows;
}

struct FreeRide {
  int levelOpen;
  const char* text;
  tr::Vec4 added;
};

constexpr FreeRide kFreeRides[] = {
    {0, "This is free Ride \r\n\r\n\r\nIn Mountain Scene", {0, 0, 0, 0}},
    {3, "This is free Ride  \r\n\r\n\r\nin City Scene", {0, 20, 0, 0}},
    {8, "This is free Ride  \r\n\r\n\r\nin Country Scene", {0, -90, 0, -90}},
};

}  // namespace

void GameSceneManager::placeCar(tr::GameObject* startPoint, tr::Vec4 added, bool wMinus90Plus180) {
  tr::GameObject* c = car.get();
  if (!c || !startPoint) return;
  tr::Rigidbody* rb = c->getComponent<tr::Rigidbody>();
  if (rb) rb->setKinematic(true);
  tr::Transform& t = c->transform();
  t.setPosition(startPoint->transform().position());
  // Plain numbers added to the quaternion's components, then normalised.
  const tr::Quat q = t.rotation();
  const float w = wMinus90Plus180 ? (q.w - 90.f) + 180.f : q.w + added.w;
  tr::Quat turned = tr::math::quat(q.x + added.x, q.y + added.y, q.z + added.z, w);
  const float len = glm::length(turned);
  t.setRotation(len > 1e-6f ? turned / len : q);
  if (rb) {
    rb->teleport(t.position(), t.rotation());
    rb->setKinematic(false);
  }
}

void GameSceneManager::carInitialPosition_Final(int levelOpen, tr::GameObject* startPoint) {
  if (levelOpen < 0 || levelOpen >= VarValue::No_of_Levels) return;
  const LevelRow& row = levelTable()[static_cast<std::size_t>(levelOpen)];
  const tr::Vec4 added = row.added;
  placeCar(startPoint, added, levelOpen == 7);
  if (row.objective) {
    if (tr::Text* t = helpText.get()) t->text = row.objective;
  }
  if (tr::Text* l = levelno.get()) l->text = "Level" + std::to_string(levelOpen + 1);
}

void GameSceneManager::carInitialPosition_FreeRide(int levelOpen, tr::GameObject* startPoint) {
  for (const FreeRide& ride : kFreeRides) {
    if (ride.levelOpen != levelOpen) continue;
    placeCar(startPoint, ride.added, false);
    if (tr::Text* t = helpText.get()) t->text = ride.text;
    return;
  }
}

void GameSceneManager::ActiveEnvironment() {
  const int level = Prefs::getInt(pref::kLevelNo);
  if (level < 1 || level > VarValue::No_of_Levels) return;
  switch (levelTable()[static_cast<std::size_t>(level - 1)].env) {
    case Env::Mountain:
      tr::setActive(mountainEnvironment, true);
      tr::setActive(trafficLights, false);
      Prefs::setInt(pref::kWrong, 0);
      break;
    case Env::City:
      tr::setActive(cityEnvironment, true);
      if (level == 4 || level == 5 || level == 6 || level == 7 || level == 12) {
        tr::setActive(trafficCars, true);
      }
      if (level == 4 || level == 5) tr::setActive(trafficLights, true);
      Prefs::setInt(pref::kWrong, 1);
      break;
    case Env::Country:
      tr::setActive(countryEnvironment, true);
      tr::setActive(trafficLights, false);
      Prefs::setInt(pref::kWrong, 0);
      break;
  }
}

void GameSceneManager::FreeRideActiveEnvironment() {
  switch (Prefs::getInt(pref::kLevelNo)) {
    case 9:
      tr::setActive(countryEnvironment, true);
      break;
    case 4:
      tr::setActive(cityEnvironment, true);
      break;
    case 1:
      tr::setActive(mountainEnvironment, true);
      break;
    default:
      break;
  }
}

void GameSceneManager::timeValue(int level) {
  tr::Text* t = timerText.get();
  if (!t) return;
  if (auto time = levelTime(Prefs::getString(pref::kTimeValue), level)) {
    t->text = *time;
    return;
  }
  // An unusable table leaves a valid display as it is; a display with no countdown in it would
  // leave the level without a clock, so the built-in table gives it one.
  if (!readCountdown(t->text)) {
    if (auto builtIn = levelTime(VarValue::leveltime_, level)) t->text = *builtIn;
  }
}
