// SPDX-License-Identifier: MIT
#include "track/decorative_effects.h"

#include <gtest/gtest.h>

#include "../support/recorder.h"

namespace {
// The grey start colour is what the tests read against: a lit arrow is told by its pure white, and
// a drifted one by being no longer this grey.
tr::MeshRenderer& arrow(test::EngineFixture& f, const char* name) {
  auto& r = f.scene().createObject(name).addComponent<tr::MeshRenderer>();
  r.material.color = {0.5f, 0.5f, 0.5f, 1.f};
  return r;
}
}  // namespace

TEST(DecorativeEffects, TheChaseLightVisitsTheArrowsInOrder) {
  test::EngineFixture f;
  tr::MeshRenderer* arrows[] = {&arrow(f, "A0"), &arrow(f, "A1"), &arrow(f, "A2")};
  auto& chase = f.scene().createObject("Chase").addComponent<MatScript>();
  for (auto* a : arrows) chase.arrowList.emplace_back(&a->gameObject());
  std::vector<int> lit;
  for (int frame = 0; frame < 80; ++frame) {
    f.frames(1);
    int white = -1;
    for (int i = 0; i < 3; ++i) {
      if (arrows[i]->material.color == tr::Vec4(1.f)) white = i;
    }
    // Only changes of the lit arrow are recorded. Frames with no white arrow, or with the same one
    // still white, add nothing, so 0, 0, 1, 1, 2 is kept as 0, 1, 2.
    if (white >= 0 && (lit.empty() || lit.back() != white)) lit.push_back(white);
  }
  // Five entries mean the light has gone round at least once (0, 1, 2, 0, 1). The assert also
  // guards the lit.back() calls further down, which need a list that is not empty.
  ASSERT_GE(lit.size(), 5u);
  for (std::size_t i = 0; i < lit.size(); ++i) EXPECT_EQ(lit[i], static_cast<int>(i % 3));

  // Paused, the light stands (so a still picture is not drawn again); it goes on from there.
  f.engine.setTimeScale(0.f);
  // The reference colours are taken after one frame at time scale zero, so the comparison covers
  // paused frames only.
  f.frames(1);
  tr::Vec4 held[3];
  for (int i = 0; i < 3; ++i) held[i] = arrows[i]->material.color;
  f.frames(60);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(arrows[i]->material.color, held[i]) << "arrow " << i;
  f.engine.setTimeScale(1.f);
  const int before = lit.back();
  // The loop ends as soon as an arrow other than the held one turns white. If 15 frames pass
  // without that, lit.back() is still the old arrow and the check below fails.
  for (int frame = 0; frame < 15 && lit.back() == before; ++frame) {
    f.frames(1);
    for (int i = 0; i < 3; ++i) {
      if (arrows[i]->material.color == tr::Vec4(1.f) && i != before) lit.push_back(i);
    }
  }
  EXPECT_EQ(lit.back(), (before + 1) % 3) << "the next arrow after the pause";
}

TEST(DecorativeEffects, TheColourDriftNeverPicksMagentaAndTheOffsetScrolls) {
  test::EngineFixture f;
  auto& target = arrow(f, "Drifter");
  auto& drift = f.scene().createObject("Drift").addComponent<MatScript1>();
  drift.arrowList = {&target.gameObject()};
  const tr::Vec4 magenta{1.f, 0.f, 1.f, 1.f};
  for (int frame = 0; frame < 600; ++frame) {
    f.frames(1);
    ASSERT_NE(drift.target(), magenta);
  }
  EXPECT_NE(target.material.color, tr::Vec4(0.5f, 0.5f, 0.5f, 1.f)) << "it drifted";
  // Its picks are its own: the game's random draws (hazards, traffic) come out as without it.
  tr::Random untouched;
  // Five equal draws show that the engine's generator still stands where a newly made one does,
  // after 600 frames of drifting.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(f.engine.random().range(0, 1000), untouched.range(0, 1000));

  auto& road = arrow(f, "Water");
  auto& still = road.gameObject().addComponent<OffsetScript>();
  f.frames(30);
  EXPECT_EQ(road.material.textureOffset, tr::Vec2(0.f));
  still.ScrollX = 0.5f;
  f.frames(1);
  // The offset is the speed times the engine's whole running time, not a sum begun when the speed
  // was set. After some 631 frames (about 10.5 s) it is near 5.26 at once, where a running sum
  // would hold one frame's step.
  EXPECT_NEAR(road.material.textureOffset.x, 0.5f * static_cast<float>(f.engine.time().time),
              1e-5f);
  EXPECT_EQ(road.material.textureOffset.y, 0.f);
}
