#pragma once
#include "platform/engine.h"

// Rolling stones and the falling tree. The class-wide flag says the tree has fallen (a revive
// sets it so the fallen tree no longer fails the run).
class RollStone : public tr::Component {
 public:
  static constexpr const char* kType = "RollStone";
  std::string_view typeName() const override { return kType; }

  static bool isTreeCompletelyfall;

  static void registerClassFields();
};
