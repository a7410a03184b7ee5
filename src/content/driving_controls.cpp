/*
 * Builds the touch controls under the HUD object and stores them in the manager's fields. A table
 * drives the eight main controls; the steps after it hang buttons, pedals and input components on
 * the objects those fields now hold, so the table loop has to run first. The manager object must
 * already carry its GameSceneManager.
 */
#include "content/driving_controls.h"

#include <tuple>

#include "content/ui_builder.h"
#include "level_play/game_scene_manager.h"
#include "track/brakes_apply.h"

namespace content {

void buildDrivingControls(tr::Scene& scene, tr::GameObject& hud, tr::GameObject& managerObject) {
  GameSceneManager& m = *managerObject.getComponent<GameSceneManager>();
  struct Control {
    const char* name;
    // A pointer to member lets one loop fill a different manager field for each row.
    tr::ObjectRef GameSceneManager::*field;
    tr::Vec2 anchor;
    bool drawn;  // groups are drawn by their buttons alone: less to blend on every frame
  };
  // Rows with equal anchors, such as SteeringWheel and SteeringButtons at {0.15, 0.2}, are
  // alternatives on one spot; nothing here switches either off.
  for (Control c :
       {Control{"SteeringWheel", &GameSceneManager::steeringWheelObj, {0.15f, 0.2f}, true},
        Control{"SteeringButtons", &GameSceneManager::steeringButtonsObj, {0.15f, 0.2f}, false},
        Control{"SteeringWheelIcon", &GameSceneManager::steeringWheelObj_icon, {0.05f, 0.9f}, true},
        Control{
            "SteeringButtonsIcon", &GameSceneManager::steeringButtonsObj_icon, {0.05f, 0.9f}, true},
        Control{"AccWithBack", &GameSceneManager::acc_with_back_obj, {0.85f, 0.2f}, false},
        Control{"AccWithRev", &GameSceneManager::acc_with_rev_obj, {0.85f, 0.2f}, false},
        Control{"ThrottleBtn", &GameSceneManager::throlleBtnObj, {0.92f, 0.25f}, true},
        Control{"ReverseBtn", &GameSceneManager::reverseBtnObj, {0.75f, 0.25f}, true}}) {
    tr::GameObject& o = element(scene, hud, c.name, c.anchor, {0.f, 0.f}, {220.f, 220.f});
    if (c.drawn) o.addComponent<tr::Image>().color = {1.f, 1.f, 1.f, 0.6f};
    m.*c.field = &o;
  }
  m.steeringWheelObj->addComponent<tr::SteeringWheelControl>();
  // Both buttons drive the same axis with opposite signs. Centres 120 apart and widths of 110
  // leave a gap of 10 between them.
  for (auto [name, x, value] : {std::tuple{"Left", -60.f, -1.f}, std::tuple{"Right", 60.f, 1.f}}) {
    tr::GameObject& b =
        element(scene, *m.steeringButtonsObj.get(), name, {0.5f, 0.5f}, {x, 0.f}, {110.f, 200.f});
    b.addComponent<tr::Image>().color = {1.f, 1.f, 1.f, 0.7f};
    auto& axis = b.addComponent<tr::AxisControl>();
    axis.axis = "Horizontal";
    axis.value = value;
    axis.sensitivity = 3.f;  // steering buttons ease in, like a wheel turned by hand
  }
  // Each group gets its own accelerator with AxisControl's default axis and value. The brake pedal
  // below changes only the value, to -1, and goes in the first group alone.
  for (tr::GameObject* panelObject : {m.acc_with_back_obj.get(), m.acc_with_rev_obj.get()}) {
    tr::GameObject& pedal =
        element(scene, *panelObject, "Accelerator", {0.5f, 0.5f}, {60.f, 0.f}, {100.f, 200.f});
    pedal.addComponent<tr::Image>();
    pedal.addComponent<tr::AxisControl>();
  }
  tr::GameObject& brakePedal = element(scene, *m.acc_with_back_obj.get(), "BrakePedal",
                                       {0.5f, 0.5f}, {-60.f, 0.f}, {100.f, 140.f});
  brakePedal.addComponent<tr::Image>();
  brakePedal.addComponent<tr::AxisControl>().value = -1.f;
  m.throlleBtnObj->addComponent<tr::AxisControl>();
  for (const char* name : {"Top", "Bottom"}) {
    // The first letter picks the height: "Top" sits at 0.35, "Bottom" at 0.15.
    tr::GameObject& control = element(scene, hud, name, {0.68f, name[0] == 'T' ? 0.35f : 0.15f},
                                      {0.f, 0.f}, {170.f, 170.f});
    control.addComponent<tr::Image>().color = {1.f, 1.f, 1.f, 0.6f};
    control.addComponent<BrakesApply>();
  }
  // The handler is named by a string, so renaming the method means changing it here too.
  button(scene, hud, "HeadlightBtn", {0.95f, 0.9f}, {0.f, 0.f}, {120.f, 120.f},
         {1.f, 0.9f, 0.4f, 1.f})
      .bind(managerObject, GameSceneManager::kType, "headlightBtnAction");
}

}  // namespace content
