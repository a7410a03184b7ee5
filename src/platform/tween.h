// SPDX-License-Identifier: MIT
#pragma once
// Tweens: a value, a position or a scale moved from one value to another over a time with an
// easing curve, calling back on every step and at the end. A tween belongs to a scene object
// (its owner) and ends with it; the steps run in the owner's frame update, so a tween frozen by
// the time scale stands still unless it asks for real time.
//
//   tr::tween::value(obj, from, to, {.time = 0.5f, .ease = tr::Ease::OutSine},
//                    [&](tr::Vec2 p) { rt->anchoredPosition = p; }, [&] { next(); });
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/component.h"
#include "platform/math.h"

namespace tr {

class GameObject;

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InExpo,
  OutExpo,
  InOutExpo,
  OutBack,
};

// The eased share of the way for t in [0, 1]; f(0) = 0 and f(1) = 1 for every curve.
float ease(Ease curve, float t);

struct TweenOptions {
  float time = 1.f;  // seconds; 0 or less finishes on the first step
  float delay = 0.f;
  Ease ease = Ease::OutExpo;  // the package default
  bool ignoreTimeScale = false;
};

using TweenId = std::uint64_t;

// Runs the tweens of one object. Added to the owner on its first tween.
class Tweener : public WithSurface<Tweener> {
 public:
  static constexpr const char* kType = "Tweener";

  // `step` gets the eased share of the way (0 … 1, past 1 for overshooting curves).
  TweenId add(TweenOptions options, std::function<void(float)> step,
              std::function<void()> complete);
  void cancel(TweenId id);
  void cancelAll();
  bool running(TweenId id) const;
  std::size_t count() const { return tweens_.size(); }

  void update() override;

 private:
  struct Entry {
    TweenId id;
    TweenOptions options;
    std::function<void(float)> step;
    std::function<void()> complete;
    float elapsed = 0.f;
  };
  std::vector<Entry> tweens_;
  TweenId next_ = 1;
};

namespace tween {

// Each returns the tween's id on `owner`'s tweener.
TweenId value(GameObject& owner, float from, float to, TweenOptions options,
              std::function<void(float)> onUpdate, std::function<void()> onComplete = {});
TweenId value(GameObject& owner, Vec2 from, Vec2 to, TweenOptions options,
              std::function<void(Vec2)> onUpdate, std::function<void()> onComplete = {});
TweenId value(GameObject& owner, Vec3 from, Vec3 to, TweenOptions options,
              std::function<void(Vec3)> onUpdate, std::function<void()> onComplete = {});
// The object's local position and local scale, from where they are now.
TweenId move(GameObject& target, Vec3 to, TweenOptions options,
             std::function<void()> onComplete = {});
TweenId scale(GameObject& target, Vec3 to, TweenOptions options,
              std::function<void()> onComplete = {});
// Ends every tween of the object without calling their completions.
void cancel(GameObject& owner);

}  // namespace tween
}  // namespace tr
