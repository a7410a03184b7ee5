// SPDX-License-Identifier: MIT
#pragma once
// The settings screen's pages (sound, display, controls), one shown at a time, with the tab of
// the page shown lit.
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

class SettingsPages : public tr::WithSurface<SettingsPages> {
 public:
  static constexpr const char* kType = "SettingsPages";

  std::vector<tr::ObjectRef> pages;
  std::vector<tr::ObjectRef> tabs;  // one per page, in the same order: buttons with an image
  tr::Vec4 tabColour{0.22f, 0.32f, 0.48f, 1.f};
  tr::Vec4 shownColour{0.93f, 0.62f, 0.13f, 1.f};

  void start() override;
  void showPage(int page);
  int shownPage() const { return shown_; }

  static void describe(auto& s) {
    s.field("pages", &SettingsPages::pages);
    s.field("tabs", &SettingsPages::tabs);
    s.property("shownPage", &SettingsPages::shownPage);
    s.op("showPage", &SettingsPages::showPage);
  }

 private:
  int shown_ = 0;
};
