// SPDX-License-Identifier: MIT
#pragma once
// The brake controls: pressing "Bottom" pulls the hand brake, pressing "Top" releases it and the
// hold a revive puts on the car; letting go of either releases the hand brake.
#include "platform/engine.h"

class BrakesApply : public tr::WithSurface<BrakesApply> {
 public:
  static constexpr const char* kType = "BrakesApply";

  void start() override;
  tr::PointerMask pointerEvents() const override;
  void onPointerEvent(tr::PointerEventKind kind, const tr::PointerEvent& e) override;

 private:
  tr::ObjectRef manager_;
};
