/*
 * Fills a scene with one canvas holding a flat backdrop and, above the middle, the scene's own
 * name as its title.
 */
#include "content/menu_placeholders.h"

#include "content/ui_builder.h"

namespace content {

void buildMenuPlaceholder(tr::Scene& scene) {
  tr::GameObject& ui = canvas(scene, scene.name() + "Canvas");
  tr::GameObject& backdrop = element(scene, ui, "Backdrop", {0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f});
  auto* rt = backdrop.getComponent<tr::RectTransform>();
  // Corner-to-corner anchors with a zero size stretch the backdrop over the whole canvas.
  rt->anchorMin = {0.f, 0.f};
  rt->anchorMax = {1.f, 1.f};
  backdrop.addComponent<tr::Image>().color = {0.12f, 0.2f, 0.35f, 1.f};
  label(scene, ui, "Title", {0.5f, 0.7f}, {0.f, 0.f}, {1200.f, 160.f}, scene.name());
}

}  // namespace content
