// SPDX-License-Identifier: MIT
#include "content/menus/menu_scenes.h"
#include "content/menus/menu_style.h"
#include "content/menus/ui_builder.h"
#include "platform/ui.h"

namespace content {

using namespace menu;

void buildWatchOverlay(tr::Scene& scene) {
  tr::GameObject& ui = screenCanvas(scene, "WatchCanvas", 50);
  ui.getComponent<tr::Canvas>()->navigable = false;
  // Small, in the corner the HUD's pedals leave empty while watching: the road stays in view.
  // Any key, click or touch skips, so the pill itself need not take the pointer.
  tr::GameObject& skip = element(scene, ui, "SkipHint", {1.f, 0.f}, {-150.f, 80.f}, {220.f, 84.f});
  auto& back = skip.addComponent<tr::Image>();
  back.sprite = "rounded";
  back.color = {0.05f, 0.06f, 0.08f, 0.55f};
  back.raycastTarget = false;
  icon(scene, skip, Icon::Next, {0.5f, 0.5f}, {-58.f, 0.f}, 44.f);
  text(scene, skip, "SkipText", {0.5f, 0.5f}, {22.f, 0.f}, {120.f, 80.f}, "SKIP", 38.f);
  tr::GameObject& tag = element(scene, ui, "ReplayTag", {0.f, 1.f}, {130.f, -64.f}, {200.f, 64.f});
  auto& tagBack = tag.addComponent<tr::Image>();
  tagBack.sprite = "rounded";
  tagBack.color = {0.05f, 0.06f, 0.08f, 0.55f};
  tagBack.raycastTarget = false;
  text(scene, tag, "ReplayText", {0.5f, 0.5f}, {0.f, 0.f}, {190.f, 60.f}, "REPLAY", 32.f,
       palette::kGold);
}

}  // namespace content
