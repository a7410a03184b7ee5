// SPDX-License-Identifier: MIT
#include "app_shell/toast.h"
#include "content/game_scene/car_bodies.h"
#include "content/menus/menu_scenes.h"
#include "content/menus/menu_style.h"
#include "content/menus/showroom.h"
#include "content/menus/ui_builder.h"
#include "content/visuals.h"
#include "menus/index_scene_manager.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace content {

namespace {

using namespace menu;

// Builds the home menu's scene: a showroom with a lit platform, the cars, four views and an orbit
// rig, and the canvases with their buttons. One IndexSceneManager is made first and passed down;
// the builders store in it the objects it works with, and most buttons call its methods. The order
// matters, as later steps take what earlier ones return: cars need the shadow, cameras the
// platform, and the menu the view controller. The exit button is wired last, once the exit panel
// exists.
constexpr float kPlatformTop = -4.7f;

// The position is set before lookAt, because the direction is worked out from where the camera
// stands.
tr::GameObject& viewCamera(tr::Scene& s, const char* name, tr::Vec3 at, tr::Vec3 lookAt) {
  tr::GameObject& o = s.createObject(name);
  o.setTag("MainCamera");
  o.transform().setPosition(at);
  o.transform().lookAt(lookAt);
  o.addComponent<tr::Camera>().fieldOfView = 50.f;
  return o;
}

tr::GameObject& buildPlatform(tr::Scene& scene) {
  tr::GameObject& room = scene.createObject("Showroom");
  // The room's own light: the sun's shadows only over the showroom, in texels fine enough that
  // the turned car's shadow on the platform keeps its edge rather than stepping in streaks.
  room.addComponent<tr::SceneLighting>().lighting.shadowReach = 14.f;
  // 0.6 below the platform's top is the level of the deck's underside, so the deck stands on it
  // rather than floating.
  buildShowroom(scene, room, kPlatformTop - 0.6f);
  tr::GameObject& platform = scene.createObject("Platform");
  // The origin is the deck's middle: half its 0.6 height below the top, at -5, which brings the
  // upper face to -4.7.
  platform.transform().setPosition({0.f, kPlatformTop - 0.3f, 0.f});
  // Brushed steel with a lit band round its top edge.
  tr::MeshRenderer& deck =
      show(platform, tr::meshes::cylinder(4.2f, 0.6f, 48), {0.27f, 0.28f, 0.31f, 1.f});
  deck.material.gloss = 0.15f;
  // A radius slightly larger than the deck's 4.2 keeps the band outside the deck's side instead of
  // hidden in it. At 0.27 and 0.05 high it ends just under the top edge at 0.3.
  tr::MeshRenderer& band =
      *prop(scene, platform, "RimLight", tr::meshes::cylinder(4.24f, 0.05f, 48),
            {0.75f, 0.9f, 1.f, 1.f}, {0.f, 0.27f, 0.f})
           .getComponent<tr::MeshRenderer>();
  band.material.emission = 1.f;
  // A glowing band that cast a shadow would darken the rim beneath it.
  band.castShadows = false;
  prop(scene, platform, "Rim", tr::meshes::cylinder(4.35f, 0.3f, 48), palette::kGold,
       {0.f, -0.2f, 0.f});
  // The collider is a square as high as the deck, so its top is level with the visible one. A
  // car's box reaches about 2.4 from its middle to a corner, well within the 4 on each side, so it
  // stays supported at every angle.
  platform.addComponent<tr::Collider>({.shape = tr::BoxShape{{8.f, 0.6f, 8.f}}});
  return platform;
}

// One dark disc is shared by the manager and all the cars, so it must exist before buildCars runs.
tr::GameObject& buildShadow(tr::Scene& scene, IndexSceneManager& m) {
  tr::GameObject& shadow = scene.createObject("CarShadow");
  // Raised 0.02 above the deck so that the two surfaces do not flicker against each other.
  shadow.transform().setPosition({0.f, kPlatformTop + 0.02f, 0.f});
  auto& shadowLook = show(shadow, tr::meshes::cylinder(0.9f, 0.01f, 32), {0.f, 0.f, 0.f, 0.45f});
  // The disc is itself a painted shadow and must not throw another.
  shadowLook.castShadows = false;
  m.shadow = &shadow;
  return shadow;
}

// Every car, hidden below the floor until the menu shows it on the turntable.
void buildCars(tr::Scene& scene, IndexSceneManager& m, tr::GameObject& shadow) {
  for (int i = 0; i < kCarCount; ++i) {
    tr::GameObject& car = scene.createObject("Car" + std::to_string(i));
    // This is 0.9 above the platform's top, so a car that is switched on has room to come down
    // onto it.
    car.transform().setPosition({0.f, -3.8f, 0.f});
    buildCarBody(scene, car, i);
    // Height is the one axis left free: physics can let the car settle but cannot push it off the
    // middle or tip it. Turning is left to the script added below.
    car.addComponent<tr::Rigidbody>({.mass = 1200.f,
                                     .constraints = {.positionX = true,
                                                     .positionZ = true,
                                                     .rotationX = true,
                                                     .rotationY = true,
                                                     .rotationZ = true}});
    // The box is 1 high and centred 0.5 up, so its underside is at the car's origin and the car
    // rests at the height of its wheels' base.
    car.addComponent<tr::Collider>(
        {.shape = tr::BoxShape{{1.9f, 1.f, 4.4f}}, .center = {0.f, 0.5f, 0.f}});
    auto& turn = car.addComponent<rotatorScript>();
    turn.shadow = &shadow;
    turn.rotateSpeed = 12.f;
    turn.accelaratedSpeed = 1.5f;
    // Switched off only after the body and components are complete; the manager gets a list of
    // cars that are all hidden.
    car.setActive(false);
    // Added in index order, so a car's place in the list is also the number its body was built
    // from.
    m.carList.emplace_back(&car);
  }
}

// The cameras: the orbit rig and the rendering camera that follows it (the shed view), and
// three fixed views across the showroom. Returns the object that switches between the views.
tr::GameObject& buildCameras(tr::Scene& scene, tr::GameObject& platform) {
  // A point 0.8 above the platform, about the middle of a car, which all the views and the rig aim
  // at.
  const tr::Vec3 centre{0.f, kPlatformTop + 0.8f, 0.f};
  tr::GameObject& shed = viewCamera(scene, "CameraShed", {0.f, -1.6f, 9.f}, centre);
  tr::GameObject& fences = viewCamera(scene, "CameraFences", {12.f, -2.2f, 6.f}, centre);
  tr::GameObject& bridge = viewCamera(scene, "CameraBridge", {6.f, 0.5f, -10.f}, centre);
  tr::GameObject& tools = viewCamera(scene, "CameraTools", {-11.f, -2.6f, 7.f}, centre);
  tr::GameObject& rig = scene.createObject("CameraHome");
  // The same place and aim as CameraShed, so the rendering camera does not start away from the rig
  // it follows.
  rig.transform().setPosition({0.f, -1.6f, 9.f});
  rig.transform().lookAt(centre);
  auto& orbit = rig.addComponent<CameraHandlerHome>();
  orbit.boardMidBottom = &platform;
  // The rig has no camera of its own and works through CameraShed, so that object must be created
  // before it.
  orbit.camRendering = &shed;
  tr::GameObject& views = scene.createObject("CameraController");
  auto& controller = views.addComponent<CameraController>();
  controller.CameraShed = &shed;
  controller.CameraFences = &fences;
  controller.CameraBridge = &bridge;
  controller.CameraTools = &tools;
  // Returned so that the menu's view button can be bound to the controller on it.
  return views;
}

void buildTopBar(tr::Scene& scene, tr::GameObject& ui, tr::GameObject& managerObject,
                 IndexSceneManager& m) {
  tr::GameObject& top = bar(scene, ui, "TopBar", true, 130.f, palette::kBar);
  m.topView = &top;
  text(scene, top, "GameName", {0.f, 0.5f}, {330.f, 0.f}, {420.f, 100.f}, "THREE ROADS", 54.f,
       palette::kGold);
  // Gets no action here, because the exit panel is not built yet; buildIndexScene finds it by its
  // path and binds it.
  labelledButton(scene, top, "ExitButton", {0.f, 0.5f}, {75.f, 0.f}, {100.f, 100.f}, palette::kStop,
                 "", Icon::Close);
  // The manager keeps this text so that it can write the coin count into it.
  m.coinText = &coinCounter(scene, top, "Coins", {1.f, 0.5f}, {-480.f, 0.f});
  // Anchored to the right edge with negative offsets, so these buttons keep their distance from it
  // on wider screens.
  labelledButton(scene, top, "RateButton", {1.f, 0.5f}, {-210.f, 0.f}, {100.f, 100.f},
                 palette::kWarm, "", Icon::Star)
      .bind(managerObject, &IndexSceneManager::OnClickRateUs);
  labelledButton(scene, top, "SettingsButton", {1.f, 0.5f}, {-85.f, 0.f}, {100.f, 100.f},
                 palette::kPlain, "", Icon::Settings)
      .bind(managerObject, &IndexSceneManager::settingsBtnAction);
}

// The arrows mirror each other at the left and right edges and call the manager directly, so
// nothing needs to be stored.
void buildCarArrows(tr::Scene& scene, tr::GameObject& ui, tr::GameObject& managerObject) {
  labelledButton(scene, ui, "PrevCarButton", {0.f, 0.5f}, {110.f, 40.f}, {130.f, 160.f},
                 palette::kPlain, "", Icon::Prev)
      .bind(managerObject, &IndexSceneManager::prevCarAction);
  labelledButton(scene, ui, "NextCarButton", {1.f, 0.5f}, {-110.f, 40.f}, {130.f, 160.f},
                 palette::kPlain, "", Icon::Next)
      .bind(managerObject, &IndexSceneManager::nextCarAction);
}

// The price of a locked car, on the button that unlocks it.
void buildPriceTag(tr::Scene& scene, tr::GameObject& bottom, IndexSceneManager& m) {
  tr::GameObject& price =
      element(scene, bottom, "PriceTag", {0.5f, 0.5f}, {0.f, -45.f}, {320.f, 84.f});
  // The manager gets this inner object, so the background, both icons and the price are shown or
  // hidden together.
  tr::GameObject& lock =
      element(scene, price, "UnlockBtn", {0.5f, 0.5f}, {0.f, 0.f}, {320.f, 84.f});
  auto& lockBack = lock.addComponent<tr::Image>();
  lockBack.sprite = "rounded";
  lockBack.color = {0.f, 0.f, 0.f, 0.5f};
  // The tag is an image without a button, so it lets the pointer through to whatever lies behind.
  lockBack.raycastTarget = false;
  icon(scene, lock, Icon::Lock, {0.f, 0.5f}, {45.f, 0.f}, 56.f, palette::kMuted);
  icon(scene, lock, Icon::Coin, {0.f, 0.5f}, {110.f, 0.f}, 46.f);
  m.carCost = &text(scene, lock, "CarCost", {0.5f, 0.5f}, {72.f, 0.f}, {170.f, 84.f}, "0", 44.f,
                    palette::kGold);
  // Left aligned so that the number starts beside the coin however many digits it has.
  m.carCost->alignment = tr::Text::Align::Left;
  m.unlockBtn = &lock;
}

void buildBottomButtons(tr::Scene& scene, tr::GameObject& bottom, tr::GameObject& managerObject,
                        IndexSceneManager& m) {
  // PLAY and BUY CAR have the same place and size, so only one of them should be active at a time.
  // The manager holds both objects to switch between them.
  tr::Button& play = labelledButton(scene, bottom, "PlayButton", {1.f, 0.5f}, {-250.f, 0.f},
                                    {400.f, 130.f}, palette::kGo, "PLAY", Icon::Play, 56.f);
  play.bind(managerObject, &IndexSceneManager::playBtnAction);
  play.focusFirst = true;
  m.playBtn = &play.gameObject();
  tr::Button& buy = labelledButton(scene, bottom, "BuyButton", {1.f, 0.5f}, {-250.f, 0.f},
                                   {400.f, 130.f}, palette::kGo, "BUY CAR", Icon::Coin, 52.f);
  buy.bind(managerObject, &IndexSceneManager::BuyParticularCar);
  // Both buttons ask for the first focus, so whichever is showing can take it.
  buy.focusFirst = true;
  m.buyCarBtn = &buy.gameObject();
  tr::Button& ride = labelledButton(scene, bottom, "FreeRideButton", {0.f, 0.5f}, {250.f, 0.f},
                                    {400.f, 130.f}, palette::kWarm, "FREE RIDE", Icon::Road, 48.f);
  ride.bind(managerObject, &IndexSceneManager::loadFreeRideScene);
  m.freeRideButton = &ride.gameObject();
}

void buildBottomBar(tr::Scene& scene, tr::GameObject& ui, tr::GameObject& managerObject,
                    IndexSceneManager& m) {
  tr::GameObject& bottom = bar(scene, ui, "BottomBar", false, 190.f, palette::kBar);
  // Left empty here; the manager holds the text and fills in the name of the car on show.
  m.carName = &text(scene, bottom, "CarName", {0.5f, 0.5f}, {0.f, 42.f}, {700.f, 80.f}, "", 54.f);
  buildPriceTag(scene, bottom, m);
  buildBottomButtons(scene, bottom, managerObject, m);
}

void buildToast(tr::Scene& scene, tr::GameObject& ui) {
  tr::GameObject& toastLabel =
      element(scene, ui, "ToastText", {0.5f, 1.f}, {0.f, -200.f}, {1500.f, 80.f});
  auto& toastText = toastLabel.addComponent<tr::Text>();
  toastText.fontSize = 40.f;
  // Only the text is disabled, not its object, so the Toast component beside it stays active and
  // can turn the text on.
  toastText.setEnabled(false);
  auto& toast = toastLabel.addComponent<Toast>();
  toast.txt = &toastText;
  toast.showsNotices = true;
}

void buildLoading(tr::Scene& scene, tr::GameObject& ui, IndexSceneManager& m) {
  tr::GameObject& loadingOverlay = fill(scene, ui, "Loading", palette::kDim);
  text(scene, loadingOverlay, "LoadingText", {0.5f, 0.5f}, {0.f, 0.f}, {800.f, 100.f}, "LOADING",
       60.f);
  // Hidden after its label is in place; the manager switches the whole overlay through this one
  // object.
  loadingOverlay.setActive(false);
  m.loading = &loadingOverlay;
}

// The home menu.
tr::GameObject& buildMenu(tr::Scene& scene, tr::GameObject& managerObject, IndexSceneManager& m,
                          tr::GameObject& views) {
  tr::GameObject& ui = screenCanvas(scene, "IndexCanvas");
  buildTopBar(scene, ui, managerObject, m);
  buildCarArrows(scene, ui, managerObject);
  buildBottomBar(scene, ui, managerObject, m);
  // Bound to the camera controller rather than the manager, so changing the view does not involve
  // the car logic.
  labelledButton(scene, ui, "ViewButton", {0.f, 0.f}, {110.f, 270.f}, {130.f, 100.f},
                 palette::kPlain, "", Icon::Camera)
      .bind(views, &CameraController::nextView);
  buildToast(scene, ui);
  buildLoading(scene, ui, m);
  return ui;
}

// The exit panel: its own canvas above the menu, so it takes the pointer and the keys.
tr::GameObject& buildExitPanel(tr::Scene& scene, tr::GameObject& managerObject,
                               IndexSceneManager& m) {
  // The 10 is the canvas's order, which puts it above the menu's canvas, made without one.
  tr::GameObject& exitCanvas = screenCanvas(scene, "ExitPanel", 10);
  fill(scene, exitCanvas, "Dim", palette::kDim);
  tr::GameObject& exitBox = panel(scene, exitCanvas, "ExitBox", {900.f, 480.f}, "QUIT GAME?");
  text(scene, exitBox, "ExitQuestion", {0.5f, 0.5f}, {0.f, 30.f}, {800.f, 80.f},
       "Do you want to leave Three Roads?", 40.f, palette::kMuted);
  tr::Button& stay = labelledButton(scene, exitBox, "NoButton", {0.5f, 0.f}, {-200.f, 100.f},
                                    {340.f, 120.f}, palette::kPlain, "NO", Icon::Back);
  // NO just hides the canvas and needs no manager method.
  stay.bindSetActive(exitCanvas, false);
  // The focus starts on NO, so a hasty confirm keeps the game open.
  stay.focusFirst = true;
  labelledButton(scene, exitBox, "YesButton", {0.5f, 0.f}, {200.f, 100.f}, {340.f, 120.f},
                 palette::kStop, "YES", Icon::Check)
      .bind(managerObject, &IndexSceneManager::Exitgame);
  // Starts hidden; the top bar's exit button switches it on.
  exitCanvas.setActive(false);
  m.exitpanal = &exitCanvas;
  return exitCanvas;
}

}  // namespace

void buildIndexScene(tr::Scene& scene) {
  tr::GameObject& managerObject = scene.createObject("IndexSceneManager");
  auto& m = managerObject.addComponent<IndexSceneManager>();
  tr::GameObject& platform = buildPlatform(scene);
  tr::GameObject& shadow = buildShadow(scene, m);
  buildCars(scene, m, shadow);
  tr::GameObject& views = buildCameras(scene, platform);
  tr::GameObject& ui = buildMenu(scene, managerObject, m, views);
  tr::GameObject& exitCanvas = buildExitPanel(scene, managerObject, m);
  // The path has to match the names given in buildTopBar. The results are used without a null
  // test, so renaming the bar or the button there means changing it here too.
  ui.findChild("TopBar/ExitButton")->getComponent<tr::Button>()->bindSetActive(exitCanvas, true);
}

}  // namespace content
