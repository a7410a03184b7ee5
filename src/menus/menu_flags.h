#pragma once
// Class-wide values of the menu screens that other scenes read.
#include "platform/engine.h"

class LevelSceneManager : public tr::WithSurface<LevelSceneManager> {
 public:
  static constexpr const char* kType = "LevelSceneManager";
  static int No_of_Coins;  // the balance the menus show
  static void describe(auto& s) { s.classField("No_of_Coins", &No_of_Coins); }
};

class FreeRideManager : public tr::WithSurface<FreeRideManager> {
 public:
  static constexpr const char* kType = "FreeRideManager";
  static int No_of_Coins;
  static void describe(auto& s) { s.classField("No_of_Coins", &No_of_Coins); }
};

class FreeRideScenemanager : public tr::WithSurface<FreeRideScenemanager> {
 public:
  static constexpr const char* kType = "FreeRideScenemanager";
  static int isfreeridescene;  // 1 while the free-ride screen lies over another scene
  static int btnid;            // the ride waiting for a rewarded video
  static void describe(auto& s) {
    s.classField("isfreeridescene", &isfreeridescene);
    s.classField("btnid", &btnid);
  }
};
