// SPDX-License-Identifier: MIT
#include "track/decorative_effects.h"

namespace {
constexpr tr::Vec4 kGreen{0.f, 1.f, 0.f, 1.f};
constexpr tr::Vec4 kWhite{1.f, 1.f, 1.f, 1.f};

tr::MeshRenderer* rendererOf(const tr::ObjectRef& r) {
  tr::GameObject* o = r.get();
  return o ? o->getComponent<tr::MeshRenderer>() : nullptr;
}
}  // namespace

void MatScript::start() {
  startRoutine(chase());
}

tr::Routine MatScript::chase() {
  while (true) {
    if (arrowList.size() < 3) co_return;  // the cycle is made for three arrows
    thisRend_ = rendererOf(arrowList[static_cast<std::size_t>(index_)]);
    index_ = index_ == 2 ? 0 : index_ + 1;
    for (int i = 0; i < 3; ++i) {
      if (i == index_) continue;
      if (tr::MeshRenderer* r = rendererOf(arrowList[static_cast<std::size_t>(i)])) {
        r->material.color = kGreen;
      }
    }
    for (float t = 0.f; t < 1.f; t += 0.1f) {
      if (tr::MeshRenderer* r = thisRend_.get()) r->material.color = kWhite;
      co_await tr::next_frame();
      // The light stands while the game's clock does (paused): a still picture behind the pause
      // menu is not drawn again, where a running light redrew the whole view five times a second.
      while (engine().time().timeScale == 0.f) co_await tr::next_frame();
    }
    co_await tr::next_frame();
  }
}

void MatScript1::start() {
  colors = {{1, 1, 1, 1}, {0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 0, 1, 1}};
  if (!arrowList.empty()) thisRend_ = rendererOf(arrowList[0]);
  startRoutine(drift());
}

tr::Routine MatScript1::drift() {
  while (true) {
    // The first five only: magenta is never picked.
    target_ = colors[static_cast<std::size_t>(random_.range(0, 5))];
    float progress = 0.f;
    while (progress < 1.f) {
      const float dt = engine().time().deltaTime;
      if (tr::MeshRenderer* r = thisRend_.get()) {
        const tr::Vec4 now = r->material.getColor("_Color");
        r->material.setColor("_Color", now + (target_ - now) * tr::math::clamp01(dt * progress));
      }
      progress += dt / kTransitionTime;
      co_await tr::next_frame();
    }
    co_await tr::next_frame();
  }
}

void OffsetScript::update() {
  if (auto* r = gameObject().getComponent<tr::MeshRenderer>()) {
    const auto t = static_cast<float>(engine().time().time);
    // Computed from total time, not accumulated: a ScrollX of 0.5 gives an offset of 5 at ten
    // seconds.
    r->material.textureOffset = {t * ScrollX, t * ScrollY};
  }
}
