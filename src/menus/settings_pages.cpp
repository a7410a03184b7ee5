// SPDX-License-Identifier: MIT
#include "menus/settings_pages.h"

// Shows one settings page at a time: start() opens the page in shown_, showPage() ignores an index
// outside pages, and tabs without an image are passed over.
void SettingsPages::start() {
  showPage(shown_);
}

void SettingsPages::showPage(int page) {
  if (page < 0 || page >= static_cast<int>(pages.size())) return;
  shown_ = page;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    tr::setActive(pages[i], static_cast<int>(i) == page);
  }
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    tr::GameObject* tab = tabs[i].get();
    tr::Image* face = tab ? tab->getComponent<tr::Image>() : nullptr;
    if (face) face->color = static_cast<int>(i) == page ? shownColour : tabColour;
  }
}
