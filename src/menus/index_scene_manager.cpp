// SPDX-License-Identifier: MIT
#include "menus/index_scene_manager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "menus/menu_flags.h"
#include "menus/settings_scene_manager.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "run_state/audio_switches.h"
#include "run_state/pref_keys.h"

namespace {

// The garage's cars by index, as the showroom names them.
constexpr const char* kCarNames[] = {"CITY HATCH", "TOURER", "PICKUP", "SPORTS", "EXPLORER"};

}  // namespace

// Runs the garage screen: it shows one car at a time, lets the player play or buy it, and keeps
// coins and unlocks in the preferences. Changing car hides the whole list, moves the index and
// calls spawnCar(), which places the car and ends in checkCarLocked() to set the buttons. A
// rotator turns a grounded car, a camera handler orbits a centre point while a routine eases the
// rendering camera after it, and a separate controller switches between four named views.
void IndexSceneManager::start() {
  if (!carList.empty()) {
    canSpawnCar = true;
    hideAllCars();
    carSpawnIndex = tr::Prefs::getInt(pref::kCarSpawnIndex);
    // A stored index that names no car of the garage reads as absent.
    if (carSpawnIndex < 0 || carSpawnIndex >= static_cast<int>(carList.size())) carSpawnIndex = 0;
  }
  // 10 is the value checkCarLocked() reads as unlocked, so the first car is owned from the start.
  tr::Prefs::setInt(pref::carUnlocked(0), 10);
  // The flag makes the gift of 1000 coins a single one: a player who spends down to 0 is not
  // refilled.
  if (tr::Prefs::getInt(pref::kFirstCoin) == 0) {
    tr::Prefs::setInt(pref::kCoins, 1000);
    tr::Prefs::setInt(pref::kFirstCoin, 1);
  }
  // Read after the gift, so a first start already shows 1000. A negative stored balance counts as
  // 0.
  LevelSceneManager::No_of_Coins = std::max(0, tr::Prefs::getInt(pref::kCoins));
  showCoins();
  spawnCar();
  DefaultSoundSettings();
  getManagers();
  tr::Prefs::setInt(pref::kScreenNo, 0);
  FreeRideScenemanager::isfreeridescene = 0;
  carCostText();  // the price label reads right from the first car shown
}

void IndexSceneManager::update() {
  if (tr::GameObject* s = shadow.get(); s && s->transform().localScale().x < 3.f) {
    // Growth follows the frame time: at 60 frames a second each step adds 0.25, so the shadow
    // takes 12 frames from 0 to 3.
    const float grow = 15.f * engine().time().deltaTime;
    s->transform().setLocalScale(s->transform().localScale() + tr::Vec3(grow));
  }
  // A back key still held from the screen before (or from closing the free-ride overlay) is
  // not a new press: it counts once it has been let go.
  const bool back = engine().input().heldOrTapped(tr::Key::Escape);
  if (!back) backArmed_ = true;
  if (FreeRideScenemanager::isfreeridescene == 1) backArmed_ = false;  // the overlay has it
  if (back && backArmed_ && !tr::activeInHierarchy(loading)) tr::setActive(exitpanal, true);
}

void IndexSceneManager::showCoins() {
  if (tr::Text* t = coinText.get()) t->text = std::to_string(LevelSceneManager::No_of_Coins);
}

void IndexSceneManager::hideAllCars() {
  for (const auto& car : carList) tr::setActive(car, false);
}

void IndexSceneManager::spawnCar() {
  // start() sets this flag for a filled list, after which it brings the index into range; the
  // lookup below relies on both.
  if (!canSpawnCar) return;
  tr::GameObject* car = carList[static_cast<std::size_t>(carSpawnIndex)].get();
  if (car) {
    car->setActive(true);
    const tr::Vec3 p = car->transform().position();
    car->transform().setRotation(tr::math::identity());
    car->transform().setPosition({p.x, -3.8f, p.z});
    if (auto* body = car->getComponent<tr::Rigidbody>()) {
      // The physics body is moved along with the transform so that the two agree, then sent
      // downwards to drop the car in.
      body->teleport({p.x, -3.8f, p.z}, tr::math::identity());
      body->setVelocity({body->velocity().x, -40.1f, 0.f});
    }
    // Holds the turning in rotatorScript::update() until the car is marked as grounded again.
    if (auto* turn = car->getComponent<rotatorScript>()) turn->isGrounded = false;
  }
  if (tr::GameObject* s = shadow.get()) {
    // Hidden and shrunk to nothing, so the growth in update() starts afresh for each car shown.
    s->setActive(false);
    s->transform().setLocalScale(tr::Vec3(0.f));
  }
  checkCarLocked();
}

void IndexSceneManager::checkCarLocked() {
  tr::Prefs::setInt(pref::carUnlocked(0), 10);
  const bool unlocked = tr::Prefs::getInt(pref::carUnlocked(carSpawnIndex)) == 10;
  tr::setActive(unlockBtn, !unlocked);
  tr::setActive(buyCarBtn, !unlocked);
  tr::setActive(playBtn, unlocked);
  tr::setActive(freeRideButton, unlocked);
  // Only an unlocked car is remembered: browsing past a locked one leaves the last owned choice in
  // the store.
  if (unlocked) tr::Prefs::setInt(pref::kCarSpawnIndex, carSpawnIndex);
  // The bound matches the five entries of kCarNames and has to change with them; a car beyond it
  // leaves the label alone.
  if (tr::Text* t = carName.get(); t && carSpawnIndex >= 0 && carSpawnIndex < 5) {
    t->text = kCarNames[carSpawnIndex];
  }
}

void IndexSceneManager::carCostText() {
  if (tr::Text* t = carCost.get()) t->text = std::to_string(price());
}

void IndexSceneManager::nextCarAction() {
  if (carList.empty()) return;
  hideAllCars();
  // Wraps at the end: with five cars, index 4 goes to 0.
  carSpawnIndex = carSpawnIndex >= static_cast<int>(carList.size()) - 1 ? 0 : carSpawnIndex + 1;
  spawnCar();
  carCostText();
}

void IndexSceneManager::prevCarAction() {
  if (carList.empty()) return;
  hideAllCars();
  // Wraps the other way: with five cars, index 0 goes to 4.
  carSpawnIndex = carSpawnIndex <= 0 ? static_cast<int>(carList.size()) - 1 : carSpawnIndex - 1;
  spawnCar();
  carCostText();
}

void IndexSceneManager::BuyParticularCar() {
  const int cost = price();
  // A balance equal to the price is enough and leaves 0.
  if (LevelSceneManager::No_of_Coins < cost) return;
  // Stored before the closing checkCarLocked(), which reads it back and would otherwise show the
  // buy buttons again.
  tr::Prefs::setInt(pref::carUnlocked(carSpawnIndex), 10);
  tr::setActive(unlockBtn, false);
  tr::setActive(buyCarBtn, false);
  tr::setActive(playBtn, true);
  tr::Prefs::setInt(pref::kCarSpawnIndex, carSpawnIndex);
  LevelSceneManager::No_of_Coins -= cost;
  // Worked in a wider type and kept in range: a damaged balance never wraps around.
  const std::int64_t left = static_cast<std::int64_t>(tr::Prefs::getInt(pref::kCoins)) - cost;
  tr::Prefs::setInt(pref::kCoins, static_cast<int>(std::clamp<std::int64_t>(
                                      left, 0, std::numeric_limits<int>::max())));
  showCoins();
  tr::setActive(freeRideButton, true);
  checkCarLocked();
}

void IndexSceneManager::playBtnAction() {
  engine().scenes().loadScene("LevelScene");
}

void IndexSceneManager::loadFreeRideScene() {
  if (FreeRideScenemanager::isfreeridescene == 1) return;  // already open above the garage
  // Additive loading keeps the garage loaded beneath the overlay.
  engine().scenes().loadScene("FreeRideScene", tr::LoadMode::Additive);
}

void IndexSceneManager::settingsBtnAction() {
  engine().scenes().loadScene("SettingsScene");
}

void IndexSceneManager::OnClickRateUs() {
  engine().application().openURL(engine().application().storePage());
}

void IndexSceneManager::Exitgame() {
  engine().application().quit();
}

void IndexSceneManager::DefaultSoundSettings() {
  // The stored value is inverted: 0 means on, anything else off.
  audioSwitches().sound = tr::Prefs::getInt(pref::kSound) == 0;
  audioSwitches().music = tr::Prefs::getInt(pref::kMusic) == 0;
  loadAudioVolumes();
}

void IndexSceneManager::getManagers() {
  moveDown(topView, joinAppDelegate(engine(), appdel, audio));
}

void rotatorScript::start() {
  if (tr::GameObject* s = shadow.get()) {
    s->setActive(false);
    s->transform().setLocalScale(tr::Vec3(0.f));
  }
}

void rotatorScript::update() {
  // spawnCar() places a car at -3.8, above this mark, so the next update switches the shadow on.
  if (transform().position().y > -10.4f) {
    tr::setActive(shadow, true);
    if (scale < 5.f) scale += 1.f;
  } else {
    scale = 0.f;
  }
  if (isGrounded) {
    transform().rotate(tr::math::kUp, -(rotateSpeed * accelaratedSpeed * engine().time().deltaTime),
                       tr::Space::World);
  }
}

void CameraHandlerHome::start() {
  startRoutine(follow());
}

void CameraHandlerHome::update() {
  // The garage only turns a car slowly: a low frame rate shows it as well at a quarter of the
  // work; while the player orbits the camera, the full rate answers the hand.
  const tr::Input& in = engine().input();
  const bool handling = in.getMouseButton(0) || in.touchCount() > 0;
  engine().application().setTargetFrameRate(handling || isRotating ? 60 : 15);
  // A press lasts one frame; physics steps do not come every frame, so it is kept for the next.
  if (engine().input().getMouseButtonDown(0)) {
    pressed_ = true;
    pressAt_ = engine().input().mousePosition();
  }
}

// The active area is the middle three quarters of the screen each way, edges excluded: on a width
// of 1920, x must lie between 240 and 1680.
bool CameraHandlerHome::inActiveArea(tr::Vec2 p) const {
  const tr::ScreenInfo& s = engine().screen();
  const int w = s.width, h = s.height;
  return p.x > static_cast<float>(w / 8) && p.x < static_cast<float>(w - w / 8) &&
         p.y > static_cast<float>(h / 8) && p.y < static_cast<float>(h - h / 8);
}

void CameraHandlerHome::orbit(float vertical, float horizontal) {
  tr::GameObject* centre = boardMidBottom.get();
  if (!centre) return;
  const tr::Vec3 c = centre->transform().position();
  const float pitch = transform().eulerAngles().x;
  if ((pitch > 10.f && vertical > 0.f) || (vertical < 0.f && pitch < 80.f)) {
    transform().rotateAround(c, transform().right(), vertical);
  }
  transform().rotateAround(c, tr::math::kUp, horizontal);
}

void CameraHandlerHome::fixedUpdate() {
  if (isCameraLocked) return;
  const tr::Input& in = engine().input();
  if (in.touchCount() > 0) {
    // With two or more fingers nothing turns, and the mouse handling below is skipped for any
    // touch.
    if (in.touchCount() != 1) return;
    const tr::Touch& t = in.touch(0);
    if (t.phase != tr::TouchPhase::Moved || !inActiveArea(t.position)) return;
    const tr::Vec2 d = t.deltaPosition;
    tr::GameObject* centre = boardMidBottom.get();
    if (!centre) return;
    const tr::Vec3 c = centre->transform().position();
    const float pitch = transform().eulerAngles().x;
    // The drag's direction picks the limit: upward movement needs a pitch above 10, downward one
    // below 80.
    if ((pitch > 10.f && d.y > 0.f) || (d.y < 0.f && pitch < 80.f)) {
      transform().rotateAround(c, transform().right(), d.y / (turnSpeed * -0.5f));
    }
    // Touch divides by turnSpeed, which must therefore not be 0: at 4, a drag of 10 pixels turns
    // by 5. The mouse path multiplies by it instead.
    transform().rotateAround(c, tr::math::kUp, d.x / (turnSpeed * 0.5f));
    return;
  }
  const tr::Vec2 mouse = in.mousePosition();
  if (pressed_) {
    pressed_ = false;
    // Restarts the 2 s timer, so one left from an earlier press cannot end this one early.
    cancelInvoke(&CameraHandlerHome::stopMovement);
    invoke(&CameraHandlerHome::stopMovement, 2.0);
    // The origin is where the button went down, not where the pointer has moved to by this physics
    // step.
    mouseOrigin = {pressAt_.x, pressAt_.y, 0.f};
    isRotating = true;
  }
  // Comes after the press is taken up, so a click already released by this step does not leave the
  // rotation on.
  if (!in.getMouseButton(0)) isRotating = false;
  const tr::ScreenInfo& s = engine().screen();
  // The offset from the press point as a share of the screen, not the movement since the last
  // step. Held 192 pixels to the right on a width of 1920, it stays 0.1 and the camera keeps
  // turning by a tenth of turnSpeed each step.
  pos = tr::Camera::screenToViewportPoint(tr::Vec3(mouse, 0.f) - mouseOrigin, s);
  if (inActiveArea(mouse) && isRotating) {
    orbit(-(pos.y * turnSpeed), pos.x * turnSpeed);
    if (tr::GameObject* centre = boardMidBottom.get()) {
      transform().lookAt(centre->transform().position());
    }
  }
}

tr::Routine CameraHandlerHome::follow() {
  while (true) {
    if (tr::GameObject* cam = camRendering.get()) {
      // The share of the remaining distance covered in one pass: 0.25 at 60 frames a second, and
      // all of it at 15.
      const float k = 15.f * engine().time().deltaTime;
      tr::Transform& t = cam->transform();
      t.setPosition(tr::math::lerp(t.position(), transform().position(), k));
      t.setRotation(tr::math::lerp(t.rotation(), transform().rotation(), k));
    }
    co_await tr::wait_seconds(0.02);
  }
}

void CameraController::start() {
  EnableCamera("camShed");
  tr::setActive(CameraFences, false);
  tr::setActive(CameraBridge, false);
  tr::setActive(CameraTools, false);
}

void CameraController::EnableCamera(const std::string& camera) {
  const std::pair<const char*, tr::ObjectRef*> views[] = {{"camShed", &CameraShed},
                                                          {"camTools", &CameraTools},
                                                          {"camBridge", &CameraBridge},
                                                          {"camFences", &CameraFences}};
  const bool known = std::any_of(std::begin(views), std::end(views),
                                 [&](const auto& v) { return camera == v.first; });
  // Leaves before anything is switched, since an unknown name would match no view and turn all
  // four off.
  if (!known) return;
  for (const auto& [name, ref] : views) tr::setActive(*ref, camera == name);
  current_ = camera;
}

void CameraController::nextView() {
  static const char* const kOrder[] = {"camShed", "camFences", "camBridge", "camTools"};
  std::size_t i = 0;
  while (i < 4 && current_ != kOrder[i]) ++i;
  // Steps from shed to fences, bridge, tools and round again: index 3 gives 4 % 4 = 0. A current
  // name not in the list ends the search at 4 and gives 1, the fences.
  EnableCamera(kOrder[(i + 1) % 4]);
}
