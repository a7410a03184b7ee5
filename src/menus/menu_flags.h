#pragma once
// Class-wide values of the menu screens that other scenes read.
#include "platform/engine.h"

class LevelSceneManager : public tr::Component {
 public:
  static constexpr const char* kType = "LevelSceneManager";
  std::string_view typeName() const override { return kType; }
  static int No_of_Coins;  // the balance the menus show
};

class FreeRideManager : public tr::Component {
 public:
  static constexpr const char* kType = "FreeRideManager";
  std::string_view typeName() const override { return kType; }
  static int No_of_Coins;
};

class FreeRideScenemanager : public tr::Component {
 public:
  static constexpr const char* kType = "FreeRideScenemanager";
  std::string_view typeName() const override { return kType; }
  static int isfreeridescene;  // 1 while the free-ride screen lies over another scene
  static int btnid;            // the ride waiting for a rewarded video
};

void registerMenuClassFields();
