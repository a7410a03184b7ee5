// SPDX-License-Identifier: MIT
#include "level_play/rev_counter.h"

#include <algorithm>
#include <cmath>

#include "platform/vehicle.h"

// Each update finds the first active car in the list, turns its engine speed into a number of lit
// lights and its gear into a label, and writes both to the HUD. The static helpers hold no state;
// shownLit_ remembers the count last painted, so the lights are recoloured only when it changes.
// The share of the red line is rounded up: 900 of 6000 rpm on 10 lights gives 1.5, so two light.
int RevCounter::litLights(float rpm, float maxRpm, int count) {
  // The negated comparisons also catch NaN, which a plain `<= 0` test would let through.
  if (!(rpm > 0.f) || !(maxRpm > 0.f) || !std::isfinite(rpm) || count <= 0) return 0;
  const float share = std::min(rpm / maxRpm, 1.f);
  return std::clamp(static_cast<int>(std::ceil(share * static_cast<float>(count))), 1, count);
}

std::string RevCounter::gearLabel(int gear) {
  if (gear < 0) return "R";
  if (gear == 0) return "N";
  return std::to_string(gear);
}

tr::Vec4 RevCounter::lightColour(int index, int count, bool lit) {
  if (!lit) return {1.f, 1.f, 1.f, 0.16f};
  // The middle of the light's slot picks its colour: of 10 lights, index 5 (0.55) is green, 6
  // (0.65) amber and 8 (0.85) red.
  const float at = (static_cast<float>(index) + 0.5f) / static_cast<float>(std::max(count, 1));
  if (at > 0.8f) return {1.f, 0.22f, 0.16f, 1.f};
  if (at > 0.6f) return {1.f, 0.74f, 0.12f, 1.f};
  return {0.35f, 0.92f, 0.45f, 1.f};
}

void RevCounter::update() {
  for (const auto& ref : carList) {
    tr::GameObject* car = ref.get();
    if (!car || !car->activeInHierarchy()) continue;
    auto* c = car->getComponent<tr::CarController>();
    if (!c) return;
    const int count = static_cast<int>(lights.size());
    const int lit = litLights(c->rpm(), c->tuning.maxRpm, count);
    // Written only when they change, so a still screen stays still.
    if (lit != shownLit_) {
      // The first update always gets here, since shownLit_ starts at -1 and litLights returns no
      // negative count.
      for (int k = 0; k < count; ++k) {
        if (tr::Image* light = lights[static_cast<std::size_t>(k)].get()) {
          light->color = lightColour(k, count, k < lit);
        }
      }
      shownLit_ = lit;
    }
    if (tr::Text* t = gearText.get()) {
      const std::string shown = gearLabel(c->gear());
      if (t->text != shown) t->text = shown;
    }
    return;
  }
}
