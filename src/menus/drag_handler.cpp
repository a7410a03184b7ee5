// SPDX-License-Identifier: MIT
#include "menus/drag_handler.h"

#include "platform/tween.h"
#include "platform/ui.h"
#include "run_state/audio_switches.h"
#include "run_state/game_scene_port.h"
#include "run_state/run_state.h"

// Turns pointer gestures into movements of the gear lever and of pressed buttons. The lever notes
// where a press began and compares heights when the drag ends, while the swipe flags in the run
// state decide which direction is open. A swipe moves the knob, toggles the gear through the game
// scene and then updates the flags, and these three have to stay in step.
GameScenePort* DragHandler::gameScene() const {
  return gameScenePort(gameSceneManagerObj);
}

tr::PointerMask DragHandler::pointerEvents() const {
  return tr::pointerBit(tr::PointerEventKind::Down) | tr::pointerBit(tr::PointerEventKind::Drag) |
         tr::pointerBit(tr::PointerEventKind::EndDrag);
}

void DragHandler::reverse() {
  if (GameScenePort* g = gameScene()) g->reverseBtnAction();
}

void DragHandler::moveKnob(float quarters) {
  if (auto* rt = gameObject().getComponent<tr::RectTransform>()) {
    // A UI knob moves by its anchors, a quarter of its parent's height (the game's gate column
    // spans the screen): in the parent's proportions it keeps its place when the window changes
    // shape, where an offset in pixels would leave it between two gears.
    rt->anchorMin.y += 0.25f * quarters;
    // Both anchors move alike, so the knob keeps its size: one quarter down takes 0.75 to 0.5.
    rt->anchorMax.y += 0.25f * quarters;
    return;
  }
  tr::Transform& t = transform();
  // Without a RectTransform the step is in pixels: 270 on a screen 1080 high.
  t.setPosition(t.position() + tr::Vec3(0.f, engine().screen().height * 0.25f * quarters, 0.f));
}

// The knob moves without any check, so the caller must know that the lever is down. The flags end
// as moveUp() leaves them, which opens the swipe down.
void DragHandler::putBackUp() {
  moveKnob(+1.f);
  runState().swipeup = true;
  runState().swipedown = false;
}

void DragHandler::moveDown() {
  moveKnob(-1.f);
  if (gameScene()) {
    reverse();
    runState().swipedown = true;
    runState().swipeup = false;
  }
}

void DragHandler::moveUp() {
  moveKnob(+1.f);
  if (gameScene()) {
    reverse();
    runState().swipeup = true;
    runState().swipedown = false;
  }
}

void DragHandler::onPointerEvent(tr::PointerEventKind kind, const tr::PointerEvent& e) {
  if (kind == tr::PointerEventKind::Down) {
    downPosition = {e.position.x, e.position.y, 0.f};
    return;
  }
  if (kind != tr::PointerEventKind::EndDrag) return;
  // With neither flag set, only the swipe down is open, because the way up also needs swipedown. A
  // release at the height of the press does nothing.
  if (e.position.y < downPosition.y && !runState().swipedown) moveDown();
  if (e.position.y > downPosition.y && !runState().swipeup && runState().swipedown) moveUp();
}

void DragHandler::shift() {
  if (!runState().swipedown) {
    moveDown();
  } else if (!runState().swipeup) {
    moveUp();
  }
}

void ExampleClass::start() {
  auto& source = gameObject().addComponent<tr::AudioSource>();
  source.clip = "simple-tap";
  source.volume = 1.f;
  source.playOnAwake = false;
  audioSource = &source;
}

bool ExampleClass::isDirectionControl() const {
  const std::string& n = gameObject().name();
  return n == "Top" || n == "Bottom" || n == "Left" || n == "Right";
}

tr::PointerMask ExampleClass::pointerEvents() const {
  return tr::pointerBit(tr::PointerEventKind::Down) | tr::pointerBit(tr::PointerEventKind::Up);
}

void ExampleClass::onPointerEvent(tr::PointerEventKind kind, const tr::PointerEvent&) {
  tr::GameObject& o = gameObject();
  const float z = o.transform().localScale().z;
  if (kind == tr::PointerEventKind::Down) {
    engine().setTimeScale(1.f);
    // A quick tap releases during the 1 s shrink; without the cancel, two tweens would drive the
    // same scale.
    tr::tween::cancel(o);
    if (isDirectionControl()) {
      // The time is far shorter than a frame, so the change looks immediate.
      tr::tween::scale(o, {0.9f, 0.9f, z}, {.time = 5e-5f});
    } else {
      tr::tween::scale(o, {0.8f, 0.8f, z}, {});  // the package defaults: 1 s, ease-out expo
      if (audioSwitches().sound) {
        if (tr::AudioSource* s = audioSource.get()) s->play();
      }
    }
  } else if (kind == tr::PointerEventKind::Up) {
    tr::tween::cancel(o);
    if (isDirectionControl()) {
      tr::tween::scale(o, {1.f, 1.f, z}, {.time = 5e-5f});
    } else {
      tr::tween::scale(o, {1.f, 1.f, z}, {.time = 0.1f, .ease = tr::Ease::OutExpo},
                       [this] { Complete(); });
    }
  }
}
