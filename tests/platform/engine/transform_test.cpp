// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "../../support/recorder.h"

namespace {

// Checks the engine's rotation and vector helpers, its transform hierarchy and its seeded random
// generator against values worked out by hand. Vector results are compared through a tolerance per
// component and angles on the circle, while the kept-value and random tests ask for exact
// equality. The transform tests build objects in an EngineFixture's scene and never tick the
// engine, so a value read after a change must be right at once.
void expectNear(tr::Vec3 a, tr::Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Angles compared on the circle: 359.99 and 0 are the same.
void expectAngles(tr::Vec3 a, tr::Vec3 b) {
  for (int i = 0; i < 3; ++i) {
    // fmod folds whole turns away, so 350 against -10 gives 0. What is left can still be the long
    // way round, hence the min below: 359.995 against 0 becomes 0.005.
    float d = std::fmod(std::fabs(a[i] - b[i]), 360.f);
    EXPECT_LT(std::min(d, 360.f - d), 1e-2f) << "component " << i << ": " << a[i] << " vs " << b[i];
  }
}

}  // namespace

TEST(Math, EulerAnglesRoundTripInTheGamesConvention) {
  // toEuler must give back the same triple, not just the same rotation, since components are
  // compared one by one. Pitch (x) stays under 90 here: at 90 yaw and roll turn about the same
  // axis and can't be told apart.
  for (tr::Vec3 e : {tr::Vec3{0, 0, 0}, tr::Vec3{0, 90, 0}, tr::Vec3{30, 45, 60},
                     tr::Vec3{10, 200, 350}, tr::Vec3{80, 0, 0}, tr::Vec3{0, 177, 0}}) {
    expectAngles(tr::math::toEuler(tr::math::fromEuler(e)), e);
  }
  // Yaw 90 turns forward (+Z) to the right (+X); pitch 90 turns it down.
  expectNear(tr::math::fromEuler({0, 90, 0}) * tr::math::kForward, {1, 0, 0});
  expectNear(tr::math::fromEuler({90, 0, 0}) * tr::math::kForward, {0, -1, 0});
}

TEST(Math, LookRotationRotateTowardsAndMoveTowards) {
  // The direction isn't unit length, so lookRotation has to cope with that. Being level, it must
  // leave up untouched.
  tr::Quat q = tr::math::lookRotation({1, 0, 1});
  expectNear(q * tr::math::kForward, glm::normalize(tr::Vec3{1, 0, 1}));
  expectNear(q * tr::math::kUp, {0, 1, 0});

  tr::Quat from = tr::math::identity();
  tr::Quat to = tr::math::fromEuler({0, 90, 0});
  // The angle is a limit on the turn: 30 of the 90 degrees are covered here, and 500 stops at the
  // target instead of passing it.
  EXPECT_NEAR(tr::math::angleBetween(from, tr::math::rotateTowards(from, to, 30.f)), 30.f, 1e-2f);
  EXPECT_NEAR(tr::math::angleBetween(to, tr::math::rotateTowards(from, to, 500.f)), 0.f, 1e-2f);

  expectNear(tr::math::moveTowards(tr::Vec3{0.f}, {10, 0, 0}, 3.f), {3, 0, 0});
  // A step of 3 towards a point 1 away lands on the point.
  expectNear(tr::math::moveTowards(tr::Vec3{0.f}, {1, 0, 0}, 3.f), {1, 0, 0});
  // t is clamped to 1, so 2 gives the end and not 20.
  expectNear(tr::math::lerp(tr::Vec3{0.f}, {10, 0, 0}, 2.f), {10, 0, 0});
  // Halfway along the arc the vector is still unit length, about (0.707, 0, 0.707); a straight
  // blend would give (0.5, 0, 0.5).
  expectNear(tr::math::slerp(tr::Vec3{1, 0, 0}, {0, 0, 1}, 0.5f),
             glm::normalize(tr::Vec3{1, 0, 1}));
}

TEST(Math, SmoothDampSettlesOnTheTargetWithoutOvershoot) {
  float v = 0.f, x = 0.f;
  float maxSeen = 0.f;
  for (int i = 0; i < 300; ++i) {
    // v lives outside the loop so that the speed carries from one call to the next. 300 steps of
    // 1/60 s make 5 s, many times the 0.3 s smoothing time.
    x = tr::math::smoothDamp(x, 10.f, v, 0.3f, 1e9f, 1.f / 60.f);
    maxSeen = std::max(maxSeen, x);
  }
  EXPECT_NEAR(x, 10.f, 1e-3f);
  EXPECT_LE(maxSeen, 10.f + 1e-4f);
}

TEST(Transform, WorldAndLocalFollowTheParent) {
  test::EngineFixture f;
  tr::GameObject& parent = f.scene().createObject("P");
  tr::GameObject& child = f.scene().createObject("C", &parent);
  parent.transform().setPosition({10, 0, 0});
  parent.transform().setEulerAngles({0, 90, 0});
  parent.transform().setLocalScale({2, 2, 2});
  child.transform().setLocalPosition({0, 0, 1});

  // Scale, then turn, then offset: (0, 0, 1) doubles to (0, 0, 2), yaw 90 makes it (2, 0, 0), and
  // the parent's position brings it to (12, 0, 0).
  expectNear(child.transform().position(), {12, 0, 0});
  expectNear(child.transform().forward(), {1, 0, 0});
  expectNear(child.transform().right(), {0, 0, -1});
  expectNear(child.transform().lossyScale(), {2, 2, 2});

  child.transform().setPosition({10, 5, 0});
  // The world offset from the parent is (0, 5, 0); yaw leaves it alone and the scale of 2 halves
  // it.
  expectNear(child.transform().localPosition(), {0, 2.5f, 0});
  expectNear(parent.transform().inverseTransformPoint(child.transform().position()),
             child.transform().localPosition());
}

TEST(Transform, LookAtRotateAndRotateAround) {
  test::EngineFixture f;
  tr::Transform& t = f.scene().createObject("T").transform();
  t.lookAt({0, 0, -5});
  expectNear(t.forward(), {0, 0, -1});

  t.setRotation(tr::math::identity());
  t.rotate({0, 45, 0});
  // Turns add to the current rotation, so two of 45 make 90.
  t.rotate({0, 45, 0});
  expectNear(t.forward(), {1, 0, 0});
  t.rotate(tr::math::kUp, -90.f, tr::Space::World);
  expectNear(t.forward(), {0, 0, 1});

  t.setPosition({5, 0, 0});
  // The position swings about the pivot and the object turns with it, so both the place and the
  // facing change.
  t.rotateAround({0, 0, 0}, tr::math::kUp, 90.f);
  expectNear(t.position(), {0, 0, -5});
  expectNear(t.forward(), {1, 0, 0});
}

// The world values a transform keeps are dropped when it, an ancestor or its parent changes, and
// are the very bits a chain built afresh gives.
TEST(Transform, KeptWorldValuesFollowEveryChangeAboveThemBitForBit) {
  test::EngineFixture f;
  // Each call sets the same values in the same order, so two chains can differ only in when they
  // are read.
  auto chain = [&](const char* name) {
    tr::GameObject& top = f.scene().createObject(name);
    tr::GameObject& mid = f.scene().createObject("Mid", &top);
    tr::GameObject& leaf = f.scene().createObject("Leaf", &mid);
    top.transform().setPosition({3.1f, 0.7f, -2.f});
    top.transform().setEulerAngles({10, 33, 5});
    mid.transform().setLocalPosition({0.3f, 1.1f, 2.9f});
    mid.transform().setLocalScale({1.5f, 0.5f, 2.f});
    leaf.transform().setLocalPosition({-0.4f, 0.2f, 1.3f});
    leaf.transform().setLocalEulerAngles({0, 71, 12});
    return std::array<tr::GameObject*, 3>{&top, &mid, &leaf};
  };
  // Moved and turned, so that going under it with and without keeping the world pose give
  // different results.
  tr::GameObject& other = f.scene().createObject("Other");
  other.transform().setPosition({-7, 2, 9});
  other.transform().setEulerAngles({0, -40, 0});
  struct Change {
    const char* what;
    std::function<void(std::array<tr::GameObject*, 3>&)> apply;
  };
  const std::vector<Change> changes = {
      {"the top moves",
       [](auto& c) {
         c[0]->transform().setPosition({8, -1, 4});
       }},
      {"the top turns",
       [](auto& c) {
         c[0]->transform().rotate({0, 25, 0});
       }},
      {"the middle scales",
       [](auto& c) {
         c[1]->transform().setLocalScale({3, 1, 1});
       }},
      {"the middle turns",
       [](auto& c) {
         c[1]->transform().setLocalEulerAngles({45, 0, 0});
       }},
      {"the leaf moves",
       [](auto& c) {
         c[2]->transform().translate({0, 0, 2});
       }},
      {"the middle goes under another, placed anew",
       [&](auto& c) { c[1]->setParent(&other, false); }},
      {"the middle goes under another, staying put",
       [&](auto& c) { c[1]->setParent(&other, true); }},
      {"the middle goes to the top", [](auto& c) { c[1]->setParent(nullptr, false); }},
  };
  for (const Change& change : changes) {
    auto warm = chain("Warm");
    auto cold = chain("Cold");
    // These reads fill the warm chain's kept values before the change. The cold chain skips them;
    // without this difference a value that failed to be dropped would not show.
    for (tr::GameObject* o : warm) {
      (void)o->transform().localToWorld();
      (void)o->transform().rotation();
    }
    change.apply(warm);
    change.apply(cold);
    // All three objects are compared, as a change at the top must reach the leaf two levels down.
    for (std::size_t i = 0; i < warm.size(); ++i) {
      const tr::Transform& w = warm[i]->transform();
      const tr::Transform& c = cold[i]->transform();
      EXPECT_EQ(w.localToWorld(), c.localToWorld()) << change.what << ", object " << i;
      EXPECT_EQ(w.rotation(), c.rotation()) << change.what << ", object " << i;
      EXPECT_EQ(w.position(), c.position()) << change.what << ", object " << i;
    }
  }
}

TEST(Random, TheSameSeedGivesTheSameRunAndRangesExcludeTheirMaximum) {
  tr::Random a(42), b(42);
  bool sawMin = false, sawMax = false;
  for (int i = 0; i < 2000; ++i) {
    int x = a.range(0, 4);
    // Both generators draw once per turn; an extra draw from either would put them out of step.
    EXPECT_EQ(x, b.range(0, 4));
    ASSERT_GE(x, 0);
    ASSERT_LT(x, 4);
    sawMin |= x == 0;
    sawMax |= x == 3;
  }
  EXPECT_TRUE(sawMin && sawMax);
  // An empty range, and one whose maximum lies below its minimum, give the minimum.
  EXPECT_EQ(a.range(5, 5), 5);
  EXPECT_EQ(a.range(5, 2), 5);
}
