// SPDX-License-Identifier: MIT
#include "content/menus/menu_scenes.h"
#include "content/menus/menu_style.h"
#include "content/menus/ui_builder.h"
#include "menus/free_ride_scene_manager.h"
#include "menus/level_scene_manager.h"
#include "platform/world_hash.h"
#include "run_state/medals.h"

namespace content {

namespace {

using namespace menu;

// A gold frame of four bars around `parent`'s rect, `inset` units outside it.
void frame(tr::Scene& s, tr::GameObject& parent, tr::Vec2 size, float thickness) {
  // The rect of the given size is centred in the parent, so each bar's centre falls on one of its
  // edges and half the thickness lies on either side of that edge.
  const tr::Vec2 half = size / 2.f;
  // Each bar is longer than its side by one thickness, which fills the corners. With size 364 by
  // 444 and thickness 12, the horizontal bars are 376 wide at y = 222 and -222, and the vertical
  // ones 456 tall at x = 182 and -182.
  const std::pair<tr::Vec2, tr::Vec2> bars[] = {{{0.f, half.y}, {size.x + thickness, thickness}},
                                                {{0.f, -half.y}, {size.x + thickness, thickness}},
                                                {{-half.x, 0.f}, {thickness, size.y + thickness}},
                                                {{half.x, 0.f}, {thickness, size.y + thickness}}};
  for (const auto& [at, extent] : bars) {
    tr::GameObject& b = element(s, parent, "Frame", {0.5f, 0.5f}, at, extent);
    auto& img = b.addComponent<tr::Image>();
    img.color = palette::kGold;
    // The frame lies around a button, so its bars must let the pointer through.
    img.raycastTarget = false;
  }
}

// The medal a level was completed with, as a badge in its card's corner: one badge per medal,
// named as the medal, the one earned shown. They only show the player something.
void medalBadges(tr::Scene& s, tr::GameObject& card) {
  // Anchored to the card's top right corner. The centre is 52 units in and the badge reaches 40
  // from it, which leaves a margin of 12.
  tr::GameObject& medals = element(s, card, "Medal", {1.f, 1.f}, {-52.f, -52.f}, {80.f, 80.f});
  medals.setTag(tr::kShownOnlyTag);
  const struct {
    Medal medal;
    const char* letter;
    tr::Vec4 colour;
  } kinds[] = {{Medal::Gold, "G", palette::kGold},
               {Medal::Silver, "S", palette::kSilver},
               {Medal::Bronze, "B", palette::kBronze}};
  // The badges lie on the same spot, so showing one means hiding the others. Their object names
  // come from medalName, which is also what a lookup by medal has to use.
  for (const auto& k : kinds) {
    tr::GameObject& badge =
        element(s, medals, medalName(k.medal), {0.5f, 0.5f}, {0.f, 0.f}, {80.f, 80.f});
    auto& disc = badge.addComponent<tr::Image>();
    disc.sprite = "rounded";
    disc.color = k.colour;
    disc.raycastTarget = false;
    text(s, badge, "Letter", {0.5f, 0.5f}, {0.f, 0.f}, {80.f, 80.f}, k.letter, 48.f,
         {0.1f, 0.1f, 0.12f, 1.f});
    // No medal shows until something switches its badge on; this builder doesn't read any results.
    badge.setActive(false);
  }
}

// The level screen's strip: one button per level, placed so that the page a level belongs to
// shows it (a page is half the screen's width; the strip is as wide as the screen).
void buildStrip(tr::Scene& s, tr::GameObject& ui, LevelStrip& m, tr::GameObject& managerObject,
                const char* component, bool watchBest) {
  // Zero size with anchors from 0 to 1 gives the strip exactly its parent's rect. The buttons'
  // anchors below are therefore shares of the screen's width.
  tr::GameObject& strip = element(s, ui, "LevelsContentView", {0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f});
  auto* rt = strip.getComponent<tr::RectTransform>();
  rt->anchorMin = {0.f, 0.f};
  rt->anchorMax = {1.f, 1.f};
  m.levelsContentView = &strip;
  const tr::Vec2 size{340.f, 420.f};
  const LevelTable& table = levelTable();
  // Levels count from 1 up to and including count(); the button list and the names made from
  // `index` count from 0.
  for (int n = 1; n <= table.count(); ++n) {
    // Finds the level's place among those of its page: `slot` counts the lower levels on it and
    // `onPage` all of them. The whole table is scanned for each level, so a page's levels needn't
    // be consecutive.
    const int page = table.pageOf(n);
    int slot = 0, onPage = 0;
    for (int k = 1; k <= table.count(); ++k) {
      if (table.pageOf(k) != page) continue;
      if (k < n) ++slot;
      ++onPage;
    }
    // The page's middle is at (page + 0.5) / 2 of the strip, and neighbours stand a quarter of the
    // strip apart around it. With two levels on page 0 the anchors are 0.125 and 0.375, on page 1
    // they are 0.625 and 0.875. A single level sits in the middle, at 0.25 on page 0. Three would
    // put the outer centres right on the page's edges, and a page from 2 on lies past the strip's
    // right end.
    const float x =
        0.5f * (static_cast<float>(page) + 0.5f +
                0.5f * (static_cast<float>(slot) - (static_cast<float>(onPage) - 1.f) / 2.f));
    const int stage = table.level(n).stage;
    const auto index = static_cast<std::size_t>(n - 1);
    // Built without words or icon, since the card's own texts are added below. Odd and even stages
    // get different colours, so a change of stage shows in the row.
    tr::Button& b = labelledButton(
        s, strip, std::string(LevelStrip::buttonName(index)), {x, 0.5f}, {0.f, 10.f}, size,
        stage % 2 ? palette::kPlain : tr::Vec4{0.28f, 0.24f, 0.46f, 1.f}, "", Icon::None);
    // The handler is bound by component and method name, both strings, so a mismatch with what the
    // manager registers isn't caught by the compiler.
    b.bind(managerObject, component, std::string(LevelStrip::handlerName(index)));
    tr::GameObject& o = b.gameObject();
    text(s, o, "Number", {0.5f, 0.5f}, {0.f, 40.f}, {300.f, 200.f}, std::to_string(n), 150.f);
    text(s, o, "Stage", {0.5f, 0.f}, {0.f, 70.f}, {320.f, 60.f}, table.stageTitle(stage), 30.f,
         palette::kMuted);
    text(s, o, "Level", {0.5f, 1.f}, {0.f, -40.f}, {320.f, 60.f}, "LEVEL", 30.f, palette::kMuted);
    tr::GameObject& glow = element(s, o, "Glow", {0.5f, 0.5f}, {0.f, 0.f}, size);
    glow.setTag("GlowLayer");
    // The frame's rect is 24 units larger than the card both ways, so its bars run 12 outside the
    // card's edge. At 12 thick they leave a gap of 6 between card and frame.
    frame(s, glow, size + tr::Vec2(24.f), 12.f);
    glow.setActive(false);
    medalBadges(s, o);
    if (watchBest) {
      // Between the number and the stage's name; shown on a level whose best run is kept.
      tr::Button& watch =
          labelledButton(s, o, LevelStrip::watchBestName(n), {0.5f, 0.f}, {0.f, 132.f},
                         {250.f, 60.f}, palette::kGo, "WATCH BEST", Icon::Play, 26.f);
      // Takes the level number n, from 1, unlike the button and handler names above, which take
      // the index from 0.
      watch.bind(managerObject, component, "watchBest", n);
      watch.gameObject().setActive(false);
    }
    // Added after the card's other children so that the shade is drawn over them.
    tr::GameObject& lock = element(s, o, "Locked", {0.5f, 0.5f}, {0.f, 0.f}, size);
    lock.setTag("LevelLockedLayer");
    auto& shade = lock.addComponent<tr::Image>();
    shade.sprite = "rounded";
    shade.color = {0.02f, 0.03f, 0.05f, 0.72f};
    // The shade only shows that the level is shut. The pointer passes through it to the button, so
    // the layer itself doesn't stop a press.
    shade.raycastTarget = false;
    // Below the number, which still reads through the shade: which level is shut, and that it is.
    icon(s, lock, Icon::Lock, {0.5f, 0.5f}, {0.f, -78.f}, 80.f, palette::kMuted);
    lock.setActive(false);
    // Slot 0 holds level 1. What is kept is the button's object, under which the glow, medal and
    // lock layers hang.
    m.levelButtons[index] = &o;
  }
}

// A strip operation as one of the screen's own, for its binding.
template <class Manager>
void (Manager::*as(void (LevelStrip::*op)()))() {
  // The manager must derive from LevelStrip, and not virtually, or this cast doesn't compile.
  // Without it the pointer's class would be LevelStrip instead of the manager's own type.
  return static_cast<void (Manager::*)()>(op);
}

// Builds the level screen for any manager that derives from LevelStrip and has a kType. The
// manager's object comes first, because each button binds to it and the views are stored in its
// fields as they are made. Later siblings are drawn in front, so the order of the calls is also
// the order of the layers: backdrop, band, strip, bars, loading layer.
template <class Manager>
void buildLevelSelection(tr::Scene& scene, const char* managerName, bool watchBest) {
  tr::GameObject& managerObject = scene.createObject(managerName);
  auto& m = managerObject.addComponent<Manager>();
  tr::GameObject& ui = screenCanvas(scene, "LevelCanvas");
  fill(scene, ui, "Backdrop", palette::kBackdrop).getComponent<tr::Image>()->raycastTarget = false;
  // Only the x anchors are stretched, so the band is as wide as the screen and stays 520 high. It
  // shares the cards' offset of 10, which leaves 50 units of band above and below a card of 420.
  tr::GameObject& band = element(scene, ui, "Band", {0.5f, 0.5f}, {0.f, 10.f}, {0.f, 520.f});
  auto* brt = band.getComponent<tr::RectTransform>();
  brt->anchorMin.x = 0.f;
  brt->anchorMax.x = 1.f;
  band.addComponent<tr::Image>().color = palette::kBand;
  // kType is passed along because the strip binds its handlers by name, while the buttons below
  // bind by member pointer.
  buildStrip(scene, ui, m, managerObject, Manager::kType, watchBest);

  tr::GameObject& top = bar(scene, ui, "TopView", true, 150.f, palette::kBar);
  m.topView = &top;
  labelledButton(scene, top, "BackButton", {0.f, 0.5f}, {150.f, 0.f}, {240.f, 110.f},
                 palette::kPlain, "BACK", Icon::Back)
      .bind(managerObject, as<Manager>(&LevelStrip::backBtnAction));
  m.currentStageName = &text(scene, top, "StageName", {0.5f, 0.5f}, {0.f, 0.f}, {900.f, 110.f},
                             "NOVICE TRACKS", 64.f, palette::kGold);
  m.coinsText = &coinCounter(scene, top, "Coins", {1.f, 0.5f}, {-340.f, 0.f});
  labelledButton(scene, top, "SettingsButton", {1.f, 0.5f}, {-90.f, 0.f}, {110.f, 110.f},
                 palette::kPlain, "", Icon::Settings)
      .bind(managerObject, as<Manager>(&LevelStrip::settingsBtnAction));

  tr::GameObject& bottom = bar(scene, ui, "BottomBar", false, 170.f, palette::kBar);
  tr::Button& prev = labelledButton(scene, bottom, "PrevButton", {0.f, 0.5f}, {190.f, 0.f},
                                    {300.f, 120.f}, palette::kPlain, "PREV", Icon::Prev);
  prev.bind(managerObject, as<Manager>(&LevelStrip::prevLevelPage));
  m.prevBtn = &prev.gameObject();
  tr::Button& play = labelledButton(scene, bottom, "PlayButton", {0.5f, 0.5f}, {0.f, 0.f},
                                    {420.f, 130.f}, palette::kGo, "PLAY", Icon::Play, 56.f);
  play.bind(managerObject, as<Manager>(&LevelStrip::OpenLevel));
  play.focusFirst = true;
  tr::Button& next = labelledButton(scene, bottom, "NextButton", {1.f, 0.5f}, {-190.f, 0.f},
                                    {300.f, 120.f}, palette::kPlain, "NEXT", Icon::Next);
  next.bind(managerObject, as<Manager>(&LevelStrip::nextLevelPage));
  m.nextBtn = &next.gameObject();

  // Has no colour of its own to show, but once active it covers the whole screen and takes the
  // pointer from the buttons under it.
  tr::GameObject& loadingOverlay = fill(scene, ui, "Loading", {0.f, 0.f, 0.f, 0.f});
  loadingOverlay.setActive(false);
  m.loading = &loadingOverlay;
  buildSceneFader(scene);
}

}  // namespace

void buildLevelScene(tr::Scene& scene) {
  buildLevelSelection<LevelSceneManager>(scene, "LevelSceneManager", true);
}

void buildFreeRideScene(tr::Scene& scene) {
  tr::GameObject& managerObject = scene.createObject("FreeRideScenemanager");
  auto& m = managerObject.addComponent<FreeRideScenemanager>();
  // Sort order 20 keeps this screen under the scene fader, whose canvas has 100.
  tr::GameObject& ui = screenCanvas(scene, "FreeRideCanvas", 20);
  fill(scene, ui, "Dim", {0.f, 0.f, 0.f, 0.7f});  // takes the pointer from the screen below
  tr::GameObject& box = panel(scene, ui, "FreeRidePanel", {1700.f, 860.f}, "FREE RIDE");
  text(scene, box, "Hint", {0.5f, 1.f}, {0.f, -150.f}, {1500.f, 60.f},
       "Drive freely, no clock. Finish all " + std::to_string(levelTable().count()) +
           " levels to open every ride for good.",
       34.f, palette::kMuted);
  // `ref` says which of the manager's fields receives the card, so one loop can fill three
  // differently named fields.
  struct Ride {
    const char* field;
    const char* title;
    int level;
    tr::Vec4 colour;
    tr::ObjectRef FreeRideScenemanager::*ref;
  };
  // `level` is the number handed to playnowbtnAction. It isn't the ride's position: the third ride
  // starts level 9.
  const Ride rides[] = {
      {"s1l1_btn", "MOUNTAIN", 1, {0.3f, 0.45f, 0.3f, 1.f}, &FreeRideScenemanager::s1l1_btn},
      {"s1l2_btn", "CITY", 4, {0.35f, 0.38f, 0.5f, 1.f}, &FreeRideScenemanager::s1l2_btn},
      {"s1l3_btn", "COUNTRY", 9, {0.55f, 0.48f, 0.22f, 1.f}, &FreeRideScenemanager::s1l3_btn}};
  for (int k = 0; k < 3; ++k) {
    const Ride& r = rides[k];
    // The centres are at -520, 0 and 520. Cards 460 wide leave gaps of 60, and the outer edges at
    // 750 stay inside the panel's half width of 850.
    tr::GameObject& card = element(scene, box, r.field, {0.5f, 0.5f},
                                   {-520.f + 520.f * static_cast<float>(k), -40.f}, {460.f, 520.f});
    auto& cardImage = card.addComponent<tr::Image>();
    cardImage.sprite = "rounded";
    cardImage.color = r.colour;
    text(scene, card, "RideName", {0.5f, 1.f}, {0.f, -70.f}, {440.f, 90.f}, r.title, 56.f);
    icon(scene, card, Icon::Road, {0.5f, 0.5f}, {0.f, 40.f}, 170.f, {0.9f, 0.92f, 0.95f, 0.9f});
    // The lock sits as a badge on the road's corner.
    tr::GameObject& locked =
        element(scene, card, "Locked", {0.5f, 0.5f}, {95.f, -10.f}, {120.f, 120.f});
    locked.setTag("LevelLockedLayer");
    auto& badge = locked.addComponent<tr::Image>();
    badge.sprite = "circle";
    badge.color = {0.05f, 0.06f, 0.1f, 0.85f};
    badge.raycastTarget = false;
    icon(scene, locked, Icon::Lock, {0.5f, 0.5f}, {0.f, 0.f}, 80.f, palette::kText);
    // TryNow and PlayNow fill the same rect, so one hides the other if both are active. Their tags
    // tell them apart.
    tr::Button& tryNow = labelledButton(scene, card, "TryNow", {0.5f, 0.f}, {0.f, 95.f},
                                        {380.f, 110.f}, palette::kWarm, "TRY NOW", Icon::Video);
    tryNow.gameObject().setTag("TryNow");
    // Bound before the ad check, so that the manager knows which ride was picked, 1 to 3, when the
    // check runs.
    tryNow.bind(managerObject, &FreeRideScenemanager::setBtnId, k + 1);
    tryNow.bind(managerObject, &FreeRideScenemanager::isRevardedAdAvailable);
    tr::Button& playNow = labelledButton(scene, card, "PlayNow", {0.5f, 0.f}, {0.f, 95.f},
                                         {380.f, 110.f}, palette::kGo, "PLAY", Icon::Play);
    playNow.gameObject().setTag("PlayNow");
    playNow.bind(managerObject, &FreeRideScenemanager::playnowbtnAction, r.level);
    // Either button may be the one in use on the first card, so both are marked.
    if (k == 0) playNow.focusFirst = tryNow.focusFirst = true;
    m.*(r.ref) = &card;
  }
  labelledButton(scene, box, "CloseButton", {1.f, 1.f}, {-80.f, -75.f}, {110.f, 110.f},
                 palette::kStop, "", Icon::Close)
      .bind(managerObject, &FreeRideScenemanager::loadIndexScene);
  m.adNotLoaded = &text(scene, box, "AdNotLoaded", {0.5f, 0.f}, {0.f, 40.f}, {900.f, 60.f}, "",
                        40.f, palette::kGold);
  tr::GameObject& loadingOverlay = fill(scene, ui, "Loading", {0.f, 0.f, 0.f, 0.f});
  loadingOverlay.setActive(false);
  m.loading = &loadingOverlay;
  buildSceneFader(scene);
}

}  // namespace content
