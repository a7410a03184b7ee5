#pragma once
#include "platform/engine.h"

// The swipe gear lever. Its class-wide flags hold the lever's position.
class DragHandler : public tr::Component {
 public:
  static constexpr const char* kType = "DragHandler";
  std::string_view typeName() const override { return kType; }

  static bool swipeup;
  static bool swipedown;

  static void registerClassFields();
};
