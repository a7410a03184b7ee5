/*
 * Checks the input state that game code polls. Key and touch events are fed in at any time and
 * become visible at the next beginFrame(), which also ends the one-frame states such as a key just
 * pressed. Axes and acceleration skip that step: a value is accepted or refused by the call that
 * sets it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/input.h"

TEST(Input, KeyDownHoldsForOneFrameAndBackIsEscape) {
  tr::Input in;
  in.feedKey(*tr::keyFromName("back"), true);
  in.beginFrame();
  EXPECT_TRUE(in.getKeyDown(tr::Key::Escape));
  EXPECT_TRUE(in.getKey(tr::Key::Escape));
  // No new event was fed, so the press is no longer new, but the key still counts as held until
  // its release is fed.
  in.beginFrame();
  EXPECT_FALSE(in.getKeyDown(tr::Key::Escape));
  EXPECT_TRUE(in.getKey(tr::Key::Escape));
  in.feedKey(tr::Key::Escape, false);
  in.beginFrame();
  EXPECT_TRUE(in.getKeyUp(tr::Key::Escape));
  EXPECT_FALSE(in.getKey(tr::Key::Escape));

  // A tap inside one frame is still seen as down and up.
  in.feedKey(tr::Key::Space, true);
  // Both events fall between two frames. If just the final state were kept, the tap would be lost.
  in.feedKey(tr::Key::Space, false);
  in.beginFrame();
  EXPECT_TRUE(in.getKeyDown(tr::Key::Space));
  EXPECT_TRUE(in.getKeyUp(tr::Key::Space));
  EXPECT_FALSE(in.getKey(tr::Key::Space));
  EXPECT_FALSE(tr::keyFromName("hyper").has_value());
}

TEST(Input, TouchesGoThroughTheirPhases) {
  tr::Input in;
  // 3 is the identifier of the finger; touch(0) below is a position in the list of current
  // touches.
  in.feedTouch(3, tr::TouchPhase::Began, {100, 100});
  in.beginFrame();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touch(0).phase, tr::TouchPhase::Began);
  // A touch without a new event stays in the list and turns stationary.
  in.beginFrame();
  EXPECT_EQ(in.touch(0).phase, tr::TouchPhase::Stationary);
  in.feedTouch(3, tr::TouchPhase::Moved, {130, 90});
  in.beginFrame();
  EXPECT_EQ(in.touch(0).phase, tr::TouchPhase::Moved);
  // The change since the last position: 130 - 100 = 30 and 90 - 100 = -10.
  EXPECT_EQ(in.touch(0).deltaPosition, (tr::Vec2{30, -10}));
  in.feedTouch(3, tr::TouchPhase::Ended, {130, 90});
  in.beginFrame();
  EXPECT_EQ(in.touch(0).phase, tr::TouchPhase::Ended);
  // An ended touch is reported for one frame and then leaves the list.
  in.beginFrame();
  EXPECT_EQ(in.touchCount(), 0);
}

// An axis that was not set reads 0, and 3 is clamped to 1. A refused value leaves the earlier one
// standing, so the axis keeps 0.25 after NaN and infinity.
TEST(Input, AxesAreClampedAndRefuseValuesThatAreNotFinite) {
  tr::Input in;
  EXPECT_EQ(in.axis("Horizontal"), 0.f);
  EXPECT_TRUE(in.setAxis("Horizontal", 0.25f));
  EXPECT_TRUE(in.setAxis("Vertical", 3.f));
  EXPECT_FALSE(in.setAxis("Horizontal", std::nanf("")));
  EXPECT_FALSE(in.setAxis("Horizontal", INFINITY));
  EXPECT_EQ(in.axis("Horizontal"), 0.25f);
  EXPECT_EQ(in.axis("Vertical"), 1.f);
  // One component that is not finite refuses the whole vector.
  EXPECT_FALSE(in.feedAcceleration({NAN, 0, 0}));
  EXPECT_EQ(in.acceleration(), tr::Vec3(0.f));
}
