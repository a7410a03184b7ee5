#include "track/parking_manager.h"

#include "run_state/run_state.h"

void parkingManager::start() {
  const LevelRules& rules = runState().level;
  pickupLevelNo_ = rules.passengerSet;
  auto pick = [this](const tr::ObjectRef& list) -> tr::GameObject* {
    return list ? list->child(static_cast<std::size_t>(pickupLevelNo_)) : nullptr;
  };
  RunState& run = runState();
  run.passengerObj = pick(passengerList);
  run.passengerSecondObj = pick(passengerSecondList);
  if (tr::GameObject* p = run.passengerObj.get()) p->setActive(rules.firstPassenger);
  if (tr::GameObject* p = run.passengerSecondObj.get()) p->setActive(rules.secondPassenger);
  run.anim = run.passengerObj ? run.passengerObj->getComponent<tr::Animator>() : nullptr;
  run.anim1 =
      run.passengerSecondObj ? run.passengerSecondObj->getComponent<tr::Animator>() : nullptr;
  run.destinationObj = pick(destinationList);
  run.parkingObj = pick(parkingList);
  if (rules.passengers()) {
    if (tr::GameObject* d = run.destinationObj.get()) d->setActive(true);
    if (tr::GameObject* b = run.parkingObj.get()) b->setActive(true);
  }
}
