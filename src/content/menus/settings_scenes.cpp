// SPDX-License-Identifier: MIT
#include "content/menus/menu_scenes.h"
#include "content/menus/menu_style.h"
#include "content/menus/settings_rows.h"
#include "content/menus/ui_builder.h"
#include "content/menus/volume_rows.h"
#include "menus/ghost_setting.h"
#include "menus/settings_pages.h"
#include "menus/settings_scene_manager.h"
#include "platform/world_hash.h"

namespace content {

namespace {

using namespace menu;

// One switch row: the name, and a button whose on and off faces are its two indicators.
tr::Button& switchRow(tr::Scene& s, tr::GameObject& panel, const char* name, const char* title,
                      Icon kind, float y, tr::ObjectRef& on, tr::ObjectRef& off) {
  icon(s, panel, kind, {0.5f, 0.5f}, {-440.f, y}, 90.f, palette::kGold);
  text(s, panel, std::string(name) + "Title", {0.5f, 0.5f}, {-160.f, y}, {400.f, 100.f}, title,
       56.f)
      .alignment = tr::Text::Align::Left;
  tr::Button& b = labelledButton(s, panel, std::string(name) + "Button", {0.5f, 0.5f}, {330.f, y},
                                 {300.f, 120.f}, {0.f, 0.f, 0.f, 0.35f}, "", Icon::None);
  // Both faces are built at the same place and size inside the button, so showing one and hiding
  // the other looks like a single button changing colour and word.
  for (bool isOn : {true, false}) {
    tr::GameObject& face = element(s, b.gameObject(), std::string(name) + (isOn ? "On" : "Off"),
                                   {0.5f, 0.5f}, {0.f, 0.f}, {300.f, 120.f});
    auto& img = face.addComponent<tr::Image>();
    img.sprite = "rounded";
    img.color = isOn ? palette::kGo : palette::kStop;
    // The face covers the whole button; leaving it out of pointer hits lets the press reach the
    // button beneath.
    img.raycastTarget = false;
    text(s, face, "State", {0.5f, 0.5f}, {0.f, 0.f}, {280.f, 110.f}, isOn ? "ON" : "OFF", 52.f);
    // Both faces start hidden and are handed back through `on` and `off`, so the row shows no
    // state until one of them is made active.
    face.setActive(false);
    (isOn ? on : off) = &face;
  }
  return b;
}

}  // namespace

// Builds the manager object first, because the buttons below bind to it and the panels are stored
// in its components as they are made. SettingsSceneManager gets the panels and switch faces, while
// SettingsPages gets the tabs and the pages they open.
void buildSettingsScene(tr::Scene& scene) {
  tr::GameObject& managerObject = scene.createObject("SettingsSceneManager");
  auto& m = managerObject.addComponent<SettingsSceneManager>();
  auto& pages = managerObject.addComponent<SettingsPages>();
  pages.tabColour = palette::kPlain;
  pages.shownColour = palette::kWarm;
  tr::GameObject& ui = screenCanvas(scene, "SettingsCanvas");
  fill(scene, ui, "Backdrop", palette::kBackdrop).getComponent<tr::Image>()->raycastTarget = false;
  tr::GameObject& top = bar(scene, ui, "TopView", true, 150.f, palette::kBar);
  m.topView = &top;
  labelledButton(scene, top, "BackButton", {0.f, 0.5f}, {150.f, 0.f}, {240.f, 110.f},
                 palette::kPlain, "BACK", Icon::Back)
      .bind(managerObject, &SettingsSceneManager::backBtnAction);
  text(scene, top, "Title", {0.5f, 0.5f}, {0.f, 0.f}, {900.f, 110.f}, "SETTINGS", 64.f,
       palette::kGold);

  // Pages on the right, their tabs down the left; the credits below the tabs. They leave room
  // below the top bar for a banner (the start moves them down by its height).
  const tr::Vec2 pageSize{1420.f, 820.f}, pageAt{190.f, -35.f};
  // Makes an empty page and adds it to the page list, so the order of the calls below sets the
  // page numbers: sound 0, display 1, controls 2. All pages share one spot, which is why only one
  // may be active at a time.
  auto page = [&](const char* name) -> tr::GameObject& {
    tr::GameObject& p = panel(scene, ui, name, pageSize, "");
    p.getComponent<tr::RectTransform>()->anchoredPosition = pageAt;
    pages.pages.emplace_back(&p);
    return p;
  };
  // Same height and vertical offset as the pages, so the two columns line up and can be moved
  // together.
  tr::GameObject& tabs =
      element(scene, ui, "PageTabs", {0.5f, 0.5f}, {-710.f, -35.f}, {400.f, 820.f});
  m.morePanels.emplace_back(&tabs);
  // Object name and caption of each tab, in the same order as the page calls below. A new tab
  // needs an entry here, a higher loop bound and a page call in the matching position.
  const std::pair<const char*, const char*> tabNames[] = {
      {"SoundTab", "SOUND"}, {"DisplayTab", "DISPLAY"}, {"ControlsTab", "CONTROLS"}};
  // Tabs go down in steps of 130: 345, 215 and 85, which leaves a wide gap above the credits
  // button at -350.
  float tabY = 345.f;
  for (int i = 0; i < 3; ++i) {
    tr::Button& b =
        labelledButton(scene, tabs, tabNames[i].first, {0.5f, 0.5f}, {0.f, tabY}, {380.f, 110.f},
                       palette::kPlain, tabNames[i].second, Icon::None, 44.f);
    // The tab's index is the page number passed to showPage, so the second tab, with i = 1, opens
    // the display page.
    b.bind(managerObject, &SettingsPages::showPage, i);
    pages.tabs.emplace_back(&b.gameObject());
    tabY -= 130.f;
  }
  labelledButton(scene, tabs, "CreditsButton", {0.5f, 0.5f}, {0.f, -350.f}, {380.f, 100.f},
                 palette::kPlain, "CREDITS", Icon::Info)
      .bind(managerObject, &SettingsSceneManager::loadCreditsScene);

  tr::GameObject& box = page("SoundPanel");
  m.soundpanal = &box;
  // The last two arguments are filled in by switchRow: they receive the on and off faces, which
  // the manager needs to show the current state.
  switchRow(scene, box, "Music", "MUSIC", Icon::Music, 270.f, m.musicon, m.musicoff)
      .bind(managerObject, &SettingsSceneManager::musicSettings);
  switchRow(scene, box, "Sound", "SOUND EFFECTS", Icon::Sound, 120.f, m.soundon, m.soundoff)
      .bind(managerObject, &SettingsSceneManager::soundSettings);
  // The three volume rows land at -10, -110 and -210, between the switches above and the ghost
  // button at -330.
  buildVolumeRows(scene, box, managerObject, -10.f, 100.f);
  // switchRow made this name from "Music" and "Button". The lookup must follow that call, and
  // renaming the row there would break it here.
  box.findChild("MusicButton")->getComponent<tr::Button>()->focusFirst = true;
  // The best run's ghost, below the volumes; it only switches what a level shows.
  tr::Button& ghost =
      labelledButton(scene, box, "GhostButton", {0.5f, 0.5f}, {0.f, -330.f}, {340.f, 100.f},
                     palette::kPlain, "GHOST CAR: ON", Icon::None, 32.f);
  ghost.gameObject().setTag(tr::kShownOnlyTag);
  // This setting lives on the button's own object, not on the manager, so the button is bound to
  // itself and the label is looked up among its children.
  auto& ghostSetting = ghost.gameObject().addComponent<GhostSetting>();
  ghostSetting.label = ghost.gameObject().getComponentInChildren<tr::Text>(true);
  ghost.bind(ghost.gameObject(), &GhostSetting::ghostSettings);

  tr::GameObject& display = page("DisplayPanel");
  m.morePanels.emplace_back(&display);
  buildDisplayRows(scene, display, managerObject);

  tr::GameObject& controls = page("ControlsPanel");
  m.morePanels.emplace_back(&controls);
  buildKeyRows(scene, controls, managerObject);
  // buildKeyRows is what adds the KeyBindingSettings, so this lookup has to come after it.
  m.keyRows = managerObject.getComponent<KeyBindingSettings>();
  display.setActive(false);  // the sound page shows first
  controls.setActive(false);
}

// Follows the same pattern as the settings scene: the manager comes first, then the widgets bound
// to it or stored in its fields.
void buildCreditsScene(tr::Scene& scene) {
  tr::GameObject& managerObject = scene.createObject("CreditsManager");
  auto& m = managerObject.addComponent<CreditsManager>();
  tr::GameObject& ui = screenCanvas(scene, "CreditsCanvas");
  fill(scene, ui, "Backdrop", palette::kBackdrop).getComponent<tr::Image>()->raycastTarget = false;
  tr::GameObject& top = bar(scene, ui, "TopView", true, 150.f, palette::kBar);
  m.topView = &top;
  labelledButton(scene, top, "BackButton", {0.f, 0.5f}, {150.f, 0.f}, {240.f, 110.f},
                 palette::kPlain, "BACK", Icon::Back)
      .bind(managerObject, &CreditsManager::loadSettingsScene);
  text(scene, top, "Title", {0.5f, 0.5f}, {0.f, 0.f}, {900.f, 110.f}, "CREDITS", 64.f,
       palette::kGold);
  tr::GameObject& box = panel(scene, ui, "Imageview", {1400.f, 680.f}, "");
  box.getComponent<tr::RectTransform>()->anchoredPosition = {0.f, -60.f};
  m.imageview = &box;
  // The lines of text are anchored to the panel's top edge, so a more negative y is further down:
  // the name at -90, the version at -175, then the credits from -265 in steps of 60.
  text(scene, box, "Name", {0.5f, 1.f}, {0.f, -90.f}, {1200.f, 110.f}, "THREE ROADS", 88.f,
       palette::kGold);
  // Left empty here and stored in the manager, which has the field for the version text.
  m.versionNo = &text(scene, box, "VersionNo", {0.5f, 1.f}, {0.f, -175.f}, {600.f, 60.f}, "", 40.f,
                      palette::kMuted);
  text(scene, box, "Made", {0.5f, 1.f}, {0.f, -265.f}, {1200.f, 60.f},
       "Design, code, cars and tracks: the Three Roads team", 38.f);
  text(scene, box, "Sounds", {0.5f, 1.f}, {0.f, -325.f}, {1200.f, 60.f},
       "Sounds made by the game itself; code and data under the MIT licence", 38.f);
  text(scene, box, "Font", {0.5f, 1.f}, {0.f, -385.f}, {1200.f, 60.f},
       "Texts in DejaVu Sans, under the Bitstream Vera font licence", 38.f, palette::kMuted);
  // Object name, caption, method to call and x offset of each link button. At 400 units wide and
  // 440 apart, they leave gaps of 40.
  const std::tuple<const char*, const char*, void (CreditsManager::*)(), float> links[] = {
      {"WebsiteButton", "WEBSITE", &CreditsManager::OnClickTarvelLink, -440.f},
      {"PrivacyButton", "PRIVACY", &CreditsManager::OnClickPrivacyPolicyLink, 0.f},
      {"SoundsButton", "SOUNDS", &CreditsManager::OnClickZaplastptLink, 440.f}};
  for (const auto& [name, words, op, x] : links) {
    // Anchored to the panel's bottom edge, so here a positive y goes up into the panel, unlike the
    // texts above.
    tr::Button& b = labelledButton(scene, box, name, {0.5f, 0.f}, {x, 110.f}, {400.f, 120.f},
                                   palette::kPlain, words, Icon::Link);
    b.bind(managerObject, op);
  }
}

}  // namespace content
