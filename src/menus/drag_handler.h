// SPDX-License-Identifier: MIT
#pragma once
// Touch gestures on controls: the swipe gear lever and press feedback for buttons.
#include "platform/audio.h"
#include "platform/engine.h"

class GameScenePort;

// The swipe gear lever. The run state holds its position (swipeup, swipedown); each accepted
// swipe (down into reverse, then up into forward) toggles the car's gear once.
class DragHandler : public tr::WithSurface<DragHandler> {
 public:
  static constexpr const char* kType = "DragHandler";

  tr::Vec3 downPosition{0.f};
  tr::ObjectRef gameSceneManagerObj;
  GameScenePort* gameScene() const;  // the controller whose gear the lever toggles

  tr::PointerMask pointerEvents() const override;
  void onPointerEvent(tr::PointerEventKind kind, const tr::PointerEvent& e) override;
  // The lever moved to its other position, as the swipe that is open now would move it: the
  // desktop's key for the lever, which so keeps the lever and the gear in step.
  void shift();
  // Moves the lever up a quarter screen into forward without touching the gear: the game's own
  // return to forward (a passenger boarding), which changes the gear itself and finds the lever
  // in reverse by where it is.
  void putBackUp();

  static void describe(auto& s) {
    s.field("downPosition", &DragHandler::downPosition);
    s.field("gameSceneManagerObj", &DragHandler::gameSceneManagerObj);
    s.op("shift", &DragHandler::shift);
  }

 private:
  void reverse();
  void moveDown();
  void moveUp();
  void moveKnob(float quarters);
};

// Press feedback: the control shrinks while pressed and springs back on release, with a tap
// sound for ordinary buttons; "Top", "Bottom", "Left" and "Right" are direction controls, which
// shrink at once and make no sound. Any press sets the time scale back to 1.
class ExampleClass : public tr::WithSurface<ExampleClass> {
 public:
  static constexpr const char* kType = "ExampleClass";

  tr::Ref<tr::AudioSource> audioSource;

  void start() override;
  tr::PointerMask pointerEvents() const override;
  void onPointerEvent(tr::PointerEventKind kind, const tr::PointerEvent& e) override;
  void Complete() {}
  bool isDirectionControl() const;
  static void describe(auto& s) {
    s.field("audioSource", &ExampleClass::audioSource);
    s.op("Complete", &ExampleClass::Complete);
  }
};
