// SPDX-License-Identifier: MIT
#include "menus/complete_animation.h"

#include "platform/tween.h"

namespace {

// Slides four interface elements in two stages, using tweens whose callbacks write each new
// position back to an element. The first two set off together, and the completion callback of the
// first starts the other pair. An element that is not set reads as the origin and is skipped when
// written, so the sequence still reaches its second stage.
tr::Vec2 at(const tr::Ref<tr::RectTransform>& rt) {
  return rt ? rt->anchoredPosition : tr::Vec2(0.f);
}

void place(const tr::Ref<tr::RectTransform>& rt, tr::Vec2 p) {
  if (tr::RectTransform* r = rt.get()) r->anchoredPosition = p;
}

}  // namespace

void CompleteAnimation::SlideIn() {
  // Real time: the panel comes up whatever the time scale of the finished run.
  const tr::TweenOptions stage{.time = 0.5f, .ease = tr::Ease::OutSine, .ignoreTimeScale = true};
  // Only this tween carries the completion callback, so the second stage starts once, after its
  // 0.5 s.
  tr::tween::value(
      gameObject(), at(uGuiElement), targetPosition, stage,
      [this](tr::Vec2 p) { MoveGuiElement(p); }, [this] { Method2(); });
  tr::tween::value(gameObject(), at(uGuiElement1), targetPosition, stage,
                   [this](tr::Vec2 p) { MoveGuiElement1(p); });
}

void CompleteAnimation::Method2() {
  // Start positions are read here, when the first stage ends. The pair finishes about 0.7 s and
  // 0.8 s after SlideIn() began.
  tr::tween::value(gameObject(), at(uGuiElement2), targetPosition2,
                   {.time = 0.2f, .ease = tr::Ease::OutSine, .ignoreTimeScale = true},
                   [this](tr::Vec2 p) { MoveGuiElement2(p); });
  tr::tween::value(gameObject(), at(uGuiElement3), targetPosition3,
                   {.time = 0.3f, .ease = tr::Ease::OutSine, .ignoreTimeScale = true},
                   [this](tr::Vec2 p) { MoveGuiElement3(p); });
}

void CompleteAnimation::MoveGuiElement(tr::Vec2 position) {
  place(uGuiElement, position);
}

void CompleteAnimation::MoveGuiElement1(tr::Vec2 position1) {
  place(uGuiElement1, position1);
}

// The second stage moves its elements too: the panel's buttons slide up under the title.
void CompleteAnimation::MoveGuiElement2(tr::Vec2 position2) {
  place(uGuiElement2, position2);
}

void CompleteAnimation::MoveGuiElement3(tr::Vec2 position3) {
  place(uGuiElement3, position3);
}
