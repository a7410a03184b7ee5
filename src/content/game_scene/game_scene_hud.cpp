// SPDX-License-Identifier: MIT
#include "content/actors/track_actors.h"
#include "content/game_scene/driving_controls.h"
#include "content/game_scene/game_scene_parts.h"
#include "content/level_content.h"
#include "content/menus/menu_style.h"
#include "content/menus/ui_builder.h"
#include "level_play/game_scene_manager.h"
#include "level_play/ghost_car.h"
#include "level_play/route_guide.h"
#include "level_play/route_map.h"
#include "level_play/run_record.h"
#include "level_play/time_manager.h"
#include "level_play/turn_back_watch.h"
#include "level_play/watch_offer.h"
#include "menus/complete_animation.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "platform/world_hash.h"
#include "run_state/pref_keys.h"

namespace content::game_scene {

namespace {

using menu::Icon;

// A run's panel: a dim over the whole screen, which takes the pointer from the HUD below, and a
// titled box in the middle. The object returned is the box; the panel's root is its parent.
tr::GameObject& panel(tr::Scene& s, tr::GameObject& panels, const char* name, const char* title,
                      tr::Vec4 colour) {
  tr::GameObject& root = menu::fill(s, panels, name, {0.f, 0.f, 0.f, 0.55f});
  tr::GameObject& box =
      menu::panel(s, root, std::string(name) + "Box", {1240.f, 660.f}, title, colour);
  root.setActive(false);
  return box;
}

// A row of labelled buttons along the bottom of a panel's box, `width` apart.
tr::Button& menuButton(tr::Scene& s, tr::GameObject& box, const char* name, float x,
                       tr::GameObject& manager, void (GameSceneManager::*op)(), const char* words,
                       Icon icon, tr::Vec4 colour = menu::palette::kPlain, float fontSize = 38.f) {
  tr::Button& b = menu::labelledButton(s, box, name, {0.5f, 0.f}, {x, 110.f}, {270.f, 120.f},
                                       colour, words, icon, fontSize);
  b.bind(manager, op);
  return b;
}

// The countdown at the top, and "TimeManager" that runs it.
tr::GameObject& timerButton(tr::Scene& scene, tr::GameObject& hud, GameSceneManager& m) {
  tr::GameObject& timerBtn =
      element(scene, hud, "TimerBtn", {0.5f, 1.f}, {0.f, -80.f}, {300.f, 100.f});
  auto& timerImage = timerBtn.addComponent<tr::Image>();
  timerImage.color = {0.1f, 0.1f, 0.1f, 0.8f};
  timerImage.sprite = "rounded";
  m.timerbtn = &timerBtn;
  m.timerText =
      &label(scene, timerBtn, "TimerText", {0.5f, 0.5f}, {0.f, 0.f}, {300.f, 100.f}, "01:00");
  tr::GameObject& timeManagerObject = scene.createObject("TimeManager");
  timeManagerObject.addComponent<timeManager>();
  timeManagerObject.setActive(false);
  return timeManagerObject;
}

// The objective and the OK that starts the level; the OK shows once the camera settles.
tr::Button& helpPanel(tr::Scene& scene, tr::GameObject& hud, tr::GameObject& managerObject,
                      GameSceneManager& m) {
  tr::GameObject& help = element(scene, hud, "HelpPanel", {0.5f, 0.5f}, {0.f, 0.f}, {960.f, 640.f});
  auto& helpImage = help.addComponent<tr::Image>();
  helpImage.color = menu::palette::kPanel;
  helpImage.color.a = 0.92f;  // the road ahead shows through a little
  helpImage.sprite = "rounded";
  m.helpPanal = &help;
  m.helpText = &label(scene, help, "HelpText", {0.5f, 0.54f}, {0.f, 0.f}, {900.f, 300.f},
                      "DRIVE SAFELY  \r\n\r\n\r\nAND ENJOY THE RIDE");
  m.helpText->fontSize = 44.f;
  m.levelno = &label(scene, help, "LevelNoText", {0.5f, 1.f}, {0.f, -70.f}, {600.f, 90.f}, "");
  m.levelno->fontSize = 64.f;
  m.levelno->color = menu::palette::kGold;
  tr::Button& ok = menu::labelledButton(scene, help, "OkayButton", {0.5f, 0.f}, {0.f, 90.f},
                                        {300.f, 120.f}, menu::palette::kGo, "OK", Icon::Play, 52.f);
  ok.bind(managerObject, &GameSceneManager::helppanalshowornot);
  ok.bindSetActive(help, false);
  ok.gameObject().setActive(false);
  return ok;
}

tr::GameObject& wrongTurnImage(tr::Scene& scene, tr::GameObject& hud) {
  // Shown in the city while the car is off the road or facing against the route: one line in
  // the gap under the clock and the distance, above the red-light notice.
  tr::GameObject& warning =
      element(scene, hud, "WrongTurnImage", {0.5f, 1.f}, {0.f, -232.f}, {680.f, 84.f});
  auto& image = warning.addComponent<tr::Image>();
  image.color = {0.9f, 0.1f, 0.1f, 0.9f};
  image.sprite = "rounded";
  image.raycastTarget = false;
  menu::text(scene, warning, "WrongTurnText", {0.5f, 0.5f}, {0.f, 0.f}, {660.f, 80.f},
             "WRONG WAY - KEEP TO THE ROAD", 40.f);
  warning.setActive(false);
  return warning;
}

// The pause button and its menu.
void pauseMenu(tr::Scene& scene, tr::GameObject& controls, tr::GameObject& panels,
               tr::GameObject& managerObject, GameSceneManager& m) {
  tr::Button& pauseButton = button(scene, controls, "PauseBtn", {0.f, 1.f}, {95.f, -250.f},
                                   {110.f, 110.f}, {0.08f, 0.09f, 0.12f, 0.55f});
  pauseButton.bind(managerObject, &GameSceneManager::openPauseMenu);
  pauseButton.gameObject().getComponent<tr::Image>()->sprite = "rounded";
  label(scene, pauseButton.gameObject(), "PauseLabel", {0.5f, 0.5f}, {0.f, 0.f}, {110.f, 110.f},
        "II");
  tr::GameObject& pause = panel(scene, panels, "PauseMenuPanel", "PAUSED", menu::palette::kPanel);
  menu::text(scene, pause, "PauseHint", {0.5f, 0.5f}, {0.f, 60.f}, {1100.f, 70.f},
             "The clock stands still while you are here.", 38.f, menu::palette::kMuted);
  menuButton(scene, pause, "ResumeButton", -435.f, managerObject, &GameSceneManager::closePauseMenu,
             "RESUME", Icon::Play, menu::palette::kGo)
      .focusFirst = true;
  menuButton(scene, pause, "RestartButton", -145.f, managerObject,
             &GameSceneManager::reloadpauseGame, "RESTART", Icon::Restart);
  // Two words: a size smaller, to keep inside the button beside its icon.
  menuButton(scene, pause, "LoadSaveButton", 145.f, managerObject,
             &GameSceneManager::loadLastSaveAction, "LAST SAVE", Icon::Back, menu::palette::kPlain,
             32.f);
  menuButton(scene, pause, "HomeButton", 435.f, managerObject, &GameSceneManager::loadIndexScene,
             "HOME", Icon::Home);
  m.pauseMenuPanel = pause.parent();
}

// The panels of a failed run: the car lost, the time ran out.
void runOverPanels(tr::Scene& scene, tr::GameObject& panels, tr::GameObject& managerObject,
                   GameSceneManager& m) {
  const tr::Vec4 red{0.32f, 0.08f, 0.08f, 0.97f};
  tr::GameObject& gameOver = panel(scene, panels, "GameOverPanel", "GAME OVER", red);
  // Why it ended, large, where the eye lands under the title; the failure writes it.
  m.gameOverCauseText = &menu::text(scene, gameOver, "GameOverCause", {0.5f, 0.5f}, {0.f, 95.f},
                                    {1180.f, 80.f}, "That run is over.", 52.f);
  menu::text(scene, gameOver, "GameOverHint", {0.5f, 0.5f}, {0.f, 15.f}, {1100.f, 60.f},
             "Try the level again?", 36.f, menu::palette::kMuted);
  menuButton(scene, gameOver, "RestartButton", -160.f, managerObject,
             &GameSceneManager::reloadGameScene, "RETRY", Icon::Restart, menu::palette::kGo)
      .focusFirst = true;
  menuButton(scene, gameOver, "HomeButton", 160.f, managerObject, &GameSceneManager::loadIndexScene,
             "HOME", Icon::Home);
  m.gameOverPanel = gameOver.parent();
  tr::GameObject& timeOver =
      panel(scene, panels, "OutOfTimePanel", "TIME'S UP", {0.32f, 0.2f, 0.06f, 0.97f});
  menu::text(scene, timeOver, "OutOfTimeHint", {0.5f, 0.5f}, {0.f, 60.f}, {1100.f, 70.f},
             "The countdown ran out before the finish.", 38.f, menu::palette::kMuted);
  menuButton(scene, timeOver, "RestartButton", -160.f, managerObject,
             &GameSceneManager::reloadGameScene, "RETRY", Icon::Restart, menu::palette::kGo)
      .focusFirst = true;
  menuButton(scene, timeOver, "HomeButton", 160.f, managerObject, &GameSceneManager::loadIndexScene,
             "HOME", Icon::Home);
  m.outofTime = timeOver.parent();
}

// The panels of a completed level and of the last level.
// The coins a completion paid: the coin and the amount the level sets.
tr::Text& coinAward(tr::Scene& scene, tr::GameObject& box, const std::string& name,
                    tr::ObjectRef& field) {
  tr::GameObject& coins = element(scene, box, name, {0.5f, 0.5f}, {0.f, 40.f}, {420.f, 120.f});
  auto& back = coins.addComponent<tr::Image>();
  back.sprite = "rounded";
  back.color = {0.f, 0.f, 0.f, 0.35f};
  back.raycastTarget = false;
  menu::icon(scene, coins, Icon::Coin, {0.f, 0.5f}, {70.f, 0.f}, 80.f);
  tr::Text& t =
      menu::text(scene, coins, name == "CoinButtonUI" ? "CoinsText" : "CoinsText1", {0.5f, 0.5f},
                 {40.f, 0.f}, {260.f, 110.f}, "0", 64.f, menu::palette::kGold);
  t.alignment = tr::Text::Align::Left;
  coins.setActive(false);
  field = &coins;
  return t;
}

// The run's time against the level's best, and the medal it earned. They only show the player
// something (tagged so): no part of the world a run is checked by.
void runRecordLines(tr::Scene& scene, tr::GameObject& complete, tr::GameObject& managerObject) {
  auto& record = managerObject.addComponent<RunRecord>();
  record.recorder = managerObject.getComponent<ReplayRecorder>();
  tr::GameObject& times =
      element(scene, complete, "RunTimes", {0.5f, 0.5f}, {0.f, -55.f}, {1180.f, 56.f});
  times.setTag(tr::kShownOnlyTag);
  record.timesText =
      &menu::text(scene, times, "RunTimesText", {0.5f, 0.5f}, {0.f, 0.f}, {1180.f, 56.f}, "", 36.f);
  tr::GameObject& medals =
      element(scene, complete, "RunMedal", {0.5f, 0.5f}, {430.f, 40.f}, {300.f, 100.f});
  medals.setTag(tr::kShownOnlyTag);
  const struct {
    const char* name;
    Medal medal;
    tr::Vec4 colour;
    tr::ObjectRef RunRecord::*field;
  } kinds[] = {{"GoldMedal", Medal::Gold, menu::palette::kGold, &RunRecord::goldMedal},
               {"SilverMedal", Medal::Silver, menu::palette::kSilver, &RunRecord::silverMedal},
               {"BronzeMedal", Medal::Bronze, menu::palette::kBronze, &RunRecord::bronzeMedal}};
  for (const auto& k : kinds) {
    tr::GameObject& label = menu::text(scene, medals, k.name, {0.5f, 0.5f}, {0.f, 0.f},
                                       {300.f, 100.f}, medalName(k.medal), 56.f, k.colour)
                                .gameObject();
    label.setActive(false);
    record.*k.field = &label;
  }
}

// "WATCH REPLAY" left of the coins, where the medal stands on their right: the buttons along the
// bottom stay as they are.
void watchReplayButton(tr::Scene& scene, tr::GameObject& box, const char* name,
                       tr::GameObject& managerObject) {
  auto* offer = managerObject.getComponent<WatchOffer>();
  if (!offer) {
    offer = &managerObject.addComponent<WatchOffer>();
    offer->recorder = managerObject.getComponent<ReplayRecorder>();
  }
  menu::labelledButton(scene, box, name, {0.5f, 0.5f}, {-430.f, 40.f}, {320.f, 100.f},
                       menu::palette::kPlain, "WATCH REPLAY", Icon::Play, 30.f)
      .bind(managerObject, &WatchOffer::watchReplay);
}

void completePanels(tr::Scene& scene, tr::GameObject& panels, tr::GameObject& managerObject,
                    GameSceneManager& m) {
  const tr::Vec4 green{0.07f, 0.26f, 0.14f, 0.97f};
  tr::GameObject& complete = panel(scene, panels, "GameCompletePanel", "", green);
  m.levelCompleteText = &menu::text(scene, complete, "LevelCompleteText", {0.5f, 1.f}, {0.f, -80.f},
                                    {1100.f, 110.f}, "LEVEL COMPLETE", 72.f, menu::palette::kGold);
  m.coinstext = &coinAward(scene, complete, "CoinButtonUI", m.coinButtonUI);
  tr::GameObject& row =
      element(scene, complete, "CompleteButtons", {0.5f, 0.f}, {0.f, 0.f}, {1240.f, 240.f});
  row.getComponent<tr::RectTransform>()->pivot = {0.5f, 0.f};
  menuButton(scene, row, "HomeButton", -310.f, managerObject, &GameSceneManager::loadIndexScene,
             "HOME", Icon::Home);
  menuButton(scene, row, "RestartButton", 0.f, managerObject, &GameSceneManager::reloadGameScene,
             "REPLAY", Icon::Restart);
  menuButton(scene, row, "NextButton", 310.f, managerObject, &GameSceneManager::Continue, "NEXT",
             Icon::Next, menu::palette::kGo)
      .bind(managerObject, &GameSceneManager::reloadGameScene)
      .focusFirst = true;
  m.gameCompletePanel = complete.parent();
  runRecordLines(scene, complete, managerObject);
  watchReplayButton(scene, complete, "WatchReplayButton", managerObject);
  // The title drops in; then the buttons rise into place, the award with them into the row it
  // shares with the medal (it went to the title's place, over the run's times).
  auto& slide = complete.parent()->addComponent<CompleteAnimation>();
  auto* title = complete.findChild("LevelCompleteText")->getComponent<tr::RectTransform>();
  auto* award = complete.findChild("CoinButtonUI")->getComponent<tr::RectTransform>();
  slide.uGuiElement = title;
  title->anchoredPosition.y += 260.f;
  slide.targetPosition = {0.f, -80.f};
  slide.uGuiElement2 = row.getComponent<tr::RectTransform>();
  slide.targetPosition2 = {0.f, 0.f};
  row.getComponent<tr::RectTransform>()->anchoredPosition.y = -260.f;
  slide.uGuiElement3 = award;
  slide.targetPosition3 = award->anchoredPosition;
  award->anchoredPosition.y -= 260.f;

  tr::GameObject& complete1 = panel(scene, panels, "GameCompletePanel1", "", green);
  m.levelCompleteText1 =
      &menu::text(scene, complete1, "LevelCompleteText1", {0.5f, 1.f}, {0.f, -80.f},
                  {1100.f, 110.f}, "ALL LEVELS COMPLETE", 72.f, menu::palette::kGold);
  m.coinstext1 = &coinAward(scene, complete1, "CoinButtonUI1", m.coinButtonUI1);
  menuButton(scene, complete1, "HomeButton", 0.f, managerObject, &GameSceneManager::loadIndexScene,
             "HOME", Icon::Home, menu::palette::kGo)
      .focusFirst = true;
  watchReplayButton(scene, complete1, "WatchReplayButton1", managerObject);
  m.gameCompletePanel1 = complete1.parent();
}

void ratePopup(tr::Scene& scene, tr::GameObject& panels, tr::GameObject& managerObject,
               GameSceneManager& m) {
  tr::GameObject& rate =
      panel(scene, panels, "RatePopup", "ENJOYING THREE ROADS?", {0.1f, 0.12f, 0.3f, 0.97f});
  menu::icon(scene, rate, Icon::Star, {0.5f, 0.5f}, {0.f, 80.f}, 120.f, menu::palette::kGold);
  menu::text(scene, rate, "RateHint", {0.5f, 0.5f}, {0.f, -20.f}, {1100.f, 70.f},
             "A rating in the store helps the game a lot.", 38.f, menu::palette::kMuted);
  menuButton(scene, rate, "RateButton", -160.f, managerObject, &GameSceneManager::OnClickRateUs,
             "RATE", Icon::Star, menu::palette::kWarm)
      .focusFirst = true;
  menuButton(scene, rate, "LaterButton", 160.f, managerObject, &GameSceneManager::loadIndexScene,
             "LATER", Icon::Home);
  m.RatePopup = rate.parent();
}

// The revive offer: a disc with its ring running out.
void reviveButton(tr::Scene& scene, tr::GameObject& hud, tr::GameObject& managerObject,
                  GameSceneManager& m) {
  tr::GameObject& revive =
      element(scene, hud, "ReviveBtn", {0.5f, 0.5f}, {0.f, 0.f}, {300.f, 300.f});
  auto& reviveImage = revive.addComponent<tr::Image>();
  reviveImage.color = {0.2f, 0.6f, 0.9f, 1.f};
  reviveImage.sprite = "circle";
  revive.addComponent<tr::Button>().bind(managerObject, &GameSceneManager::reviveBtnAction);
  revive.setActive(false);
  m.reviveBtn = &revive;
  tr::GameObject& ring =
      element(scene, revive, "OtherRadialImage", {0.5f, 0.5f}, {0.f, 0.f}, {320.f, 320.f});
  auto& ringImage = ring.addComponent<tr::Image>();
  ringImage.fillMethod = tr::Image::FillMethod::Radial360;
  ringImage.fillAmount = 0.f;
  // The ring sweeps a pale veil over the button as the offer runs out.
  ringImage.sprite = "circle";
  ringImage.color = {1.f, 1.f, 1.f, 0.4f};
  m.otherRadialImage = &ringImage;
  // What the offer costs: a video, as the free rides' TRY NOW shows it.
  menu::icon(scene, revive, Icon::Video, {0.5f, 0.5f}, {0.f, 52.f}, 70.f);
  label(scene, revive, "ReviveText", {0.5f, 0.5f}, {0.f, 0.f}, {300.f, 120.f}, "REVIVE").fontSize =
      52.f;
  menu::text(scene, revive, "ReviveHint", {0.5f, 0.5f}, {0.f, -46.f}, {260.f, 40.f},
             "WATCH A VIDEO", 24.f);
  // Why the run ended, over the offer: the player knows what the video would undo.
  tr::GameObject& cause =
      element(scene, revive, "ReviveCause", {0.5f, 0.5f}, {0.f, 240.f}, {1180.f, 110.f});
  auto& causeBack = cause.addComponent<tr::Image>();
  causeBack.sprite = "rounded";
  causeBack.color = {0.32f, 0.08f, 0.08f, 0.92f};
  causeBack.raycastTarget = false;
  m.reviveCauseText = &menu::text(scene, cause, "ReviveCauseText", {0.5f, 0.5f}, {0.f, 0.f},
                                  {1160.f, 100.f}, "That run is over.", 52.f);
}

// A small disc of the map: a stretch of road or of the route, or the goal.
tr::GameObject& dot(tr::Scene& scene, tr::GameObject& map, const std::string& name, float size,
                    tr::Vec4 colour) {
  tr::GameObject& d = element(scene, map, name, {0.5f, 0.5f}, {0.f, 0.f}, {size, size});
  auto& image = d.addComponent<tr::Image>();
  image.sprite = "circle";
  image.color = colour;
  image.raycastTarget = false;
  d.setActive(false);
  return d;
}

// The roads of the track, a point every 8 m, for the map to draw near the car.
std::vector<tr::Vec3> roadPoints(const Track& track) {
  std::vector<tr::Vec3> points;
  for (const Road& r : track.roads) {
    for (std::size_t i = 0; i < r.points.size(); i += 4) points.push_back(r.points[i].position);
  }
  return points;
}

// The map at the top left, beside the steering style and pause buttons: clear of the clock, the
// speed and the notices under them on a narrow screen too, and of the lever's gate down the
// right edge.
void routeMap(tr::Scene& scene, tr::GameObject& hud, tr::GameObject& managerObject,
              const std::vector<tr::Vec3>& route, const Track* track) {
  tr::GameObject& map =
      element(scene, hud, "RouteMap", {0.f, 1.f}, {320.f, -160.f}, {250.f, 250.f});
  auto& rim = map.addComponent<tr::Image>();
  rim.sprite = "circle";
  rim.color = {0.92f, 0.94f, 0.97f, 0.55f};
  rim.raycastTarget = false;
  tr::GameObject& disc = element(scene, map, "MapDisc", {0.5f, 0.5f}, {0.f, 0.f}, {238.f, 238.f});
  auto& ground = disc.addComponent<tr::Image>();
  ground.sprite = "circle";
  ground.color = {0.1f, 0.13f, 0.12f, 0.8f};
  ground.raycastTarget = false;
  // Beside the map, not on it: the map is hidden until there is a car and a route to show.
  auto& m = scene.createObject("RouteMapper").addComponent<RouteMap>();
  m.gameSceneManagerObj = &managerObject;
  m.panel = &map;
  m.route = route;
  if (track) m.roadPoints = roadPoints(*track);
  for (int k = 0; k < 220; ++k) {
    m.roadDots.emplace_back(&dot(scene, map, "Road", 11.f, {0.55f, 0.58f, 0.6f, 0.9f}));
  }
  for (int k = 0; k < 90; ++k) {
    m.routeDots.emplace_back(&dot(scene, map, "Way", 11.f, {0.3f, 0.95f, 0.45f, 1.f}));
  }
  tr::GameObject& goal = dot(scene, map, "Goal", 26.f, {0.08f, 0.08f, 0.08f, 0.95f});
  dot(scene, goal, "Flag", 18.f, {1.f, 0.8f, 0.2f, 1.f}).setActive(true);
  m.goal = &goal;
  // The car, in the middle, always heading up the map.
  auto& car = element(scene, map, "MapCar", {0.5f, 0.5f}, {0.f, 2.f}, {24.f, 30.f})
                  .addComponent<tr::Image>();
  car.sprite = "triangle-up";
  car.color = {1.f, 1.f, 1.f, 1.f};
  car.raycastTarget = false;
  map.setActive(false);
}

// "TURN BACK", under the other driving notices and above the car, and what shows it.
void turnBackNotice(tr::Scene& scene, tr::GameObject& hud, tr::GameObject& managerObject,
                    const std::vector<tr::Vec3>& route) {
  tr::GameObject& notice =
      element(scene, hud, "TurnBackNotice", {0.5f, 1.f}, {0.f, -468.f}, {520.f, 92.f});
  auto& image = notice.addComponent<tr::Image>();
  image.color = {0.9f, 0.34f, 0.04f, 0.94f};
  image.sprite = "rounded";
  image.raycastTarget = false;
  menu::text(scene, notice, "TurnBackText", {0.5f, 0.5f}, {0.f, 0.f}, {500.f, 88.f}, "TURN BACK",
             56.f);
  notice.setActive(false);
  tr::GameObject& watchObject = scene.createObject("TurnBackWatch");
  auto& watch = watchObject.addComponent<TurnBackWatch>();
  watch.gameSceneManagerObj = &managerObject;
  watch.notice = &notice;
  watch.route = route;
}

}  // namespace

void buildRouteHud(tr::Scene& scene, const Hud& hud, tr::GameObject& managerObject,
                   const LevelContent* level, const Track* track) {
  std::vector<tr::Vec3> route;
  if (tr::Prefs::getInt(pref::kMode) == 2 && level && level->playable()) route = level->route;
  tr::Text& distance =
      label(scene, *hud.canvas, "DistanceText", {0.5f, 1.f}, {0.f, -158.f}, {300.f, 60.f}, "");
  auto& guide = scene.createObject("RouteGuide").addComponent<RouteGuide>();
  guide.distanceText = &distance;
  guide.route = route;
  routeMap(scene, *hud.canvas, managerObject, route, track);
  turnBackNotice(scene, *hud.canvas, managerObject, route);
}

Hud buildHud(tr::Scene& scene, tr::GameObject& managerObject, GameSceneManager& m) {
  tr::GameObject& hud = canvas(scene, "Canvas");
  // The driving controls answer the pointer, not the menu keys (arrows drive the car).
  hud.getComponent<tr::Canvas>()->navigable = false;
  // The panels of a run lie on their own canvas above the HUD: drawn over it, and taking the
  // pointer and the keys while one is shown.
  tr::GameObject& panels = menu::screenCanvas(scene, "PanelCanvas", 10);
  tr::GameObject& timeManagerObject = timerButton(scene, hud, m);
  tr::Button& ok = helpPanel(scene, panels, managerObject, m);
  tr::GameObject& warning = wrongTurnImage(scene, hud);
  tr::GameObject& controls = buildTouchControlLayer(scene, hud);
  pauseMenu(scene, controls, panels, managerObject, m);
  runOverPanels(scene, panels, managerObject, m);
  completePanels(scene, panels, managerObject, m);
  ratePopup(scene, panels, managerObject, m);
  reviveButton(scene, panels, managerObject, m);
  redLightNotice(scene, hud, managerObject);
  return {&hud, &controls, &timeManagerObject, m.helpPanal.get(), &ok.gameObject(), &warning};
}

void ghostSwitch(tr::Scene& scene, GameSceneManager& m, GhostCar& ghost) {
  tr::GameObject* panel = m.pauseMenuPanel.get();
  tr::GameObject* box = panel ? panel->findChild("PauseMenuPanelBox") : nullptr;
  if (!box) return;
  tr::Button& b =
      menu::labelledButton(scene, *box, "GhostButton", {0.5f, 0.5f}, {0.f, -45.f}, {560.f, 90.f},
                           menu::palette::kPlain, "GHOST CAR: ON", Icon::None, 34.f);
  // It only switches what is shown: no part of the world.
  b.gameObject().setTag(tr::kShownOnlyTag);
  b.bind(ghost.gameObject(), &GhostCar::toggleGhost);
  ghost.switchText = b.gameObject().getComponentInChildren<tr::Text>(true);
}

}  // namespace content::game_scene
