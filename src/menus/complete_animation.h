// SPDX-License-Identifier: MIT
#pragma once
// Slides the parts of the level-complete panel into place the first time it is shown: two
// elements to one place in 0.5 s, then two more in 0.2 s and 0.3 s.
#include "platform/engine.h"
#include "platform/ui.h"

class CompleteAnimation : public tr::WithSurface<CompleteAnimation> {
 public:
  static constexpr const char* kType = "CompleteAnimation";

  tr::Ref<tr::RectTransform> uGuiElement;
  tr::Ref<tr::RectTransform> uGuiElement1;
  tr::Ref<tr::RectTransform> uGuiElement2;
  tr::Ref<tr::RectTransform> uGuiElement3;
  tr::Vec2 targetPosition{0.f};
  tr::Vec2 targetPosition2{0.f};
  tr::Vec2 targetPosition3{0.f};

  void start() override { SlideIn(); }
  void SlideIn();
  void Method2();
  void MoveGuiElement(tr::Vec2 position);
  void MoveGuiElement1(tr::Vec2 position1);
  void MoveGuiElement2(tr::Vec2 position2);
  void MoveGuiElement3(tr::Vec2 position3);
  static void describe(auto& s) {
    s.field("uGuiElement", &CompleteAnimation::uGuiElement);
    s.field("uGuiElement1", &CompleteAnimation::uGuiElement1);
    s.field("uGuiElement2", &CompleteAnimation::uGuiElement2);
    s.field("uGuiElement3", &CompleteAnimation::uGuiElement3);
    s.field("targetPosition", &CompleteAnimation::targetPosition);
    s.field("targetPosition2", &CompleteAnimation::targetPosition2);
    s.field("targetPosition3", &CompleteAnimation::targetPosition3);
    s.op("SlideIn", &CompleteAnimation::SlideIn);
    s.op("Method2", &CompleteAnimation::Method2);
  }
};
