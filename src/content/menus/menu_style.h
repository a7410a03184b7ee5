// SPDX-License-Identifier: MIT
#pragma once
// The look of the game's menus: screen canvases laid out on 1920 × 1080 that fit any window,
// titles, panels, and buttons that carry a label and a simple icon.
#include <string>

#include "platform/engine.h"
#include "platform/ui.h"

namespace content::menu {

namespace palette {
inline constexpr tr::Vec4 kBackdrop{0.07f, 0.10f, 0.16f, 1.f};
inline constexpr tr::Vec4 kBand{0.11f, 0.16f, 0.25f, 1.f};
inline constexpr tr::Vec4 kBar{0.04f, 0.06f, 0.10f, 0.92f};
inline constexpr tr::Vec4 kPanel{0.09f, 0.13f, 0.21f, 0.97f};
inline constexpr tr::Vec4 kGo{0.18f, 0.68f, 0.32f, 1.f};     // play, next, buy
inline constexpr tr::Vec4 kPlain{0.22f, 0.32f, 0.48f, 1.f};  // navigation
inline constexpr tr::Vec4 kWarm{0.93f, 0.62f, 0.13f, 1.f};   // free ride, rate
inline constexpr tr::Vec4 kStop{0.78f, 0.22f, 0.2f, 1.f};    // quit, locked
inline constexpr tr::Vec4 kText{0.96f, 0.97f, 1.f, 1.f};
inline constexpr tr::Vec4 kMuted{0.66f, 0.72f, 0.82f, 1.f};
inline constexpr tr::Vec4 kGold{1.f, 0.8f, 0.2f, 1.f};
inline constexpr tr::Vec4 kSilver{0.8f, 0.84f, 0.9f, 1.f};
inline constexpr tr::Vec4 kBronze{0.85f, 0.52f, 0.27f, 1.f};
inline constexpr tr::Vec4 kDim{0.f, 0.f, 0.f, 0.6f};
}  // namespace palette

enum class Icon {
  None,
  Play,
  Back,
  Next,
  Prev,
  Home,
  Settings,
  Restart,
  Pause,
  Lock,
  Coin,
  Star,
  Music,
  Sound,
  Close,
  Info,
  Link,
  Road,
  Video,
  Check,
  Camera,
};

// A screen canvas that fits 1920 × 1080 into any window.
tr::GameObject& screenCanvas(tr::Scene& scene, const std::string& name, int sortOrder = 0);
// A full-screen image under `parent`.
tr::GameObject& fill(tr::Scene& scene, tr::GameObject& parent, const std::string& name,
                     tr::Vec4 colour);
// A bar across the top or bottom of `parent`, `height` units high.
tr::GameObject& bar(tr::Scene& scene, tr::GameObject& parent, const std::string& name, bool top,
                    float height, tr::Vec4 colour);
tr::Text& text(tr::Scene& scene, tr::GameObject& parent, const std::string& name, tr::Vec2 anchor,
               tr::Vec2 position, tr::Vec2 size, const std::string& words, float fontSize,
               tr::Vec4 colour = palette::kText);
// A rounded panel, with a title along its top when `title` is not empty.
tr::GameObject& panel(tr::Scene& scene, tr::GameObject& parent, const std::string& name,
                      tr::Vec2 size, const std::string& title, tr::Vec4 colour = palette::kPanel);
// An icon drawn from simple shapes in a square of `size` units.
tr::GameObject& icon(tr::Scene& scene, tr::GameObject& parent, Icon kind, tr::Vec2 anchor,
                     tr::Vec2 position, float size, tr::Vec4 colour = palette::kText);
// A rounded button with an icon on its left and its label beside it (or the icon alone when
// the label is empty); pressing it shrinks it for a moment.
tr::Button& labelledButton(tr::Scene& scene, tr::GameObject& parent, const std::string& name,
                           tr::Vec2 anchor, tr::Vec2 position, tr::Vec2 size, tr::Vec4 colour,
                           const std::string& label, Icon kind, float fontSize = 40.f);
// A coin counter: the coin icon and a number label, which is returned.
tr::Text& coinCounter(tr::Scene& scene, tr::GameObject& parent, const std::string& name,
                      tr::Vec2 anchor, tr::Vec2 position);

}  // namespace content::menu
