// SPDX-License-Identifier: MIT
#include "menus/display_settings.h"

#include <string>

#include "run_state/display_prefs.h"

// Turns the display choices into label words and steps them from the screen's buttons. Each action
// copies the current choices, changes one field and hands the whole copy to choose(), which
// applies it and refreshes the labels. The application's display holds the state; nothing is
// cached here.
std::string frameRateWords(tr::FrameRate rate) {
  switch (rate) {
    case tr::FrameRate::Fps30:
      return "30 FPS";
    case tr::FrameRate::Fps60:
      return "60 FPS";
    case tr::FrameRate::Uncapped:
      return "UNCAPPED";
    // Leaves the switch to share the final return, which also serves a value outside the
    // enumerators.
    case tr::FrameRate::Vsync:
      break;
  }
  return "VSYNC";
}

std::string renderScaleWords(int percent) {
  return percent == 0 ? "AUTO" : std::to_string(percent) + " %";
}

namespace {
void showText(const tr::Ref<tr::Text>& label, const std::string& words) {
  // update() runs again and again, so a label is written only when its words differ.
  if (tr::Text* t = label.get(); t && t->text != words) t->text = words;
}
}  // namespace

void DisplaySettings::update() {
  const tr::DisplayChoices& c = engine().application().display().choices();
  showText(fullscreenText, c.fullscreen ? "ON" : "OFF");
  showText(frameRateText, frameRateWords(c.frameRate));
  showText(renderScaleText, renderScaleWords(c.renderScale));
}

void DisplaySettings::choose(tr::DisplayChoices c, bool keep) {
  engine().application().display().choose(c);
  if (keep) storeDisplayChoices(c);
  // The labels are read back from the display, not from `c`, so they show what it holds after the
  // change.
  update();
}

void DisplaySettings::fullscreenSettings() {
  tr::DisplayChoices c = engine().application().display().choices();
  c.fullscreen = !c.fullscreen;
  choose(c, false);
}

void DisplaySettings::frameRateUp() {
  tr::DisplayChoices c = engine().application().display().choices();
  c.frameRate = tr::stepFrameRate(c.frameRate, 1);
  choose(c, true);
}

void DisplaySettings::frameRateDown() {
  tr::DisplayChoices c = engine().application().display().choices();
  c.frameRate = tr::stepFrameRate(c.frameRate, -1);
  choose(c, true);
}

void DisplaySettings::renderScaleUp() {
  tr::DisplayChoices c = engine().application().display().choices();
  c.renderScale = tr::stepRenderScale(c.renderScale, 1);
  choose(c, true);
}

void DisplaySettings::renderScaleDown() {
  tr::DisplayChoices c = engine().application().display().choices();
  c.renderScale = tr::stepRenderScale(c.renderScale, -1);
  choose(c, true);
}
