// SPDX-License-Identifier: MIT
#include "level_play/speedometer.h"

#include <cmath>
#include <string>

#include "platform/vehicle.h"

void Speedometer::update() {
  tr::Text* text = speedText.get();
  if (!text) return;
  for (const auto& ref : carList) {
    tr::GameObject* car = ref.get();
    if (!car || !car->activeInHierarchy()) continue;
    if (auto* c = car->getComponent<tr::CarController>()) {
      // Written only when it changes, so a still screen stays still.
      const std::string shown = std::to_string(std::lround(c->speedKmh())) + " km/h";
      if (text->text != shown) text->text = shown;
    }
    return;
  }
}
