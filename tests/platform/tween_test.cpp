// SPDX-License-Identifier: MIT
#include "platform/tween.h"

#include <gtest/gtest.h>

#include "../support/recorder.h"

using test::EngineFixture;

// Drives tweens frame by frame through the engine fixture, at 60 frames a second, so that every
// duration becomes a count of frames. A tween is started on an object, each frame puts its
// progress through a curve and hands the result to a callback or the transform, and the completion
// callback runs after the last step.
TEST(Tween, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (tr::Ease e : {tr::Ease::Linear, tr::Ease::InSine, tr::Ease::OutSine, tr::Ease::InOutSine,
                     tr::Ease::InQuad, tr::Ease::OutQuad, tr::Ease::InOutQuad, tr::Ease::InExpo,
                     tr::Ease::OutExpo, tr::Ease::InOutExpo, tr::Ease::OutBack}) {
    // The start has the wider margin, which leaves room for an exponential curve: 2 to the power
    // -10 is about 0.00098, not 0.
    EXPECT_NEAR(tr::ease(e, 0.f), 0.f, 1e-3f) << static_cast<int>(e);
    EXPECT_NEAR(tr::ease(e, 1.f), 1.f, 1e-6f) << static_cast<int>(e);
  }
  EXPECT_NEAR(tr::ease(tr::Ease::OutSine, 0.5f), std::sin(3.14159265f / 4.f), 1e-6f);
  EXPECT_FLOAT_EQ(tr::ease(tr::Ease::OutSine, 2.f), 1.f);  // clamped
}

TEST(Tween, ValueStepsEaseAndLandExactlyOnTheEndThenCompleteOnce) {
  EngineFixture f;
  tr::GameObject& o = f.scene().createObject("Panel");
  std::vector<tr::Vec2> steps;
  int completed = 0;
  tr::tween::value(
      o, tr::Vec2(0.f, 0.f), tr::Vec2(100.f, -50.f), {.time = 0.5f, .ease = tr::Ease::OutSine},
      [&](tr::Vec2 p) { steps.push_back(p); }, [&] { ++completed; });
  f.frames(15);  // 0.25 s
  ASSERT_FALSE(steps.empty());
  // Half of the 0.5 s has passed, and OutSine gives 0.707 there, so x is near 70.7 and not 50.
  EXPECT_NEAR(steps.back().x, 100.f * std::sin(3.14159265f / 4.f), 0.5f);
  f.frames(30);
  // 45 frames are 0.75 s, well past the end. The comparison is exact: the last step must be the
  // end value itself, not a rounded one.
  EXPECT_EQ(steps.back(), tr::Vec2(100.f, -50.f));
  EXPECT_EQ(completed, 1);
  const std::size_t n = steps.size();
  f.frames(10);
  EXPECT_EQ(steps.size(), n) << "a finished tween steps no more";
}

TEST(Tween, TimeScaleZeroFreezesUnlessRealTimeIsAsked) {
  EngineFixture f;
  tr::GameObject& o = f.scene().createObject("Button");
  tr::tween::scale(o, tr::Vec3(0.8f), {.time = 0.1f});
  tr::GameObject& p = f.scene().createObject("Other");
  tr::tween::scale(p, tr::Vec3(0.8f), {.time = 0.1f, .ignoreTimeScale = true});
  f.engine.setTimeScale(0.f);
  // 12 frames are 0.2 s, twice the tween's time, so only the stopped time scale can hold the first
  // object back.
  f.frames(12);
  EXPECT_EQ(o.transform().localScale(), tr::Vec3(1.f));
  EXPECT_EQ(p.transform().localScale(), tr::Vec3(0.8f));
}

TEST(Tween, CompletionMayStartTheNextStageAndCancelDropsWithoutCompleting) {
  EngineFixture f;
  tr::GameObject& o = f.scene().createObject("Panel");
  std::vector<std::string> log;
  // The second stage is added from inside the first one's completion, while the object's Tweener
  // is still finishing that tween.
  tr::tween::value(
      o, 0.f, 1.f, {.time = 0.1f}, [](float) {},
      [&] {
        log.push_back("first");
        tr::tween::value(
            o, 0.f, 1.f, {.time = 0.1f}, [](float) {}, [&] { log.push_back("second"); });
      });
  const tr::TweenId dropped = tr::tween::value(
      o, 0.f, 1.f, {.time = 0.05f}, [](float) {}, [&] { log.push_back("dropped"); });
  // Left alone, this tween would end at 0.05 s, before the first stage, so its absence from the
  // log is due to the cancel. The other tween on the same object must carry on.
  o.getComponent<tr::Tweener>()->cancel(dropped);
  f.frames(20);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
}

TEST(Tween, ZeroTimeFinishesOnTheFirstStepAndDelayWaits) {
  EngineFixture f;
  tr::GameObject& o = f.scene().createObject("Lever");
  tr::tween::move(o, {0.f, 5.f, 0.f}, {.time = 0.f});
  tr::GameObject& d = f.scene().createObject("Late");
  tr::tween::move(d, {0.f, 5.f, 0.f}, {.time = 0.1f, .delay = 0.5f});
  f.frames(1);
  EXPECT_EQ(o.transform().localPosition().y, 5.f);
  // 21 frames are 0.35 s, still inside the 0.5 s delay. The next 20 reach 0.68 s, past delay and
  // movement together at 0.6 s.
  f.frames(20);
  EXPECT_EQ(d.transform().localPosition().y, 0.f);
  f.frames(20);
  EXPECT_EQ(d.transform().localPosition().y, 5.f);
}
