#pragma once
#include "platform/engine.h"

// The swipe gear lever. Its position is in the run state (swipeup, swipedown).
class DragHandler : public tr::WithSurface<DragHandler> {
 public:
  static constexpr const char* kType = "DragHandler";
};
