// SPDX-License-Identifier: MIT
#include "content/menus/settings_rows.h"

#include <string>

#include "content/menus/menu_style.h"
#include "content/menus/ui_builder.h"
#include "menus/display_settings.h"
#include "menus/key_binding_settings.h"
#include "platform/ui.h"

namespace content {

using namespace menu;

namespace {

// Lays out the rows of the display and controls pages and connects them to the settings components
// that run them. A builder first adds its component to the manager object, then makes buttons
// bound to that component's methods, and hands over the labels whose text the component is to
// change. Positions are canvas units from the page's centre, so row titles sit at negative x and
// row buttons at positive x.
constexpr tr::Vec4 kDark{0.f, 0.f, 0.f, 0.35f};

tr::Text& rowTitle(tr::Scene& s, tr::GameObject& page, const std::string& name,
                   const std::string& title, float y, float size = 52.f) {
  tr::Text& t =
      text(s, page, name + "Title", {0.5f, 0.5f}, {-390.f, y}, {540.f, 90.f}, title, size);
  t.alignment = tr::Text::Align::Left;
  return t;
}

// Finds the label by name: a button "FullscreenButton" must have a child "FullscreenButtonLabel"
// holding a Text. The result is dereferenced unchecked, so pass only buttons that were built with
// a label.
tr::Text& buttonLabel(tr::Button& b) {
  return *b.gameObject().findChild(b.gameObject().name() + "Label")->getComponent<tr::Text>();
}

// A value between a step-down and a step-up button.
template <class Op>
tr::Text& stepRow(tr::Scene& s, tr::GameObject& page, tr::GameObject& managerObject,
                  const std::string& name, const std::string& title, float y, const char* down,
                  const char* up, Op downOp, Op upOp) {
  rowTitle(s, page, name, title, y);
  labelledButton(s, page, name + "Down", {0.5f, 0.5f}, {110.f, y}, {110.f, 100.f}, kDark, down,
                 Icon::None, 60.f)
      .bind(managerObject, downOp);
  // Sits midway between the step buttons, 220 units from either. It starts empty; the caller
  // stores the returned Text in the settings component.
  tr::Text& value = text(s, page, name + "Value", {0.5f, 0.5f}, {330.f, y}, {300.f, 100.f}, "",
                         48.f, palette::kGold);
  labelledButton(s, page, name + "Up", {0.5f, 0.5f}, {550.f, y}, {110.f, 100.f}, kDark, up,
                 Icon::None, 60.f)
      .bind(managerObject, upOp);
  return value;
}

}  // namespace

void buildDisplayRows(tr::Scene& s, tr::GameObject& page, tr::GameObject& managerObject) {
  auto& d = managerObject.addComponent<DisplaySettings>();
  rowTitle(s, page, "Fullscreen", "FULL SCREEN", 250.f);
  tr::Button& full = labelledButton(s, page, "FullscreenButton", {0.5f, 0.5f}, {330.f, 250.f},
                                    {300.f, 110.f}, kDark, "OFF", Icon::None, 52.f);
  full.bind(managerObject, &DisplaySettings::fullscreenSettings);
  full.focusFirst = true;
  // "OFF" is only the starting caption; this reference lets the component replace it with the real
  // state.
  d.fullscreenText = &buttonLabel(full);
  d.frameRateText = &stepRow(s, page, managerObject, "FrameRate", "FRAME RATE", 90.f, "<", ">",
                             &DisplaySettings::frameRateDown, &DisplaySettings::frameRateUp);
  d.renderScaleText =
      &stepRow(s, page, managerObject, "RenderScale", "RENDER SCALE", -70.f, "-", "+",
               &DisplaySettings::renderScaleDown, &DisplaySettings::renderScaleUp);
  text(s, page, "DisplayNote", {0.5f, 0.5f}, {0.f, -250.f}, {1300.f, 60.f},
       "F11 or Alt+Enter switch full screen too. AUTO: the game picks the 3D view's resolution.",
       34.f, palette::kMuted);
}

void buildKeyRows(tr::Scene& s, tr::GameObject& page, tr::GameObject& managerObject) {
  auto& k = managerObject.addComponent<KeyBindingSettings>();
  constexpr float kTop = 345.f, kGap = 70.f;
  for (int a = 0; a < tr::kActionCount; ++a) {
    const auto action = static_cast<tr::Action>(a);
    const std::string name = "Key" + std::string(tr::actionName(action));
    // Rows go down from 345 in steps of 70: action 0 at 345, action 3 at 135. A ninth row lands at
    // -215, still above the reset button at -290; a tenth, at -285, would cover it.
    const float y = kTop - kGap * static_cast<float>(a);
    rowTitle(s, page, name, actionTitle(action), y, 40.f);
    for (int i = 0; i < tr::KeyBindings::kPlaces; ++i) {
      tr::Button& b = labelledButton(s, page, name + std::to_string(i + 1), {0.5f, 0.5f},
                                     {80.f + 370.f * static_cast<float>(i), y}, {340.f, 60.f},
                                     kDark, "-", Icon::None, 36.f);
      // Action and place are packed into one number, row by row: with two places, action 3's
      // second key is 3 * 2 + 1 = 7.
      b.bind(managerObject, &KeyBindingSettings::listen, a * tr::KeyBindings::kPlaces + i);
      if (a == 0 && i == 0) b.focusFirst = true;
      // Added in the same order as the numbers given to listen, so a number also indexes its own
      // label here. Keep both in this loop.
      k.keyLabels.emplace_back(&buttonLabel(b).gameObject());
    }
  }
  labelledButton(s, page, "ResetKeysButton", {0.5f, 0.5f}, {-450.f, -290.f}, {400.f, 68.f},
                 palette::kPlain, "DEFAULT KEYS", Icon::Restart, 36.f)
      .bind(managerObject, &KeyBindingSettings::resetKeys);
  text(s, page, "KeysNote", {0.5f, 0.5f}, {260.f, -290.f}, {860.f, 60.f},
       "Escape is always the back key", 32.f, palette::kMuted);
  k.status = &text(s, page, "KeysStatus", {0.5f, 0.5f}, {0.f, -356.f}, {1340.f, 50.f}, "", 32.f,
                   palette::kGold);
}

}  // namespace content
