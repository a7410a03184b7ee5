// SPDX-License-Identifier: MIT
#include "content/menus/volume_rows.h"

#include <string>

#include "content/menus/menu_style.h"
#include "content/menus/ui_builder.h"
#include "menus/volume_settings.h"
#include "platform/ui.h"

namespace content {

using namespace menu;

namespace {

// Builds the volume rows from a table, so one loop serves all three levels. A Row pairs the object
// name and title with pointers to the VolumeSettings members it concerns: the bar and percent
// fields that the loop fills in, and the down and up methods that it binds to the step buttons.
// The component is added to the manager object before the loop, since its fields are written
// there.
struct Row {
  const char* name;
  const char* title;
  tr::Ref<tr::Image> VolumeSettings::*bar;
  tr::Ref<tr::Text> VolumeSettings::*percent;
  void (VolumeSettings::*down)();
  void (VolumeSettings::*up)();
};

}  // namespace

void buildVolumeRows(tr::Scene& s, tr::GameObject& panel, tr::GameObject& managerObject, float topY,
                     float gap) {
  auto& volumes = managerObject.addComponent<VolumeSettings>();
  const Row rows[] = {
      {"MasterVolume", "VOLUME", &VolumeSettings::masterBar, &VolumeSettings::masterText,
       &VolumeSettings::masterDown, &VolumeSettings::masterUp},
      {"MusicVolume", "MUSIC LEVEL", &VolumeSettings::musicBar, &VolumeSettings::musicText,
       &VolumeSettings::musicDown, &VolumeSettings::musicUp},
      {"EffectsVolume", "EFFECTS LEVEL", &VolumeSettings::effectsBar, &VolumeSettings::effectsText,
       &VolumeSettings::effectsDown, &VolumeSettings::effectsUp},
  };
  float y = topY;
  for (const Row& r : rows) {
    const std::string name = r.name;
    text(s, panel, name + "Title", {0.5f, 0.5f}, {-330.f, y}, {420.f, 90.f}, r.title, 48.f)
        .alignment = tr::Text::Align::Left;
    // The member pointer picks the field for this row, such as masterText for the first. "100%" is
    // just a starting text.
    volumes.*r.percent = &text(s, panel, name + "Percent", {0.5f, 0.5f}, {-40.f, y}, {120.f, 90.f},
                               "100%", 40.f, palette::kGold);
    labelledButton(s, panel, name + "Down", {0.5f, 0.5f}, {80.f, y}, {100.f, 90.f},
                   {0.f, 0.f, 0.f, 0.35f}, "-", Icon::None, 60.f)
        .bind(managerObject, r.down);
    tr::GameObject& track =
        element(s, panel, name + "Track", {0.5f, 0.5f}, {300.f, y}, {300.f, 50.f});
    auto& back = track.addComponent<tr::Image>();
    back.sprite = "rounded";
    back.color = {0.f, 0.f, 0.f, 0.35f};
    back.raycastTarget = false;
    // The bar is a child of the track with the same size and centre, so the track shows through
    // wherever the bar is not filled.
    tr::GameObject& fillObject =
        element(s, track, name + "Bar", {0.5f, 0.5f}, {0.f, 0.f}, {300.f, 50.f});
    auto& bar = fillObject.addComponent<tr::Image>();
    bar.color = palette::kGold;
    // Filling horizontally lets the level be shown by how much of the image is drawn, without
    // changing its size.
    bar.fillMethod = tr::Image::FillMethod::Horizontal;
    bar.raycastTarget = false;
    volumes.*r.bar = &bar;
    labelledButton(s, panel, name + "Up", {0.5f, 0.5f}, {520.f, y}, {100.f, 90.f},
                   {0.f, 0.f, 0.f, 0.35f}, "+", Icon::None, 60.f)
        .bind(managerObject, r.up);
    // With topY -10 and gap 100 the rows sit at -10, -110 and -210.
    y -= gap;
  }
}

}  // namespace content
