#pragma once
#include "platform/engine.h"

// Failure by a traffic crash. The run state's istrafficCarCollide holds the player's car while a
// crash is handled.
class TrafficCollision : public tr::WithSurface<TrafficCollision> {
 public:
  static constexpr const char* kType = "TrafficCollision";
};
