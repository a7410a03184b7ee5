#include "track/hazards/bus.h"

#include "track/arrival.h"
#include "track/roll_stone.h"

namespace hazards {

bool Bus::arm(RollStone& car, int) {
  tr::GameObject* volume = childOf(childOf(car.surprizeTriggerPositionBus.get(), kGroup), 0);
  if (!car.rollingBus || !car.busdestPoint || !volume) {
    missing("the level has no bus, no bus destination or no \"Bus\" volume");
    return false;
  }
  car.rollingBus->setActive(true);
  volume->setActive(true);
  return true;
}

void Bus::meet(RollStone&, const tr::GameObject& volume) {
  if (volume.compareTag(kTrigger)) driving_ = true;
  if (volume.compareTag(kObstacle)) collided_ = true;
}

void Bus::move(RollStone& car) {
  if (!driving_ || collided_) return;
  tr::GameObject* bus = car.rollingBus.get();
  tr::GameObject* dest = car.busdestPoint.get();
  if (!bus || !dest || !bus->activeSelf()) return;
  tr::Transform& t = bus->transform();
  const tr::Vec3 goal = dest->transform().position();
  t.setPosition(tr::math::moveTowards(t.position(), goal, speed_ * car.engine().time().deltaTime));
  if (track::sameCell(t.position(), goal)) bus->setActive(false);
}

}  // namespace hazards
