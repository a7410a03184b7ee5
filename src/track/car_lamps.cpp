// SPDX-License-Identifier: MIT
#include "track/car_lamps.h"

namespace {

// A tail lamp's lens lit, at rest and braking; the stop lamp's dark and lit; the reversing
// lamps' clear lens and lit. Lit ones are drawn unlit, so only their colour tells them apart.
constexpr tr::Vec4 kTailDim{0.62f, 0.05f, 0.04f, 1.f};
constexpr tr::Vec4 kTailBright{1.f, 0.2f, 0.14f, 1.f};
constexpr tr::Vec4 kStopDark{0.22f, 0.03f, 0.03f, 1.f};
constexpr tr::Vec4 kReverseClear{0.6f, 0.6f, 0.62f, 1.f};
constexpr tr::Vec4 kReverseLit{1.f, 1.f, 0.96f, 1.f};

void paint(const std::vector<tr::Ref<tr::MeshRenderer>>& renderers, tr::Vec4 colour, bool lit) {
  for (const auto& r : renderers) {
    if (!r) continue;
    r->material.color = colour;
    r->material.emission = lit ? 1.f : 0.f;
    r->material.gloss = lit ? 0.f : 0.8f;
  }
}

}  // namespace

void CarLamps::start() {
  show(false, false);
}

void CarLamps::lateUpdate() {
  const tr::CarController* c = car.get();
  if (!c) return;
  const bool braking = c->braking() > brakingFrom;
  const bool reversing = c->gear() < 0;
  // Paint is written only on a change: a still car asks for no new picture.
  if (shown_ && braking == braking_ && reversing == reversing_) return;
  show(braking, reversing);
}

void CarLamps::show(bool braking, bool reversing) {
  braking_ = braking;
  reversing_ = reversing;
  shown_ = true;
  paint(tail, braking ? kTailBright : kTailDim, true);
  paint(stop, braking ? kTailBright : kStopDark, braking);
  paint(reverse, reversing ? kReverseLit : kReverseClear, reversing);
}
