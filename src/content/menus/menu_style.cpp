// SPDX-License-Identifier: MIT
#include "content/menus/menu_style.h"

#include "content/menus/ui_builder.h"
#include "menus/drag_handler.h"

namespace content::menu {

namespace {

// Positions count from the middle of the parent, with y upwards. The pointer passes through, so an
// icon on a button doesn't take the button's presses.
tr::Image& shape(tr::Scene& s, tr::GameObject& parent, const char* name, tr::Vec2 at, tr::Vec2 size,
                 const char* sprite, tr::Vec4 colour) {
  tr::GameObject& o = element(s, parent, name, {0.5f, 0.5f}, at, size);
  auto& img = o.addComponent<tr::Image>();
  img.sprite = sprite;
  img.color = colour;
  img.raycastTarget = false;
  return img;
}

}  // namespace

tr::GameObject& screenCanvas(tr::Scene& scene, const std::string& name, int sortOrder) {
  tr::GameObject& c = canvas(scene, name, sortOrder);
  // The result isn't checked, so canvas() has to return an object that already carries a
  // tr::Canvas.
  c.getComponent<tr::Canvas>()->fitInside = true;
  return c;
}

// Covers the parent whatever its size, and keeps following it. The image takes the pointer unless
// the caller turns raycastTarget off, which is what the clear loading layers rely on.
tr::GameObject& fill(tr::Scene& scene, tr::GameObject& parent, const std::string& name,
                     tr::Vec4 colour) {
  tr::GameObject& o = element(scene, parent, name, {0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f});
  auto* rt = o.getComponent<tr::RectTransform>();
  // The size is added to the span between the anchors, so zero size means the parent's rect
  // exactly.
  rt->anchorMin = {0.f, 0.f};
  rt->anchorMax = {1.f, 1.f};
  o.addComponent<tr::Image>().color = colour;
  return o;
}

tr::GameObject& bar(tr::Scene& scene, tr::GameObject& parent, const std::string& name, bool top,
                    float height, tr::Vec4 colour) {
  tr::GameObject& o =
      element(scene, parent, name, {0.5f, top ? 1.f : 0.f}, {0.f, 0.f}, {0.f, height});
  auto* rt = o.getComponent<tr::RectTransform>();
  // Both anchors have the same y, so only the width stretches and the height stays as given.
  rt->anchorMin = {0.f, top ? 1.f : 0.f};
  rt->anchorMax = {1.f, top ? 1.f : 0.f};
  // The pivot sits on the edge the bar is anchored to, so the height grows into the screen: a top
  // bar of 150 covers the uppermost 150 units. With a central pivot half of it would hang outside.
  rt->pivot = {0.5f, top ? 1.f : 0.f};
  auto& img = o.addComponent<tr::Image>();
  img.color = colour;
  return o;
}

tr::Text& text(tr::Scene& scene, tr::GameObject& parent, const std::string& name, tr::Vec2 anchor,
               tr::Vec2 position, tr::Vec2 size, const std::string& words, float fontSize,
               tr::Vec4 colour) {
  tr::Text& t = label(scene, parent, name, anchor, position, size, words);
  t.fontSize = fontSize;
  t.color = colour;
  return t;
}

tr::GameObject& panel(tr::Scene& scene, tr::GameObject& parent, const std::string& name,
                      tr::Vec2 size, const std::string& title, tr::Vec4 colour) {
  tr::GameObject& p = element(scene, parent, name, {0.5f, 0.5f}, {0.f, 0.f}, size);
  auto& img = p.addComponent<tr::Image>();
  img.color = colour;
  img.sprite = "rounded";
  // The title is centred 75 below the top edge and is 100 high, so it takes the space from 25 to
  // 125 down; content should start lower. An empty title adds no child.
  if (!title.empty()) {
    text(scene, p, name + "Title", {0.5f, 1.f}, {0.f, -75.f}, {size.x - 80.f, 100.f}, title, 64.f,
         palette::kGold);
  }
  return p;
}

// Draws the symbol from simple shapes inside a square of the given size. The square's object is
// returned for each kind, and for None it is simply empty.
tr::GameObject& icon(tr::Scene& s, tr::GameObject& parent, Icon kind, tr::Vec2 anchor,
                     tr::Vec2 position, float size, tr::Vec4 c) {
  tr::GameObject& o = element(s, parent, "Icon", anchor, position, {size, size});
  const float u = size;  // shapes are laid out in shares of the square
  // Holes aren't cut out. They are a dark film over the shape, which keeps about 65 percent of its
  // brightness there, so a hole has to be added after the shape it darkens.
  const tr::Vec4 hole{0.f, 0.f, 0.f, 0.35f};
  // There is no default, so a new kind without a case compiles and gives an empty square.
  switch (kind) {
    case Icon::None:
      break;
    case Icon::Play:
    case Icon::Next:
      // Moved a little towards the tip, because a triangle's weight lies nearer its base and it
      // would look off centre otherwise.
      shape(s, o, "Tip", {u * 0.06f, 0.f}, {u * 0.7f, u * 0.8f}, "triangle-right", c);
      break;
    case Icon::Back:
    case Icon::Prev:
      shape(s, o, "Tip", {-u * 0.06f, 0.f}, {u * 0.7f, u * 0.8f}, "triangle-left", c);
      break;
    case Icon::Home:
      // The roof reaches down to -0.025 of the size and the walls up to 0.01, so they overlap
      // slightly and no seam shows.
      shape(s, o, "Roof", {0.f, u * 0.2f}, {u * 0.9f, u * 0.45f}, "triangle-up", c);
      shape(s, o, "Walls", {0.f, -u * 0.2f}, {u * 0.62f, u * 0.42f}, "", c);
      break;
    case Icon::Settings:
      // Two crossed bars, one wide and one tall. The wheel then covers their middle, and about
      // 0.115 of the size sticks out at each end as a tooth.
      for (float a : {0.f, 1.f}) {
        shape(s, o, "Tooth", {0.f, 0.f},
              {a > 0.f ? u * 0.22f : u * 0.95f, a > 0.f ? u * 0.95f : u * 0.22f}, "", c);
      }
      shape(s, o, "Wheel", {0.f, 0.f}, {u * 0.72f, u * 0.72f}, "circle", c);
      shape(s, o, "Hub", {0.f, 0.f}, {u * 0.3f, u * 0.3f}, "circle", hole);
      break;
    case Icon::Restart:
      shape(s, o, "Ring", {0.f, 0.f}, {u * 0.85f, u * 0.85f}, "circle", c);
      shape(s, o, "Hole", {0.f, 0.f}, {u * 0.5f, u * 0.5f}, "circle", hole);
      shape(s, o, "Arrow", {u * 0.28f, u * 0.3f}, {u * 0.36f, u * 0.36f}, "triangle-down", c);
      break;
    case Icon::Pause:
      shape(s, o, "Left", {-u * 0.17f, 0.f}, {u * 0.22f, u * 0.75f}, "", c);
      shape(s, o, "Right", {u * 0.17f, 0.f}, {u * 0.22f, u * 0.75f}, "", c);
      break;
    case Icon::Lock:
      shape(s, o, "Shackle", {0.f, u * 0.18f}, {u * 0.55f, u * 0.6f}, "circle", c);
      shape(s, o, "Gap", {0.f, u * 0.18f}, {u * 0.3f, u * 0.36f}, "circle", {0.f, 0.f, 0.f, 0.55f});
      // Comes last to hide the lower part of the ring: the body's top is at 0.10, while the ring
      // runs from -0.12 to 0.48. What remains visible is the arch.
      shape(s, o, "Body", {0.f, -u * 0.16f}, {u * 0.75f, u * 0.52f}, "rounded", c);
      break;
    case Icon::Coin:
      // The coin keeps its own two golds and ignores the colour passed in.
      shape(s, o, "Rim", {0.f, 0.f}, {u * 0.9f, u * 0.9f}, "circle", palette::kGold);
      shape(s, o, "Face", {0.f, 0.f}, {u * 0.62f, u * 0.62f}, "circle", {0.93f, 0.66f, 0.1f, 1.f});
      break;
    case Icon::Star:
      shape(s, o, "Up", {0.f, u * 0.08f}, {u * 0.9f, u * 0.7f}, "triangle-up", c);
      shape(s, o, "Down", {0.f, -u * 0.1f}, {u * 0.9f, u * 0.7f}, "triangle-down", c);
      break;
    case Icon::Music:
      shape(s, o, "Head", {-u * 0.14f, -u * 0.25f}, {u * 0.38f, u * 0.32f}, "circle", c);
      shape(s, o, "Stem", {u * 0.03f, u * 0.08f}, {u * 0.1f, u * 0.7f}, "", c);
      shape(s, o, "Flag", {u * 0.2f, u * 0.33f}, {u * 0.3f, u * 0.18f}, "", c);
      break;
    case Icon::Sound:
      shape(s, o, "Box", {-u * 0.25f, 0.f}, {u * 0.25f, u * 0.36f}, "", c);
      // The tip points into the box and the wide side faces the wave, which gives the outline of a
      // loudspeaker.
      shape(s, o, "Cone", {0.f, 0.f}, {u * 0.4f, u * 0.8f}, "triangle-left", c);
      shape(s, o, "Wave", {u * 0.34f, 0.f}, {u * 0.1f, u * 0.5f}, "rounded", c);
      break;
    case Icon::Close:
      text(s, o, "Cross", {0.5f, 0.5f}, {0.f, -u * 0.02f}, {u, u}, "X", u * 0.95f, c);
      break;
    case Icon::Info:
      shape(s, o, "Disc", {0.f, 0.f}, {u * 0.85f, u * 0.85f}, "circle", c);
      shape(s, o, "Dot", {0.f, u * 0.2f}, {u * 0.14f, u * 0.14f}, "circle", hole);
      shape(s, o, "Stem", {0.f, -u * 0.1f}, {u * 0.12f, u * 0.32f}, "", hole);
      break;
    case Icon::Link:
      shape(s, o, "Disc", {0.f, 0.f}, {u * 0.8f, u * 0.8f}, "circle", c);
      shape(s, o, "Tip", {u * 0.04f, 0.f}, {u * 0.36f, u * 0.4f}, "triangle-right", hole);
      break;
    case Icon::Road:
      shape(s, o, "Road", {0.f, 0.f}, {u * 0.6f, u * 0.9f}, "triangle-up", c);
      for (float y : {-0.25f, 0.05f}) {
        shape(s, o, "Dash", {0.f, u * y}, {u * 0.08f, u * 0.16f}, "", hole);
      }
      break;
    case Icon::Video:
      shape(s, o, "Screen", {-u * 0.08f, 0.f}, {u * 0.62f, u * 0.5f}, "rounded", c);
      shape(s, o, "Lens", {u * 0.33f, 0.f}, {u * 0.25f, u * 0.4f}, "triangle-left", c);
      break;
    case Icon::Check:
      shape(s, o, "Disc", {0.f, 0.f}, {u * 0.85f, u * 0.85f}, "circle", c);
      shape(s, o, "Mark", {0.f, 0.f}, {u * 0.35f, u * 0.35f}, "circle", hole);
      break;
    case Icon::Camera:
      shape(s, o, "Body", {0.f, -u * 0.05f}, {u * 0.85f, u * 0.55f}, "rounded", c);
      shape(s, o, "Lens", {0.f, -u * 0.05f}, {u * 0.32f, u * 0.32f}, "circle", hole);
      shape(s, o, "Top", {0.f, u * 0.26f}, {u * 0.3f, u * 0.14f}, "", c);
      break;
  }
  return o;
}

tr::Button& labelledButton(tr::Scene& scene, tr::GameObject& parent, const std::string& name,
                           tr::Vec2 anchor, tr::Vec2 position, tr::Vec2 size, tr::Vec4 colour,
                           const std::string& words, Icon kind, float fontSize) {
  tr::Button& b = button(scene, parent, name, anchor, position, size, colour);
  tr::GameObject& o = b.gameObject();
  o.getComponent<tr::Image>()->sprite = "rounded";
  // The icon takes 58 percent of the button's height up to 72 units: a height of 110 gives 63.8,
  // and 130 would give 75.4 and is held at 72.
  const float iconSize = std::min(size.y * 0.58f, 72.f);
  // Without words the icon stands alone in the middle. With Icon::None as well, the button gets
  // just an empty icon object, which suits callers that add their own content.
  if (words.empty()) {
    icon(scene, o, kind, {0.5f, 0.5f}, {0.f, 0.f}, iconSize);
  } else if (kind == Icon::None) {
    text(scene, o, name + "Label", {0.5f, 0.5f}, {0.f, 0.f}, {size.x - 30.f, size.y}, words,
         fontSize);
  } else {
    // Icon and label side by side, centred as one group.
    const float gap = 18.f;
    // The width is estimated at 0.62 of the font size per byte of text, not measured, and limited
    // to what the button has left. "PLAY" at 56 gives 138.88, under the limit of 280 on a button
    // of 420 by 130. "WATCH BEST" at 26 would need 161.2 and gets 147.2 on 250 by 60. The button
    // must be wider than its icon plus 68, or the width turns negative.
    const float textWidth = std::min(size.x - iconSize - gap - 50.f,
                                     fontSize * 0.62f * static_cast<float>(words.size()));
    const float group = iconSize + gap + textWidth;
    // For that "PLAY" button the group is 72 + 18 + 138.88 = 228.88 wide, so it starts at -114.44,
    // with the icon's centre at -78.44 and the label's at 45.
    const float left = -group / 2.f;
    icon(scene, o, kind, {0.5f, 0.5f}, {left + iconSize / 2.f, 0.f}, iconSize);
    tr::Text& t =
        text(scene, o, name + "Label", {0.5f, 0.5f}, {left + iconSize + gap + textWidth / 2.f, 0.f},
             {textWidth, size.y}, words, fontSize);
    // Left alignment keeps the gap to the icon fixed even where the estimated width is larger than
    // the real text.
    t.alignment = tr::Text::Align::Left;
  }
  o.addComponent<ExampleClass>();
  return b;
}

tr::Text& coinCounter(tr::Scene& scene, tr::GameObject& parent, const std::string& name,
                      tr::Vec2 anchor, tr::Vec2 position) {
  tr::GameObject& box = element(scene, parent, name, anchor, position, {300.f, 90.f});
  auto& img = box.addComponent<tr::Image>();
  img.sprite = "rounded";
  img.color = {0.f, 0.f, 0.f, 0.45f};
  img.raycastTarget = false;
  // The coin covers 18 to 82 units from the left edge, and the number's box starts at 92. The
  // number is left aligned, so it stays beside the coin as it gains digits.
  icon(scene, box, Icon::Coin, {0.f, 0.5f}, {50.f, 0.f}, 64.f);
  tr::Text& t = text(scene, box, name + "Text", {0.5f, 0.5f}, {42.f, 0.f}, {200.f, 90.f}, "0", 44.f,
                     palette::kGold);
  t.alignment = tr::Text::Align::Left;
  // Returns the text and not the box, so that the caller can keep it and write new amounts into
  // it; until then it reads 0.
  return t;
}

}  // namespace content::menu
