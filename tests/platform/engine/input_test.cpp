// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "platform/engine/input.h"
#include "platform/engine/time.h"

TEST(Input, KeyDownHoldsForOneFrameAndBackIsEscape) {
  tr::Input in;
  // The name "back" gives the same Key as Escape, so the release further down can be fed under
  // either. Fed keys show in the queries after the next beginFrame().
  in.feedKey(*tr::keyFromName("back"), true);
  in.beginFrame();
  EXPECT_TRUE(in.getKeyDown(tr::Key::Escape));
  EXPECT_TRUE(in.getKey(tr::Key::Escape));
  in.beginFrame();
  EXPECT_FALSE(in.getKeyDown(tr::Key::Escape));
  EXPECT_TRUE(in.getKey(tr::Key::Escape));
  in.feedKey(tr::Key::Escape, false);
  in.beginFrame();
  EXPECT_TRUE(in.getKeyUp(tr::Key::Escape));
  EXPECT_FALSE(in.getKey(tr::Key::Escape));

  // A tap inside one frame is still seen as down and up.
  in.feedKey(tr::Key::Space, true);
  // Both edges arrive before one beginFrame(), so down and up must be remembered apart from the
  // held state. Keeping only the last state would lose the tap.
  in.feedKey(tr::Key::Space, false);
  in.beginFrame();
  EXPECT_TRUE(in.getKeyDown(tr::Key::Space));
  EXPECT_TRUE(in.getKeyUp(tr::Key::Space));
  EXPECT_FALSE(in.getKey(tr::Key::Space));
  EXPECT_FALSE(tr::keyFromName("hyper").has_value());
}

TEST(Input, TouchesGoThroughTheirPhases) {
  tr::Input in;
  in.feedTouch(3, tr::TouchPhase::Began, {100, 100});
  in.beginFrame();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touch(0).phase, tr::TouchPhase::Began);
  // Nothing was fed for finger 3 since the last frame, so beginFrame() itself turns Began into
  // Stationary.
  in.beginFrame();
  EXPECT_EQ(in.touch(0).phase, tr::TouchPhase::Stationary);
  in.feedTouch(3, tr::TouchPhase::Moved, {130, 90});
  in.beginFrame();
  EXPECT_EQ(in.touch(0).phase, tr::TouchPhase::Moved);
  // The delta runs from the position of the earlier event: 130 - 100 = 30 and 90 - 100 = -10.
  EXPECT_EQ(in.touch(0).deltaPosition, (tr::Vec2{30, -10}));
  in.feedTouch(3, tr::TouchPhase::Ended, {130, 90});
  in.beginFrame();
  EXPECT_EQ(in.touch(0).phase, tr::TouchPhase::Ended);
  // An ended touch stays in the list for one frame, so that the game can see the phase, and goes
  // at the next beginFrame().
  in.beginFrame();
  EXPECT_EQ(in.touchCount(), 0);
}

TEST(Input, AxesAreClampedAndRefuseValuesThatAreNotFinite) {
  tr::Input in;
  EXPECT_EQ(in.axis("Horizontal"), 0.f);
  EXPECT_TRUE(in.setAxis("Horizontal", 0.25f));
  // Out of range is not an error: 3 is accepted and stored as 1. A value that is not finite is
  // refused, and the axis keeps what it had, here 0.25.
  EXPECT_TRUE(in.setAxis("Vertical", 3.f));
  EXPECT_FALSE(in.setAxis("Horizontal", std::nanf("")));
  EXPECT_FALSE(in.setAxis("Horizontal", INFINITY));
  EXPECT_EQ(in.axis("Horizontal"), 0.25f);
  EXPECT_EQ(in.axis("Vertical"), 1.f);
  EXPECT_FALSE(in.feedAcceleration({NAN, 0, 0}));
  EXPECT_EQ(in.acceleration(), tr::Vec3(0.f));
}

TEST(AxisMapping, KeysEaseTheirAxisOutReturnFasterAndLetGoOnce) {
  struct Case {
    tr::Key key;
    const char* axis;
    float sign;
  };
  for (Case c : {Case{tr::Key::Right, "Horizontal", 1.f}, Case{tr::Key::D, "Horizontal", 1.f},
                 Case{tr::Key::Left, "Horizontal", -1.f}, Case{tr::Key::A, "Horizontal", -1.f},
                 Case{tr::Key::Up, "Vertical", 1.f}, Case{tr::Key::W, "Vertical", 1.f},
                 Case{tr::Key::Down, "Vertical", -1.f}, Case{tr::Key::S, "Vertical", -1.f}}) {
    SCOPED_TRACE(std::string(tr::keyName(c.key)));
    tr::Input in;
    const tr::AxisRates rates =
        std::string(c.axis) == "Horizontal" ? in.feel().steering : in.feel().throttle;
    ASSERT_LT(rates.rise, rates.fall) << "the return to the centre is the faster";
    // The rates are in axis units per second, so this dt moves the axis by rise * dt = 0.5. Two
    // frames reach the end, and the third shows that it stops there.
    const float dt = 0.5f / rates.rise;  // half way out in one frame
    in.feedKey(c.key, true);
    in.beginFrame(dt);
    EXPECT_NEAR(in.axis(c.axis), 0.5f * c.sign, 1e-5f) << "not all at once";
    in.beginFrame(dt);
    EXPECT_NEAR(in.axis(c.axis), c.sign, 1e-5f);
    in.beginFrame(dt);
    EXPECT_NEAR(in.axis(c.axis), c.sign, 1e-5f) << "and no further";

    in.feedKey(c.key, false);
    in.beginFrame(dt);
    // The expected value is not clamped: it equals 1 - 0.5 * fall / rise, which drops below 0 once
    // fall is more than twice rise, while the axis comes to rest at 0. Tuning the rates that far
    // apart breaks this check, not the mapping.
    EXPECT_NEAR(in.axis(c.axis), c.sign * (1.f - rates.fall * dt), 1e-5f);
    in.beginFrame(1.f);
    EXPECT_EQ(in.axis(c.axis), 0.f);
    // Let go, the keys leave the axis to the on-screen controls and scripts.
    in.setAxis(c.axis, 0.3f);
    // With the return to 0 finished, the mapping no longer writes this axis. If it wrote 0 on each
    // frame without a key, the 0.3 would be lost here.
    in.beginFrame(dt);
    EXPECT_EQ(in.axis(c.axis), 0.3f);
  }
}

TEST(AxisMapping, TheOtherKeyReturnsThroughTheCentreFirstAndBothKeysCancel) {
  tr::Input in;
  const tr::AxisRates r = in.feel().steering;
  in.feedKey(tr::Key::Right, true);
  in.beginFrame(1.f);
  ASSERT_EQ(in.axis("Horizontal"), 1.f);
  in.feedKey(tr::Key::Right, false);
  in.feedKey(tr::Key::Left, true);
  // The axis is at 1 and the target is -1. Moving inwards uses fall, so 0.5 / fall seconds brings
  // it to 0.5 and the same again to 0; only from there does rise apply, and 0.5 / rise seconds
  // gives -0.5.
  in.beginFrame(0.5f / r.fall);
  EXPECT_NEAR(in.axis("Horizontal"), 0.5f, 1e-5f) << "back at the return rate";
  in.beginFrame(0.5f / r.fall);
  in.beginFrame(0.5f / r.rise);
  EXPECT_NEAR(in.axis("Horizontal"), -0.5f, 1e-5f) << "then out the other way";
  in.feedKey(tr::Key::Right, true);
  // Left is still held, so Right makes the two sum to 0. One second is ample for the way back from
  // -0.5.
  in.beginFrame(1.f);
  EXPECT_EQ(in.axis("Horizontal"), 0.f) << "both held: straight on";

  // A frame time that is not finite or negative moves nothing.
  in.feedKey(tr::Key::Right, false);
  // Left alone is held again, so a valid frame time would move the axis away from 0. This is what
  // makes the check able to fail.
  in.beginFrame(NAN);
  in.beginFrame(-1.f);
  EXPECT_EQ(in.axis("Horizontal"), -0.f);
}

TEST(AxisMapping, TheStickHasADeadZoneAndACurveAndTakesOverFromTheKeys) {
  const tr::InputFeel feel;
  struct Case {
    float raw, low, high;
  };
  // Equal low and high demand an exact result. The dead zone cases are scaled from the InputFeel,
  // so they follow its tuning, while the range for half over is fixed: a curve that gives more
  // than 0.45 at 0.5 fails. Input beyond 1 is held to 1, and NaN counts as a centred stick.
  for (Case c : {Case{0.f, 0.f, 0.f}, Case{0.9f * feel.stickDeadZone, 0.f, 0.f},
                 Case{-0.9f * feel.stickDeadZone, 0.f, 0.f}, Case{1.f, 1.f, 1.f},
                 Case{-1.f, -1.f, -1.f}, Case{1.4f, 1.f, 1.f},
                 // Half over steers less than half: fine control near the centre.
                 Case{0.5f, 0.15f, 0.45f}, Case{-0.5f, -0.45f, -0.15f}, Case{NAN, 0.f, 0.f}}) {
    const float out = tr::stickResponse(c.raw, feel);
    EXPECT_GE(out, c.low) << c.raw;
    EXPECT_LE(out, c.high) << c.raw;
  }
  float last = 0.f;
  for (float x = 0.f; x <= 1.f; x += 0.05f) {
    EXPECT_GE(tr::stickResponse(x, feel), last) << "the response only grows, at " << x;
    last = tr::stickResponse(x, feel);
  }

  tr::Input in;
  in.setAxis("Horizontal", 0.4f);
  // Half the dead zone is a stick at rest, and the 0.4 set by hand must survive it. Writing 0 for
  // a connected but idle pad would take the axis away from the on-screen controls.
  in.feedPad({.connected = true, .stickX = 0.5f * feel.stickDeadZone});
  in.beginFrame(0.1f);
  EXPECT_EQ(in.axis("Horizontal"), 0.4f) << "a resting stick writes nothing";
  in.feedKey(tr::Key::Right, true);
  // A fed pad state stands until the next one replaces it. Vertical is 1 - 0.25 = 0.75, and the
  // stick goes to -1 within one frame, without the easing that keys get, although Right is still
  // held.
  in.feedPad({.connected = true, .stickX = -1.f, .accelerator = 1.f, .brake = 0.25f});
  in.beginFrame(0.1f);
  EXPECT_EQ(in.axis("Horizontal"), -1.f) << "the stick over the keys";
  EXPECT_EQ(in.axis("Vertical"), 0.75f) << "accelerator less brake";
  in.feedPad({.connected = true});
  in.beginFrame(0.1f);
  // The easing starts from 0, not from the -1 the stick left behind, so one frame of 0.1 s gives
  // rise * 0.1.
  EXPECT_NEAR(in.axis("Horizontal"), in.feel().steering.rise * 0.1f, 1e-5f)
      << "the stick let go, the held key starts from the centre";
  EXPECT_EQ(in.axis("Vertical"), 0.f);
  // The values are still filled in, but connected is false, so they must be ignored. Right is
  // still held and keeps the axis positive.
  in.feedPad({.connected = false, .stickX = -1.f, .accelerator = 1.f});
  in.beginFrame(0.1f);
  EXPECT_GT(in.axis("Horizontal"), 0.f) << "an unplugged pad counts for nothing";
}

TEST(AxisMapping, SpaceHoldsTheHandbrakeAxisAndTheSteeringKeysStandInForTilt) {
  tr::Input in;
  in.feedKey(tr::Key::Space, true);
  in.beginFrame(0.1f);
  // Unlike steering, this axis does not ease: it is 1 on the first 0.1 s frame and 0 on the first
  // one after the release.
  EXPECT_EQ(in.axis("Handbrake"), 1.f);
  in.feedKey(tr::Key::Space, false);
  in.beginFrame(0.1f);
  EXPECT_EQ(in.axis("Handbrake"), 0.f);
  in.feedPad({.connected = true, .handbrake = true});
  in.beginFrame(0.1f);
  EXPECT_EQ(in.axis("Handbrake"), 1.f) << "the pad's A too";

  // The tilt input type steers by sideways acceleration × 1.5.
  in.feedKey(tr::Key::Left, true);
  in.beginFrame(1.f);
  EXPECT_NEAR(in.acceleration().x * 1.5f, -1.f, 1e-5f);
  in.feedKey(tr::Key::Left, false);
  in.beginFrame(1.f);
  // The keys take their tilt back to 0 once on release. After that they no longer write it, which
  // lets the fed 0.4 below stand.
  EXPECT_EQ(in.acceleration().x, 0.f);
  ASSERT_TRUE(in.feedAcceleration({0.4f, 0.f, 0.f}));
  in.beginFrame(0.1f);
  EXPECT_EQ(in.acceleration().x, 0.4f) << "a real tilt is left alone";
}

TEST(AxisMapping, BackspaceOrThePadsYHoldTheRecoverAxis) {
  tr::Input in;
  in.feedKey(tr::Key::Backspace, true);
  in.beginFrame(0.1f);
  EXPECT_EQ(in.axis("Recover"), 1.f);
  in.feedKey(tr::Key::Backspace, false);
  in.beginFrame(0.1f);
  EXPECT_EQ(in.axis("Recover"), 0.f);
  in.feedPad({.connected = true, .recover = true});
  in.beginFrame(0.1f);
  EXPECT_EQ(in.axis("Recover"), 1.f) << "the pad's Y too";
  in.feedPad({.connected = false, .recover = true});
  in.beginFrame(0.1f);
  EXPECT_EQ(in.axis("Recover"), 0.f) << "an unplugged pad asks for nothing";
}

namespace {
using Kind = tr::InputEvent::Kind;

// The kinds and, for axes, the names of a journal, in order.
std::vector<std::string> kinds(const std::vector<tr::InputEvent>& journal) {
  std::vector<std::string> out;
  for (const tr::InputEvent& e : journal) {
    // The kind is written as its number, so the strings expected below depend on the order of the
    // enumerators in Kind.
    out.push_back(std::to_string(static_cast<int>(e.kind)) + (e.name.empty() ? "" : ":" + e.name));
  }
  return out;
}
}  // namespace

TEST(InputJournal, KeepsWhatBackendsFedBeforeEachFrameInOrderButNotWhatTheFrameDid) {
  tr::Input in;
  in.feedKey(tr::Key::Up, true);  // before the journal: not kept
  in.setJournal(true);
  in.feedKey(tr::Key::Right, true);
  in.setAxis("Vertical", 0.5f);
  in.setAxis("Vertical", 0.5f);  // no change: nothing to keep
  in.feedMousePosition({10.f, 20.f});
  in.feedMousePosition({10.f, 20.f});
  // A frame of kFixedFrameTime adds no entry of its own, as that length is what a replay assumes
  // until told otherwise.
  in.beginFrame(tr::Time::kFixedFrameTime);
  // The key mapping wrote "Horizontal" (and the tilt) within the frame: the replay's frame does
  // that again by itself.
  EXPECT_NE(in.axis("Horizontal"), 0.f);
  // Three entries remain of the five feeds made since the journal began: the key, the axis and the
  // mouse position. The repeated axis value and the repeated position change nothing and are left
  // out.
  EXPECT_EQ(kinds(in.journalled()), (std::vector<std::string>{"0", "6:Vertical", "2"}));
  in.endFrame();

  // A frame of another length is kept once, until the length changes again.
  in.beginFrame(0.05f);
  // The entries of the frame before are gone by now, so only the new length is found.
  ASSERT_EQ(in.journalled().size(), 1u);
  EXPECT_EQ(in.journalled()[0].kind, Kind::FrameTime);
  EXPECT_FLOAT_EQ(in.journalled()[0].value.x, 0.05f);
  in.endFrame();
  in.beginFrame(0.05f);
  EXPECT_TRUE(in.journalled().empty());
  in.endFrame();
}

TEST(InputJournal, WithLiveInputOffOnlyAReplayFeedsTheGame) {
  tr::Input recorded;
  recorded.setJournal(true);
  recorded.feedKey(tr::Key::Space, true);
  recorded.setAxis("Vertical", -1.f);
  recorded.feedTouch(2, tr::TouchPhase::Began, {5.f, 6.f});
  tr::PadState pad;
  pad.connected = true;
  pad.stickX = 0.4f;
  recorded.feedPad(pad);
  recorded.feedAcceleration({0.1f, 0.f, 0.f});
  recorded.beginFrame(tr::Time::kFixedFrameTime);
  const std::vector<tr::InputEvent> journal = recorded.journalled();
  // One entry for each of the five feeds. The frame has the fixed length and adds none, and what
  // the mapping wrote from the pad is not kept either.
  ASSERT_EQ(journal.size(), 5u);

  tr::Input watched;
  // With live input off the feed calls and setAxis() have no effect, while replay() still gets
  // through. The finger checked below is therefore 2, from the journal, and not 7.
  watched.setLive(false);
  watched.feedKey(tr::Key::Escape, true);
  watched.setAxis("Horizontal", 1.f);
  watched.feedTouch(7, tr::TouchPhase::Began, {1.f, 1.f});
  for (const tr::InputEvent& e : journal) watched.replay(e);
  watched.beginFrame(tr::Time::kFixedFrameTime);
  EXPECT_FALSE(watched.getKey(tr::Key::Escape)) << "the live key was dropped";
  EXPECT_TRUE(watched.getKey(tr::Key::Space));
  EXPECT_EQ(watched.axis("Vertical"), -1.f);
  ASSERT_EQ(watched.touchCount(), 1);
  EXPECT_EQ(watched.touch(0).fingerId, 2);
  EXPECT_FLOAT_EQ(watched.acceleration().x, recorded.acceleration().x);
  // The comparison is with the recorder's own axis and not with 0.4, because the stick value
  // passes through the dead zone and the curve first.
  EXPECT_FLOAT_EQ(watched.axis("Horizontal"), recorded.axis("Horizontal")) << "the pad steers";
}
