// SPDX-License-Identifier: MIT
#include "content/menus/ui_builder.h"

namespace content {

// Creates canvases and the plain elements placed under them. The label and button helpers both go
// through element for the object and its RectTransform, then add their own components. The
// returned references let callers go on setting fields such as alignment or sprite.
tr::GameObject& canvas(tr::Scene& scene, const std::string& name, int sortOrder) {
  tr::GameObject& o = scene.createObject(name);
  o.addComponent<tr::Canvas>().sortOrder = sortOrder;
  o.addComponent<tr::RectTransform>();
  return o;
}

tr::GameObject& element(tr::Scene& scene, tr::GameObject& parent, const std::string& name,
                        tr::Vec2 anchor, tr::Vec2 position, tr::Vec2 size) {
  tr::GameObject& o = scene.createObject(name, &parent);
  auto& rt = o.addComponent<tr::RectTransform>();
  // With both anchors at one point the element does not stretch with its parent, so sizeDelta is
  // its actual size: {300, 50} gives 300 by 50 units.
  rt.anchorMin = rt.anchorMax = anchor;
  rt.anchoredPosition = position;
  rt.sizeDelta = size;
  return o;
}

tr::Text& label(tr::Scene& scene, tr::GameObject& parent, const std::string& name, tr::Vec2 anchor,
                tr::Vec2 position, tr::Vec2 size, const std::string& text) {
  tr::GameObject& o = element(scene, parent, name, anchor, position, size);
  auto& t = o.addComponent<tr::Text>();
  t.text = text;
  return t;
}

tr::Button& button(tr::Scene& scene, tr::GameObject& parent, const std::string& name,
                   tr::Vec2 anchor, tr::Vec2 position, tr::Vec2 size, tr::Vec4 colour) {
  tr::GameObject& o = element(scene, parent, name, anchor, position, size);
  o.addComponent<tr::Image>().color = colour;
  return o.addComponent<tr::Button>();
}

}  // namespace content
