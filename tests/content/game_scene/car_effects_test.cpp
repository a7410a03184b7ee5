// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "../../support/test_track.h"
#include "content/visuals.h"
#include "track/car_effects.h"
#include "track/effect_particles.h"

namespace {

CarEffects& effectsOf(test::TrackFixture& t) {
  return *t.carObject().getComponent<CarEffects>();
}

bool sameBits(tr::Vec3 a, tr::Vec3 b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// A run at speed into a hand-brake turn on the tarmac, then on across the grass.
void slideThenLeaveTheRoad(test::TrackFixture& t) {
  t.place({0.f, 0.3f, -500.f});
  t.throttle(1.f);
  t.seconds(3.f);
  t.steer(1.f);
  tr::CarInput::handbrakevalue = 1.f;
  t.seconds(0.8f);
  tr::CarInput::handbrakevalue = 0.f;
  t.steer(0.f);
}

}  // namespace

// The body's lean and every effect are drawn only: the same drive with them switched off moves
// the car to the same bits.
TEST(CarEffects, LeaningAndEffectsLeaveTheDriveAsItWas) {
  test::TrackFixture shown, bare;
  shown.ready();
  bare.ready();
  effectsOf(bare).setEnabled(false);
  bare.car().bodyVisual = nullptr;
  for (test::TrackFixture* t : {&shown, &bare}) slideThenLeaveTheRoad(*t);
  EXPECT_TRUE(
      sameBits(shown.carObject().transform().position(), bare.carObject().transform().position()));
  EXPECT_TRUE(sameBits(shown.body().velocity(), bare.body().velocity()));
  EXPECT_GT(effectsOf(shown).marks(), 0);
  EXPECT_EQ(effectsOf(bare).marks(), 0);
}

TEST(CarEffects, TheBodyLeansOutOfATurnAndDipsItsNoseUnderBraking) {
  test::TrackFixture t;
  t.ready();
  t.place({0.f, 0.3f, -500.f});
  tr::CarController& car = t.car();
  EXPECT_NEAR(car.leanRoll(), 0.f, 0.2f) << "at rest it stands level";
  t.throttle(1.f);
  t.seconds(3.f);
  EXPECT_LT(car.leanPitch(), 0.f) << "pulling away lifts the nose";
  t.steer(1.f);
  t.seconds(0.6f);
  EXPECT_GT(car.leanRoll(), 1.f) << "turning right, its top leans left";
  t.steer(0.f);
  t.seconds(1.f);
  t.throttle(-1.f);
  t.seconds(0.4f);
  EXPECT_GT(car.leanPitch(), 0.5f) << "braking dips the nose";
  // Drawn on the body's model, at the angles reported.
  const tr::Quat q = t.carObject().findChild("Trim")->transform().localRotation();
  EXPECT_GT(std::abs(q.x), 1e-3f);
}

TEST(CarEffects, SlidingOnTarmacMarksAndSmokesAndTheGrassThrowsUpDust) {
  test::TrackFixture t;
  t.engine.setRenderHook([] {});  // frames are drawn, so the lamps' pool is made
  t.ready();
  t.place({0.f, 0.3f, -500.f});
  t.throttle(1.f);
  t.seconds(3.f);
  CarEffects& fx = effectsOf(t);
  EXPECT_EQ(fx.marks() + fx.smoke() + fx.dust(), 0) << "driving straight on the road leaves none";
  t.steer(1.f);
  tr::CarInput::handbrakevalue = 1.f;
  t.seconds(0.8f);
  tr::CarInput::handbrakevalue = 0.f;
  t.steer(0.f);
  EXPECT_GT(fx.marks(), 3);
  EXPECT_GT(fx.smoke(), 3);
  EXPECT_EQ(fx.dust(), 0);

  t.place({40.f, 0.3f, -500.f});  // on the grass beside the road
  t.seconds(2.f);
  EXPECT_GT(fx.dust(), 5);
  EXPECT_FALSE(fx.beamShown());
  t.car().lowBeam = true;
  t.seconds(0.1f);
  EXPECT_TRUE(fx.beamShown());
}

TEST(EffectParticles, APoolKeepsItsCapAndLetsParticlesGoAtTheEndOfTheirLife) {
  track_effects::ParticlePool pool(3);
  for (float life : {0.5f, 1.f, 2.f, 3.f}) pool.spawn({.life = life});
  ASSERT_EQ(pool.all().size(), 3u) << "the fourth takes the oldest one's place";
  EXPECT_FLOAT_EQ(pool.all()[0].life, 3.f);
  pool.step(1.5f, {.gravity = 10.f});
  ASSERT_EQ(pool.all().size(), 2u) << "the one-second particle is gone";
  EXPECT_FLOAT_EQ(pool.all()[0].velocity.y, -15.f);
  pool.step(0.f, {});
  EXPECT_EQ(pool.all().size(), 2u) << "a paused frame ages nothing";
}

TEST(EffectParticles, TyreMarksAreLaidOnlyWhileSlidingAndTheOldestGiveWay) {
  track_effects::TyreMarks marks(1, 4);
  const tr::Vec3 up{0.f, 1.f, 0.f}, across{1.f, 0.f, 0.f};
  int laid = 0;
  for (int i = 0; i < 10; ++i) {
    const bool sliding = i < 3 || i >= 5;  // lets go at 3, slides again from 5
    laid += marks.track(0, {0.f, 0.f, static_cast<float>(i)}, up, across, sliding) ? 1 : 0;
  }
  // Strips join 0-1-2 and 5-…-9: two, then four, kept to the cap of four.
  EXPECT_EQ(laid, 6);
  EXPECT_EQ(marks.size(), 4u);
  ASSERT_NE(marks.mesh(), nullptr);
  EXPECT_FALSE(track_effects::TyreMarks(1, 4).mesh()) << "no marks, no mesh";
}

TEST(CarEffects, ScrapingARailShedsSparksWhereItTouches) {
  test::TrackFixture t;
  t.ready();
  tr::GameObject& rail = t.engine.scenes().activeScene()->createObject("Rail");
  rail.setTag("Sidewall");
  rail.transform().setPosition({4.f, 0.5f, -400.f});
  rail.addComponent<tr::Collider>({.shape = tr::BoxShape{{0.3f, 1.f, 300.f}}});
  const float yaw = 8.f;
  t.place({0.f, 0.5f, -500.f}, yaw);
  t.throttle(1.f);
  t.frames(2);
  t.body().setVelocity(tr::Vec3(std::sin(glm::radians(yaw)), 0.f, std::cos(glm::radians(yaw))) *
                       (60.f / 3.6f));
  CarEffects& fx = effectsOf(t);
  int most = 0;
  for (int frame = 0; frame < 240; ++frame) {
    t.frames(1);
    most = std::max(most, fx.sparks());
    if (t.car().scraping()) {
      EXPECT_NEAR(t.car().scrapePoint().x, 3.85f, 0.3f) << "on the rail's face";
    }
  }
  EXPECT_GT(most, 5);
}

// A puff is a soft round ball: its rim fades to nothing (no polygon's outline shows), it is
// densest in the middle, and its size and fade follow its age.
TEST(EffectParticles, APuffIsDensestInTheMiddleAndFadesToNothingAtItsRim) {
  const tr::Vec3 right{1.f, 0.f, 0.f}, up{0.f, 1.f, 0.f};
  const tr::Vec3 at{2.f, 1.f, 3.f};
  const auto young = track_effects::puffMesh({{.at = at, .age = 0.2f, .life = 1.f, .size = 0.5f}},
                                             right, up, 0.3f);
  ASSERT_NE(young, nullptr);
  float widest = 0.f;
  for (const tr::Vec3& p : young->positions) widest = std::max(widest, glm::distance(p, at));
  EXPECT_NEAR(widest, 0.5f, 1e-4f);
  const float centreFade = young->uvs.front().x;  // the first vertex is its middle
  for (std::size_t i = 0; i < young->positions.size(); ++i) {
    const float r = glm::distance(young->positions[i], at);
    const float fade = young->uvs[i].x;
    EXPECT_NEAR(young->positions[i].z, at.z, 1e-5f) << "it faces the eye";
    EXPECT_FLOAT_EQ(young->uvs[i].y, 0.3f);
    if (r > 1e-5f) {
      EXPECT_LT(fade, centreFade) << "thinner away from the middle, at " << r;
    }
    if (r > widest - 1e-4f) {
      EXPECT_EQ(fade, 0.f) << "the rim is clear";
    }
  }
  EXPECT_GT(centreFade, 0.5f);
  const auto old = track_effects::puffMesh({{.at = at, .age = 0.9f, .life = 1.f, .size = 0.5f}},
                                           right, up, 0.3f);
  EXPECT_LT(old->uvs[0].x, young->uvs[0].x) << "fading as it ages";
}

// The patch that grounds a car: darkest under its middle, still dark at the body's edge, gone a
// feather beyond it, and flat.
TEST(ContactShadow, ItIsDarkestUnderTheMiddleAndGoneAFeatherBeyondTheBody) {
  const auto m = content::contactShadowMesh(0.9f, 2.f, 0.5f);
  ASSERT_NE(m, nullptr);
  struct Probe {
    tr::Vec3 at;
    float fade;
  };
  auto fadeAt = [&](tr::Vec3 p) {
    for (std::size_t i = 0; i < m->positions.size(); ++i) {
      if (glm::distance(m->positions[i], p) < 1e-3f) return m->uvs[i].x;
    }
    return -1.f;
  };
  for (const Probe& p :
       {Probe{{0.f, 0.f, 0.f}, 1.f}, Probe{{0.9f, 0.f, 0.f}, 0.7f}, Probe{{0.f, 0.f, -2.f}, 0.7f},
        Probe{{1.4f, 0.f, 0.f}, 0.f}, Probe{{0.f, 0.f, 2.5f}, 0.f}}) {
    EXPECT_FLOAT_EQ(fadeAt(p.at), p.fade) << p.at.x << "," << p.at.z;
  }
  for (const tr::Vec3& p : m->positions) EXPECT_EQ(p.y, 0.f);
  // Every triangle wound counter-clockwise seen from above (facing up), none degenerate.
  for (std::size_t t = 0; t + 2 < m->indices.size(); t += 3) {
    const tr::Vec3 a = m->positions[m->indices[t]], b = m->positions[m->indices[t + 1]],
                   c = m->positions[m->indices[t + 2]];
    EXPECT_GT(glm::cross(b - a, c - a).y, 1e-6f) << "triangle " << t / 3;
  }
}

// At rest the player's patch lies on the ground under the car, a few centimetres over it: lower
// and the road hides it, higher and it floats.
TEST(ContactShadow, ThePlayersCarCarriesItJustAboveTheGround) {
  test::TrackFixture t;
  t.ready();
  t.place({0.f, 0.3f, -500.f});
  t.seconds(2.f);
  const tr::MeshRenderer* shadow = nullptr;
  for (const tr::MeshRenderer* r : t.carObject().getComponents<tr::MeshRenderer>()) {
    if (r->material.texture == "effect" && !r->worldSpace) shadow = r;
  }
  ASSERT_NE(shadow, nullptr);
  EXPECT_FALSE(shadow->castShadows);
  const tr::Vec3 middle = t.carObject().transform().transformPoint(shadow->mesh->positions.front());
  tr::RayQuery q;
  q.ignore = &t.carObject();
  const auto ground =
      t.engine.physics().raycast(middle + tr::Vec3(0.f, 2.f, 0.f), {0.f, -1.f, 0.f}, q);
  ASSERT_TRUE(ground);
  EXPECT_GT(middle.y - ground->point.y, 0.01f);
  EXPECT_LT(middle.y - ground->point.y, 0.1f);
}
