// SPDX-License-Identifier: MIT
#include <array>
#include <string>

#include "platform/physics.h"

namespace tr {

namespace {
// The engine's fixed layers and the game's own, by number.
const std::array<std::string_view, PhysicsLayers::kCount>& names() {
  static const std::array<std::string_view, PhysicsLayers::kCount> table = [] {
    // Numbers not assigned below stay empty, which marks a layer without a name.
    std::array<std::string_view, PhysicsLayers::kCount> t{};
    t[0] = "Default";
    t[1] = "TransparentFX";
    t[2] = "Ignore Raycast";
    t[4] = "Water";
    t[5] = "UI";
    t[8] = "WrongPath";
    t[9] = "Traffic";
    t[10] = "Player";
    t[PhysicsLayers::kCameraBlock] = "CameraBlock";
    return t;
  }();
  return table;
}
}  // namespace

int PhysicsLayers::byName(std::string_view name) {
  const auto& t = names();
  for (int i = 0; i < kCount; ++i) {
    // Unnamed slots are skipped, so an empty name gives -1 and not the first gap in the table.
    if (!t[static_cast<std::size_t>(i)].empty() && t[static_cast<std::size_t>(i)] == name) return i;
  }
  return -1;
}

std::string_view PhysicsLayers::name(int layer) {
  if (layer < 0 || layer >= kCount) return {};
  return names()[static_cast<std::size_t>(layer)];
}

// Names that match no layer add no bit, and an empty list gives 0. "Traffic" and "Player" are
// layers 9 and 10, so together they give 512 + 1024 = 1536.
std::uint32_t PhysicsLayers::mask(std::initializer_list<std::string_view> list) {
  std::uint32_t m = 0;
  for (auto n : list) {
    int l = byName(n);
    if (l >= 0) m |= 1u << l;
  }
  return m;
}

}  // namespace tr
