// SPDX-License-Identifier: MIT
#include "platform/tween.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"

namespace tr {

namespace {
// Runs timed interpolations as a list of entries on a per-object Tweener, which is found or added
// when a tween is asked for. The typed helpers wrap the caller's callback in one that turns a
// share of the way into a value, so the list itself deals in floats only. Each update advances the
// clocks, calls the steps, sweeps out the dead entries and then runs the completions. An id of 0
// marks a dead entry, which lets callbacks cancel or add tweens while the list is being walked.
constexpr float kPi = 3.14159265358979f;
}

float ease(Ease curve, float t) {
  t = std::clamp(t, 0.f, 1.f);
  switch (curve) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.f - std::cos(t * kPi / 2.f);
    case Ease::OutSine:
      return std::sin(t * kPi / 2.f);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1.f) / 2.f;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1.f - (1.f - t) * (1.f - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2.f * t * t : 1.f - std::pow(-2.f * t + 2.f, 2.f) / 2.f;
    case Ease::InExpo:
      // The power alone gives 2^-10, about 0.001, at t = 0, so the end point is set by hand;
      // OutExpo does the same at 1.
      return t <= 0.f ? 0.f : std::pow(2.f, 10.f * t - 10.f);
    case Ease::OutExpo:
      return t >= 1.f ? 1.f : 1.f - std::pow(2.f, -10.f * t);
    case Ease::InOutExpo:
      if (t <= 0.f || t >= 1.f) return t;
      return t < 0.5f ? std::pow(2.f, 20.f * t - 10.f) / 2.f
                      : (2.f - std::pow(2.f, -20.f * t + 10.f)) / 2.f;
    case Ease::OutBack: {
      constexpr float c1 = 1.70158f, c3 = c1 + 1.f;
      // At t = 0.5 this is 1 - 0.338 + 0.425, about 1.088: past the target before it settles on 1.
      return 1.f + c3 * std::pow(t - 1.f, 3.f) + c1 * std::pow(t - 1.f, 2.f);
    }
  }
  return t;
}

TweenId Tweener::add(TweenOptions options, std::function<void(float)> step,
                     std::function<void()> complete) {
  const TweenId id = next_++;
  tweens_.push_back({id, options, std::move(step), std::move(complete)});
  return id;
}

void Tweener::cancel(TweenId id) {
  for (auto& t : tweens_) {
    if (t.id == id) t.id = 0;  // dropped at the next step; callbacks may be running
  }
}

void Tweener::cancelAll() {
  for (auto& t : tweens_) t.id = 0;
}

bool Tweener::running(TweenId id) const {
  return id != 0 &&
         std::any_of(tweens_.begin(), tweens_.end(), [id](const Entry& e) { return e.id == id; });
}

void Tweener::update() {
  const Time& time = engine().time();
  // A callback may start new tweens (a second stage): step only those that were there.
  const std::size_t n = tweens_.size();
  std::vector<std::function<void()>> completions;
  for (std::size_t i = 0; i < n; ++i) {
    if (tweens_[i].id == 0) continue;
    Entry& e = tweens_[i];
    e.elapsed += e.options.ignoreTimeScale ? time.unscaledDeltaTime : time.deltaTime;
    // With a delay of 0.5, a time of 0.5 and 0.6 elapsed, t is 0.1 and the curve gets 0.2. During
    // the delay the step isn't called at all.
    const float t = e.elapsed - e.options.delay;
    if (t < 0.f) continue;
    const bool done = e.options.time <= 0.f || t >= e.options.time;
    const float share = done ? 1.f : ease(e.options.ease, t / e.options.time);
    const TweenId id = e.id;
    auto step = e.step;  // the entry may move while the callback adds tweens
    if (step) step(share);
    if (done) {
      // Looked up again by id, as the step may have moved the entries. If the step cancelled its
      // own tween, the id is already 0, nothing matches and no completion runs.
      for (auto& x : tweens_) {
        if (x.id == id) {
          if (x.complete) completions.push_back(std::move(x.complete));
          x.id = 0;
        }
      }
    }
  }
  std::erase_if(tweens_, [](const Entry& e) { return e.id == 0; });
  // Completions run last, from a local list, so they can add tweens freely; a cancel made by one
  // of them doesn't stop those already collected.
  for (auto& c : completions) c();
}

namespace tween {

namespace {
Tweener& tweenerOf(GameObject& owner) {
  if (Tweener* t = owner.getComponent<Tweener>()) return *t;
  return owner.addComponent<Tweener>();
}
}  // namespace

TweenId value(GameObject& owner, float from, float to, TweenOptions options,
              std::function<void(float)> onUpdate, std::function<void()> onComplete) {
  return tweenerOf(owner).add(
      options,
      [=](float s) {
        if (onUpdate) onUpdate(from + (to - from) * s);
      },
      std::move(onComplete));
}

TweenId value(GameObject& owner, Vec2 from, Vec2 to, TweenOptions options,
              std::function<void(Vec2)> onUpdate, std::function<void()> onComplete) {
  return tweenerOf(owner).add(
      options,
      [=](float s) {
        if (onUpdate) onUpdate(from + (to - from) * s);
      },
      std::move(onComplete));
}

TweenId value(GameObject& owner, Vec3 from, Vec3 to, TweenOptions options,
              std::function<void(Vec3)> onUpdate, std::function<void()> onComplete) {
  return tweenerOf(owner).add(
      options,
      [=](float s) {
        if (onUpdate) onUpdate(from + (to - from) * s);
      },
      std::move(onComplete));
}

TweenId move(GameObject& target, Vec3 to, TweenOptions options, std::function<void()> onComplete) {
  ObjectRef ref(target);
  // The start is read at the call, not when the delay ends, so a move made during the delay is
  // overwritten by the first step.
  const Vec3 from = target.transform().localPosition();
  return value(
      target, from, to, options,
      [ref](Vec3 p) {
        if (GameObject* o = ref.get()) o->transform().setLocalPosition(p);
      },
      std::move(onComplete));
}

TweenId scale(GameObject& target, Vec3 to, TweenOptions options, std::function<void()> onComplete) {
  ObjectRef ref(target);
  const Vec3 from = target.transform().localScale();
  return value(
      target, from, to, options,
      [ref](Vec3 s) {
        if (GameObject* o = ref.get()) o->transform().setLocalScale(s);
      },
      std::move(onComplete));
}

void cancel(GameObject& owner) {
  if (Tweener* t = owner.getComponent<Tweener>()) t->cancelAll();
}

}  // namespace tween
}  // namespace tr
