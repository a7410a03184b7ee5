// SPDX-License-Identifier: MIT
#include "level_play/fail_cause_line.h"

// Turns a failure cause into a fixed sentence for the player; the pointers refer to string
// literals, so they stay valid and callers don't free them.
const char* failCauseLine(FailCause cause) {
  switch (cause) {
    case FailCause::OutOfTime:
      return "The countdown ran out before the finish.";
    case FailCause::Traffic:
      return "You crashed into another car.";
    case FailCause::Bus:
      return "You were hit by the bus.";
    case FailCause::Water:
      return "You drove into the water.";
    case FailCause::OffRoad:
      return "You fell off the road.";
    case FailCause::Stone:
      return "A rolling stone hit you.";
    case FailCause::Tree:
      return "A falling tree hit you.";
    case FailCause::RedLight:
      return "You ran a red light.";
  }
  // Catches a value without a case above, so the caller still gets a sentence.
  return "That run is over.";
}
