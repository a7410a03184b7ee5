// SPDX-License-Identifier: MIT
#include "content/demo_scene.h"

#include "app_shell/demo_counter.h"
#include "content/menus/ui_builder.h"

namespace content {

// Builds two small scenes in code: a counter demo with a ground, a lamp and two buttons, and an
// overlay with a text on a dark panel. In the demo, both buttons call the one DemoCounter, which
// holds pointers to the label and the lamp, so those two are made before it and must live as long
// as it uses them.
void buildDemoScene(tr::Scene& scene) {
  tr::GameObject& ground = scene.createObject("Ground");
  ground.setTag("Road");
  ground.transform().setLocalScale({20.f, 1.f, 20.f});

  tr::GameObject& lamp = scene.createObject("Lamp");
  lamp.setTag("RedLightLayer");
  lamp.transform().setPosition({0.f, 3.f, 5.f});

  tr::GameObject& ui = canvas(scene, "Canvas");
  tr::Text& countLabel =
      label(scene, ui, "CountText", {0.5f, 0.5f}, {0.f, 120.f}, {600.f, 100.f}, "Count: 0");

  tr::GameObject& counterObject = scene.createObject("DemoManager");
  auto& counter = counterObject.addComponent<DemoCounter>();
  counter.label = &countLabel;
  counter.lamp = &lamp;

  const tr::Vec4 green{0.2f, 0.7f, 0.3f, 1.f};
  const tr::Vec4 blue{0.2f, 0.4f, 0.8f, 1.f};
  button(scene, ui, "PlusButton", {0.5f, 0.5f}, {-160.f, -60.f}, {260.f, 120.f}, green)
      .bind(counterObject, &DemoCounter::increment);
  // The 5 is bound with the method, so each press calls add(5).
  button(scene, ui, "PlusFiveButton", {0.5f, 0.5f}, {160.f, -60.f}, {260.f, 120.f}, blue)
      .bind(counterObject, &DemoCounter::add, 5);
}

void buildDemoOverlay(tr::Scene& scene) {
  tr::GameObject& ui = canvas(scene, "OverlayCanvas", 10);
  tr::GameObject& panel =
      element(scene, ui, "OverlayPanel", {0.5f, 0.5f}, {0.f, 0.f}, {800.f, 500.f});
  // Black at 0.6 alpha, so what lies behind the panel still shows through.
  panel.addComponent<tr::Image>().color = {0.f, 0.f, 0.f, 0.6f};
  label(scene, panel, "OverlayText", {0.5f, 0.5f}, {0.f, 0.f}, {700.f, 100.f}, "Overlay");
}

}  // namespace content
