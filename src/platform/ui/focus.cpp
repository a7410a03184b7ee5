// SPDX-License-Identifier: MIT
#include "platform/ui/focus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/ui/event_system.h"
#include "platform/ui/widgets.h"

namespace tr {

namespace {

// Moves a focus among buttons by key and presses the focused one through the event system, as a
// tap would. On a key, process takes the candidates, makes sure the focus is one of them, then
// presses, steps along or picks by direction. focus_ may still be set while hidden, so visible_
// tells whether it is shown and keys_ whether it may appear without a new key press. A button
// qualifies only if it is interactable, enabled, more than a pixel wide and high, and has a
// RectTransform, which centre relies on.
bool usable(const Button& b, const ScreenInfo& screen) {
  if (!b.interactable || !b.isActiveAndEnabled()) return false;
  const auto* rt = b.gameObject().getComponent<RectTransform>();
  if (!rt) return false;
  const Rect r = rt->screenRect(screen);
  return r.width > 1.f && r.height > 1.f;
}

// A parent comes before its children; this order is the one Tab follows, and it decides the
// default focus.
void collect(GameObject& o, const ScreenInfo& screen, std::vector<Button*>& out) {
  if (!o.activeInHierarchy()) return;
  if (auto* b = o.getComponent<Button>(); b && usable(*b, screen)) out.push_back(b);
  for (const auto& ch : o.children()) collect(*ch, screen, out);
}

Vec2 centre(const Button& b, const ScreenInfo& screen) {
  const Rect r = b.gameObject().getComponent<RectTransform>()->screenRect(screen);
  return {r.x + r.width / 2.f, r.y + r.height / 2.f};
}

}  // namespace

std::vector<Button*> FocusNavigator::candidates() const {
  // The topmost navigable canvas that has a button to press: a panel shown on its own canvas
  // above a screen takes the keys from it.
  const std::vector<Canvas*> canvases = rootCanvases(engine_);
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    if (!(*it)->navigable) continue;
    std::vector<Button*> out;
    collect((*it)->gameObject(), engine_.screen(), out);
    if (!out.empty()) return out;
  }
  return {};
}

GameObject* FocusNavigator::focused() const {
  return visible_ ? focus_.get() : nullptr;
}

void FocusNavigator::setFocus(GameObject* object) {
  focus_ = object;
  visible_ = object != nullptr;
}

GameObject* FocusNavigator::pick(const std::vector<Button*>& among, Vec2 direction) const {
  GameObject* current = focus_.get();
  const ScreenInfo& screen = engine_.screen();
  const Button* from = current ? current->getComponent<Button>() : nullptr;
  if (!from) return nullptr;
  const Vec2 origin = centre(*from, screen);
  GameObject* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (Button* b : among) {
    if (&b->gameObject() == current) continue;
    const Vec2 d = centre(*b, screen) - origin;
    const float along = glm::dot(d, direction);
    // Drops buttons beside or behind, so with nothing ahead the result is null and the focus stays
    // put.
    if (along <= 1.f) continue;
    // Sideways distance, from the cross product. Going up, a button at offset (0, 100) scores 100
    // and one at (60, 40) scores 40 + 2.5 * 60 = 190, so the first wins.
    const float across = std::fabs(d.x * direction.y - d.y * direction.x);
    // Straight ahead wins over a nearer button far off to the side.
    const float score = along + 2.5f * across;
    if (score < bestScore) {
      bestScore = score;
      best = &b->gameObject();
    }
  }
  return best;
}

void FocusNavigator::process(Input& input, bool pointerMoved) {
  // Comes before the keysTaken_ check, so a pointer hides the focus even while something else
  // takes the keys.
  if (pointerMoved) visible_ = keys_ = false;
  if (keysTaken_) return;
  const bool up = input.getKeyDown(Key::Up), down = input.getKeyDown(Key::Down);
  const bool left = input.getKeyDown(Key::Left), right = input.getKeyDown(Key::Right);
  const bool tab = input.getKeyDown(Key::Tab), enter = input.getKeyDown(Key::Return);
  // The back key counts as playing by keys: a panel it opens shows its focus at once.
  if (input.getKeyDown(Key::Escape)) keys_ = true;
  if (!(up || down || left || right || tab || enter)) {
    // A panel that opened above the focused screen takes the focus, while the keys are in use.
    if (keys_) {
      const std::vector<Button*> now = candidates();
      GameObject* f = focus_.get();
      const bool inSet = f && std::any_of(now.begin(), now.end(),
                                          [f](Button* b) { return &b->gameObject() == f; });
      if (!inSet || !visible_) {
        focus_ = nullptr;
        for (Button* b : now) {
          // The first button is taken provisionally and gives way to one with focusFirst, if there
          // is one.
          if (b->focusFirst || !focus_) focus_ = &b->gameObject();
          if (b->focusFirst) break;
        }
      }
      // keys_ stays set when there are no candidates, so the focus comes back once a button
      // appears.
      visible_ = focus_.get() != nullptr;
    }
    return;
  }
  keys_ = true;
  const std::vector<Button*> set = candidates();
  if (set.empty()) {
    visible_ = false;
    return;
  }
  GameObject* f = focus_.get();
  auto at = std::find_if(set.begin(), set.end(), [f](Button* b) { return &b->gameObject() == f; });
  if (!visible_ || at == set.end()) {
    // The first key shows the focus where it lands first; Enter then presses it.
    focus_ = nullptr;
    for (Button* b : set) {
      if (b->focusFirst) {
        focus_ = &b->gameObject();
        break;
      }
    }
    if (!focus_) focus_ = &set.front()->gameObject();
    visible_ = true;
    // Enter goes on to press the button just shown; other keys stop here. They must, as `at` still
    // refers to the old focus and may be the end.
    if (!enter) return;
  }
  if (enter) {
    if (GameObject* target = focus_.get()) engine_.eventSystem().click(*target);
    return;
  }
  if (tab) {
    const bool back = input.getKey(Key::LeftShift);
    auto i = static_cast<std::ptrdiff_t>(at - set.begin());
    const auto n = static_cast<std::ptrdiff_t>(set.size());
    // Adding n keeps the index from going negative: of 4 buttons, back from 0 gives -1 % 4 = -1,
    // then 3.
    i = ((back ? i - 1 : i + 1) % n + n) % n;
    focus_ = &set[static_cast<std::size_t>(i)]->gameObject();
    return;
  }
  const Vec2 dir = up     ? Vec2(0.f, 1.f)
                   : down ? Vec2(0.f, -1.f)
                   : left ? Vec2(-1.f, 0.f)
                          : Vec2(1.f, 0.f);
  if (GameObject* next = pick(set, dir)) focus_ = next;
}

}  // namespace tr
