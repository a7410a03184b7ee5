// SPDX-License-Identifier: MIT
#pragma once
// The free-ride overlay, laid over the home screen or the game scene: three rides, open for good
// once every level is done, each tried once by a rewarded video until then.
#include "app_shell/app_delegate.h"
#include "app_shell/scene_fader.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "services/free_ride_reward.h"

class FreeRideScenemanager : public tr::WithSurface<FreeRideScenemanager>, public FreeRideReward {
 public:
  static constexpr const char* kType = "FreeRideScenemanager";

  static int isfreeridescene;  // 1 while the free-ride screen lies over another scene
  static int btnid;            // the ride waiting for a rewarded video

  int levelPageIndex = 0;
  tr::ObjectRef s1l1_btn;  // mountain
  tr::ObjectRef s1l2_btn;  // city
  tr::ObjectRef s1l3_btn;  // country
  tr::Ref<appDelegate> appdel;
  tr::Ref<SceneFader> scenefader;
  tr::ObjectRef scenefaderObj;
  tr::ObjectRef loading;
  tr::Ref<tr::Text> adNotLoaded;

  void start() override;
  void update() override;

  void setBtnId(int id) { btnid = id; }
  void isRevardedAdAvailable();
  void trynowbtnAction();
  void successfreeTrialbtn() override { DirectgameModeOpen(); }
  void DirectgameModeOpen();
  void UnlockRide(tr::GameObject& levelObj);
  void playnowbtnAction(int mode);
  void loadIndexScene();

  void checkRideisLocked();
  void setLockInLevelName(tr::GameObject& levelObj);
  void getManagers();
  tr::Routine adNotice();

  static void describe(auto& s) {
    s.classField("isfreeridescene", &isfreeridescene);
    s.classField("btnid", &btnid);
    s.field("levelPageIndex", &FreeRideScenemanager::levelPageIndex);
    s.field("s1l1_btn", &FreeRideScenemanager::s1l1_btn);
    s.field("s1l2_btn", &FreeRideScenemanager::s1l2_btn);
    s.field("s1l3_btn", &FreeRideScenemanager::s1l3_btn);
    s.field("appdel", &FreeRideScenemanager::appdel);
    s.field("scenefader", &FreeRideScenemanager::scenefader);
    s.field("scenefaderObj", &FreeRideScenemanager::scenefaderObj);
    s.field("loading", &FreeRideScenemanager::loading);
    s.field("adNotLoaded", &FreeRideScenemanager::adNotLoaded);
    s.op("setBtnId", &FreeRideScenemanager::setBtnId);
    s.op("isRevardedAdAvailable", &FreeRideScenemanager::isRevardedAdAvailable);
    s.op("trynowbtnAction", &FreeRideScenemanager::trynowbtnAction);
    s.op("successfreeTrialbtn", &FreeRideScenemanager::successfreeTrialbtn);
    s.op("DirectgameModeOpen", &FreeRideScenemanager::DirectgameModeOpen);
    s.op("playnowbtnAction", &FreeRideScenemanager::playnowbtnAction);
    s.op("loadIndexScene", &FreeRideScenemanager::loadIndexScene);
  }

 private:
  bool closed_ = false;
};
