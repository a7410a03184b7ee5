#include "content/game_scene.h"

#include <cctype>
#include <cmath>

#include "content/driving_controls.h"
#include "content/placeholder_track.h"
#include "content/player_car.h"
#include "content/ui_builder.h"
#include "content/visuals.h"
#include "level_play/check_point_manager.h"
#include "level_play/game_scene_manager.h"
#include "level_play/time_manager.h"
#include "platform/animation.h"
#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/vehicle.h"
#include "services/level_tables.h"
#include "track/brakes_apply.h"
#include "track/decorative_effects.h"
#include "track/parking_manager.h"
#include "track/player_car_rules.h"
#include "track/timer_start.h"

namespace content {

namespace {

struct LevelMarkers {
  int level = 0;
  std::vector<float> start;
  std::vector<float> restart;
  std::vector<float> destination;
  static void describe(auto& v) {
    v.field("level", &LevelMarkers::level);
    v.field("start", &LevelMarkers::start);
    v.field("restart", &LevelMarkers::restart);
    v.field("destination", &LevelMarkers::destination);
  }
};

struct SceneMarkers {
  std::vector<LevelMarkers> levels;
  static void describe(auto& v) { v.field("levels", &SceneMarkers::levels); }
};

// The walk from the drop-off bay to the passenger's marker, sideways along x.
constexpr float kWalkToMarker = 3.5f;

// The passenger levels by pickup set: set k's passengers, bay and marker are child k of the lists.
std::vector<const LevelRules*> passengerLevels(const LevelTable& table) {
  std::vector<const LevelRules*> bySet;
  for (const LevelRules& r : table.levels) {
    if (!r.passengers() || r.passengerSet < 0) continue;
    const auto set = static_cast<std::size_t>(r.passengerSet);
    if (bySet.size() <= set) bySet.resize(set + 1, nullptr);
    if (!bySet[set]) bySet[set] = &r;
  }
  return bySet;
}

// Four small triggers tagged <prefix>1 … <prefix>4 at the corners of a car-sized bay: a car
// stopped in the middle touches all four with its trigger volume.
void bay(tr::Scene& s, tr::GameObject* parent, const std::string& prefix, tr::Vec3 centre) {
  const tr::Vec3 corners[] = {
      {-0.8f, 0.f, 2.f}, {0.8f, 0.f, 2.f}, {-0.8f, 0.f, -2.f}, {0.8f, 0.f, -2.f}};
  for (int k = 0; k < 4; ++k) {
    const std::string name = prefix + std::to_string(k + 1);
    colliderBox(s, parent, name, name, centre + corners[k], {0.4f, 2.f, 0.4f}, true);
  }
}

tr::Vec3 point(const std::vector<float>& v, tr::Vec3 fallback) {
  return v.size() == 3 ? tr::Vec3{v[0], v[1], v[2]} : fallback;
}

SceneMarkers loadMarkers() {
  const char* file = "levels/game_scene.json";
  std::string error;
  SceneMarkers m;
  auto text = tr::readAsset(file, &error);
  if (text && !tr::readJson(*text, m, &error)) error = tr::assetPath(file).string() + ": " + error;
  if (!error.empty()) {
    tr::log::error(error + "; every level starts at the track's near end");
    m.levels.clear();
  }
  return m;
}

// A list object with one inactive child per level.
tr::GameObject& levelList(tr::Scene& s, const char* name) {
  tr::GameObject& list = s.createObject(name);
  for (int i = 1; i <= VarValue::No_of_Levels; ++i) {
    s.createObject("Level" + std::to_string(i), &list).setActive(false);
  }
  return list;
}

tr::GameObject& panel(tr::Scene& s, tr::GameObject& hud, const char* name, tr::Vec4 colour) {
  tr::GameObject& p = element(s, hud, name, {0.5f, 0.5f}, {0.f, 0.f}, {1100.f, 700.f});
  auto& image = p.addComponent<tr::Image>();
  image.color = colour;
  image.sprite = "rounded";
  p.setActive(false);
  return p;
}

tr::Button& menuButton(tr::Scene& s, tr::GameObject& parent, const char* name, float x,
                       tr::GameObject& manager, void (GameSceneManager::*op)()) {
  tr::Button& b =
      button(s, parent, name, {0.5f, 0.f}, {x, 90.f}, {260.f, 110.f}, {0.95f, 0.75f, 0.2f, 1.f});
  b.bind(manager, op);
  return b;
}

// Stand-in looks for the three environments beside the placeholder track: hills, a skyline,
// fields with hedges.
void buildEnvironmentScenery(tr::Scene& s, tr::GameObject& mountain, tr::GameObject& city,
                             tr::GameObject& country, float length) {
  const int rows = 24, columns = 8;
  std::vector<float> heights(static_cast<std::size_t>(rows * columns));
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      heights[static_cast<std::size_t>(r * columns + c)] =
          c == 0 ? 0.f : 6.f * c + 9.f * std::sin(r * 0.9f) * std::sin(c * 0.7f);
    }
  }
  // Rows run along the track, columns away from it, rising from the roadside.
  auto hills = tr::meshes::heightfield(heights, rows, columns, length / (rows - 1));
  for (float side : {-1.f, 1.f}) {
    tr::GameObject& h = prop(s, mountain, "Hills", hills, {0.42f, 0.52f, 0.36f, 1.f},
                             {side * 150.f, -0.6f, 0.f}, {0.f, side > 0 ? 0.f : 180.f, 0.f}, true);
    h.transform().setLocalScale({0.35f, 1.f, 1.f});
  }
  const tr::Vec4 facades[] = {{0.75f, 0.72f, 0.68f, 1.f},
                              {0.55f, 0.6f, 0.7f, 1.f},
                              {0.8f, 0.6f, 0.45f, 1.f},
                              {0.62f, 0.64f, 0.6f, 1.f}};
  int k = 0;
  for (float z = -length / 2.f + 30.f; z < length / 2.f - 30.f; z += 34.f) {
    for (float side : {-1.f, 1.f}) {
      const float height = 12.f + static_cast<float>((k * 37) % 30);
      prop(s, city, "Building", tr::meshes::box({16.f, height, 22.f}), facades[k % 4],
           {side * 42.f, height / 2.f, z}, {}, true);
      ++k;
    }
  }
  auto bush = tr::meshes::sphere(2.2f, 6, 10);
  for (float z = -length / 2.f + 15.f; z < length / 2.f - 15.f; z += 18.f) {
    for (float side : {-1.f, 1.f}) {
      prop(s, country, "Bush", bush, {0.3f, 0.52f, 0.25f, 1.f}, {side * 30.f, 1.2f, z}, {}, true);
    }
  }
}

}  // namespace

void buildGameScene(tr::Scene& scene) {
  const float trackLength = 1400.f;
  buildPlaceholderTrack(scene, trackLength);
  const SceneMarkers markers = loadMarkers();

  tr::GameObject& managerObject = scene.createObject("GameSceneManager");
  auto& m = managerObject.addComponent<GameSceneManager>();
  m.levels = loadLevelTable();
  const LevelTable& table = m.levels;

  // Environments and traffic start switched off; the level switches one on.
  for (auto [name, field] :
       {std::pair{"MountainEnvironment", &GameSceneManager::mountainEnvironment},
        std::pair{"CityEnvironment", &GameSceneManager::cityEnvironment},
        std::pair{"CountryEnvironment", &GameSceneManager::countryEnvironment},
        std::pair{"TrafficCars", &GameSceneManager::trafficCars},
        std::pair{"TrafficLights", &GameSceneManager::trafficLights}}) {
    tr::GameObject& o = scene.createObject(name);
    o.setActive(false);
    m.*field = &o;
  }
  buildEnvironmentScenery(scene, *m.mountainEnvironment.get(), *m.cityEnvironment.get(),
                          *m.countryEnvironment.get(), trackLength);

  tr::GameObject& checkPoints = levelList(scene, "CheckPoints");
  tr::GameObject& initialPoints = levelList(scene, "InitialPoints");
  tr::GameObject& restartingPoints = levelList(scene, "RestartingPoints");
  m.checkPoints = &checkPoints;
  m.initialPoints = &initialPoints;
  m.restartingPoints = &restartingPoints;
  m.arrowPoints = &levelList(scene, "ArrowPoints");
  m.cityCheckPoints = &levelList(scene, "CityCheckPoints");
  m.cityWrongPoints = &levelList(scene, "CityWrongPoints");
  const tr::Vec3 nearEnd{0.f, 0.6f, -trackLength / 2.f + 40.f};
  auto arrowMesh = tr::meshes::cone(0.8f, 2.f, 12);
  auto gatePost = tr::meshes::box({0.5f, 5.f, 0.5f});
  auto gateBeam = tr::meshes::box({20.f, 0.6f, 0.5f});
  for (int i = 0; i < VarValue::No_of_Levels; ++i) {
    const LevelMarkers* lm = i < static_cast<int>(markers.levels.size())
                                 ? &markers.levels[static_cast<std::size_t>(i)]
                                 : nullptr;
    const tr::Vec3 start = lm ? point(lm->start, nearEnd) : nearEnd;
    const tr::Vec3 restart = lm ? point(lm->restart, start) : start;
    const tr::Vec3 destination = lm ? point(lm->destination, start) : start;
    auto index = static_cast<std::size_t>(i);
    scene.createObject("StartPoint", initialPoints.child(index)).transform().setPosition(start);
    scene.createObject("RestartPoint", restartingPoints.child(index))
        .transform()
        .setPosition(restart);
    tr::GameObject* set = checkPoints.child(index);
    const LevelRules& rules = table.level(i + 1);
    if (rules.endsInBay()) {
      // The parking level and the passenger levels end in a bay instead of a gate.
      bay(scene, set, "ParkingTrigger", destination);
    } else {
      tr::GameObject& gate = colliderBox(scene, set, "Destination", "CheckPointLayer", destination,
                                         {20.f, 3.f, 2.f}, true);
      // The finish gate the player drives through.
      for (float x : {-10.f, 10.f}) {
        prop(scene, gate, "Post", gatePost, colours::kGate, {x, 1.f, 0.f});
      }
      prop(scene, gate, "Banner", gateBeam, colours::kGate, {0.f, 3.2f, 0.f})
          .getComponent<tr::MeshRenderer>()
          ->material.texture = "checker";
    }
    colliderBox(scene, set, "RestartTrigger", "RestartPointLayer", restart, {20.f, 3.f, 1.f}, true);
    if (rules.env() == Environment::City) {
      // Guidance: three arrows and three checkpoints between the start and the destination;
      // the first of each is on, the others come on as the car passes the checkpoints.
      tr::GameObject* arrows = m.arrowPoints->child(index);
      tr::GameObject* city = m.cityCheckPoints->child(index);
      for (int k = 0; k < 3; ++k) {
        const tr::Vec3 at = start + (destination - start) * (0.25f * static_cast<float>(k + 1));
        tr::GameObject& arrow = scene.createObject("Arrow" + std::to_string(k), arrows);
        arrow.transform().setPosition(at + tr::Vec3(0.f, 3.f, 0.f));
        arrow.transform().setEulerAngles({90.f, 0.f, 0.f});  // the cone points down the road
        show(arrow, arrowMesh, colours::kArrow).material.emission = 1.f;
        arrow.setActive(k == 0);
        colliderBox(scene, city, "CityCheckPoint" + std::to_string(k), "CityCheckPoints", at,
                    {20.f, 3.f, 1.f}, true)
            .setActive(k == 0);
      }
      // A chase light runs along the level's arrows.
      auto& chase = arrows->addComponent<MatScript>();
      for (const auto& a : arrows->children()) chase.arrowList.emplace_back(a.get());
    }
  }

  // The passengers of the passenger levels, by pickup set: where they wait, their bay, and the
  // marker they walk to at the drop-off.
  tr::GameObject& passengers = scene.createObject("PassengerList");
  tr::GameObject& secondPassengers = scene.createObject("PassengerSecondList");
  tr::GameObject& destinations = scene.createObject("DestinationList");
  tr::GameObject& pickupBays = scene.createObject("ParkingList");
  for (const LevelRules* rules : passengerLevels(table)) {
    const auto at = static_cast<std::size_t>(rules ? rules->level - 1 : -1);
    const LevelMarkers* lm = rules && at < markers.levels.size() ? &markers.levels[at] : nullptr;
    const tr::Vec3 restart = lm ? point(lm->restart, nearEnd) : nearEnd;
    const tr::Vec3 destination = lm ? point(lm->destination, nearEnd) : nearEnd;
    for (tr::GameObject* list : {&passengers, &secondPassengers}) {
      tr::GameObject& p =
          scene.createObject(list == &passengers ? "Passenger" : "PassengerSecond", list);
      p.transform().setPosition(restart + tr::Vec3(6.f, 0.f, 0.f));
      p.addComponent<tr::Animator>();
      p.setActive(false);
    }
    tr::GameObject& marker = scene.createObject("PassengerDestination", &destinations);
    marker.transform().setPosition(destination + tr::Vec3(kWalkToMarker, 0.f, 0.f));
    marker.setActive(false);
    tr::GameObject& pickup = scene.createObject("PickupBay", &pickupBays);
    bay(scene, &pickup, "PickupTrigger", restart);
    pickup.setActive(false);
  }

  // The HUD and every panel.
  tr::GameObject& hud = canvas(scene, "Canvas");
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

  tr::GameObject& help =
      element(scene, hud, "HelpPanel", {0.5f, 0.5f}, {0.f, 0.f}, {1000.f, 640.f});
  auto& helpImage = help.addComponent<tr::Image>();
  helpImage.color = {0.f, 0.f, 0.f, 0.75f};
  helpImage.sprite = "rounded";
  m.helpPanal = &help;
  m.helpText = &label(scene, help, "HelpText", {0.5f, 0.6f}, {0.f, 0.f}, {900.f, 300.f},
                      "DRIVE SAFELY  \r\n\r\n\r\nAND ENJOY THE RIDE");
  m.levelno = &label(scene, help, "LevelNoText", {0.5f, 1.f}, {0.f, -60.f}, {400.f, 80.f}, "");
  tr::Button& ok = button(scene, help, "OkayButton", {0.5f, 0.f}, {0.f, 80.f}, {260.f, 110.f},
                          {0.2f, 0.7f, 0.3f, 1.f});
  ok.gameObject().getComponent<tr::Image>()->sprite = "rounded";
  label(scene, ok.gameObject(), "OkayText", {0.5f, 0.5f}, {0.f, 0.f}, {260.f, 110.f}, "OK");
  ok.bind(managerObject, &GameSceneManager::helppanalshowornot);
  ok.bindSetActive(help, false);
  ok.gameObject().setActive(false);

  tr::GameObject& warning =
      element(scene, hud, "WrongTurnImage", {0.5f, 0.8f}, {0.f, 0.f}, {520.f, 120.f});
  warning.addComponent<tr::Image>().color = {0.9f, 0.1f, 0.1f, 0.9f};
  warning.setActive(false);

  tr::Button& pauseButton = button(scene, hud, "PauseBtn", {0.05f, 0.75f}, {0.f, 0.f},
                                   {110.f, 110.f}, {0.08f, 0.09f, 0.12f, 0.55f});
  pauseButton.bind(managerObject, &GameSceneManager::openPauseMenu);
  pauseButton.gameObject().getComponent<tr::Image>()->sprite = "rounded";
  label(scene, pauseButton.gameObject(), "PauseLabel", {0.5f, 0.5f}, {0.f, 0.f}, {110.f, 110.f},
        "II");
  tr::GameObject& pause = panel(scene, hud, "PauseMenuPanel", {0.05f, 0.1f, 0.2f, 0.9f});
  menuButton(scene, pause, "ResumeButton", -390.f, managerObject,
             &GameSceneManager::closePauseMenu);
  menuButton(scene, pause, "RestartButton", -130.f, managerObject,
             &GameSceneManager::reloadpauseGame);
  menuButton(scene, pause, "LoadSaveButton", 130.f, managerObject,
             &GameSceneManager::loadLastSaveAction);
  menuButton(scene, pause, "HomeButton", 390.f, managerObject, &GameSceneManager::loadIndexScene);
  m.pauseMenuPanel = &pause;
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
  tr::GameObject& complete = panel(scene, hud, "GameCompletePanel", {0.05f, 0.25f, 0.1f, 0.9f});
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
  coins.setActive(false);
  m.coinButtonUI = &coins;
  m.coinstext = &label(scene, coins, "CoinsText", {0.5f, 0.5f}, {0.f, 0.f}, {400.f, 120.f}, "0");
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
  tr::GameObject& rate = panel(scene, hud, "RatePopup", {0.1f, 0.1f, 0.3f, 0.9f});
  menuButton(scene, rate, "RateButton", -150.f, managerObject, &GameSceneManager::OnClickRateUs);
  menuButton(scene, rate, "LaterButton", 150.f, managerObject, &GameSceneManager::loadIndexScene);
  m.RatePopup = &rate;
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
  label(scene, revive, "ReviveText", {0.5f, 0.5f}, {0.f, 0.f}, {300.f, 120.f}, "REVIVE");
  tr::GameObject& redLight =
      element(scene, hud, "TrafficSignalBreak", {0.5f, 0.7f}, {0.f, 0.f}, {600.f, 120.f});
  redLight.addComponent<tr::Image>().color = {0.9f, 0.2f, 0.1f, 0.9f};
  redLight.setActive(false);
  m.trafficSignalBreak = &redLight;

  buildDrivingControls(scene, hud, managerObject);

  // Sounds of the scene.
  tr::GameObject& music = scene.createObject("GameMusic");
  auto& musicSource = music.addComponent<tr::AudioSource>();
  musicSource.clip = "GameMusic";
  musicSource.loop = true;
  musicSource.playOnAwake = true;
  music.setActive(false);
  m.bg_music = &music;
  tr::GameObject& over = scene.createObject("GameOverSound");
  auto& overSource = over.addComponent<tr::AudioSource>();
  overSource.clip = "GameOver";
  overSource.playOnAwake = true;
  over.setActive(false);
  m.game_over_sound_obj = &over;

  // The five cars of the garage, in its order; the start-up activates the chosen one, and one
  // input component with a vehicle changer drives it.
  tr::GameObject& inputObject = scene.createObject("VehicleInput");
  auto& input = inputObject.addComponent<tr::CarInput>();
  input.vehicleChanger = true;
  m.desktopInput = &input;
  // The accelerator is the countdown-start control.
  auto& timerStart = inputObject.addComponent<TimerStart>();
  timerStart.timermanager = &timeManagerObject;
  timerStart.pedal = &input;
  for (int i = 0; i < 5; ++i) {
    PlayerCarParts parts =
        buildPlayerCar(scene, "Car" + std::to_string(i), i, nearEnd, &managerObject, false);
    auto& rules = *parts.car->getComponent<PlayerCarRules>();
    rules.wrongturnImage = &warning;
    rules.throlleBtnObj = m.throlleBtnObj;
    auto& chase = *parts.camera->getComponent<tr::CarCamera>();
    chase.isHelpPanaltrue = &help;
    chase.OkayButton = &ok.gameObject();
    chase.distance = 4.5f;
    parts.car->findChild("CarTrigger")->addComponent<CheckPointManager>();
    auto& pickup = parts.car->addComponent<parkingManager>();
    pickup.gameSceneManagerObj = &managerObject;
    pickup.passengerList = &passengers;
    pickup.passengerSecondList = &secondPassengers;
    pickup.destinationList = &destinations;
    pickup.parkingList = &pickupBays;
    parts.car->setActive(false);
    m.carList.emplace_back(parts.car);
  }
  input.carList = m.carList;
}

}  // namespace content
