/*
 * Builds the game scene's canvas and wires it to the level's manager. Each helper creates one
 * group of widgets, binds its buttons to GameSceneManager methods on the manager object, and
 * stores pointers to what it made in the manager's fields, so the manager can later show, hide or
 * rewrite them. Panels that belong to a later moment of the run are built up front and left
 * inactive. The few objects that the scene's builder needs for itself are handed back in a Hud.
 */
#include "content/game_scene_parts.h"
#include "content/track_actors.h"
#include "content/ui_builder.h"
#include "level_play/game_scene_manager.h"
#include "level_play/time_manager.h"
#include "platform/ui.h"

namespace content::game_scene {

namespace {

// The shared base of the pause, result and rating panels: a centred 1100 by 700 rounded box that
// starts inactive. Children added afterwards stay hidden with it until the panel is switched on.
// The help panel does not use this, because it has its own size and has to be visible from the
// start.
tr::GameObject& panel(tr::Scene& s, tr::GameObject& hud, const char* name, tr::Vec4 colour) {
  tr::GameObject& p = element(s, hud, name, {0.5f, 0.5f}, {0.f, 0.f}, {1100.f, 700.f});
  auto& image = p.addComponent<tr::Image>();
  image.color = colour;
  image.sprite = "rounded";
  p.setActive(false);
  return p;
}

// Places a button on the bottom edge of a panel, `x` units from its middle, and binds one manager
// method to it. The button is returned so that a caller can bind a further action, as the Next
// button does. Names such as "HomeButton" repeat across panels, so a name alone does not identify
// a button.
tr::Button& menuButton(tr::Scene& s, tr::GameObject& parent, const char* name, float x,
                       tr::GameObject& manager, void (GameSceneManager::*op)()) {
  tr::Button& b =
      button(s, parent, name, {0.5f, 0.f}, {x, 90.f}, {260.f, 110.f}, {0.95f, 0.75f, 0.2f, 1.f});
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
  // Made at the scene's root, not under the canvas, and left inactive; buildHud returns it so that
  // the countdown can be switched on later.
  tr::GameObject& timeManagerObject = scene.createObject("TimeManager");
  timeManagerObject.addComponent<timeManager>();
  timeManagerObject.setActive(false);
  return timeManagerObject;
}

// The objective and the OK that starts the level; the OK shows once the camera settles.
tr::Button& helpPanel(tr::Scene& scene, tr::GameObject& hud, tr::GameObject& managerObject,
                      GameSceneManager& m) {
  tr::GameObject& help =
      element(scene, hud, "HelpPanel", {0.5f, 0.5f}, {0.f, 0.f}, {1000.f, 640.f});
  auto& helpImage = help.addComponent<tr::Image>();
  helpImage.color = {0.f, 0.f, 0.f, 0.75f};
  helpImage.sprite = "rounded";
  // buildHud reads this field back for its result, so it has to be set before that function
  // returns.
  m.helpPanal = &help;
  m.helpText = &label(scene, help, "HelpText", {0.5f, 0.6f}, {0.f, 0.f}, {900.f, 300.f},
                      "DRIVE SAFELY  \r\n\r\n\r\nAND ENJOY THE RIDE");
  m.levelno = &label(scene, help, "LevelNoText", {0.5f, 1.f}, {0.f, -60.f}, {400.f, 80.f}, "");
  tr::Button& ok = button(scene, help, "OkayButton", {0.5f, 0.f}, {0.f, 80.f}, {260.f, 110.f},
                          {0.2f, 0.7f, 0.3f, 1.f});
  // Relies on button() having put an Image on the object; the result is dereferenced without a
  // check.
  ok.gameObject().getComponent<tr::Image>()->sprite = "rounded";
  label(scene, ok.gameObject(), "OkayText", {0.5f, 0.5f}, {0.f, 0.f}, {260.f, 110.f}, "OK");
  ok.bind(managerObject, &GameSceneManager::helppanalshowornot);
  // A second action on the same press: besides calling the manager, OK closes the panel, and as a
  // child of the panel it disappears too.
  ok.bindSetActive(help, false);
  // Only the button is hidden; the panel around it stays active, so the objective can be read
  // before it can be dismissed.
  ok.gameObject().setActive(false);
  return ok;
}

// The manager gets no pointer to this one; it leaves only through the Hud that buildHud returns.
tr::GameObject& wrongTurnImage(tr::Scene& scene, tr::GameObject& hud) {
  tr::GameObject& warning =
      element(scene, hud, "WrongTurnImage", {0.5f, 0.8f}, {0.f, 0.f}, {520.f, 120.f});
  warning.addComponent<tr::Image>().color = {0.9f, 0.1f, 0.1f, 0.9f};
  warning.setActive(false);
  return warning;
}

// The pause button and its menu.
void pauseMenu(tr::Scene& scene, tr::GameObject& hud, tr::GameObject& managerObject,
               GameSceneManager& m) {
  tr::Button& pauseButton = button(scene, hud, "PauseBtn", {0.05f, 0.75f}, {0.f, 0.f},
                                   {110.f, 110.f}, {0.08f, 0.09f, 0.12f, 0.55f});
  pauseButton.bind(managerObject, &GameSceneManager::openPauseMenu);
  pauseButton.gameObject().getComponent<tr::Image>()->sprite = "rounded";
  label(scene, pauseButton.gameObject(), "PauseLabel", {0.5f, 0.5f}, {0.f, 0.f}, {110.f, 110.f},
        "II");
  tr::GameObject& pause = panel(scene, hud, "PauseMenuPanel", {0.05f, 0.1f, 0.2f, 0.9f});
  // Four buttons 260 apart and 260 wide sit edge to edge without overlapping: 4 x 260 = 1040 of
  // the panel's 1100. A fifth would not fit at this size.
  menuButton(scene, pause, "ResumeButton", -390.f, managerObject,
             &GameSceneManager::closePauseMenu);
  // Restart from the pause menu goes through its own method, unlike the result panels, which bind
  // reloadGameScene.
  menuButton(scene, pause, "RestartButton", -130.f, managerObject,
             &GameSceneManager::reloadpauseGame);
  menuButton(scene, pause, "LoadSaveButton", 130.f, managerObject,
             &GameSceneManager::loadLastSaveAction);
  menuButton(scene, pause, "HomeButton", 390.f, managerObject, &GameSceneManager::loadIndexScene);
  m.pauseMenuPanel = &pause;
}

// The panels of a failed run: the car lost, the time ran out.
void runOverPanels(tr::Scene& scene, tr::GameObject& hud, tr::GameObject& managerObject,
                   GameSceneManager& m) {
  tr::GameObject& gameOver = panel(scene, hud, "GameOverPanel", {0.3f, 0.05f, 0.05f, 0.9f});
  menuButton(scene, gameOver, "RestartButton", -150.f, managerObject,
             &GameSceneManager::reloadGameScene);
  menuButton(scene, gameOver, "HomeButton", 150.f, managerObject,
             &GameSceneManager::loadIndexScene);
  m.gameOverPanel = &gameOver;
  tr::GameObject& timeOver = panel(scene, hud, "OutOfTimePanel", {0.3f, 0.15f, 0.05f, 0.9f});
  menuButton(scene, timeOver, "RestartButton", -150.f, managerObject,
             &GameSceneManager::reloadGameScene);
  menuButton(scene, timeOver, "HomeButton", 150.f, managerObject,
             &GameSceneManager::loadIndexScene);
  m.outofTime = &timeOver;
}

// The panels of a completed level and of the last level.
void completePanels(tr::Scene& scene, tr::GameObject& hud, tr::GameObject& managerObject,
                    GameSceneManager& m) {
  tr::GameObject& complete = panel(scene, hud, "GameCompletePanel", {0.05f, 0.25f, 0.1f, 0.9f});
  // Next carries two actions, Continue and then a reload of the scene, whereas Restart below binds
  // the reload alone.
  menuButton(scene, complete, "NextButton", 300.f, managerObject, &GameSceneManager::Continue)
      .bind(managerObject, &GameSceneManager::reloadGameScene);
  menuButton(scene, complete, "RestartButton", 0.f, managerObject,
             &GameSceneManager::reloadGameScene);
  menuButton(scene, complete, "HomeButton", -300.f, managerObject,
             &GameSceneManager::loadIndexScene);
  m.gameCompletePanel = &complete;
  m.levelCompleteText = &label(scene, complete, "LevelCompleteText", {0.5f, 0.8f}, {0.f, 0.f},
                               {900.f, 120.f}, "LEVEL COMPLETE");
  tr::GameObject& coins =
      element(scene, complete, "CoinButtonUI", {0.5f, 0.5f}, {0.f, 0.f}, {400.f, 120.f});
  // Switched off separately from the panel, so showing the panel does not reveal the coins;
  // coinButtonUI has to be activated as well.
  coins.setActive(false);
  m.coinButtonUI = &coins;
  m.coinstext = &label(scene, coins, "CoinsText", {0.5f, 0.5f}, {0.f, 0.f}, {400.f, 120.f}, "0");
  // The last level's panel has its own set of fields ending in 1, and offers only Home since no
  // level follows.
  tr::GameObject& complete1 = panel(scene, hud, "GameCompletePanel1", {0.05f, 0.25f, 0.1f, 0.9f});
  m.gameCompletePanel1 = &complete1;
  m.levelCompleteText1 = &label(scene, complete1, "LevelCompleteText1", {0.5f, 0.8f}, {0.f, 0.f},
                                {900.f, 120.f}, "ALL LEVELS COMPLETE");
  tr::GameObject& coins1 =
      element(scene, complete1, "CoinButtonUI1", {0.5f, 0.5f}, {0.f, 0.f}, {400.f, 120.f});
  coins1.setActive(false);
  m.coinButtonUI1 = &coins1;
  m.coinstext1 = &label(scene, coins1, "CoinsText1", {0.5f, 0.5f}, {0.f, 0.f}, {400.f, 120.f}, "0");
  menuButton(scene, complete1, "HomeButton", 0.f, managerObject, &GameSceneManager::loadIndexScene);
}

// Both buttons are bound to the manager; Later does the same as a Home button and loads the index
// scene.
void ratePopup(tr::Scene& scene, tr::GameObject& hud, tr::GameObject& managerObject,
               GameSceneManager& m) {
  tr::GameObject& rate = panel(scene, hud, "RatePopup", {0.1f, 0.1f, 0.3f, 0.9f});
  menuButton(scene, rate, "RateButton", -150.f, managerObject, &GameSceneManager::OnClickRateUs);
  menuButton(scene, rate, "LaterButton", 150.f, managerObject, &GameSceneManager::loadIndexScene);
  m.RatePopup = &rate;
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
  // A child of the button, so it shows and hides with it. At 320 against 300 it reaches 10 units
  // past the disc all round.
  tr::GameObject& ring =
      element(scene, revive, "OtherRadialImage", {0.5f, 0.5f}, {0.f, 0.f}, {320.f, 320.f});
  auto& ringImage = ring.addComponent<tr::Image>();
  ringImage.fillMethod = tr::Image::FillMethod::Radial360;
  // The sweep starts empty; at 0.25, for example, a quarter of the circle would be veiled.
  ringImage.fillAmount = 0.f;
  // The ring sweeps a pale veil over the button as the offer runs out.
  ringImage.sprite = "circle";
  ringImage.color = {1.f, 1.f, 1.f, 0.4f};
  // The manager holds the Image itself, not its object, so that it can change the fill directly.
  m.otherRadialImage = &ringImage;
  label(scene, revive, "ReviveText", {0.5f, 0.5f}, {0.f, 0.f}, {300.f, 120.f}, "REVIVE");
}

}  // namespace

// `managerObject` is what the buttons are bound to and `m` is where the pointers are stored, so
// both must stand for the same manager.
Hud buildHud(tr::Scene& scene, tr::GameObject& managerObject, GameSceneManager& m) {
  tr::GameObject& hud = canvas(scene, "Canvas");
  tr::GameObject& timeManagerObject = timerButton(scene, hud, m);
  tr::Button& ok = helpPanel(scene, hud, managerObject, m);
  tr::GameObject& warning = wrongTurnImage(scene, hud);
  pauseMenu(scene, hud, managerObject, m);
  runOverPanels(scene, hud, managerObject, m);
  completePanels(scene, hud, managerObject, m);
  ratePopup(scene, hud, managerObject, m);
  reviveButton(scene, hud, managerObject, m);
  redLightNotice(scene, hud, managerObject);
  return {&hud, &timeManagerObject, m.helpPanal.get(), &ok.gameObject(), &warning};
}

}  // namespace content::game_scene
