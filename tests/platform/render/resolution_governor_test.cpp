// SPDX-License-Identifier: MIT
// The dynamic resolution's control loop against a model of a renderer whose frame costs a
// fixed part plus a part that grows with the pixel count.
#include "platform/render/resolution_governor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Renderer {
  double fixedMs, fullScreenMs;  // cost at scale 1 of the scaled part
  double cost(float scale) const { return fixedMs + fullScreenMs * scale * scale; }
};

// Runs `frames` frames; returns how many times the scale changed in the last `tail` of them.
int run(tr::ResolutionGovernor& g, const Renderer& r, int frames, int tail) {
  int changes = 0;
  float last = g.scale();
  for (int i = 0; i < frames; ++i) {
    const float s = g.frame(r.cost(g.scale()));
    if (i >= frames - tail && s != last) ++changes;
    last = s;
  }
  return changes;
}

TEST(ResolutionGovernor, SettlesWhereTheFrameFitsItsTargetAndStaysThere) {
  struct Case {
    Renderer renderer;
    float start;
    float expectLow, expectHigh;  // where the scale should settle
  };
  const Case cases[] = {
      {{4.0, 16.0}, 0.75f, 0.55f, 0.71f},  // too slow at the start: steps down
      {{4.0, 4.0}, 0.75f, 1.0f, 1.0f},     // fast: climbs to full size
      {{4.0, 40.0}, 0.75f, 0.5f, 0.5f},    // hopeless: holds the floor
  };
  for (const Case& c : cases) {
    tr::ResolutionGovernor g(12.f, 0.5f, 1.f, c.start);
    EXPECT_EQ(run(g, c.renderer, 2000, 500), 0) << "the scale keeps changing";
    EXPECT_GE(g.scale(), c.expectLow);
    EXPECT_LE(g.scale(), c.expectHigh);
    if (c.expectHigh < 1.f && c.expectLow > 0.5f) {
      EXPECT_LE(c.renderer.cost(g.scale()), 12.0 * 1.05);
    }
  }
}

TEST(ResolutionGovernor, StallsAndNoisyFramesDoNotMoveTheResolution) {
  tr::ResolutionGovernor g(12.f, 0.5f, 1.f, 0.75f);
  const Renderer r{4.0, 12.0};
  run(g, r, 600, 0);
  const float settled = g.scale();
  // A scene load, then every fourth frame slowed by a busy machine.
  g.frame(400.0);
  for (int i = 0; i < 600; ++i) {
    EXPECT_FLOAT_EQ(g.frame(r.cost(g.scale()) + (i % 4 == 0 ? 15.0 : 0.0)), settled);
  }
  // Broken readings are ignored.
  for (int i = 0; i < 50; ++i) {
    g.frame(std::nan(""));
    g.frame(-3.0);
  }
  EXPECT_FLOAT_EQ(g.scale(), settled);
}

}  // namespace
