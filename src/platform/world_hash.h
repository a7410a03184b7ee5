// SPDX-License-Identifier: MIT
#pragma once
// A fingerprint of the world's state: every live object in scene order with its name, active
// flag and transform, every body's velocities, and the clock. Two runs that drive the same
// level with the same inputs end with the same hash; the bits of every float count. What only
// shows the player something beside the world (a ghost car, a best time: tagged "ShownOnly",
// with all below it) is left out.
#include <cstdint>

namespace tr {
class Engine;
class Scene;

inline constexpr const char* kShownOnlyTag = "ShownOnly";

std::uint64_t worldHash(const Engine& engine);
// The moving world of one scene, whatever else the session had loaded: every object with a body
// (its name, active flag, pose and velocities), and the clock. A replay's run is checked by it:
// what shows on the screens at the end (a revive offer, say) hangs on the adverts, which are no
// part of a run.
std::uint64_t bodiesHash(const Engine& engine, const Scene& scene);

}  // namespace tr
