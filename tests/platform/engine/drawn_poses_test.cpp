// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "../../support/recorder.h"
#include "platform/physics.h"
#include "platform/render/picture_signature.h"

// Where moving things are drawn between two fixed steps: the picture moves on every frame, the
// world only with the steps.
namespace {

// Holds its object at a world point every fixed step, as a chase camera places itself.
struct Pin : tr::WithSurface<Pin> {
  static constexpr const char* kType = "Pin";
  tr::Vec3 at{0.f};
  void fixedUpdate() override { transform().setPosition(at); }
};

// Puts its object over a leader every frame after the updates, as a guide arrow does.
struct Hover : tr::WithSurface<Hover> {
  static constexpr const char* kType = "Hover";
  tr::GameObject* leader = nullptr;
  void lateUpdate() override {
    transform().setPosition(leader->transform().position() + tr::Vec3(0.f, 2.f, 0.f));
  }
};

// A body gliding along x at 9 m/s with nothing to stop it, in an engine that draws: every
// frame records where the body is drawn and where its transform stands.
struct Glide {
  test::EngineFixture f;
  tr::GameObject* body = nullptr;
  tr::Rigidbody* rb = nullptr;
  std::vector<float> drawnX, steppedX;
  bool drawing = true;

  explicit Glide(bool draws = true) : drawing(draws) {
    body = &f.scene().createObject("Puck");
    body->addComponent<tr::Collider>({.shape = tr::SphereShape{0.5f}});
    rb = &body->addComponent<tr::Rigidbody>({.useGravity = false});
    if (drawing) {
      f.engine.setRenderHook([this] {
        drawnX.push_back(f.engine.drawnPoses().pose(*body).position.x);
        steppedX.push_back(body->transform().position().x);
      });
    }
    f.frames(1);
    rb->setVelocity({9.f, 0.f, 0.f});
  }
};

}  // namespace

TEST(DrawnPoses, ABodyIsDrawnAFrameAlongEveryFrameWhileItsTransformMovesOnlyWithTheSteps) {
  Glide g;
  g.drawnX.clear();
  g.steppedX.clear();
  g.f.frames(120);  // 60 frames a second over 50 steps a second
  int stillSteps = 0;
  for (std::size_t i = 1; i < g.drawnX.size(); ++i) {
    // Even motion: 9 m/s over 1/60 s each frame, whether or not a step fell in it.
    EXPECT_NEAR(g.drawnX[i] - g.drawnX[i - 1], 9.f / 60.f, 1e-3f) << "frame " << i;
    if (g.steppedX[i] == g.steppedX[i - 1]) ++stillSteps;
    // Drawn within the last step: never ahead of the world, never more than a step behind.
    EXPECT_LE(g.drawnX[i], g.steppedX[i] + 1e-4f);
    EXPECT_GE(g.drawnX[i], g.steppedX[i] - 9.f * 0.02f - 1e-4f);
  }
  EXPECT_GE(stillSteps, 19);  // the frames that had no step of their own
}

TEST(DrawnPoses, DrawingLeavesTheWorldExactlyAsItWouldBe) {
  Glide drawn(true), plain(false);
  for (Glide* g : {&drawn, &plain}) {
    g->f.frames(45);
    g->rb->addForce({0.f, 50.f, 20.f}, tr::ForceMode::Impulse);
    g->f.frames(45);
  }
  const tr::Transform& a = drawn.body->transform();
  const tr::Transform& b = plain.body->transform();
  EXPECT_EQ(a.position(), b.position());
  EXPECT_EQ(a.rotation(), b.rotation());
  EXPECT_EQ(drawn.rb->velocity(), plain.rb->velocity());
}

TEST(DrawnPoses, WhatHangsBelowABodyRidesWithItAndWhatTheStepsPlaceItselfDoesNot) {
  Glide g;
  tr::GameObject& badge = g.f.scene().createObject("Badge", g.body);
  badge.transform().setLocalPosition({0.f, 1.f, 0.f});
  // A child the fixed steps place in the world (a chase camera) is followed on its own.
  tr::GameObject& eye = g.f.scene().createObject("Eye", g.body);
  eye.addComponent<Pin>().at = {0.f, 5.f, -10.f};
  g.f.engine.drawnPoses().follow(eye);
  g.f.frames(31);  // a frame between two steps
  const tr::DrawnPoses& d = g.f.engine.drawnPoses();
  const tr::Vec3 bodyDrawn = d.pose(*g.body).position;
  ASSERT_NE(bodyDrawn, g.body->transform().position());
  EXPECT_NEAR(glm::distance(d.pose(badge).position, bodyDrawn + tr::Vec3(0.f, 1.f, 0.f)), 0.f,
              1e-4f);
  const glm::mat4 m = d.matrix(badge.transform());
  EXPECT_NEAR(glm::distance(tr::Vec3(m[3]), d.pose(badge).position), 0.f, 1e-4f);
  // It stood still from step to step (put back as the body moved), so it is drawn still.
  EXPECT_EQ(d.pose(eye).position, eye.transform().position());
  g.f.engine.drawnPoses().unfollow(eye);
}

TEST(DrawnPoses, APlacementIsDrawnAtOnceWithNoSweepFromWhereItWas) {
  Glide g;
  g.f.frames(10);
  const tr::DrawnPoses& d = g.f.engine.drawnPoses();
  struct Case {
    const char* what;
    std::function<void()> place;
    bool stepped;  // a step follows the placement in the same frame
  };
  const Case cases[] = {
      {"a teleport a metre on, then a step",
       [&] {
         g.rb->teleport(g.body->transform().position() + tr::Vec3(1.f, 0.f, 0.f),
                        tr::math::identity());
       },
       true},
      {"put far away, then a step",
       [&] {
         g.body->transform().setPosition({-30.f, 2.f, 0.f});
       },
       true},
      {"nudged with the clock stopped",
       [&] { g.body->transform().setPosition(g.body->transform().position() + tr::Vec3(0.3f)); },
       false},
  };
  for (const Case& c : cases) {
    g.rb->setVelocity({9.f, 0.f, 0.f});
    g.f.frames(2);
    c.place();
    g.f.engine.setTimeScale(c.stepped ? 1.f : 0.f);
    g.f.engine.tick(0.02f);
    EXPECT_EQ(d.pose(*g.body).position, g.body->transform().position()) << c.what;
    g.f.engine.setTimeScale(1.f);
  }
}

TEST(DrawnPoses, AMarkerCarriedByABodyKeepsItsPlaceOverTheDrawnBody) {
  Glide g;
  tr::GameObject& marker = g.f.scene().createObject("Marker");
  marker.addComponent<Hover>().leader = g.body;
  g.f.engine.drawnPoses().carry(marker, *g.body);
  std::vector<float> gaps;
  g.f.engine.setRenderHook([&] {
    const tr::DrawnPoses& d = g.f.engine.drawnPoses();
    gaps.push_back(d.pose(marker).position.x - d.pose(*g.body).position.x);
  });
  g.f.frames(30);
  ASSERT_EQ(gaps.size(), 30u);
  for (float gap : gaps) EXPECT_NEAR(gap, 0.f, 1e-4f);
}

TEST(DrawnPoses, ThePictureSignatureMovesOnBetweenStepsAndHoldsOnAStillScene) {
  Glide g;
  std::vector<std::uint64_t> moving;
  g.f.engine.setRenderHook([&] { moving.push_back(tr::pictureSignature(g.f.engine)); });
  g.f.frames(30);
  for (std::size_t i = 1; i < moving.size(); ++i) EXPECT_NE(moving[i], moving[i - 1]) << i;
  g.rb->setVelocity(tr::Vec3(0.f));
  g.f.frames(3);
  const std::uint64_t still = moving.back();
  g.f.frames(10);
  EXPECT_EQ(moving.back(), still);
}
