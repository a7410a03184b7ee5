// SPDX-License-Identifier: MIT
#include "track/chase_camera_modes.h"

#include "run_state/run_state.h"

// Installs itself as the rules of the CarCamera on its own object, then overwrites that camera's
// offsets on each beforePlacement() call, picking the view from the camera's isRev and the run's
// boarding flag.
void ChaseCameraModes::awake() {
  camera_ = gameObject().getComponent<tr::CarCamera>();
  if (tr::CarCamera* c = camera_.get()) c->rules = this;
}

void ChaseCameraModes::onDestroy() {
  // Clears the hook only while it still points here, so rules installed by another object stay.
  if (tr::CarCamera* c = camera_.get(); c && c->rules == this) c->rules = nullptr;
}

void ChaseCameraModes::beforePlacement(tr::CarCamera& c) {
  c.angleFollowStrength = 0.f;
  if (!c.isRev) {
    c.height = 2.7f;
    c.heightOffset = 0.77f;
    c.forwardOffset = 1.5f;
    c.smoothing = 0.3f;
    tr::GameObject* panel = c.isHelpPanaltrue.get();
    if (c.distance < kHelpPanelDistance && panel && panel->activeInHierarchy()) {
      // Grows by 0.4 a call; the call that reaches 6 switches the button on.
      c.distance += kPullBackPerStep;
      if (c.distance >= kHelpPanelDistance) {
        if (tr::GameObject* ok = c.OkayButton.get()) ok->setActive(true);
      }
    }
  } else if (!runState().passengerReverseCamera) {
    c.height = 2.f;
    c.heightOffset = 1.f;
    c.forwardOffset = -1.f;
    c.smoothing = 0.5f;
    c.distance = -5.f;
  } else {
    c.height = 1.1f;
    c.heightOffset = 1.16f;
    c.forwardOffset = 2.2f;
    c.smoothing = 0.3f;
    c.distance = -3.5f;
  }
}
