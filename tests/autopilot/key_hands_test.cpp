// SPDX-License-Identifier: MIT
// The autopilot's hands on the keyboard: what the driver wants becomes arrow keys, decided
// every tenth of a second and pressed a quarter of a second later, through the input's own
// mapping.
#include "autopilot/key_hands.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kFrame = 1.f / 60.f;

struct Hands {
  tr::Engine engine;
  autopilot::KeyHands hands{engine};
  int decisions = 0;

  // One frame: a decision when one is due, the keys, then the engine's frame.
  void frame(float steer, float pedal) {
    if (hands.due()) {
      hands.decide(steer, pedal);
      ++decisions;
    }
    hands.press();
    engine.tick(kFrame);
  }
  bool held(tr::Key k) { return engine.input().getKey(k); }
};

}  // namespace

TEST(KeyHands, DecideEveryTenthOfASecondAndPressAQuarterOfASecondLate) {
  Hands h;
  int firstRight = -1;
  for (int i = 0; i < 120; ++i) {
    h.frame(1.f, 0.f);
    if (firstRight < 0 && h.held(tr::Key::Right)) firstRight = i;
    EXPECT_FALSE(h.held(tr::Key::Left));
  }
  EXPECT_EQ(h.decisions, 20) << "two seconds, ten decisions a second";
  // The first decision is made before frame 0 and pressed 15 frames on, seen the frame after.
  EXPECT_EQ(firstRight, 15);
  EXPECT_EQ(h.engine.input().axis("Horizontal"), 1.f) << "through the keys' own easing";

  // Letting go releases every key at once, whatever was still to come.
  h.frame(-1.f, -1.f);
  h.hands.letGo();
  h.engine.tick(kFrame);
  EXPECT_FALSE(h.held(tr::Key::Right));
  for (int i = 0; i < 30; ++i) {
    h.hands.press();
    h.engine.tick(kFrame);
    EXPECT_FALSE(h.held(tr::Key::Left) || h.held(tr::Key::Down)) << "frame " << i;
  }
}

TEST(KeyHands, APartWantedIsAKeyHeldPartOfTheTimeAndKeysChangeOnlyOnDecisions) {
  struct Case {
    float steer, pedal;
  };
  for (Case c : {Case{0.5f, 0.f}, Case{-0.3f, 0.f}, Case{0.f, 0.4f}, Case{0.f, -0.6f}}) {
    SCOPED_TRACE(testing::Message() << "steer " << c.steer << " pedal " << c.pedal);
    Hands h;
    for (int i = 0; i < 60; ++i) h.frame(c.steer, c.pedal);  // past the first reaction
    float steerSum = 0.f, pedalSum = 0.f;
    int heldFrames = 0, changes = 0, changesOffBeat = 0;
    constexpr int kFrames = 600;
    const tr::Key key = c.steer > 0.f   ? tr::Key::Right
                        : c.steer < 0.f ? tr::Key::Left
                        : c.pedal > 0.f ? tr::Key::Up
                                        : tr::Key::Down;
    bool wasHeld = h.held(key);
    for (int i = 60; i < 60 + kFrames; ++i) {
      h.frame(c.steer, c.pedal);
      steerSum += h.engine.input().axis("Horizontal");
      pedalSum += h.engine.input().axis("Vertical");
      const bool held = h.held(key);
      heldFrames += held;
      if (held != wasHeld) {
        ++changes;
        // Decisions fall every sixth frame; each is pressed 15 frames on.
        if ((i - 15) % 6 != 0) ++changesOffBeat;
      }
      wasHeld = held;
    }
    EXPECT_NEAR(steerSum / kFrames, c.steer, 0.1f);
    EXPECT_NEAR(pedalSum / kFrames, c.pedal, 0.1f);
    EXPECT_GT(heldFrames, kFrames / 5) << "the key is held some of the time";
    EXPECT_LT(heldFrames, kFrames * 9 / 10) << "and let go some of the time";
    EXPECT_GT(changes, 10);
    EXPECT_EQ(changesOffBeat, 0);
  }
}
