// SPDX-License-Identifier: MIT
#include "track/player_car_rules.h"

#include <gtest/gtest.h>

#include "../support/test_track.h"
#include "level_play/check_point_manager.h"
#include "run_state/audio_switches.h"
#include "run_state/run_state.h"
#include "track/brakes_apply.h"
#include "track/chase_camera_modes.h"
#include "track/parking_manager.h"
#include "track/traffic_collision.h"

namespace {

bool warningShown(test::TrackFixture& t) {
  return t.object("WrongTurnImage").activeSelf();
}

}  // namespace

TEST(StartHold, TheCarSettlesForFiftyOneContactsThenWaitsForTheHelpPanel) {
  test::TrackFixture t;
  t.seconds(2.f);
  // The wheel's count must read exactly 51 after two seconds, so it stops there although the car
  // still rests on the road.
  tr::CarWheel* wheel = t.object("WheelRL").getComponent<tr::CarWheel>();
  EXPECT_EQ(wheel->value, 51);
  EXPECT_TRUE(runState().isgrounded);
  EXPECT_TRUE(t.body().isKinematic());
  tr::Vec3 held = t.carObject().transform().position();
  t.throttle(1.f);
  t.seconds(2.f);
  EXPECT_LT(glm::length(t.carObject().transform().position() - held), 0.3f)
      << "throttle does not move the car while the help panel is up";

  // The OK, then the next press of the throttle releases the car.
  t.throttle(0.f);
  t.manager().helppanalshowornot();
  t.seconds(0.5f);
  // The throttle went back to zero before the OK, so this counts as a new press and not as the one
  // held during the panel.
  t.throttle(1.f);
  t.seconds(2.f);
  EXPECT_FALSE(t.body().isKinematic());
  EXPECT_GT(t.car().ForwardVelocity(), 2.f);
}

TEST(RoadChecks, TheWarningFollowsTheRoadOnceTheCountdownControlWasPressed) {
  // This combination lets both checks run. The table in NeitherCheckRunsOnLevelThree... shows what
  // each setting turns off: WRONG 0 or level 3 stops both, and mode 1 stops the road check alone.
  test::TrackFixture t({{"WRONG", 1}, {"LevelNo", 4}, {"Mode", 2}});
  t.ready();
  auto& rules = *t.carObject().getComponent<PlayerCarRules>();
  t.place({30.f, 0.3f, 0.f});  // on the grass
  t.seconds(0.2f);
  EXPECT_FALSE(rules.onRoad);
  EXPECT_FALSE(warningShown(t)) << "not before the player started";

  t.throttle(1.f);  // the accelerator is the countdown-start control
  t.seconds(1.f / 60.f);
  t.throttle(0.f);
  // The car goes back to the same spot on the grass, since the one frame of throttle may have
  // moved it. The warning can then be put down to the press alone.
  t.place({30.f, 0.3f, 0.f});
  EXPECT_TRUE(runState().isWrongtittleShow);
  EXPECT_TRUE(t.object("TimeManager").activeSelf()) << "level mode starts the countdown";
  t.seconds(0.1f);
  EXPECT_TRUE(warningShown(t));

  t.place({0.f, 0.3f, 0.f});
  t.seconds(0.1f);
  // Both the rule's own flag and the image are checked, because the image also depends on the
  // wrong-way check.
  EXPECT_TRUE(rules.onRoad);
  EXPECT_FALSE(warningShown(t));

  // Facing the wall tagged "Sidewall" on the "WrongPath" layer: shown, even on the road.
  t.place({0.f, 0.3f, 500.f});
  t.seconds(0.1f);
  EXPECT_TRUE(rules.onRoad);
  EXPECT_TRUE(warningShown(t));
  EXPECT_GT(rules.fwd.z, 0.f);
  // Facing the marker behind: something else on that layer hides it.
  t.place({0.f, 0.3f, 0.f}, 180.f);
  t.seconds(0.1f);
  EXPECT_FALSE(warningShown(t));
}

TEST(RoadChecks, ACarDrivingOnARoadOverTheTerrainIsOnTheRoadEveryStep) {
  // The test track's road is a slab 2 cm proud of the field under it, as a road is laid on
  // terrain; the road check must see the road, not the field below it.
  for (float lane : {-7.f, -1.5f, 0.f, 4.f}) {
    test::TrackFixture t({{"WRONG", 1}, {"LevelNo", 20}, {"Mode", 2}});
    t.ready();
    // Set directly in place of the throttle press, so the checks are live from the first counted
    // frame.
    runState().isWrongtittleShow = true;
    auto& rules = *t.carObject().getComponent<PlayerCarRules>();
    t.place({lane, 0.3f, -300.f});
    t.throttle(1.f);
    int offRoad = 0, warned = 0, steps = 0;
    for (int frame = 0; frame < 6 * 60; ++frame) {
      t.engine.tick(1.f / 60.f);
      ++steps;
      // Adds one for each frame in which the flag is false. Checking every frame for six seconds
      // catches a single wrong step that a look at the end would miss.
      offRoad += !rules.onRoad;
      warned += warningShown(t);
    }
    // Rules out passing with a parked car: it starts at z -300 and has to cover more than 50
    // units.
    EXPECT_GT(t.carObject().transform().position().z, -250.f) << "the car drove on";
    EXPECT_EQ(offRoad, 0) << "lane " << lane << ", of " << steps << " frames";
    EXPECT_EQ(warned, 0) << "lane " << lane;
  }
}

TEST(RoadChecks, NeitherCheckRunsOnLevelThreeNorOutsideCityLevelsAndTheFreezeDoesNotLock) {
  struct Case {
    int wrong, level, mode;
    bool roadCheck, wrongWayCheck, locks;
  };
  // The rows are level 3, WRONG 0, mode 1, and a city level with everything on. Only level 3
  // leaves the x position unlocked, and only the last row runs both checks.
  for (Case c : {Case{1, 3, 2, false, false, false}, Case{0, 1, 2, false, false, true},
                 Case{1, 4, 1, false, true, true}, Case{1, 5, 2, true, true, true}}) {
    test::TrackFixture t({{"WRONG", c.wrong}, {"LevelNo", c.level}, {"Mode", c.mode}});
    t.ready();
    runState().isWrongtittleShow = true;
    auto& rules = *t.carObject().getComponent<PlayerCarRules>();
    EXPECT_EQ(t.body().constraints().positionX, c.locks) << c.level;
    t.place({30.f, 0.3f, 0.f});  // grass: only the road check shows the warning
    t.seconds(0.1f);
    EXPECT_EQ(warningShown(t), c.roadCheck) << c.level << " mode " << c.mode;
    // Clears the warning the road check may have left, so that the next result belongs to the
    // wrong-way check.
    t.object("WrongTurnImage").setActive(false);
    t.place({0.f, 0.3f, 400.f});  // facing the wall: only the wrong-way check shows it
    t.seconds(0.1f);
    EXPECT_EQ(warningShown(t), c.wrongWayCheck) << c.level << " mode " << c.mode;
    // `fwd` is written only when the wrong-way check runs, so a zero vector shows that it was
    // skipped, not that it ran and found nothing.
    EXPECT_EQ(rules.fwd != tr::Vec3(0.f), c.wrongWayCheck);
  }
}

TEST(VelocityMeasurement, PausesWhileTheCarIsHeldSoAWrittenZeroStays) {
  // Each pass raises one of the three flags, so any one of them alone has to pause the
  // measurement.
  for (int hold = 0; hold < 3; ++hold) {
    test::TrackFixture t;
    t.ready();
    t.throttle(1.f);
    t.seconds(2.f);
    ASSERT_GT(t.car().ForwardVelocity(), 3.f);
    bool* flags[] = {&runState().levelcompleted, &runState().brake,
                     &runState().istrafficCarCollide};
    *flags[hold] = true;
    t.car().setForwardVelocity(0.f);
    t.seconds(0.5f);
    // Compared exactly: a speed measured again from the body would overwrite the written zero
    // while the throttle is still down.
    EXPECT_EQ(t.car().ForwardVelocity(), 0.f) << hold;
    *flags[hold] = false;
    t.seconds(0.1f);
    // A tenth of a second after the flag drops, the measurement runs again and replaces the zero.
    EXPECT_NE(t.car().ForwardVelocity(), 0.f) << hold;
  }
}

TEST(VelocityMeasurement, AWriteWhileItIsPausedDrivesTheCarAtThatSpeed) {
  struct Case {
    bool* hold;
    float written;
  };
  // Zero is tried with all three flags. The values 4 and 2.5 show that the written number sets the
  // pace and does not merely stop the car.
  for (Case c : {Case{&runState().levelcompleted, 0.f}, Case{&runState().brake, 0.f},
                 Case{&runState().istrafficCarCollide, 0.f}, Case{&runState().levelcompleted, 4.f},
                 Case{&runState().istrafficCarCollide, 2.5f}}) {
    test::TrackFixture t;
    t.ready();
    t.throttle(1.f);
    t.seconds(2.5f);
    ASSERT_GT(t.car().ForwardVelocity(), 8.f);
    // Without this the engine would go on pushing, and the distance below would not show the
    // written speed alone.
    t.throttle(0.f);
    *c.hold = true;
    t.car().setForwardVelocity(c.written);
    t.seconds(0.5f);
    // The first half second lets the car change from over 8 to the written speed. The travel over
    // the next full second then equals the speed: 4 written gives about 4 units.
    const float z0 = t.carObject().transform().position().z;
    t.seconds(1.f);
    const float z1 = t.carObject().transform().position().z;
    EXPECT_NEAR(z1 - z0, c.written, 0.15f) << "written " << c.written;
    EXPECT_EQ(t.car().ForwardVelocity(), c.written);
    *c.hold = false;
  }
}

TEST(BrakeControls, BottomPullsTheHandBrakeTopReleasesItAndTheReviveHold) {
  test::TrackFixture t;
  tr::EventSystem& es = t.engine.eventSystem();
  t.seconds(0.1f);
  es.send(t.object("Bottom"), tr::PointerEventKind::Down, {});
  EXPECT_EQ(tr::CarInput::handbrakevalue, 1.f);
  es.send(t.object("Bottom"), tr::PointerEventKind::Up, {});
  EXPECT_EQ(tr::CarInput::handbrakevalue, 0.f);
  // Both values are set by hand, so the release through "Top" has to clear each of them and does
  // not depend on an earlier press of "Bottom".
  runState().brake = true;
  tr::CarInput::handbrakevalue = 1.f;
  es.send(t.object("Top"), tr::PointerEventKind::Down, {});
  EXPECT_EQ(tr::CarInput::handbrakevalue, 0.f);
  EXPECT_FALSE(runState().brake);

  // Without a game scene controller the "Bottom" control does nothing.
  t.engine.destroy(&t.object("GameSceneManager"));
  // This control is created after the controller is gone, so it can't hold on to one found
  // earlier. Its name is set before the next frame runs, because "Bottom" and "Top" act
  // differently.
  auto& fresh = t.engine.createObject("BottomAgain").addComponent<BrakesApply>();
  fresh.gameObject().setName("Bottom");
  t.seconds(0.1f);
  es.send(fresh.gameObject(), tr::PointerEventKind::Down, {});
  EXPECT_EQ(tr::CarInput::handbrakevalue, 0.f);
}

TEST(CarSounds, CrashSoundOnlyWithSoundOnAndNoFailureInProgress) {
  struct Case {
    bool sound, failing;
    int plays;
  };
  for (Case c : {Case{true, false, 1}, Case{false, false, 0}, Case{true, true, 0}}) {
    test::TrackFixture t;
    t.ready();
    audioSwitches().sound = c.sound;
    runState().progressbutton = c.failing;
    // Starts 50 units short of the wall, which leaves the car room to gain speed before the hit.
    t.place({0.f, 0.3f, 540.f});
    t.throttle(1.f);
    t.seconds(6.f);  // into the wall at z 590
    auto* crash = t.object("CrashSound").getComponent<tr::AudioSource>();
    // Only whether it played is compared, since the car may strike the wall more than once in six
    // seconds.
    EXPECT_EQ(crash->plays() > 0, c.plays > 0) << c.sound << c.failing;
    if (!c.sound) {
      // With the sound switched off the engine source is not playing at all, unlike pause and
      // failure, which only take its volume to zero.
      EXPECT_FALSE(t.object("EngineSound").getComponent<tr::EngineSound>()->isPlaying());
    }
    audioSwitches().sound = true;
  }
}

TEST(CarSounds, IdlePitchFollowsTheSpeedBelowTwelve) {
  test::TrackFixture t;
  t.ready();
  auto* idle = t.object("IdleSound").getComponent<tr::AudioSource>();
  auto* idle2 = t.object("IdleSound2").getComponent<tr::AudioSource>();
  t.seconds(0.1f);
  EXPECT_NEAR(idle->pitch, 0.f, 1e-4f) << "standing still";
  EXPECT_TRUE(idle2->isPlaying());
  t.throttle(1.f);
  t.seconds(1.5f);
  float fv = t.car().ForwardVelocity();
  // The two bounds keep the sample where both claims below hold: above 2 the second idle sound is
  // silent, and below 12 the pitch is a tenth of the speed, so 5 gives about 0.5.
  ASSERT_GT(fv, 2.f);
  ASSERT_LT(fv, 12.f);
  EXPECT_NEAR(idle->pitch, 0.1f * fv, 0.05f);
  EXPECT_FALSE(idle2->isPlaying()) << "the second idle sound only plays below 2";
  EXPECT_EQ(idle2->volume, 0.f);
}

TEST(CarSounds, TheEngineFollowsTheDriveAndFallsSilentWhilePausedOrFailed) {
  test::TrackFixture t;
  t.ready();
  auto& engine = t.component<tr::EngineSound>("EngineSound");
  t.throttle(1.f);
  t.seconds(1.f);
  EXPECT_TRUE(engine.isPlaying());
  EXPECT_EQ(engine.rpm, t.car().rpm());
  EXPECT_EQ(engine.gear, t.car().gear());
  EXPECT_EQ(engine.load, 1.f);
  EXPECT_EQ(engine.character.cylinders, t.car().tuning.sound.cylinders);
  struct Case {
    bool paused, failing;
    float volume;
  };
  // The first row is the audible baseline. The third lifts the pause again, so failure has to
  // silence the engine by itself.
  for (Case c : {Case{false, false, 1.f}, Case{true, false, 0.f}, Case{false, true, 0.f}}) {
    runState().game_is_paused = c.paused;
    runState().progressbutton = c.failing;
    t.frames(1);
    EXPECT_EQ(engine.volume, c.volume) << c.paused << c.failing;
    EXPECT_TRUE(engine.isPlaying()) << "silenced, not stopped";
  }
}

TEST(ChaseCamera, HelpPanelPullBackReverseAndBoardingViews) {
  test::TrackFixture t;
  auto& cam = *t.object("MainCamera").getComponent<tr::CarCamera>();
  tr::GameObject& ok = t.object("OkayButton");
  cam.distance = 4.5f;
  std::vector<float> seen;
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(ok.activeSelf()) << "step " << i;
    // Each pass runs until the distance changes, so the steps are recorded however long the pause
    // between them is. From 4.5 the camera moves back 0.4 at a time, reaching 6.1 on the fourth.
    float before = cam.distance;
    while (cam.distance == before) t.engine.tick(1.f / 60.f);
    seen.push_back(cam.distance);
  }
  EXPECT_NEAR(seen[0], 4.9f, 1e-4f);
  EXPECT_NEAR(seen[1], 5.3f, 1e-4f);
  EXPECT_NEAR(seen[2], 5.7f, 1e-4f);
  EXPECT_NEAR(seen[3], 6.1f, 1e-4f);
  EXPECT_TRUE(ok.activeSelf()) << "offered on the fourth step";
  t.seconds(0.2f);
  // The distance holds after the fourth step: the pull-back doesn't go on once the button is
  // offered.
  EXPECT_NEAR(cam.distance, 6.1f, 1e-4f);

  cam.isRev = true;
  t.seconds(0.1f);
  // A negative distance puts the camera ahead of the car, which the z check below confirms.
  EXPECT_EQ(cam.distance, -5.f);
  EXPECT_EQ(cam.height, 2.f);
  tr::Vec3 carPos = t.carObject().transform().position();
  EXPECT_GT(t.object("MainCamera").transform().position().z, carPos.z + 4.f)
      << "in front of the car, looking back";
  // Raised while isRev is still on, so the boarding view has to win over the reverse view.
  runState().passengerReverseCamera = true;
  t.seconds(0.1f);
  EXPECT_EQ(cam.distance, -3.5f);
  EXPECT_EQ(cam.forwardOffset, 2.2f);
  runState().passengerReverseCamera = false;
  cam.isRev = false;
  t.seconds(0.1f);
  EXPECT_EQ(cam.height, 2.7f);
  EXPECT_EQ(cam.angleFollowStrength, 0.f);
}

TEST(ChaseCamera, KeepsItsClearanceAboveTheGround) {
  test::TrackFixture t;
  t.ready();
  tr::GameObject& camera = t.object("MainCamera");
  // This component sets the distance and height itself, as the test above shows, and would
  // overwrite the values chosen here.
  t.engine.destroy(camera.getComponent<ChaseCameraModes>());
  auto& cam = *camera.getComponent<tr::CarCamera>();
  cam.distance = 6.f;
  cam.height = 0.1f;  // the wanted spot is almost on the road
  t.seconds(0.1f);
  const float roadTop = 0.02f;  // the test track's road lies 2 cm proud of the field
  // The height wanted, 0.1 above the car, is too low, so the camera is lifted to the road surface
  // plus its clearance. The road's 2 cm count because the tolerance is 1 mm.
  EXPECT_NEAR(camera.transform().position().y, roadTop + tr::CarCamera::kGroundClearance, 1e-3f);
  cam.height = 3.f;
  t.seconds(0.1f);
  // With room below, the clearance no longer matters and the camera sits at the height and
  // distance it was given.
  EXPECT_NEAR(camera.transform().position().y, t.carObject().transform().position().y + 3.f, 0.05f);
  EXPECT_NEAR(camera.transform().position().z, t.carObject().transform().position().z - 6.f, 0.05f);
}
