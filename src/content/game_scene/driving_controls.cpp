// SPDX-License-Identifier: MIT
#include "content/game_scene/driving_controls.h"

#include <string>
#include <tuple>

#include "content/menus/ui_builder.h"
#include "level_play/game_scene_manager.h"
#include "level_play/key_hints.h"
#include "level_play/touch_controls_reveal.h"
#include "menus/drag_handler.h"
#include "track/brakes_apply.h"

namespace content {

namespace {

constexpr tr::Vec4 kDark{0.08f, 0.09f, 0.12f, 0.55f};

// The look of a control: a shape, a colour and a short label.
void style(tr::Scene& scene, tr::GameObject& o, const char* shape, tr::Vec4 colour,
           const char* text, float fontSize = 36.f) {
  auto& image =
      o.getComponent<tr::Image>() ? *o.getComponent<tr::Image>() : o.addComponent<tr::Image>();
  image.sprite = shape;
  image.color = colour;
  if (*text) {
    const tr::Vec2 size = o.getComponent<tr::RectTransform>()->sizeDelta;
    label(scene, o, std::string(o.name()) + "Label", {0.5f, 0.5f}, {0.f, 0.f}, size, text)
        .fontSize = fontSize;
  }
}

// The controls keep to the corners, anchored there, so the car and the road ahead stay clear
// at every window shape: steering bottom left, the chosen throttle set-up bottom right with
// the brake buttons beside it, the style switch, pause and headlights in the top corners.
struct Control {
  const char* name;
  tr::ObjectRef GameSceneManager::*field;
  tr::Vec2 anchor;
  tr::Vec2 position;
  tr::Vec2 size;
  bool drawn;  // groups are drawn by their buttons alone: less to blend on every frame
};

const Control kControls[] = {
    Control{"SteeringWheel",
            &GameSceneManager::steeringWheelObj,
            {0.f, 0.f},
            {180.f, 180.f},
            tr::Vec2(240.f),
            true},
    Control{"SteeringButtons",
            &GameSceneManager::steeringButtonsObj,
            {0.f, 0.f},
            {180.f, 160.f},
            {240.f, 220.f},
            false},
    Control{"SteeringWheelIcon",
            &GameSceneManager::steeringWheelObj_icon,
            {0.f, 1.f},
            {95.f, -95.f},
            tr::Vec2(130.f),
            true},
    Control{"SteeringButtonsIcon",
            &GameSceneManager::steeringButtonsObj_icon,
            {0.f, 1.f},
            {95.f, -95.f},
            tr::Vec2(130.f),
            true},
    Control{"AccWithBack",
            &GameSceneManager::acc_with_back_obj,
            {1.f, 0.f},
            {-170.f, 160.f},
            {260.f, 240.f},
            false},
    Control{"AccWithRev",
            &GameSceneManager::acc_with_rev_obj,
            {1.f, 0.f},
            {-170.f, 160.f},
            {260.f, 240.f},
            false},
};

void placeControls(tr::Scene& scene, tr::GameObject& hud, GameSceneManager& m) {
  for (const Control& c : kControls) {
    tr::GameObject& o = element(scene, hud, c.name, c.anchor, c.position, c.size);
    if (c.drawn) o.addComponent<tr::Image>();
    m.*c.field = &o;
  }
}

// The throttle set-up with the reverse lever: the throttle button is its accelerator (it
// feeds forward or reverse as the lever sets), and the lever stands above it in a gate up the
// right edge. The set-up is a column of the screen's height, so that the gate spans exactly
// the lever's travel: a swipe moves it a quarter of the screen height, from "D" just above the
// middle of the screen (the game puts a lever found below the middle back up to forward) down
// to "R", clear of the throttle button at every window shape.
constexpr float kLeverX = 60.f;
constexpr float kLeverAboveMiddle = 100.f;  // forward's height over the middle of the screen
constexpr tr::Vec2 kLeverSize{110.f, 120.f};

tr::GameObject& throttleColumn(tr::Scene& scene, GameSceneManager& m) {
  tr::GameObject& column = *m.acc_with_rev_obj.get();
  auto* columnRect = column.getComponent<tr::RectTransform>();
  columnRect->anchorMin = {1.f, 0.f};
  columnRect->anchorMax = {1.f, 1.f};
  columnRect->anchoredPosition = {-170.f, 0.f};
  columnRect->sizeDelta = {260.f, 0.f};
  tr::GameObject& throttle =
      element(scene, column, "ThrottleBtn", {0.5f, 0.f}, {kLeverX, 160.f}, {110.f, 200.f});
  throttle.addComponent<tr::Image>();
  m.throlleBtnObj = &throttle;
  return throttle;
}

void reverseGate(tr::Scene& scene, tr::GameObject& column) {
  tr::GameObject& gate = element(scene, column, "ReverseGate", {0.5f, 0.5f},
                                 {kLeverX, kLeverAboveMiddle}, {44.f, kLeverSize.y + 16.f});
  auto* gateRect = gate.getComponent<tr::RectTransform>();
  gateRect->anchorMin.y = 0.25f;  // from the lever's reverse height up to its forward height
  auto& slot = gate.addComponent<tr::Image>();
  slot.sprite = "rounded";
  slot.color = kDark;
  slot.raycastTarget = false;
  for (auto [letter, anchorY] : {std::pair{"D", 0.5f}, std::pair{"R", 0.25f}}) {
    tr::Text& t = label(scene, column, std::string("Gear") + letter, {0.5f, anchorY},
                        {kLeverX - 95.f, kLeverAboveMiddle}, {70.f, 70.f}, letter);
    t.fontSize = 44.f;
    t.raycastTarget = false;
  }
}

tr::GameObject& reverseLever(tr::Scene& scene, tr::GameObject& column,
                             tr::GameObject& managerObject, GameSceneManager& m) {
  tr::GameObject& lever =
      element(scene, column, "ReverseBtn", {0.5f, 0.5f}, {kLeverX, kLeverAboveMiddle}, kLeverSize);
  lever.addComponent<tr::Image>();
  lever.addComponent<DragHandler>().gameSceneManagerObj = &managerObject;
  m.reverseBtnObj = &lever;
  return lever;
}

void styleControls(tr::Scene& scene, GameSceneManager& m, tr::GameObject& throttle,
                   tr::GameObject& lever) {
  style(scene, *m.steeringWheelObj.get(), "circle", kDark, "STEER", 30.f);
  style(scene, *m.steeringWheelObj_icon.get(), "rounded", kDark, "WHEEL", 24.f);
  style(scene, *m.steeringButtonsObj_icon.get(), "rounded", kDark, "< >", 30.f);
  style(scene, throttle, "rounded", {0.2f, 0.65f, 0.3f, 0.7f}, "GAS", 30.f);
  style(scene, lever, "rounded", {0.95f, 0.6f, 0.15f, 0.8f}, "GEAR", 28.f);
  m.steeringWheelObj->addComponent<tr::SteeringWheelControl>();
}

void steeringButtons(tr::Scene& scene, GameSceneManager& m) {
  for (auto [name, x, value] : {std::tuple{"Left", -60.f, -1.f}, std::tuple{"Right", 60.f, 1.f}}) {
    tr::GameObject& b =
        element(scene, *m.steeringButtonsObj.get(), name, {0.5f, 0.5f}, {x, 0.f}, {110.f, 200.f});
    style(scene, b, "rounded", kDark, value < 0 ? "<" : ">", 56.f);
    auto& axis = b.addComponent<tr::AxisControl>();
    axis.axis = "Horizontal";
    axis.value = value;
    axis.sensitivity = 3.f;  // steering buttons ease in, like a wheel turned by hand
  }
}

void pedals(tr::Scene& scene, GameSceneManager& m, tr::GameObject& throttle) {
  tr::GameObject& pedal = element(scene, *m.acc_with_back_obj.get(), "Accelerator", {0.5f, 0.5f},
                                  {60.f, 0.f}, {110.f, 200.f});
  style(scene, pedal, "rounded", {0.2f, 0.65f, 0.3f, 0.7f}, "GO", 32.f);
  pedal.addComponent<tr::AxisControl>();
  tr::GameObject& brakePedal = element(scene, *m.acc_with_back_obj.get(), "BrakePedal",
                                       {0.5f, 0.5f}, {-65.f, 0.f}, {100.f, 140.f});
  style(scene, brakePedal, "rounded", {0.8f, 0.2f, 0.18f, 0.7f}, "BRAKE", 26.f);
  brakePedal.addComponent<tr::AxisControl>().value = -1.f;
  throttle.addComponent<tr::AxisControl>();
}

// The hand brake and its release, stacked left of the throttle set-up.
void handBrake(tr::Scene& scene, tr::GameObject& hud) {
  for (const char* name : {"Top", "Bottom"}) {
    const bool top = name[0] == 'T';
    tr::GameObject& control =
        element(scene, hud, name, {1.f, 0.f}, {-380.f, top ? 280.f : 110.f}, {140.f, 140.f});
    style(scene, control, "circle", top ? kDark : tr::Vec4{0.8f, 0.2f, 0.18f, 0.7f},
          top ? "FREE" : "HAND", 28.f);
    control.addComponent<BrakesApply>();
  }
}

void headlightButton(tr::Scene& scene, tr::GameObject& hud, tr::GameObject& managerObject) {
  tr::Button& lights = button(scene, hud, "HeadlightBtn", {1.f, 1.f}, {-90.f, -95.f},
                              {120.f, 120.f}, {1.f, 0.9f, 0.4f, 1.f});
  lights.bind(managerObject, &GameSceneManager::headlightBtnAction);
  style(scene, lights.gameObject(), "circle", {1.f, 0.86f, 0.35f, 0.85f}, "H", 48.f);
}

// The line of keys along the bottom, where the touch controls would be: a desktop player's
// first level shows it, over a road that is clear of the controls at the start.
void keyHintLine(tr::Scene& scene, tr::GameObject& hud) {
  tr::GameObject& line =
      element(scene, hud, "KeyHintLine", {0.5f, 0.f}, {0.f, 70.f}, {1640.f, 68.f});
  auto& back = line.addComponent<tr::Image>();
  back.sprite = "rounded";
  back.color = {0.05f, 0.06f, 0.08f, 0.72f};
  back.raycastTarget = false;
  tr::Text& words = label(scene, line, "KeyHintText", {0.5f, 0.5f}, {0.f, 0.f}, {1620.f, 64.f},
                          "Arrows or WASD  drive     Space  hand brake     R  reverse     H  "
                          "lights     Backspace  back on the road     Esc/P  pause");
  words.fontSize = 27.f;
  line.setActive(false);
  auto& hints = scene.createObject("KeyHints").addComponent<KeyHints>();
  hints.line = &line;
  hints.text = &words;
}

}  // namespace

tr::GameObject& buildTouchControlLayer(tr::Scene& scene, tr::GameObject& hud) {
  tr::GameObject& layer =
      element(scene, hud, "TouchControls", {0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f});
  auto* rect = layer.getComponent<tr::RectTransform>();
  rect->anchorMin = {0.f, 0.f};
  rect->anchorMax = {1.f, 1.f};
  // Beside the layer, not on it: a hidden layer still has to see the click that shows it.
  scene.createObject("TouchControlsReveal").addComponent<TouchControlsReveal>().controls = &layer;
  keyHintLine(scene, hud);
  return layer;
}

void buildDrivingControls(tr::Scene& scene, tr::GameObject& hud, tr::GameObject& managerObject) {
  GameSceneManager& m = *managerObject.getComponent<GameSceneManager>();
  placeControls(scene, hud, m);
  tr::GameObject& column = *m.acc_with_rev_obj.get();
  tr::GameObject& throttle = throttleColumn(scene, m);
  reverseGate(scene, column);
  tr::GameObject& lever = reverseLever(scene, column, managerObject, m);
  styleControls(scene, m, throttle, lever);
  steeringButtons(scene, m);
  pedals(scene, m, throttle);
  handBrake(scene, hud);
  headlightButton(scene, hud, managerObject);
}

}  // namespace content
