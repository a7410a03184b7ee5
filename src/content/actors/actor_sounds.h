// SPDX-License-Identifier: MIT
#pragma once
// The sounds the scene's things carry: the player's car on the road, the traffic's and the
// bus's engines and tyres, the bus's horn, the stone's roll, the tree's fall, and the place's
// ambience and music. Each is a source on the thing, placed in the world where it moves.
#include "platform/engine.h"
#include "run_state/level_rules.h"

namespace tr {
class CarController;
}
class GameSceneManager;

namespace content {

void playerCarSounds(tr::Scene& s, tr::GameObject& car, tr::CarController& controller);
void trafficCarSounds(tr::Scene& s, tr::GameObject& car, int kind);
void busSounds(tr::Scene& s, tr::GameObject& bus);
void stoneSounds(tr::GameObject& stone);
void fallingTreeSounds(tr::GameObject& tree);
// The game's music for the place, its game-over sound and its ambience.
void placeSounds(tr::Scene& s, GameSceneManager& m, Environment place);

}  // namespace content
