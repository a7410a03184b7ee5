// SPDX-License-Identifier: MIT
// The car driven with the arrow keys alone, as a keyboard player drives it: a tap nudges it, a
// bend is taken by holding the key and letting go, and full lock at speed stays within the
// tyres' grip. The test track's field is flat and open, so the bend is laid out in numbers.
#include <gtest/gtest.h>

#include <cmath>

#include "../../support/test_track.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr float kRadToDeg = 57.29578f;

struct KeyDrive : test::TrackFixture {
  explicit KeyDrive(int tuningOf = 0) {
    ready();
    if (tuningOf != 0) car().applyTuning(tr::loadCarTuning(tuningOf).tuning);
    place({0.f, 0.3f, -560.f});
    seconds(0.3f);
  }
  void key(tr::Key k, bool down) { engine.input().feedKey(k, down); }
  // One frame with Up held below `kmh` and let go above, as a driver keeps a speed.
  void frame(float kmh) {
    key(tr::Key::Up, car().speedKmh() < kmh);
    engine.tick(kFrame);
  }
  void reach(float kmh) {
    for (int i = 0; i < 60 * 30 && car().speedKmh() < kmh; ++i) frame(kmh);
    for (int i = 0; i < 60; ++i) frame(kmh);  // settled on the speed
  }
  tr::Vec3 position() { return carObject().transform().position(); }
  tr::Vec3 forward() { return carObject().transform().forward(); }
  float heading() { return std::atan2(forward().x, forward().z) * kRadToDeg; }
  // Degrees between where the car points and where it goes.
  float slip() {
    const tr::Vec3 f = forward(), v = body().velocity();
    return std::abs(std::atan2(f.x * v.z - f.z * v.x, f.x * v.x + f.z * v.z)) * kRadToDeg;
  }
};

// A right-hand bend of radius R on the field: straight along +z to z = kBendStart at x = 0,
// a quarter circle round (R, kBendStart), then straight along +x.
struct Bend {
  static constexpr float kStart = -450.f;
  static constexpr float kQuarter = 1.5707963f;
  float radius = 60.f;

  float arc() const { return radius * kQuarter; }
  // Metres along the centre line of the point nearest `p`, and how far off it `p` is.
  float along(tr::Vec3 p, float* offset) const {
    if (p.z < kStart) {
      *offset = p.x;
      return p.z - kStart;
    }
    const float dx = p.x - radius, dz = p.z - kStart;
    const float angle = std::atan2(dz, -dx);
    if (angle > kQuarter) {
      *offset = kStart + radius - p.z;
      return arc() + p.x - radius;
    }
    *offset = radius - std::hypot(dx, dz);
    return radius * angle;
  }
  tr::Vec3 pointAt(float s) const {
    if (s < 0.f) return {0.f, 0.f, kStart + s};
    if (s > arc()) return {radius + s - arc(), 0.f, kStart + radius};
    const float a = s / radius;
    return {radius - radius * std::cos(a), 0.f, kStart + radius * std::sin(a)};
  }
};

}  // namespace

TEST(CarKeys, ATapOfAnArrowKeyAt60NudgesTheHeadingByAFewDegreesOnEveryCar) {
  for (int car = 0; car < 5; ++car) {
    KeyDrive d(car);
    d.reach(60.f);
    const float before = d.heading();
    d.key(tr::Key::Up, false);
    d.key(tr::Key::Right, true);
    d.seconds(0.2f);
    d.key(tr::Key::Right, false);
    d.seconds(1.5f);  // the turn settles
    const float turned = d.heading() - before;
    EXPECT_GE(turned, 3.f) << "car " << car;
    EXPECT_LE(turned, 8.f) << "car " << car;
  }
}

TEST(CarKeys, HeldAndLetGoTheKeysTakeA60MetreBendAt60WithinANineMetreRoad) {
  KeyDrive d;
  const Bend bend;
  constexpr float kHalfRoad = 4.5f, kHalfCar = 0.95f;
  float worst = 0.f, lowest = 1e9f, offset = 0.f;
  bool right = false;
  for (int frame = 0; frame < 60 * 40; ++frame) {
    const float s = bend.along(d.position(), &offset);
    if (s > bend.arc() + 20.f) break;
    if (s > -40.f) {
      worst = std::max(worst, std::abs(offset));
      lowest = std::min(lowest, d.car().speedKmh());
    }
    // Every tenth of a second the driver looks 0.9 s down the road and holds Right while the
    // road bends away from where the car points.
    if (frame % 6 == 0) {
      const tr::Vec3 p = d.position(), f = d.forward();
      const tr::Vec3 to = bend.pointAt(s + 0.9f * std::max(8.f, d.car().ForwardVelocity())) -
                          tr::Vec3{p.x, 0.f, p.z};
      const float aim = std::atan2(f.z * to.x - f.x * to.z, f.x * to.x + f.z * to.z) * kRadToDeg;
      right = aim > 1.5f;
    }
    d.key(tr::Key::Right, right);
    d.frame(60.f);
  }
  EXPECT_GT(bend.along(d.position(), &offset), bend.arc()) << "round the bend";
  EXPECT_GT(lowest, 55.f) << "at 60 km/h";
  EXPECT_LE(worst + kHalfCar, kHalfRoad) << "the car strayed " << worst << " m from the middle";
}

TEST(CarKeys, FullLockHeldAt100NeitherSpinsNorRollsNorScrubsTheSpeedOffAnyCar) {
  for (int car = 0; car < 5; ++car) {
    KeyDrive d(car);
    d.reach(100.f);
    const float before = d.heading();
    float worstSlip = 0.f, lowestUp = 1.f;
    d.key(tr::Key::Up, false);  // coasting, the harder case: nothing pulls the car round
    d.key(tr::Key::Right, true);
    for (int i = 0; i < 60 * 3; ++i) {
      d.engine.tick(kFrame);
      worstSlip = std::max(worstSlip, d.slip());
      lowestUp = std::min(lowestUp, d.carObject().transform().up().y);
    }
    EXPECT_GT(d.heading() - before, 30.f) << "car " << car << " turns";
    EXPECT_LT(worstSlip, 5.f) << "car " << car << " slides";
    EXPECT_GT(lowestUp, 0.95f) << "car " << car << " leans over";
    // A lock that asks more than the tyres hold scrubs the speed off: from 100 to about 73
    // in these three seconds.
    EXPECT_GT(d.car().speedKmh(), 85.f) << "car " << car;
  }
}
