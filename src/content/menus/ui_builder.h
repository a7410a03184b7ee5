// SPDX-License-Identifier: MIT
#pragma once
// Small helpers for scene builders that lay out UI objects.
#include <string>

#include "platform/engine.h"
#include "platform/ui.h"

namespace content {

tr::GameObject& canvas(tr::Scene& scene, const std::string& name, int sortOrder = 0);
// A UI element under `parent`: anchored at `anchor` (0..1 in the parent), offset and sized in
// canvas units.
tr::GameObject& element(tr::Scene& scene, tr::GameObject& parent, const std::string& name,
                        tr::Vec2 anchor, tr::Vec2 position, tr::Vec2 size);
tr::Text& label(tr::Scene& scene, tr::GameObject& parent, const std::string& name, tr::Vec2 anchor,
                tr::Vec2 position, tr::Vec2 size, const std::string& text);
tr::Button& button(tr::Scene& scene, tr::GameObject& parent, const std::string& name,
                   tr::Vec2 anchor, tr::Vec2 position, tr::Vec2 size, tr::Vec4 colour);

}  // namespace content
