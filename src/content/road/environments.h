// SPDX-License-Identifier: MIT
#pragma once
// The three environment objects of the game scene, switched off until the level switches one
// on, with the track of the level being loaded ("LevelNo", "Mode") built into its own: one
// environment's geometry is in memory at a time.
#include "content/level_content.h"
#include "platform/engine.h"
#include "run_state/level_rules.h"

class GameSceneManager;

namespace content {

struct BuiltEnvironment {
  Environment environment = Environment::Mountain;
  const Track* track = nullptr;  // nullptr: the stand-in strip was built instead
  float fogEnd = 900.f;
};

BuiltEnvironment buildEnvironments(tr::Scene& scene, GameSceneManager& manager,
                                   const LevelTable& table, const LevelCatalogue& levels);

}  // namespace content
