#pragma once
#include "platform/engine.h"

// Failure by a traffic crash. Its class-wide flag holds the player's car while a crash is handled.
class TrafficCollision : public tr::Component {
 public:
  static constexpr const char* kType = "TrafficCollision";
  std::string_view typeName() const override { return kType; }

  static bool istrafficCarCollide;

  static void registerClassFields();
};
