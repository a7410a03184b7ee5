// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>

#include "../../support/recorder.h"

namespace {

void expectNear(tr::Vec3 a, tr::Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Angles compared on the circle: 359.99 and 0 are the same.
void expectAngles(tr::Vec3 a, tr::Vec3 b) {
  for (int i = 0; i < 3; ++i) {
    float d = std::fmod(std::fabs(a[i] - b[i]), 360.f);
    EXPECT_LT(std::min(d, 360.f - d), 1e-2f) << "component " << i << ": " << a[i] << " vs " << b[i];
  }
}

}  // namespace

TEST(Math, EulerAnglesRoundTripInTheGamesConvention) {
  for (tr::Vec3 e : {tr::Vec3{0, 0, 0}, tr::Vec3{0, 90, 0}, tr::Vec3{30, 45, 60},
                     tr::Vec3{10, 200, 350}, tr::Vec3{80, 0, 0}, tr::Vec3{0, 177, 0}}) {
    expectAngles(tr::math::toEuler(tr::math::fromEuler(e)), e);
  }
  // Yaw 90 turns forward (+Z) to the right (+X); pitch 90 turns it down.
  expectNear(tr::math::fromEuler({0, 90, 0}) * tr::math::kForward, {1, 0, 0});
  expectNear(tr::math::fromEuler({90, 0, 0}) * tr::math::kForward, {0, -1, 0});
}

TEST(Math, LookRotationRotateTowardsAndMoveTowards) {
  tr::Quat q = tr::math::lookRotation({1, 0, 1});
  expectNear(q * tr::math::kForward, glm::normalize(tr::Vec3{1, 0, 1}));
  expectNear(q * tr::math::kUp, {0, 1, 0});

  tr::Quat from = tr::math::identity();
  tr::Quat to = tr::math::fromEuler({0, 90, 0});
  EXPECT_NEAR(tr::math::angleBetween(from, tr::math::rotateTowards(from, to, 30.f)), 30.f, 1e-2f);
  EXPECT_NEAR(tr::math::angleBetween(to, tr::math::rotateTowards(from, to, 500.f)), 0.f, 1e-2f);

  expectNear(tr::math::moveTowards(tr::Vec3{0.f}, {10, 0, 0}, 3.f), {3, 0, 0});
  expectNear(tr::math::moveTowards(tr::Vec3{0.f}, {1, 0, 0}, 3.f), {1, 0, 0});
  expectNear(tr::math::lerp(tr::Vec3{0.f}, {10, 0, 0}, 2.f), {10, 0, 0});
  expectNear(tr::math::slerp(tr::Vec3{1, 0, 0}, {0, 0, 1}, 0.5f),
             glm::normalize(tr::Vec3{1, 0, 1}));
}

TEST(Math, SmoothDampSettlesOnTheTargetWithoutOvershoot) {
  float v = 0.f, x = 0.f;
  float maxSeen = 0.f;
  for (int i = 0; i < 300; ++i) {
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

  expectNear(child.transform().position(), {12, 0, 0});
  expectNear(child.transform().forward(), {1, 0, 0});
  expectNear(child.transform().right(), {0, 0, -1});
  expectNear(child.transform().lossyScale(), {2, 2, 2});

  child.transform().setPosition({10, 5, 0});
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
  t.rotate({0, 45, 0});
  expectNear(t.forward(), {1, 0, 0});
  t.rotate(tr::math::kUp, -90.f, tr::Space::World);
  expectNear(t.forward(), {0, 0, 1});

  t.setPosition({5, 0, 0});
  t.rotateAround({0, 0, 0}, tr::math::kUp, 90.f);
  expectNear(t.position(), {0, 0, -5});
  expectNear(t.forward(), {1, 0, 0});
}

TEST(Random, TheSameSeedGivesTheSameRunAndRangesExcludeTheirMaximum) {
  tr::Random a(42), b(42);
  bool sawMin = false, sawMax = false;
  for (int i = 0; i < 2000; ++i) {
    int x = a.range(0, 4);
    EXPECT_EQ(x, b.range(0, 4));
    ASSERT_GE(x, 0);
    ASSERT_LT(x, 4);
    sawMin |= x == 0;
    sawMax |= x == 3;
  }
  EXPECT_TRUE(sawMin && sawMax);
  EXPECT_EQ(a.range(5, 5), 5);
  EXPECT_EQ(a.range(5, 2), 5);
}
