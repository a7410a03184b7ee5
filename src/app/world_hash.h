#pragma once
// A fingerprint of the world's state: every live object in scene order with its name, active
// flag and transform, every body's velocities, and the clock. Two runs that drive the same
// level with the same inputs end with the same hash; the bits of every float count.
#include <cstdint>

namespace tr {
class Engine;
}

namespace app {

std::uint64_t worldHash(const tr::Engine& engine);

}  // namespace app
