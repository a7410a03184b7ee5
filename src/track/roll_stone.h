#pragma once
#include "platform/engine.h"

// Rolling stones and the falling tree. The run state's isTreeCompletelyfall says the tree has
// fallen (a revive sets it so the fallen tree no longer fails the run).
class RollStone : public tr::WithSurface<RollStone> {
 public:
  static constexpr const char* kType = "RollStone";
};
