// SPDX-License-Identifier: MIT
#include "platform/animation.h"

#include <cmath>
#include <numbers>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace tr {

// Swings the limbs by one shared sine, scaled by a weight that eases in and out with walking. Each
// call replaces a limb's whole local rotation, so one set earlier is lost.
void WalkCycle::lateUpdate() {
  const Animator* a = gameObject().getComponent<Animator>();
  const bool walking = a && a->getBool("isWalking");
  const float dt = engine().time().deltaTime;
  // At 4 per second a full change takes a quarter second, while the phase holds still once walking
  // ends.
  weight_ = math::moveTowards(weight_, walking ? 1.f : 0.f, dt * 4.f);
  if (walking)
    phase_ = std::fmod(phase_ + dt * stridesPerSecond * 2.f * std::numbers::pi_v<float>,
                       2.f * std::numbers::pi_v<float>);
  const float s = std::sin(phase_) * weight_;
  auto swing = [](const std::vector<ObjectRef>& limbs, float degrees) {
    for (std::size_t i = 0; i < limbs.size(); ++i) {
      GameObject* limb = limbs[i].get();
      if (!limb) continue;
      const float side = i % 2 == 0 ? 1.f : -1.f;
      limb->transform().setLocalEulerAngles({side * degrees, 0.f, 0.f});
    }
  };
  swing(legs, s * legSwing);
  swing(arms, -s * armSwing);
}

}  // namespace tr
