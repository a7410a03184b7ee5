// SPDX-License-Identifier: MIT
#pragma once
// A fingerprint of everything a frame would draw: the visible objects' transforms, meshes,
// materials and cameras, the UI's rects, images and texts, the keyboard focus and the screen.
// Two frames with the same fingerprint draw the same picture, so a still screen need not be
// drawn again.
#include <cstdint>

namespace tr {

class Engine;

std::uint64_t pictureSignature(Engine& engine);

}  // namespace tr
