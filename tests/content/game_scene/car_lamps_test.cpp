// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "../../support/test_track.h"
#include "track/car_lamps.h"

namespace {

struct Shown {
  float tail, stop, reverse;  // each lamp's red or white, 0 … 1
  bool stopLit, reverseLit;
};

Shown shown(const CarLamps& l) {
  return {l.tail.front()->material.color.r, l.stop.front()->material.color.r,
          l.reverse.front()->material.color.b, l.stop.front()->material.emission > 0.f,
          l.reverse.front()->material.emission > 0.f};
}

}  // namespace

// The tail shows what the driver does: always a dim red, brighter with the high stop lamp lit
// while the brakes act, white in reverse; and back to dim once the pedal is let go.
TEST(CarLamps, TheTailShowsBrakingAndReverse) {
  test::TrackFixture t;
  t.ready();
  t.place({0.f, 0.3f, -500.f});
  const CarLamps& lamps = *t.carObject().getComponent<CarLamps>();
  ASSERT_EQ(lamps.tail.size(), 2u) << "a cluster each side";
  ASSERT_EQ(lamps.reverse.size(), 2u);
  ASSERT_EQ(lamps.stop.size(), 1u);
  const Shown rest = shown(lamps);
  EXPECT_GT(rest.tail, 0.3f) << "lit even when not braking";
  EXPECT_FALSE(rest.stopLit);
  EXPECT_FALSE(rest.reverseLit);

  t.throttle(1.f);
  t.seconds(2.f);
  EXPECT_FALSE(lamps.braking()) << "driving on is not braking";
  t.throttle(-1.f);
  t.seconds(0.3f);
  ASSERT_TRUE(lamps.braking());
  const Shown braking = shown(lamps);
  EXPECT_GT(braking.tail, rest.tail + 0.2f);
  EXPECT_TRUE(braking.stopLit);
  EXPECT_FALSE(braking.reverseLit);

  // Held back past the stop, the gearbox takes reverse.
  t.seconds(5.f);
  ASSERT_LT(t.car().gear(), 0);
  EXPECT_TRUE(lamps.reversing());
  EXPECT_TRUE(shown(lamps).reverseLit);
  EXPECT_GT(shown(lamps).reverse, 0.9f);

  t.throttle(0.f);
  t.seconds(0.5f);
  EXPECT_FALSE(shown(lamps).stopLit) << "the pedal let go";
  EXPECT_NEAR(shown(lamps).tail, rest.tail, 1e-6f);
}
