// SPDX-License-Identifier: MIT
#pragma once
// The lights at the city crossings: a green phase that moves among three directions (the
// player's road and two cross roads used by the traffic cars), and the rigs that carry them.
#include <vector>

#include "platform/engine.h"

// A light is six lamps; a lamp is lit when its object is active. The six tag groups are parallel:
// element i of each belongs to light i, so a level builds one rig per crossing with its six lamps
// created together.
class TrafficLightmanager : public tr::WithSurface<TrafficLightmanager> {
 public:
  static constexpr const char* kType = "TrafficLightmanager";

  float redLightToggleTime = 5.f;  // seconds per phase

  void start() override;
  void RedLightToggle();
  static void describe(auto& s) {
    s.field("redLightToggleTime", &TrafficLightmanager::redLightToggleTime);
    s.op("RedLightToggle", &TrafficLightmanager::RedLightToggle);
  }

  const std::vector<tr::ObjectRef>& redLights() const { return redLights_; }

 private:
  // The road that has green at a crossing; the other two show red.
  enum class Green { Player, FirstCross, SecondCross };
  void showGreen(std::size_t i, Green road);
  bool lightComplete(std::size_t i) const;

  std::vector<tr::ObjectRef> redLights_;  // the player's direction
  std::vector<tr::ObjectRef> greenLights_;
  std::vector<tr::ObjectRef> redLightsTraffic_;  // the first cross direction
  std::vector<tr::ObjectRef> greenLightsTraffic_;
  std::vector<tr::ObjectRef> redLightsTrafficSecond_;  // the second cross direction
  std::vector<tr::ObjectRef> greenLightsTrafficSecond_;
};

// Places a light rig on marker `Index` of the level's group under `initialPosition`.
class TrafficLightPosition : public tr::WithSurface<TrafficLightPosition> {
 public:
  static constexpr const char* kType = "TrafficLightPosition";

  tr::ObjectRef initialPosition;
  int Index = 0;

  void start() override;
  static void describe(auto& s) {
    s.field("initialPosition", &TrafficLightPosition::initialPosition);
    s.field("Index", &TrafficLightPosition::Index);
  }

 private:
  int level_ = 0;
};
