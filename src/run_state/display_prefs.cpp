// SPDX-License-Identifier: MIT
#include "run_state/display_prefs.h"

#include <string>

#include "platform/log.h"
#include "platform/prefs.h"
#include "run_state/pref_keys.h"

// Lays the stored frame rate and render scale over the caller's choices, and writes them back as
// text. Each is parsed on its own, so one unreadable value does not discard the other. An empty
// string counts as nothing stored and passes without a warning.
tr::DisplayChoices storedDisplayChoices(tr::DisplayChoices c) {
  if (const std::string rate = tr::Prefs::getString(pref::kFrameRate); !rate.empty()) {
    if (auto r = tr::parseFrameRate(rate)) {
      c.frameRate = *r;
    } else {
      tr::log::warn("the frame rate kept (\"" + rate +
                    "\") cannot be read: the settings file's is used");
    }
  }
  if (const std::string scale = tr::Prefs::getString(pref::kRenderScale); !scale.empty()) {
    if (auto s = tr::parseRenderScale(scale)) {
      c.renderScale = *s;
    } else {
      tr::log::warn("the render scale kept (\"" + scale +
                    "\") cannot be read: the settings file's is used");
    }
  }
  return c;
}

bool storeDisplayChoices(const tr::DisplayChoices& c) {
  // Both writes run before the results are combined, so a failed first one does not skip the
  // second.
  const bool rate = tr::Prefs::setString(pref::kFrameRate, tr::frameRateText(c.frameRate));
  const bool scale = tr::Prefs::setString(pref::kRenderScale, tr::renderScaleText(c.renderScale));
  return rate && scale;
}
