// SPDX-License-Identifier: MIT
#pragma once
// Toasts: a short message that fades in on a label, holds and fades out. `Toast` and `Pops` are
// interchangeable. A toast that shows notices also puts up the application's notices for the
// player (a replaced progress file, a failed save) as they arrive.
#include <string>

#include "platform/engine.h"
#include "platform/ui.h"

class ToastLabel : public tr::Component {
 public:
  tr::Ref<tr::Text> txt;
  bool showsNotices = false;
  int noticeSeconds = 3;

  void showToast(const std::string& text, int duration);
  tr::Routine showToastCOR(std::string text, int duration);
  tr::Routine fadeInAndOut(tr::Ref<tr::Text> targetText, bool fadeIn, float duration);

  void update() override;
  static void describe(auto& s) {
    s.field("txt", &ToastLabel::txt);
    s.field("showsNotices", &ToastLabel::showsNotices);
  }

 private:
  static std::size_t noticesShown_;
};

class Toast : public tr::WithSurface<Toast, ToastLabel> {
 public:
  static constexpr const char* kType = "Toast";
  static void describe(auto& s) { ToastLabel::describe(s); }
};

class Pops : public tr::WithSurface<Pops, ToastLabel> {
 public:
  static constexpr const char* kType = "Pops";
  static void describe(auto& s) { ToastLabel::describe(s); }
};
