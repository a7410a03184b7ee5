// SPDX-License-Identifier: MIT
#include "platform/world_hash.h"

#include <gtest/gtest.h>

#include "../support/recorder.h"
#include "platform/physics.h"

// Takes two hashes of a small settled scene, then edits it one step at a time to see which hash
// reacts. No frame runs after the first hashes, so a difference can come only from the edit just
// made.
TEST(WorldHash, WhatOnlyShowsThePlayerSomethingIsNoPartOfTheWorld) {
  test::EngineFixture f;
  tr::GameObject& car = f.scene().createObject("Car");
  car.addComponent<tr::Collider>({.shape = tr::BoxShape{tr::Vec3(1.f)}});
  car.addComponent<tr::Rigidbody>();
  f.scene().createObject("Sign").transform().setPosition({3.f, 0.f, 0.f});
  f.frames(2);
  const std::uint64_t world = tr::worldHash(f.engine);
  const std::uint64_t bodies = tr::bodiesHash(f.engine, f.scene());

  tr::GameObject& ghost = f.scene().createObject("GhostCar");
  // Only the parent carries the tag. The wheel below it is untagged, so leaving it out depends on
  // the hash skipping the whole branch.
  ghost.setTag(tr::kShownOnlyTag);
  f.scene().createObject("Wheel", &ghost).transform().setPosition({1.f, 2.f, 3.f});
  EXPECT_EQ(tr::worldHash(f.engine), world) << "a ghost and what is below it";
  EXPECT_EQ(tr::bodiesHash(f.engine, f.scene()), bodies);

  f.engine.findAny("Sign")->transform().setPosition({4.f, 0.f, 0.f});
  EXPECT_NE(tr::worldHash(f.engine), world);
  EXPECT_EQ(tr::bodiesHash(f.engine, f.scene()), bodies) << "the sign has no body";

  car.transform().setPosition({0.f, 5.f, 0.f});
  EXPECT_NE(tr::bodiesHash(f.engine, f.scene()), bodies);
}
