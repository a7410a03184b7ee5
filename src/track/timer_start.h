#pragma once
// The countdown-start control: the first press starts the countdown (in level mode) and lets the
// road check show its warning.
#include "platform/engine.h"

class TimerStart : public tr::Component {
 public:
  static constexpr const char* kType = "TimerStart";
  std::string_view typeName() const override { return kType; }

  tr::ObjectRef timermanager;  // "TimeManager"

  tr::PointerMask pointerEvents() const override {
    return tr::pointerBit(tr::PointerEventKind::Down);
  }
  void onPointerEvent(tr::PointerEventKind kind, const tr::PointerEvent& e) override;
  void describe(tr::Members& m) override;
};
