// SPDX-License-Identifier: MIT
#pragma once
// The city's traffic: cars that follow waypoint routes in a loop, stop at their red lights,
// queue behind stopped cars and halt for "CarLevel" volumes in their sensor; and a simpler mover
// that sends one car at a time toward a goal as the player passes the city checkpoints.
#include <vector>

#include "platform/engine.h"
#include "platform/physics.h"

class CarMove : public tr::WithSurface<CarMove> {
 public:
  static constexpr const char* kType = "CarMove";

  tr::ObjectRef initialPosition;  // per-level groups of spawn markers, one a car
  tr::ObjectRef dest_;            // per-level groups of routes, one a car
  int carIndex = 0;
  tr::ObjectRef helppanal;  // while it is up, no car moves
  int Car_speed = 0;        // world units a second: the spawn marker's x scale
  std::vector<tr::ObjectRef> destList;
  bool stopCar = false;  // a red light, a stopped car ahead, or a car's back sensor
  bool stopAi = false;   // a "CarLevel" volume in this car's sensor

  void start() override;
  void update() override;
  void onTriggerEnter(tr::Collider& other) override;
  void onTriggerStay(tr::Collider& other) override;
  void onTriggerExit(tr::Collider& other) override;
  static void describe(auto& s) {
    s.field("initialPosition", &CarMove::initialPosition);
    s.field("dest_", &CarMove::dest_);
    s.field("carIndex", &CarMove::carIndex);
    s.field("helppanal", &CarMove::helppanal);
    s.field("Car_speed", &CarMove::Car_speed);
    s.field("destList", &CarMove::destList);
    s.field("stopCar", &CarMove::stopCar);
    s.field("stopAi", &CarMove::stopAi);
    s.property("destno", &CarMove::destno_);
  }

  int destno() const { return destno_; }
  int level() const { return level_; }
  bool held() const;

 private:
  int level_ = 0;
  int destno_ = 0;
  tr::ObjectRef redlight2;  // the first cross direction's red lamp
  tr::ObjectRef redlight3;  // the second cross direction's green lamp
};

// The traffic car found on an object or, failing that, on its nearest ancestor.
CarMove* carMoveOf(tr::GameObject* object);

// A sensor ahead of a traffic car: a "CarLevel" volume inside it halts the car.
class AI : public tr::WithSurface<AI> {
 public:
  static constexpr const char* kType = "AI";

  void onTriggerEnter(tr::Collider& other) override;
  void onTriggerExit(tr::Collider& other) override;
  static void describe(auto&) {}
};

// A sensor that halts the traffic car whose "CarAI" sensor comes into it (a car's back, say).
class AIBack : public tr::WithSurface<AIBack> {
 public:
  static constexpr const char* kType = "AIBack";

  void onTriggerEnter(tr::Collider& other) override;
  void onTriggerExit(tr::Collider& other) override;
  static void describe(auto&) {}
};

class CarMovement : public tr::WithSurface<CarMovement> {
 public:
  static constexpr const char* kType = "CarMovement";

  static constexpr float kSpeed = 8.f;

  tr::ObjectRef initialPosition;  // one start marker a car
  tr::ObjectRef destObject;       // one goal marker a car
  int carIndex = 0;
  tr::ObjectRef helppanal;
  tr::ObjectRef destinationobj;

  void start() override;
  void update() override;
  static void describe(auto& s) {
    s.field("initialPosition", &CarMovement::initialPosition);
    s.field("destObject", &CarMovement::destObject);
    s.field("carIndex", &CarMovement::carIndex);
    s.field("helppanal", &CarMovement::helppanal);
    s.field("destinationobj", &CarMovement::destinationobj);
  }
};
