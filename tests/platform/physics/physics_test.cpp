// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <optional>

#include "../../support/recorder.h"
#include "platform/physics.h"

namespace {

// Runs small scenes through the physics world and checks contact callbacks, body motion, ray and
// sphere casts, layers and repeatability. The Physics fixture builds boxes and bodies and ticks
// the engine in steps of 0.02 s. ContactLog components write each callback into the fixture's log
// as listener:event:other, and the tests count those entries. The log pointer must be set before
// the first step, because every callback writes through it. Casts ask the world directly, some of
// them before any step has run.
struct ContactLog : tr::WithSurface<ContactLog> {
  static constexpr const char* kType = "ContactLog";
  std::vector<std::string>* log = nullptr;
  std::string id;
  void onTriggerEnter(tr::Collider& o) override { note("enter", o); }
  void onTriggerStay(tr::Collider& o) override { note("stay", o); }
  void onTriggerExit(tr::Collider& o) override { note("exit", o); }
  void onCollisionEnter(const tr::Collision& c) override { note("hit", *c.collider); }
  void onCollisionStay(const tr::Collision& c) override { note("touch", *c.collider); }
  void note(const char* what, tr::Collider& o) {
    log->push_back(id + ":" + what + ":" + o.gameObject().name());
  }
};

// log is declared before the engine fixture and so destroyed after it: a callback during the
// engine's teardown would still find the vector alive.
struct Physics : ::testing::Test {
  std::vector<std::string> log;
  test::EngineFixture f;

  // Makes a still box; body() has to be called for it to move. size is the full edge length, so a
  // ground 1 high at y -0.5 has its top at 0. Layer and position are set first because adding the
  // collider puts it in the world at once.
  tr::GameObject& box(const char* name, tr::Vec3 pos, tr::Vec3 size, bool trigger = false,
                      const char* layer = "Default") {
    tr::GameObject& o = f.scene().createObject(name);
    o.setLayer(tr::PhysicsLayers::byName(layer));
    o.transform().setPosition(pos);
    o.addComponent<tr::Collider>({.shape = tr::BoxShape{size}, .isTrigger = trigger});
    return o;
  }
  tr::Rigidbody& body(tr::GameObject& o, const tr::BodyDef& def = {}) {
    return o.addComponent<tr::Rigidbody>(def);
  }
  // The id is copied from the object's name, so a listener on "Crate" logs entries such as
  // Crate:hit:Ground.
  ContactLog& listen(tr::GameObject& o) {
    auto& l = o.addComponent<ContactLog>();
    l.log = &log;
    l.id = o.name();
    return l;
  }
  int count(const std::string& entry) const {
    return static_cast<int>(std::count(log.begin(), log.end(), entry));
  }
  // 50 steps make one second.
  void steps(int n) {
    for (int i = 0; i < n; ++i) f.engine.tick(0.02f);
  }
};

}  // namespace

TEST_F(Physics, ABodyFallsOntoTheGroundAndComesToRest) {
  box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  tr::GameObject& crate = box("Crate", {0, 3, 0}, {1, 1, 1});
  body(crate);
  listen(crate);
  steps(150);
  // The ground's top is at 0, so the centre rests half an edge above it.
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
  // A hit is logged once when the contact begins; touch repeats while it lasts.
  EXPECT_EQ(count("Crate:hit:Ground"), 1);
  EXPECT_GT(count("Crate:touch:Ground"), 10);
}

TEST_F(Physics, TriggersReportEnterStayExitOncePerPair) {
  tr::GameObject& zone = box("Zone", {0, 0, 0}, {2, 2, 2}, true);
  listen(zone);
  tr::GameObject& mover = box("Mover", {-5, 0, 0}, {1, 1, 1});
  auto& rb = body(mover, {.useGravity = false});
  listen(mover);
  rb.setVelocity({5, 0, 0});  // 0.1 per step: through the zone in about 30 steps
  steps(200);
  EXPECT_EQ(count("Zone:enter:Mover"), 1);
  EXPECT_EQ(count("Mover:enter:Zone"), 1);
  EXPECT_EQ(count("Zone:exit:Mover"), 1);
  EXPECT_EQ(count("Mover:exit:Zone"), 1);
  int stays = count("Zone:stay:Mover");
  // The boxes overlap while the mover's centre is between x -1.5 and 1.5 (half the zone plus half
  // the mover). That is 3 m at 0.1 a step, about 30 stays, with room left on both sides.
  EXPECT_GT(stays, 15);
  EXPECT_LT(stays, 40);
  // The order for one side: enter, stays, exit.
  std::vector<std::string> zoneSide;
  // Both sides write to the same log, so one side's entries are picked out before their order is
  // checked.
  for (const auto& e : log) {
    if (e.rfind("Zone:", 0) == 0) zoneSide.push_back(e);
  }
  EXPECT_EQ(zoneSide.front(), "Zone:enter:Mover");
  EXPECT_EQ(zoneSide.back(), "Zone:exit:Mover");
}

TEST_F(Physics, DestroyingOrDeactivatingOneSideEndsThePairWithAnExit) {
  for (bool destroy : {true, false}) {
    log.clear();
    // The first round plays at z 20 and the second at 0 (destroy counts as 1 or 0), so the zone
    // left over from the first can't meet the second pickup.
    tr::GameObject& zone = box(destroy ? "ZoneA" : "ZoneB", {0, 0, 20 * destroy}, {4, 4, 4}, true);
    listen(zone);
    tr::GameObject& pickup = box("Pickup", {0, 0, 20 * destroy}, {1, 1, 1});
    body(pickup, {.isKinematic = true});
    listen(pickup);
    steps(3);
    const std::string enter = zone.name() + ":enter:Pickup";
    ASSERT_EQ(count(enter), 1) << destroy;
    if (destroy) {
      // The exit entry is written with the pickup's name, so a destroyed object must still be
      // readable when its exit is sent.
      f.engine.destroy(&pickup);
    } else {
      pickup.setActive(false);
    }
    steps(3);
    EXPECT_EQ(count(zone.name() + ":exit:Pickup"), 1) << destroy;
    // Still one enter: ending the pair must not start it again.
    EXPECT_EQ(count(enter), 1);
  }
}

TEST_F(Physics, KinematicPinsTheBodyAndReleasingHandsItBack) {
  box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  tr::GameObject& crate = box("Crate", {0, 5, 0}, {1, 1, 1});
  auto& rb = body(crate);
  // Lets the crate pick up speed first, so that pinning it has a fall to stop.
  steps(10);
  rb.setKinematic(true);
  float pinned = crate.transform().position().y;
  steps(50);
  EXPECT_FLOAT_EQ(crate.transform().position().y, pinned);
  // The speed of the fall is gone as well, not just hidden while the body is pinned.
  EXPECT_EQ(rb.velocity(), tr::Vec3(0.f));
  rb.setKinematic(false);
  steps(150);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
}

TEST_F(Physics, LockedAxesHoldPositionAndRotation) {
  tr::GameObject& crate = box("Crate", {0, 0, 0}, {1, 1, 1});
  auto& rb = body(crate, {.useGravity = false});
  // Both velocities and the force below push against the locks. Only y is free to move: 1 m/s over
  // 20 steps of 0.02 s is about 0.4 m, above the 0.3 asked for.
  rb.setConstraints({.positionX = true, .positionZ = true, .rotationY = true});
  rb.setVelocity({3, 1, 3});
  rb.setAngularVelocity({0, 5, 0});
  rb.addForce({100, 0, 100});
  steps(20);
  tr::Vec3 p = crate.transform().position();
  EXPECT_FLOAT_EQ(p.x, 0.f);
  EXPECT_FLOAT_EQ(p.z, 0.f);
  EXPECT_GT(p.y, 0.3f);
  EXPECT_NEAR(crate.transform().eulerAngles().y, 0.f, 1e-3f);
  // An empty set of constraints frees every axis again; 3 m/s for 0.2 s gives about 0.6 m.
  rb.setConstraints({});
  rb.setVelocity({3, 0, 0});
  steps(10);
  EXPECT_GT(crate.transform().position().x, 0.5f);
}

TEST_F(Physics, RayCastsHonourLengthLayersTriggersAndTheIgnoredObject) {
  tr::GameObject& road = box("Road", {0, -0.5f, 0}, {10, 1, 10});
  road.setTag("Road");
  tr::GameObject& wall = box("Wall", {0, 1, 10}, {10, 2, 1}, false, "WrongPath");
  wall.setTag("Sidewall");
  box("Gate", {0, 1, 5}, {4, 4, 1}, true);
  tr::GameObject& car = box("Car", {0, 1, 0}, {1, 1, 2});
  body(car);
  tr::PhysicsWorld& w = f.engine.physics();
  steps(1);

  // The ray starts inside the car, which is ignored, and drops 1 m to the road's top at 0.
  auto down = w.raycast({0, 1, 0}, {0, -1, 0}, {.ignore = &car});
  ASSERT_TRUE(down);
  EXPECT_EQ(down->tag(), "Road");
  EXPECT_NEAR(down->point.y, 0.f, 1e-3f);
  EXPECT_NEAR(down->distance, 1.f, 1e-3f);

  const auto wrongPath = tr::PhysicsLayers::mask({"WrongPath"});
  auto ahead = w.raycast({0, 1, 0}, {0, 0, 1}, {.maxDistance = 200, .layerMask = wrongPath});
  ASSERT_TRUE(ahead);
  EXPECT_EQ(ahead->object, &wall);
  // The wall's near face is at z 9.5, out of reach of a 5 m ray.
  EXPECT_FALSE(w.raycast({0, 1, 0}, {0, 0, 1}, {.maxDistance = 5, .layerMask = wrongPath}));

  // The gate stands in the way, from z 4.5 to 5.5, but is a trigger.
  auto solid = w.raycast({0, 1, 0}, {0, 0, 1}, {.ignore = &car});
  ASSERT_TRUE(solid);
  EXPECT_EQ(solid->object, &wall) << "triggers are passed by default";
  auto withTriggers = w.raycast({0, 1, 0}, {0, 0, 1}, {.hitTriggers = true, .ignore = &car});
  ASSERT_TRUE(withTriggers);
  EXPECT_EQ(withTriggers->object->name(), "Gate");

  // A direction of zero length or an origin that is not a number gives no hit.
  EXPECT_FALSE(w.raycast({0, 1, 0}, {0, 0, 0}));
  EXPECT_FALSE(w.raycast({NAN, 1, 0}, {0, -1, 0}));
}

TEST_F(Physics, ASphereCastStopsWhereTheSphereFirstTouchesWithTheRaysFilters) {
  // Two posts 0.6 m apart, a wall beyond them, a trigger before them, a body's box to one side.
  box("PostL", {-0.5f, 1, 5}, {0.4f, 2, 0.4f});
  box("PostR", {0.5f, 1, 5}, {0.4f, 2, 0.4f});
  tr::GameObject& wall = box("Wall", {0, 1, 12}, {10, 2, 1}, false, "WrongPath");
  box("Gate", {0, 1, 3}, {4, 4, 0.2f}, true);
  tr::GameObject& car = box("Car", {3, 1, 0}, {1.8f, 1.4f, 4.2f});
  body(car, {.useGravity = false});
  steps(1);
  const tr::PhysicsWorld& w = f.engine.physics();
  const tr::Vec3 from{0, 1, 0}, ahead{0, 0, 1};

  // A ray slips between the posts; a sphere as wide as the gap stops against them, its centre
  // a radius short of their faces (z 4.8).
  auto ray = w.raycast(from, ahead);
  ASSERT_TRUE(ray);
  EXPECT_EQ(ray->object, &wall);
  // The sphere is 0.9 wide and the gap 0.6, so it can't pass.
  auto sphere = w.sphereCast(from, 0.45f, ahead);
  ASSERT_TRUE(sphere);
  // It touches both posts at the same distance, so either may be reported.
  EXPECT_EQ(sphere->object->name().rfind("Post", 0), 0u) << sphere->object->name();
  // The sphere meets the posts' inner edges, 0.3 to either side of its path, not their flat faces.
  // Its centre is then sqrt(0.45² - 0.3²), about 0.335, short of z 4.8, so it stops near 4.465.
  EXPECT_NEAR(sphere->distance, 4.8f - std::sqrt(0.45f * 0.45f - 0.3f * 0.3f), 0.02f);
  auto thin = w.sphereCast(from, 0.2f, ahead);
  ASSERT_TRUE(thin);
  EXPECT_EQ(thin->object, &wall) << "a sphere narrower than the gap passes";
  // The distance is how far the centre travels: the wall's face is at 11.5 and the sphere touches
  // it one radius earlier, at 11.3.
  EXPECT_NEAR(thin->distance, 11.5f - 0.2f, 0.02f);

  struct Case {
    const char* what;
    tr::Vec3 from, dir;
    tr::RayQuery q;
    const char* hits;  // nullptr: nothing
  };
  // In the length row, 4 m of travel brings the front of the 0.3 sphere to z 4.3, short of the
  // posts at 4.8; the gate on the way is a trigger and isn't asked for.
  const Case cases[] = {
      {"triggers only when asked", from, ahead, {.hitTriggers = true}, "Gate"},
      {"the length bounds it", from, ahead, {.maxDistance = 4.f}, nullptr},
      {"the layer mask",
       from,
       ahead,
       {.layerMask = tr::PhysicsLayers::mask({"WrongPath"})},
       "Wall"},
      {"a body's box from outside", {0, 1, 0}, {1, 0, 0}, {}, "Car"},
      {"the ignored body is passed, from inside it too",
       {3, 1, 0},
       {0, 0, 1},
       {.ignore = &car},
       "Wall"},
  };
  for (const Case& c : cases) {
    auto hit = w.sphereCast(c.from, 0.3f, c.dir, c.q);
    if (!c.hits) {
      EXPECT_FALSE(hit) << c.what;
      continue;
    }
    ASSERT_TRUE(hit) << c.what;
    EXPECT_EQ(hit->object->name(), c.hits) << c.what;
  }
  // A radius of zero is refused, not treated as a ray: a plain ray along this path does hit the
  // wall. A zero direction and a NaN origin also give nothing.
  EXPECT_FALSE(w.sphereCast(from, 0.f, ahead));
  EXPECT_FALSE(w.sphereCast(from, 0.3f, {0, 0, 0}));
  EXPECT_FALSE(w.sphereCast({NAN, 1, 0}, 0.3f, ahead));
}

TEST_F(Physics, ACameraBlockIsMetByNothingButTheCastsThatNameItsLayer) {
  box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  // A slab on the ground's own object, with a layer of its own: the object's stays "Default".
  tr::GameObject& holder = f.scene().createObject("Holder");
  // The slab fills y 1.9 to 2.1, right between the crate and the ground, so the crate would land
  // on it if the two layers met. The layer in the definition applies to this collider alone.
  holder.addComponent<tr::Collider>({.shape = tr::BoxShape{{10, 0.2f, 10}},
                                     .center = {0, 2, 0},
                                     .layer = tr::PhysicsLayers::kCameraBlock});
  tr::GameObject& crate = box("Crate", {0, 4, 0}, {1, 1, 1});
  body(crate);
  listen(crate);
  // The gate overlaps the slab from the start, yet no enter may be logged for that pair.
  tr::GameObject& gate = box("Gate", {0, 2, 0}, {1, 1, 1}, true);
  listen(gate);
  steps(120);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f) << "fell through onto the ground";
  EXPECT_EQ(count("Crate:hit:Holder") + count("Gate:enter:Holder"), 0);
  EXPECT_EQ(count("Crate:hit:Ground"), 1);

  const tr::PhysicsWorld& w = f.engine.physics();
  // x 3, z 3 is clear of the crate and the gate but over the slab, so the ray has to go through
  // the slab to reach the ground.
  auto plain = w.raycast({3, 5, 3}, {0, -1, 0});
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->object->name(), "Ground") << "rays pass it unless they ask";
  // kAll takes in the camera block layer, which the default mask leaves out.
  auto named = w.sphereCast({3, 5, 3}, 0.3f, {0, -1, 0}, {.layerMask = tr::PhysicsLayers::kAll});
  ASSERT_TRUE(named);
  EXPECT_EQ(named->object, &holder);
  EXPECT_EQ(named->collider->layer(), tr::PhysicsLayers::kCameraBlock);
  EXPECT_EQ(holder.layer(), 0);
}

TEST_F(Physics, AnUnboundedRaySeesAThinSurfaceAboveAnother) {
  // A road 2 cm proud of the terrain under it, long and wide as a real one; rays start where a
  // car's origin rides, a few decimetres up.
  tr::GameObject& road = box("Road", {0, -0.08f, 0}, {20, 0.2f, 1400});
  road.setTag("Road");
  box("Terrain", {0, -0.5f, 0}, {220, 1, 1400});
  steps(1);
  tr::PhysicsWorld& w = f.engine.physics();
  // Misses are counted and checked once at the end, as 201 × 5 × 4 = 4020 rays could otherwise
  // each report a failure.
  int misses = 0;
  for (float z = -650.f; z <= 650.f; z += 6.5f) {
    for (float x : {-8.f, -2.5f, 0.f, 3.f, 9.f}) {
      for (float y : {0.15f, 0.21f, 0.34f, 0.9f}) {
        auto hit = w.raycast({x, y, z}, {0, -1, 0});
        // The tolerance of 1 mm is far below the 2 cm between the surfaces, so a height taken from
        // the terrain can't pass for the road's.
        if (!hit || hit->tag() != "Road" || std::abs(hit->point.y - 0.02f) > 1e-3f) ++misses;
      }
    }
  }
  EXPECT_EQ(misses, 0);

  // A turned box: the hit lies on its face and the normal is the face's.
  tr::GameObject& ramp = box("Ramp", {0, 1, 800}, {8, 1, 12});
  ramp.transform().setEulerAngles({-10.f, 0.f, 0.f});
  steps(1);
  auto onRamp = w.raycast({0, 5, 800}, {0, -1, 0});
  ASSERT_TRUE(onRamp);
  EXPECT_EQ(onRamp->object, &ramp);
  // Straight up from the centre, a face tilted by 10 degrees lies 0.5 / cos(10°), about 0.508,
  // away and not 0.5, so the hit is near y 1.508.
  EXPECT_NEAR(onRamp->point.y, 1.f + 0.5f / std::cos(glm::radians(10.f)), 1e-3f);
  EXPECT_NEAR(glm::dot(onRamp->normal, ramp.transform().up()), 1.f, 1e-4f);
  EXPECT_NEAR(onRamp->distance, 5.f - onRamp->point.y, 1e-3f);
  EXPECT_FALSE(w.raycast({0, 1, 800}, {0, -1, 0}, {.maxDistance = 0.2f}))
      << "a ray that starts inside a box does not see it";
}

TEST_F(Physics, TheSameInputsGiveTheSameRun) {
  // Each run has an engine of its own, so nothing is carried from the first to the second.
  auto run = [] {
    test::EngineFixture g;
    auto make = [&](const char* n, tr::Vec3 p, bool dynamic) -> tr::GameObject& {
      tr::GameObject& o = g.scene().createObject(n);
      o.transform().setPosition(p);
      o.transform().setEulerAngles({10, 20, 30});
      o.addComponent<tr::Collider>({.shape = tr::BoxShape{tr::Vec3(1.f)}});
      if (dynamic) o.addComponent<tr::Rigidbody>();
      return o;
    };
    g.scene().createObject("Ground").addComponent<tr::Collider>(
        {.shape = tr::BoxShape{{50, 1, 50}}});
    std::vector<tr::GameObject*> crates;
    // Each crate is 1 m higher and 0.3 m further along than the last, and all are turned, so they
    // fall onto each other and tumble. Any change in the order contacts are solved in would tend
    // to show in the final positions.
    for (int i = 0; i < 8; ++i) crates.push_back(&make("C", {i * 0.3f, 2.f + i, 0}, true));
    g.frames(300);
    std::vector<float> out;
    for (auto* c : crates) {
      tr::Vec3 p = c->transform().position();
      out.insert(out.end(), {p.x, p.y, p.z});
    }
    return out;
  };
  // Exact equality of floats: a difference in the last bit is already a different run.
  EXPECT_EQ(run(), run());
}

TEST_F(Physics, EveryShapeRestsOnTheGroundAtItsOwnHeight) {
  auto mesh = std::make_shared<tr::MeshData>();
  mesh->vertices = {{-50, 0, -50}, {50, 0, -50}, {-50, 0, 50}, {50, 0, 50}};
  // Two triangles share the diagonal from vertex 1 to 2. Both are wound so that their normals
  // point up, towards the falling shapes.
  mesh->indices = {0, 2, 1, 1, 2, 3};
  tr::GameObject& ground = f.scene().createObject("MeshGround");
  ground.addComponent<tr::Collider>({.shape = tr::TriangleMeshShape{mesh}});

  struct Case {
    tr::ShapeDesc shape;
    float restingY;  // of the object's origin
  };
  // Heights follow from where the lowest point lies below the origin: half the box's 2 m, the
  // sphere's radius, half the capsule's 2 m, caps included. The hull's base is at its own y 0, so
  // its origin comes down to the ground.
  const Case cases[] = {
      {tr::BoxShape{{1, 2, 1}}, 1.f},
      {tr::SphereShape{0.5f}, 0.5f},
      {tr::CapsuleShape{0.25f, 2.f, 1}, 1.f},
      {tr::ConvexHullShape{{{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0, 0, 0.5f}, {0, 1.5f, 0}}}, 0.f},
  };
  std::vector<tr::GameObject*> objects;
  float x = -20.f;
  for (const Case& c : cases) {
    tr::GameObject& o = f.scene().createObject("Shape");
    // x grows before it is used, so the shapes stand at -12, -4, 4 and 12, too far apart to touch.
    o.transform().setPosition({x += 8.f, 3.f, 0.f});
    o.addComponent<tr::Collider>({.shape = c.shape});
    body(o);
    objects.push_back(&o);
  }
  steps(200);
  for (std::size_t i = 0; i < objects.size(); ++i) {
    EXPECT_NEAR(objects[i]->transform().position().y, cases[i].restingY, 0.06f) << "shape " << i;
  }
}

TEST_F(Physics, LayersThatDoNotMeetPassThroughEachOther) {
  const int wrong = tr::PhysicsLayers::byName("WrongPath");
  const int traffic = tr::PhysicsLayers::byName("Traffic");
  f.engine.physics().setLayersCollide(wrong, traffic, false);
  // Set as (wrong, traffic) and asked the other way round: the rule holds for the pair in either
  // order.
  EXPECT_FALSE(f.engine.physics().layersCollide(traffic, wrong));
  box("Ground", {0, -0.5f, 0}, {20, 1, 20}, false, "WrongPath");
  tr::GameObject& crate = box("Crate", {0, 2, 0}, {1, 1, 1}, false, "Traffic");
  body(crate);
  steps(100);
  EXPECT_LT(crate.transform().position().y, -2.f) << "fell through";
  // An unknown name gives -1, so it must not be used as a layer or a shift.
  EXPECT_EQ(tr::PhysicsLayers::byName("Nope"), -1);
  // A mask has one bit per layer: Default is layer 0 and WrongPath layer 8.
  EXPECT_EQ(tr::PhysicsLayers::mask({"Default", "WrongPath"}), (1u << 0) | (1u << 8));
}

TEST_F(Physics, AHeldBodyCarriedByItsMovedParentIsReleasedWhereItNowIs) {
  // A group placed after its bodies were built (a hazard set per level, say).
  tr::GameObject& group = f.scene().createObject("Group");
  group.transform().setPosition({0, -100, 0});
  tr::GameObject& stone = f.scene().createObject("Stone", &group);
  stone.transform().setLocalPosition({3, 1, 0});
  stone.addComponent<tr::Collider>({.shape = tr::SphereShape{0.5f}});
  auto& rb = body(stone, {.isKinematic = true});
  steps(2);
  // The stone was built at world (3, -99, 0); moving the group takes it to (3, 1, 40). The held
  // body must follow, or release would start it from the old place.
  group.transform().setPosition({0, 0, 40});
  steps(2);
  rb.setKinematic(false);
  steps(1);
  EXPECT_NEAR(stone.transform().position().z, 40.f, 0.01f);
  EXPECT_GT(stone.transform().position().y, 0.5f) << "not back where it was built";
}

TEST_F(Physics, WhatADefinitionBuildsIsInTheWorldAsAddComponentReturns) {
  tr::PhysicsWorld& w = f.engine.physics();
  // Colliders: a ray straight down onto each, with no step between adding and asking.
  struct ColliderCase {
    const char* name;
    tr::ColliderDef def;
    tr::Vec3 scale;
    bool hitTriggers;
    // Empty when the ray must meet nothing, as with a trigger that isn't asked for.
    std::optional<float> topY;  // where the ray meets it
  };
  // Expected tops: half of 2 is 1; a centre raised by 1 makes that 2; a radius of 0.5 at scale 3
  // is 1.5. The default shape reaches 0.5 above its origin.
  const ColliderCase colliders[] = {
      {"Box", {.shape = tr::BoxShape{tr::Vec3(2.f)}}, tr::Vec3(1.f), false, 1.f},
      {"Moved",
       {.shape = tr::BoxShape{tr::Vec3(2.f)}, .center = {0, 1, 0}},
       tr::Vec3(1.f),
       false,
       2.f},
      {"Scaled", {.shape = tr::SphereShape{0.5f}}, tr::Vec3(3.f), false, 1.5f},
      {"Trigger", {.isTrigger = true}, tr::Vec3(1.f), false, std::nullopt},
      {"SeenTrigger", {.isTrigger = true}, tr::Vec3(1.f), true, 0.5f},
  };
  float x = 0.f;
  for (const ColliderCase& c : colliders) {
    tr::GameObject& o = f.scene().createObject(c.name);
    // 10 m between objects keeps each ray on its own collider.
    o.transform().setPosition({x += 10.f, 0, 0});
    o.transform().setLocalScale(c.scale);
    const std::size_t before = w.colliderCount();
    o.addComponent<tr::Collider>(c.def);
    EXPECT_EQ(w.colliderCount(), before + 1) << c.name;
    auto hit = w.raycast({x, 10, 0}, {0, -1, 0}, {.hitTriggers = c.hitTriggers});
    ASSERT_EQ(hit.has_value(), c.topY.has_value()) << c.name;
    if (hit) {
      EXPECT_EQ(hit->object, &o) << c.name;
      EXPECT_NEAR(hit->point.y, *c.topY, 1e-3f) << c.name;
    }
  }

  // Bodies: the mass, the locks and the kind answer the first impulse.
  struct BodyCase {
    tr::BodyDef def;
    tr::Vec3 velocity;  // after an impulse of (8, 0, 8)
  };
  // Impulse over mass gives the speed: 8 / 4 = 2 on each free axis. A locked axis stays at 0, and
  // a kinematic body takes no impulse at all.
  const BodyCase bodies[] = {
      {{.mass = 4.f, .useGravity = false}, {2, 0, 2}},
      {{.mass = 4.f, .useGravity = false, .constraints = {.positionX = true}}, {0, 0, 2}},
      {{.mass = 4.f, .isKinematic = true}, {0, 0, 0}},
  };
  for (const BodyCase& c : bodies) {
    tr::GameObject& o = box("Crate", {x += 10.f, 50, 0}, tr::Vec3(1.f));
    auto& rb = body(o, c.def);
    rb.addForce({8, 0, 8}, tr::ForceMode::Impulse);
    // Exact equality works because no step has run, so nothing else has acted on the body yet.
    EXPECT_EQ(rb.velocity(), c.velocity);
  }

  // A collider on a child added after its body joined becomes part of that body at once.
  tr::GameObject& car = f.scene().createObject("Car");
  car.transform().setPosition({x += 10.f, 0, 0});
  // The body joins with no collider at all; the hull comes later, on a child.
  auto& rb = body(car, {.mass = 2.f, .useGravity = false});
  tr::GameObject& hull = f.scene().createObject("Hull", &car);
  hull.transform().setLocalPosition({0, 1, 0});
  hull.addComponent<tr::Collider>({.shape = tr::BoxShape{tr::Vec3(1.f)}});
  auto onHull = w.raycast({x, 10, 0}, {0, -1, 0});
  ASSERT_TRUE(onHull);
  // A hit names the child that holds the collider as its object, and the parent's body as its
  // rigidbody.
  EXPECT_EQ(onHull->object, &hull);
  EXPECT_EQ(onHull->rigidbody, &rb);
  EXPECT_NEAR(onHull->point.y, 1.5f, 1e-3f);
  rb.addForce({0, 0, 4}, tr::ForceMode::Impulse);
  // 4 / 2 = 2: the mass stays the one in the definition when the new collider is added. At 2 m/s,
  // the ten steps below carry the hull 0.4 m.
  EXPECT_EQ(rb.velocity(), tr::Vec3(0, 0, 2)) << "rebuilt with its own mass";
  steps(10);
  EXPECT_NEAR(hull.transform().position().z, 0.4f, 0.02f) << "the hull moves with it";
}

TEST_F(Physics, AColliderOfABodyTurnedTriggerInTheWorldStopsHoldingItUp) {
  tr::GameObject& ground = box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  listen(ground);
  tr::GameObject& stone = box("Stone", {0, 0.5f, 0}, {1, 1, 1});
  body(stone);
  steps(50);
  ASSERT_NEAR(stone.transform().position().y, 0.5f, 0.05f) << "resting on the ground";
  // Resting is a solid contact, logged as a hit; an enter may come only once the stone is a
  // trigger.
  ASSERT_EQ(count("Ground:enter:Stone"), 0);
  // Changed while the two are touching, so the solid contact has to give way to a trigger pair
  // without the stone being moved first.
  stone.getComponent<tr::Collider>()->setTrigger(true);
  steps(50);
  EXPECT_LT(stone.transform().position().y, -1.f) << "fell through";
  EXPECT_EQ(count("Ground:enter:Stone"), 1);
}

TEST_F(Physics, AStillColliderMovedByTheGameIsMetWhereItNowIs) {
  // Still colliders sleep and their bounds are not refreshed every step: a move must refresh them.
  // The sphere is tested through its bounds in the broadphase (a box would take the slab test).
  tr::GameObject& ground = box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  tr::GameObject& post = f.scene().createObject("Post");
  post.addComponent<tr::Collider>({.shape = tr::SphereShape{1.f}});
  tr::GameObject& gate = box("Gate", {0, 2, 0}, {4, 1, 4}, true);
  // Lets the still colliders settle in their first places before they are moved.
  steps(3);
  ground.transform().setPosition({60, -0.5f, 0});
  post.transform().setPosition({0, 0, 30});
  gate.transform().setPosition({60, 2, 0});
  // Dropped over the new place of the ground and gate; if their old bounds were still in use it
  // would fall past both.
  tr::GameObject& crate = box("Crate", {60, 4, 0}, {1, 1, 1});
  body(crate);
  listen(crate);
  steps(150);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f) << "landed on the moved ground";
  EXPECT_EQ(count("Crate:enter:Gate"), 1) << "fell through the moved trigger";
  EXPECT_EQ(count("Crate:exit:Gate"), 1);

  tr::PhysicsWorld& w = f.engine.physics();
  auto atPost = w.raycast({0, 5, 30}, {0, -1, 0});
  ASSERT_TRUE(atPost);
  EXPECT_EQ(atPost->object, &post);
  EXPECT_NEAR(atPost->point.y, 1.f, 1e-3f);
  // The ground and the post used to stand under this ray, so a hit here would come from bounds
  // left at the old place.
  EXPECT_FALSE(w.raycast({0, 5, 0}, {0, -1, 0}, {.maxDistance = 10})) << "nothing left behind";
}

TEST_F(Physics, ARayPassesEveryPartOfTheIgnoredObjectsBodyAndOnlyThose) {
  box("Road", {0, -0.5f, 0}, {20, 1, 20}).setTag("Road");
  // The body on the car takes in all the colliders below it: Arch under Car, then Bumper and
  // Sensor under Arch.
  tr::GameObject& car = box("Car", {0, 1, 0}, {2, 1, 4});
  tr::GameObject& arch = f.scene().createObject("Arch", &car);
  arch.transform().setLocalPosition({0, -0.3f, 1.5f});
  arch.addComponent<tr::Collider>({.shape = tr::BoxShape{tr::Vec3(0.8f)}});
  tr::GameObject& bumper = f.scene().createObject("Bumper", &arch);
  bumper.addComponent<tr::Collider>({.shape = tr::SphereShape{0.3f}});
  // A trigger the car carries, under its nose.
  tr::GameObject& sensor = f.scene().createObject("Sensor", &arch);
  // In the world the sensor spans z 1.8 to 2.2 while the car's box ends at 2, so a ray at z 2.1
  // can meet the trigger without touching the solid parts.
  sensor.transform().setLocalPosition({0, 0, 0.5f});
  sensor.addComponent<tr::Collider>({.shape = tr::BoxShape{tr::Vec3(0.4f)}, .isTrigger = true});
  body(car);
  steps(1);
  tr::PhysicsWorld& w = f.engine.physics();
  const tr::Vec3 down{0, -1, 0};
  struct Case {
    const char* what;
    tr::Vec3 from;
    const tr::GameObject* ignore;
    const char* seen;
    bool triggers = false;
  };
  // Ignoring the object that has the body passes every part of it, triggers included. Ignoring a
  // child passes only that child's own collider: with Arch ignored, the car's box and even the
  // sensor under Arch are still met.
  const Case cases[] = {
      {"through the body's own box", {0, 3, 0}, &car, "Road"},
      {"through a child's box", {0, 3, 1.2f}, &car, "Road"},
      {"through a grandchild's sphere", {0, 3, 1.5f}, &car, "Road"},
      {"ignoring a child leaves the body", {0, 3, 1.2f}, &arch, "Car"},
      {"ignoring the grandchild leaves its parent", {0, 3, 1.5f}, &bumper, "Car"},
      {"nothing ignored", {0, 3, 1.5f}, nullptr, "Car"},
      {"past the carried trigger", {0, 3, 2.1f}, &car, "Road", true},
      {"onto the carried trigger", {0, 3, 2.1f}, nullptr, "Sensor", true},
      {"onto the trigger, its parent ignored", {0, 3, 2.1f}, &arch, "Sensor", true},
  };
  for (const Case& c : cases) {
    auto hit =
        w.raycast(c.from, down, {.maxDistance = 10, .hitTriggers = c.triggers, .ignore = c.ignore});
    ASSERT_TRUE(hit) << c.what;
    const std::string& name = hit->object->name();
    // Car, Arch and Bumper all count as "Car" here, so a row says only that some solid part of the
    // car was met, not which one.
    EXPECT_EQ(name == "Road" || name == "Sensor" ? name : "Car", std::string(c.seen)) << c.what;
  }
}
