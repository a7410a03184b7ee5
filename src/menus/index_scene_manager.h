// SPDX-License-Identifier: MIT
#pragma once
// The home screen and its garage: one car at a time drops onto the platform and turns; the
// player browses the five cars, buys locked ones with coins, and leaves for level selection,
// free ride, settings or the store page.
#include <vector>

#include "app_shell/app_delegate.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/ui.h"

class IndexSceneManager : public tr::WithSurface<IndexSceneManager> {
 public:
  static constexpr const char* kType = "IndexSceneManager";

  static constexpr int kCarPrice = 5000;  // car n costs n times this

  std::vector<tr::ObjectRef> carList;
  tr::ObjectRef unlockBtn;
  tr::Ref<tr::Text> coinText;
  tr::Ref<tr::Text> carCost;
  tr::ObjectRef playBtn;
  bool canSpawnCar = false;
  int carSpawnIndex = 0;
  tr::ObjectRef buyCarBtn;
  tr::Ref<appDelegate> appdel;
  tr::Ref<tr::AudioSource> audio;
  tr::ObjectRef shadow;
  tr::ObjectRef loading;
  tr::ObjectRef exitpanal;
  tr::ObjectRef freeRideButton;
  tr::Ref<tr::Text> carName;  // the shown car's name
  tr::ObjectRef topView;      // the top bar, moved below the banner while one shows

  void start() override;
  void update() override;

  void nextCarAction();
  void prevCarAction();
  void BuyParticularCar();
  void playBtnAction();
  void loadFreeRideScene();
  void settingsBtnAction();
  void OnClickRateUs();
  void Exitgame();

  void hideAllCars();
  void spawnCar();
  void checkCarLocked();
  void carCostText();
  void DefaultSoundSettings();
  void getManagers();

  static void describe(auto& s) {
    s.field("carList", &IndexSceneManager::carList);
    s.field("unlockBtn", &IndexSceneManager::unlockBtn);
    s.field("coinText", &IndexSceneManager::coinText);
    s.field("carCost", &IndexSceneManager::carCost);
    s.field("playBtn", &IndexSceneManager::playBtn);
    s.field("canSpawnCar", &IndexSceneManager::canSpawnCar);
    s.field("carSpawnIndex", &IndexSceneManager::carSpawnIndex);
    s.field("buyCarBtn", &IndexSceneManager::buyCarBtn);
    s.field("appdel", &IndexSceneManager::appdel);
    s.field("audio", &IndexSceneManager::audio);
    s.field("shadow", &IndexSceneManager::shadow);
    s.field("loading", &IndexSceneManager::loading);
    s.field("exitpanal", &IndexSceneManager::exitpanal);
    s.field("freeRideButton", &IndexSceneManager::freeRideButton);
    s.field("carName", &IndexSceneManager::carName);
    s.field("topView", &IndexSceneManager::topView);
    s.op("nextCarAction", &IndexSceneManager::nextCarAction);
    s.op("prevCarAction", &IndexSceneManager::prevCarAction);
    s.op("BuyParticularCar", &IndexSceneManager::BuyParticularCar);
    s.op("playBtnAction", &IndexSceneManager::playBtnAction);
    s.op("loadFreeRideScene", &IndexSceneManager::loadFreeRideScene);
    s.op("settingsBtnAction", &IndexSceneManager::settingsBtnAction);
    s.op("OnClickRateUs", &IndexSceneManager::OnClickRateUs);
    s.op("Exitgame", &IndexSceneManager::Exitgame);
  }

 private:
  int price() const { return carSpawnIndex * kCarPrice; }
  bool backArmed_ = false;
  void showCoins();
};

// The garage turntable on each car: the landing shadow and the slow turn once it has landed.
class rotatorScript : public tr::WithSurface<rotatorScript> {
 public:
  static constexpr const char* kType = "rotatorScript";

  float rotateSpeed = 10.f;
  float accelaratedSpeed = 1.5f;
  bool isGrounded = false;
  tr::ObjectRef shadow;
  float scale = 0.f;

  void start() override;
  void update() override;
  void onCollisionEnter(const tr::Collision&) override { isGrounded = true; }
  static void describe(auto& s) {
    s.field("rotateSpeed", &rotatorScript::rotateSpeed);
    s.field("accelaratedSpeed", &rotatorScript::accelaratedSpeed);
    s.field("isGrounded", &rotatorScript::isGrounded);
    s.field("shadow", &rotatorScript::shadow);
    s.field("scale", &rotatorScript::scale);
  }
};

// The orbit camera around the platform, and the rendering camera that follows it smoothly.
class CameraHandlerHome : public tr::WithSurface<CameraHandlerHome> {
 public:
  static constexpr const char* kType = "CameraHandlerHome";

  float turnSpeed = 20.f;
  tr::Vec3 mouseOrigin{0.f};
  bool isRotating = false;
  tr::ObjectRef boardMidBottom;
  tr::Vec3 pos{0.f};
  bool isCameraLocked = false;
  tr::ObjectRef camRendering;

  void start() override;
  void update() override;
  void fixedUpdate() override;
  void stopMovement() { isRotating = false; }
  tr::Routine follow();
  static void describe(auto& s) {
    s.field("turnSpeed", &CameraHandlerHome::turnSpeed);
    s.field("mouseOrigin", &CameraHandlerHome::mouseOrigin);
    s.field("isRotating", &CameraHandlerHome::isRotating);
    s.field("boardMidBottom", &CameraHandlerHome::boardMidBottom);
    s.field("pos", &CameraHandlerHome::pos);
    s.field("isCameraLocked", &CameraHandlerHome::isCameraLocked);
    s.field("camRendering", &CameraHandlerHome::camRendering);
    s.op("stopMovement", &CameraHandlerHome::stopMovement);
  }

 private:
  bool pressed_ = false;
  tr::Vec2 pressAt_{0.f};
  bool inActiveArea(tr::Vec2 p) const;
  void orbit(float vertical, float horizontal);
};

// A switch between four fixed camera views: "camShed", "camTools", "camBridge", "camFences".
class CameraController : public tr::WithSurface<CameraController> {
 public:
  static constexpr const char* kType = "CameraController";

  tr::ObjectRef CameraShed;
  tr::ObjectRef CameraFences;
  tr::ObjectRef CameraBridge;
  tr::ObjectRef CameraTools;

  void start() override;
  void EnableCamera(const std::string& camera);
  // The view control: the next view in the order shed, fences, bridge, tools.
  void nextView();
  const std::string& currentView() const { return current_; }
  void EnableCameraShed() { EnableCamera("camShed"); }
  static void describe(auto& s) {
    s.field("CameraShed", &CameraController::CameraShed);
    s.field("CameraFences", &CameraController::CameraFences);
    s.field("CameraBridge", &CameraController::CameraBridge);
    s.field("CameraTools", &CameraController::CameraTools);
    s.op("nextView", &CameraController::nextView);
    s.op("EnableCameraShed", &CameraController::EnableCameraShed);
  }

 private:
  std::string current_;
};
