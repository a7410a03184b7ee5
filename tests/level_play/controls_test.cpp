// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "../support/test_track.h"
#include "level_play/fuel_manager.h"
#include "run_state/pref_keys.h"

namespace {
// Reads the object's own switch; a hidden parent does not make this false.
bool on(test::TrackFixture& t, const char* name) {
  return t.object(name).activeSelf();
}
}  // namespace

// A stored Default of 0 means the buttons and 1 the wheel, and the icon on show is that of the
// other style. SettingDefaults flips the stored value, while GettingDefaults brings the screen
// into line with it, so a change shows after both have run in that order.
TEST(SteeringStyle, AFreshInstallShowsTheButtonsAndFlippingTwiceReturns) {
  test::TrackFixture t;
  GameSceneManager& m = t.manager();
  m.GettingDefaults();
  EXPECT_FALSE(on(t, "SteeringWheel"));
  EXPECT_TRUE(on(t, "SteeringButtons"));
  EXPECT_TRUE(on(t, "SteeringWheelIcon"));
  EXPECT_FALSE(on(t, "SteeringButtonsIcon"));

  m.SettingDefaults();
  EXPECT_EQ(t.store->getInt("Default"), 1);
  EXPECT_TRUE(on(t, "SteeringButtons")) << "the screen changes at the next GettingDefaults";
  m.GettingDefaults();
  EXPECT_TRUE(on(t, "SteeringWheel"));
  EXPECT_FALSE(on(t, "SteeringButtons"));
  EXPECT_TRUE(on(t, "SteeringButtonsIcon"));
  EXPECT_FALSE(on(t, "SteeringWheelIcon"));
  m.SettingDefaults();
  EXPECT_EQ(t.store->getInt("Default"), 0);

  // 7 is neither style, so SettingDefaults does not flip it and GettingDefaults leaves the screen
  // alone. The wheel is still showing because the flip back to 0 just above was never followed by
  // a GettingDefaults.
  t.store->setInt("Default", 7);
  m.SettingDefaults();
  m.GettingDefaults();
  EXPECT_EQ(t.store->getInt("Default"), 7);
  EXPECT_TRUE(on(t, "SteeringWheel")) << "an unknown style changes nothing";
}

TEST(SteeringStyle, TheToggleKeyFlipsAndIsSetAtLaunch) {
  test::TrackFixture t;
  GameSceneManager& m = t.manager();
  struct Step {
    bool launch;
    int before, after;
  };
  // With `launch` true the key ends at 1 whatever it held. With it false the key flips, and a
  // stray 5 goes to 1, not 0.
  for (Step s : {Step{true, 0, 1}, Step{true, 1, 1}, Step{false, 1, 0}, Step{false, 0, 1},
                 Step{false, 5, 1}}) {
    t.store->setInt("toggleSteeringOptions", s.before);
    m.toggleSteeringOptions(s.launch);
    EXPECT_EQ(t.store->getInt("toggleSteeringOptions"), s.after) << s.launch << s.before;
  }
  t.store->setInt("toggleSteeringOptions", 1);
  m.toggleSteeringFromButton();
  EXPECT_EQ(t.store->getInt("toggleSteeringOptions"), 0);
}

TEST(TiltAndLights, TiltSwitchesTheInputTypeAndTheHeadlightTogglesFullBeam) {
  test::TrackFixture t;
  GameSceneManager& m = t.manager();
  tr::CarInput& input = *t.carObject().getComponent<tr::CarInput>();
  // Hidden beforehand, so finding it on after the second press shows that the tilt button brought
  // it back.
  t.object("AccWithRev").setActive(false);
  m.tiltSettingsBtnAction();
  EXPECT_EQ(input.inputType, tr::CarInput::kTilt);
  t.engine.input().feedAcceleration({0.5f, 0.f, 0.f});
  t.seconds(0.05f);
  EXPECT_FLOAT_EQ(t.car().steerInput, 0.75f) << "tilt times 1.5";
  t.engine.input().feedAcceleration({1.f, 0.f, 0.f});
  t.seconds(0.05f);
  EXPECT_FLOAT_EQ(t.car().steerInput, 1.5f) << "not clamped";
  m.tiltSettingsBtnAction();
  EXPECT_EQ(input.inputType, tr::CarInput::kStandard);
  EXPECT_TRUE(on(t, "AccWithRev"));
  EXPECT_EQ(t.store->getInt("toggleSteeringOptions"), 1);

  tr::CarController& car = t.car();
  // Switched on first, so the checks in the loop show that a headlight press clears the low beam.
  car.lowBeam = true;
  for (bool expected : {true, false, true}) {
    m.headlightBtnAction();
    EXPECT_EQ(car.highBeam, expected);
    EXPECT_FALSE(car.lowBeam);
  }
}

TEST(ThrottleSetups, EachSetUpReadsItsAxes) {
  test::TrackFixture t;
  tr::CarInput& input = *t.carObject().getComponent<tr::CarInput>();
  tr::Input& in = t.engine.input();
  struct Case {
    int setup;
    float vertical, accelerator, brake, throttle;
  };
  // Set-up 0 passes Vertical through. Set-up 1 stretches 0..1 to -1..1: 2 * 0.75 - 1 = 0.5, and
  // -0.5 stops at -1. Set-up 2 takes the brake from the accelerator: 1 - 0.25 = 0.75. A negative
  // accelerator counts as 0 there, so -1 with a brake of 0.5 gives -0.5, not -1.5.
  for (Case c :
       {Case{0, -0.4f, 0, 0, -0.4f}, Case{1, 0.75f, 0, 0, 0.5f}, Case{1, -0.5f, 0, 0, -1.f},
        Case{2, 0, 1.f, 0.25f, 0.75f}, Case{2, 0, -1.f, 0.5f, -0.5f}}) {
    input.throttleSetup = c.setup;
    // The three axes are written for every case, so no value is left over from the one before.
    in.setAxis("Vertical", c.vertical);
    in.setAxis("Accelerator", c.accelerator);
    in.setAxis("Brake", c.brake);
    t.seconds(0.05f);
    EXPECT_FLOAT_EQ(t.car().throttleInput, c.throttle) << c.setup;
  }
}

TEST(VehicleChanger, DrivesTheCarAtTheStoredIndex) {
  test::TrackFixture t({{"carSpawnIndex", 1}});
  tr::Scene& s = *t.engine.scenes().activeScene();
  tr::GameObject& other = s.createObject("OtherCar");
  auto& otherCar = other.addComponent<tr::CarController>();
  tr::CarInput& input = *t.carObject().getComponent<tr::CarInput>();
  input.vehicleChanger = true;
  input.carIndexKey = pref::kCarSpawnIndex;
  // The stored index 1 picks the second entry, so the order of this list decides which car is
  // driven. The first car must lose its active flag as the second gains it.
  input.carList = {&t.carObject(), &other};
  t.engine.input().setAxis("Vertical", 0.5f);
  t.seconds(0.05f);
  EXPECT_EQ(input.target(), &otherCar);
  EXPECT_FLOAT_EQ(otherCar.throttleInput, 0.5f);
  EXPECT_FALSE(t.car().activeCar);
  EXPECT_TRUE(otherCar.activeCar);
}

TEST(FuelPickups, APickupAddsOneUpToTheCapacityAndIsAlwaysTaken) {
  struct Case {
    float amount, capacity, after;
  };
  // 9.5 + 1 would pass the capacity and stops at 10. A full tank gains nothing, yet its pickup
  // still disappears.
  for (Case c : {Case{9.5f, 10.f, 10.f}, Case{10.f, 10.f, 10.f}, Case{3.f, 10.f, 4.f}}) {
    test::TrackFixture t;
    t.ready();
    tr::CarFuel& fuel = *t.car().fuel;
    fuel.capacity = c.capacity;
    fuel.amount = c.amount;
    // With consumption off, the pickup is the one thing here that changes the amount, and it can
    // be compared exactly.
    fuel.consume = false;
    t.place({0.f, 0.3f, 25.f});  // onto the first pickup
    t.seconds(0.1f);
    EXPECT_EQ(t.engine.findAny("FuelPickup0"), nullptr);
    EXPECT_FLOAT_EQ(fuel.amount, c.after) << c.amount;
  }
}

TEST(FuelPickups, WithoutTheControllerObjectNothingIsCollected) {
  test::TrackFixture t;
  auto& pickups = *t.carObject().getComponent<fuelManager>();
  pickups.gameSceneManagerObj = nullptr;
  t.engine.scenes().loadScene("TestTrack");  // fresh, but the field is set before start
  // Fetched anew after the load, as `pickups` belongs to the scene before it. The field has to be
  // null before ready(), since the component is expected to have switched itself off by then.
  auto& again = *t.carObject().getComponent<fuelManager>();
  again.gameSceneManagerObj = nullptr;
  t.ready();
  EXPECT_FALSE(again.enabled());
  t.car().fuel->amount = 5.f;
  t.car().fuel->consume = false;
  // The same spot where the capacity test above collects the pickup, so its survival here comes
  // from the disabled component and not from a miss.
  t.place({0.f, 0.3f, 25.f});
  t.seconds(0.1f);
  EXPECT_NE(t.engine.findAny("FuelPickup0"), nullptr);
  EXPECT_FLOAT_EQ(t.car().fuel->amount, 5.f);
}
