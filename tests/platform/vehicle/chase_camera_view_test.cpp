// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>

#include "../../support/recorder.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/vehicle.h"

// The chase camera's drawn view: where the picture is drawn from, against where the fixed steps
// put the camera. A car at rest on a ground box, its camera behind it, in an engine that draws.
namespace {

struct ChaseView {
  test::EngineFixture f;
  tr::GameObject* car = nullptr;
  tr::GameObject* eye = nullptr;
  tr::CarCamera* chase = nullptr;

  ChaseView() {
    tr::Scene& s = f.scene();
    tr::GameObject& ground = s.createObject("Ground");
    ground.transform().setPosition({0.f, -0.5f, 0.f});
    ground.addComponent<tr::Collider>({.shape = tr::BoxShape{{400.f, 1.f, 400.f}}});
    car = &s.createObject("Car");
    car->transform().setPosition({0.f, 0.3f, 0.f});
    car->addComponent<tr::Rigidbody>(
        {.mass = 1150.f, .angularDrag = 2.f, .centerOfMass = {0.f, 0.1f, 0.f}});
    tr::GameObject& hull = s.createObject("Hull", car);
    hull.transform().setLocalPosition({0.f, 0.5f, 0.f});
    hull.addComponent<tr::Collider>({.shape = tr::BoxShape{{1.8f, 0.7f, 4.2f}}});
    hull.addComponent<tr::MeshRenderer>().mesh = tr::meshes::box({1.8f, 0.7f, 4.2f});
    for (float z : {1.35f, -1.3f}) {
      for (float x : {-0.8f, 0.8f}) {
        tr::GameObject& w = s.createObject("Wheel", car);
        w.transform().setLocalPosition({x, 0.f, z});
        w.addComponent<tr::CarWheel>().steers = z > 0.f;
      }
    }
    auto& controller = car->addComponent<tr::CarController>();
    eye = &s.createObject("Eye", car);
    eye->addComponent<tr::Camera>();
    chase = &eye->addComponent<tr::CarCamera>();
    chase->playerCar = &controller;
    f.engine.setRenderHook([] {});
    f.frames(60);  // settled on the springs, the camera behind
  }
  tr::Vec3 drawnEye() const { return f.engine.drawnPoses().pose(*eye).position; }
  tr::Vec3 middle() const { return car->transform().transformPoint({0.f, 0.5f, 0.f}); }
  tr::GameObject& wall(tr::Vec3 centre, tr::Vec3 size) {
    tr::GameObject& w = f.scene().createObject("Wall");
    w.transform().setPosition(centre);
    w.addComponent<tr::Collider>({.shape = tr::BoxShape{size}});
    return w;
  }
  // Whether the drawn view looks at the car: its middle within the view's half angle.
  bool seesCar() const {
    const tr::Pose p = f.engine.drawnPoses().pose(*eye);
    const tr::Vec3 to = glm::normalize(middle() - p.position);
    return glm::dot(to, p.rotation * tr::math::kForward) > std::cos(glm::radians(30.f));
  }
};

}  // namespace

TEST(ChaseCameraView, WithNothingBetweenTheViewIsWhereTheStepsPutTheCamera) {
  ChaseView v;
  EXPECT_LT(glm::distance(v.drawnEye(), v.eye->transform().position()), 0.01f);
  EXPECT_TRUE(v.seesCar());
}

TEST(ChaseCameraView, AWallBetweenPullsTheViewInFrontOfItAndItEasesBackOnceTheWallIsGone) {
  ChaseView v;
  const tr::Vec3 stepped = v.eye->transform().position();
  ASSERT_LT(stepped.z, -4.f);  // behind the car
  // A wall across the road 4 m behind the car's middle, up to well over the camera.
  tr::GameObject& wall = v.wall({0.f, 3.f, -4.f}, {10.f, 6.f, 0.4f});
  v.f.frames(1);
  const tr::Vec3 drawn = v.drawnEye();
  EXPECT_GT(drawn.z, -4.f + 0.2f + tr::CarCamera::kViewRadius - 0.01f) << "in front of the wall";
  EXPECT_GT(glm::distance(drawn, v.middle()), 2.f) << "and not inside the car";
  EXPECT_TRUE(v.seesCar());
  // The camera itself, and so the world, is where it would be without the wall.
  EXPECT_EQ(v.eye->transform().position(), stepped);

  wall.setActive(false);
  v.f.frames(1);
  EXPECT_LT(glm::distance(v.drawnEye(), drawn), 1.f) << "no jump back the moment it goes";
  v.f.frames(90);
  EXPECT_LT(glm::distance(v.drawnEye(), stepped), 0.02f);
}

TEST(ChaseCameraView, SomethingRightBehindTheCarLiftsTheViewOverTheCarNotIntoIt) {
  ChaseView v;
  // A high hedge half a metre behind the rear bumper: straight back there is no room for the
  // view outside the car's body.
  v.wall({0.f, 1.5f, -2.9f}, {10.f, 3.f, 0.6f});
  v.f.frames(30);
  const tr::Vec3 drawn = v.drawnEye();
  EXPECT_GT(glm::distance(drawn, v.middle()), 2.3f + tr::CarCamera::kViewRadius)
      << "clear of the car's body";
  EXPECT_GT(drawn.y, v.middle().y + 2.f) << "over it";
  EXPECT_TRUE(v.seesCar());
}

TEST(ChaseCameraView, ACarOnItsNoseOrItsSideStaysInViewFromAbove) {
  struct Case {
    const char* pose;
    tr::Vec3 euler;
  };
  for (const Case c :
       {Case{"nose up a bank", {-70.f, 0.f, 0.f}}, Case{"on its side", {0.f, 0.f, 90.f}},
        Case{"on its roof", {0.f, 0.f, 180.f}}}) {
    ChaseView v;
    v.car->getComponent<tr::Rigidbody>()->teleport({0.f, 2.5f, 0.f}, tr::math::fromEuler(c.euler));
    v.f.frames(20);
    const tr::Vec3 drawn = v.drawnEye();
    EXPECT_GT(drawn.y, v.middle().y) << c.pose;
    EXPECT_GT(drawn.y, 0.f + tr::CarCamera::kViewRadius - 0.01f) << c.pose << ": above the ground";
    EXPECT_TRUE(v.seesCar()) << c.pose;
  }
}

TEST(ChaseCameraView, AShakeMovesThePictureForAMomentAndNeverTheWorld) {
  ChaseView shaken, calm;
  shaken.chase->shake(1.f);
  shaken.chase->shake(0.1f);  // a weaker one does not cut the strong one short
  EXPECT_GT(shaken.chase->shakeLeft(), 0.9f);
  float most = 0.f;
  for (int i = 0; i < 20; ++i) {
    shaken.f.frames(1);
    calm.f.frames(1);
    EXPECT_EQ(shaken.eye->transform().position(), calm.eye->transform().position());
    most = std::max(most, glm::distance(shaken.drawnEye(), calm.drawnEye()));
  }
  EXPECT_GT(most, 0.05f);
  EXPECT_LE(most, tr::CarCamera::kShakeMetres * 1.6f);
  shaken.f.frames(30);
  calm.f.frames(30);
  EXPECT_EQ(shaken.chase->shakeLeft(), 0.f);
  EXPECT_LT(glm::distance(shaken.drawnEye(), calm.drawnEye()), 1e-4f);
}

TEST(ChaseCameraView, ACarStuckInAWallLeavesTheViewWhereTheStepsPutIt) {
  ChaseView v;
  // A block round the car's middle (a car placed into a wall): no way out has room, so the
  // casts tell nothing, and the view is not pulled into the car.
  v.wall(v.middle(), {1.2f, 0.6f, 1.2f});
  v.f.engine.setTimeScale(0.f);  // the block would push the car out, given a step
  v.f.frames(2);
  EXPECT_LT(glm::distance(v.drawnEye(), v.eye->transform().position()), 0.01f);
}

TEST(ChaseCameraView, ATrunkMovesTheViewOnlyWhereTheEyeWouldEnterIt) {
  struct Case {
    const char* where;
    float share;  // of the way from the car's middle to the camera
    bool moves;
  };
  for (const Case c : {Case{"at the eye", 1.f, true}, Case{"half way", 0.5f, false}}) {
    ChaseView v;
    const tr::Vec3 eye = v.eye->transform().position();
    const tr::Vec3 at = v.middle() + (eye - v.middle()) * c.share;
    // A trunk only the view meets (cars pass it), upright through that point.
    tr::GameObject& trunk = v.f.scene().createObject("Trunk");
    trunk.transform().setPosition({at.x, 2.f, at.z});
    trunk.addComponent<tr::Collider>({.shape = tr::CapsuleShape{.radius = 0.3f, .height = 6.f},
                                      .layer = tr::PhysicsLayers::kCameraBlock});
    v.f.frames(1);
    const float moved = glm::distance(v.drawnEye(), eye);
    if (c.moves) {
      EXPECT_GT(moved, 0.3f) << c.where;
      EXPECT_LT(moved, 1.2f) << c.where << ": just in front of it";
      EXPECT_GT(glm::distance(tr::Vec2(v.drawnEye().x, v.drawnEye().z), tr::Vec2(at.x, at.z)),
                0.3f + tr::CarCamera::kViewRadius - 0.01f)
          << c.where;
    } else {
      EXPECT_LT(moved, 0.01f) << c.where << ": it hides a sliver of the car, no more";
    }
  }
}
