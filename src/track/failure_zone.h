// SPDX-License-Identifier: MIT
#pragma once
// What a failure zone stands for, on the zone's own object: the failure-zone rule reads it to
// tell the player why the run ended. A zone without one is a fall.
#include "platform/engine.h"
#include "run_state/fail_cause.h"

class FailureZone : public tr::WithSurface<FailureZone> {
 public:
  static constexpr const char* kType = "FailureZone";

  FailCause cause = FailCause::OffRoad;

  // The cause of the zone on `zone`.
  static FailCause of(tr::GameObject& zone) {
    const FailureZone* z = zone.getComponent<FailureZone>();
    return z ? z->cause : FailCause::OffRoad;
  }
};
