// SPDX-License-Identifier: MIT
#include "app_shell/toast.h"

#include <algorithm>

namespace {
constexpr tr::Vec4 kToastColour{1.f, 235.f / 255.f, 4.f / 255.f, 1.f};
}

void ToastLabel::showToast(const std::string& text, int duration) {
  startRoutine(showToastCOR(text, duration));
}

tr::Routine ToastLabel::showToastCOR(std::string text, int duration) {
  tr::Text* label = txt.get();
  if (!label) co_return;
  // The fades overwrite the label's colour, so its own is kept here and put back once the label is
  // hidden.
  const tr::Vec4 own = label->color;
  label->text = text;
  // An enabled label also marks it as taken: update() starts no notice until it is disabled again.
  label->setEnabled(true);
  tr::RoutineScheduler& routines = engine().routines();
  tr::RoutineId fade = startRoutine(fadeInAndOut(txt, true, 0.5f));
  co_await tr::wait_until([&routines, fade] { return !routines.running(fade); });
  for (float counter = 0.f; counter < static_cast<float>(duration);) {
    counter += engine().time().deltaTime;
    co_await tr::next_frame();
  }
  fade = startRoutine(fadeInAndOut(txt, false, 0.5f));
  co_await tr::wait_until([&routines, fade] { return !routines.running(fade); });
  // Fetched again because the label may have gone during the waits.
  if ((label = txt.get())) {
    label->setEnabled(false);
    label->color = own;
  }
}

tr::Routine ToastLabel::fadeInAndOut(tr::Ref<tr::Text> targetText, bool fadeIn, float duration) {
  const float from = fadeIn ? 0.f : 1.f, to = fadeIn ? 1.f : 0.f;
  for (float counter = 0.f; counter < duration;) {
    counter += engine().time().deltaTime;
    if (tr::Text* t = targetText.get()) {
      t->color = kToastColour;
      // The counter advances before it is used, so the last step lands exactly on the end value: a
      // 0.5 s fade in with 0.2 s frames gives 0.4, 0.8 and then 1, clamped from 1.2.
      t->color.a = from + (to - from) * std::min(1.f, counter / duration);
    }
    co_await tr::next_frame();
  }
}

// Shared by all toast labels, so a notice one of them has shown is not repeated by another.
std::size_t ToastLabel::noticesShown_ = 0;

void ToastLabel::update() {
  if (!showsNotices) return;
  const auto& notices = engine().application().notices();
  // Each notice once a run, one at a time: the next waits until the label is free again.
  if (noticesShown_ < notices.size() && txt && !txt->enabled()) {
    showToast(notices[noticesShown_++], noticeSeconds);
  }
}
