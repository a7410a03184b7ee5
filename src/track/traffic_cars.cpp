// SPDX-License-Identifier: MIT
#include "track/traffic_cars.h"

#include "platform/log.h"
#include "run_state/run_state.h"
#include "track/arrival.h"

namespace {

// Takes a null object and passes null on, so lookups can be nested without checks between them.
// The index is tested first because a negative one would turn into a huge std::size_t.
tr::GameObject* childOf(tr::GameObject* o, int index) {
  return o && index >= 0 ? o->child(static_cast<std::size_t>(index)) : nullptr;
}

}  // namespace

// Climbs from the object itself to the root, so a sensor on a child object finds its car. Null
// means that no object on the way up has a CarMove.
CarMove* carMoveOf(tr::GameObject* object) {
  for (tr::GameObject* o = object; o; o = o->parent()) {
    if (auto* c = o->getComponent<CarMove>()) return c;
  }
  return nullptr;
}

void CarMove::start() {
  const int n = runState().level.level;
  level_ = runState().level.trafficGroup;
  const std::string who = "CarMove " + gameObject().name() + " (car " + std::to_string(carIndex) +
                          ", \"LevelNo\" " + std::to_string(n) + "): ";
  tr::GameObject* marker = childOf(childOf(initialPosition.get(), level_), carIndex);
  if (!marker) {
    tr::log::error(who + "no spawn marker; the car stays parked where it was built");
    return;
  }
  // The cast drops the fraction: a marker scaled 7.9 in x gives a speed of 7.
  Car_speed = static_cast<int>(marker->transform().localScale().x);
  transform().setPosition(marker->transform().position());
  transform().setRotation(marker->transform().rotation());
  // Waypoints set beforehand are dropped; the route is the children of the marker group, in child
  // order.
  destList.clear();
  if (tr::GameObject* route = childOf(childOf(dest_.get(), level_), carIndex)) {
    for (const auto& w : route->children()) destList.emplace_back(w);
  }
  // With no waypoints update() returns at once, since destno_ 0 is not below a count of 0.
  if (destList.empty()) tr::log::error(who + "no route waypoints; the car stays parked");
  redlight2 = engine().findWithTag("RedLightTrafficcar");
  redlight3 = engine().findWithTag("GreenLightTrafficCar1");
}

// One reason is enough to hold the car. update() then leaves position and destno_ alone, so the
// car later resumes the same leg.
bool CarMove::held() const {
  const RunState& run = runState();
  return tr::activeInHierarchy(helppanal) || run.levelcompleted || stopCar ||
         run.istrafficCarCollide || stopAi;
}

void CarMove::update() {
  if (held()) return;
  const auto count = static_cast<int>(destList.size());
  if (destno_ >= count) return;
  tr::GameObject* waypoint = destList[static_cast<std::size_t>(destno_)].get();
  if (!waypoint) return;
  tr::Transform& t = transform();
  const tr::Vec3 goal = waypoint->transform().position();
  // The step is speed times frame time: at speed 10 a frame of 0.02 s moves the car 0.2 units.
  t.setPosition(tr::math::moveTowards(t.position(), goal,
                                      static_cast<float>(Car_speed) * engine().time().deltaTime));
  if (track::sameCell(t.position(), goal)) {
    // Cars drive straight and take each waypoint's heading for the next leg.
    t.setRotation(waypoint->transform().rotation());
    // After the last waypoint the index wraps to 0: three waypoints run 0, 1, 2, 0.
    destno_ = destno_ + 1 >= count ? 0 : destno_ + 1;
  }
}

void CarMove::onTriggerEnter(tr::Collider& other) {
  tr::GameObject& o = other.gameObject();
  if (!o.compareTag("CarCollision")) return;
  CarMove* ahead = o.getComponent<CarMove>();
  // Stopping spreads back along a queue, from a car that is already stopped to the one that
  // touches it. The test against this keeps a car from being held by itself.
  if (ahead && ahead != this && ahead->stopCar) stopCar = true;
}

// The lamp is read again on each call, so a waiting car is released when the light changes. The
// first signal stops on a lit red lamp, the second on an unlit green one.
void CarMove::onTriggerStay(tr::Collider& other) {
  tr::GameObject& o = other.gameObject();
  // A lamp the level does not have leaves the rule as it is.
  if (o.compareTag("TrafficSignalBreak1") && redlight2) {
    stopCar = redlight2->activeInHierarchy();
  } else if (o.compareTag("TrafficSignalBreak2") && redlight3) {
    stopCar = !redlight3->activeInHierarchy();
  }
}

void CarMove::onTriggerExit(tr::Collider& other) {
  if (other.gameObject().compareTag("CarCollision")) stopCar = false;
}

void AI::onTriggerEnter(tr::Collider& other) {
  if (!other.gameObject().compareTag("CarLevel")) return;
  // The sensor's own car is looked up here, and the flag is stopAi, so clearing it on exit does
  // not release a car held by stopCar.
  if (CarMove* c = carMoveOf(&gameObject())) c->stopAi = true;
}

void AI::onTriggerExit(tr::Collider& other) {
  if (!other.gameObject().compareTag("CarLevel")) return;
  if (CarMove* c = carMoveOf(&gameObject())) c->stopAi = false;
}

void AIBack::onTriggerEnter(tr::Collider& other) {
  if (!other.gameObject().compareTag("CarAI")) return;
  // Here the car to stop is the one that owns the other collider, not the one this sensor sits on.
  if (CarMove* c = carMoveOf(&other.gameObject())) c->stopCar = true;
}

void AIBack::onTriggerExit(tr::Collider& other) {
  if (!other.gameObject().compareTag("CarAI")) return;
  if (CarMove* c = carMoveOf(&other.gameObject())) c->stopCar = false;
}

void CarMovement::start() {
  tr::GameObject* from = childOf(initialPosition.get(), carIndex);
  destinationobj = childOf(destObject.get(), carIndex);
  if (!from || !destinationobj) {
    tr::log::error("CarMovement " + gameObject().name() + ": no start or goal marker " +
                   std::to_string(carIndex) + "; the car stays where it was built");
    // The goal may have been found while the start marker was not; clearing it makes update()
    // leave the car alone.
    destinationobj = nullptr;
    return;
  }
  transform().setPosition(from->transform().position());
}

void CarMovement::update() {
  if (tr::activeInHierarchy(helppanal) || runState().levelcompleted) return;
  // The run state names one moving index at a time; cars with another index wait where they are.
  if (carIndex != runState().Moving_Car_Index) return;
  tr::GameObject* goal = destinationobj.get();
  if (!goal) return;
  transform().setPosition(tr::math::moveTowards(
      transform().position(), goal->transform().position(), kSpeed * engine().time().deltaTime));
}
