#pragma once
// The brake controls: pressing "Bottom" pulls the hand brake, pressing "Top" releases it and the
// hold a revive puts on the car; letting go of either releases the hand brake.
#include "platform/engine.h"

class BrakesApply : public tr::Component {
 public:
  static constexpr const char* kType = "BrakesApply";
  std::string_view typeName() const override { return kType; }

  static bool brake;  // the car is held (set by a revive)
  static bool isStarted;
  static bool isCamStarted;

  void start() override;
  tr::PointerMask pointerEvents() const override;
  void onPointerEvent(tr::PointerEventKind kind, const tr::PointerEvent& e) override;
  static void registerClassFields();

 private:
  tr::ObjectRef manager_;
};
