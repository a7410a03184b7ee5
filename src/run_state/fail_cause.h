// SPDX-License-Identifier: MIT
#pragma once
// Why a run failed: what the failure panels tell the player.

enum class FailCause {
  OutOfTime,
  Traffic,
  Bus,
  Water,
  OffRoad,  // a fall off a bridge, down a drop, or off the world
  Stone,
  Tree,
  RedLight,
};
