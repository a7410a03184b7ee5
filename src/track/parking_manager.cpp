#include "track/parking_manager.h"

#include "platform/prefs.h"
#include "run_state/pref_keys.h"
#include "run_state/run_state.h"

void parkingManager::start() {
  const int level = tr::Prefs::getInt(pref::kLevelNo);
  pickupLevelNo_ = level == 6 ? 1 : level == 24 ? 2 : 0;
  const bool passengerLevel = level == 5 || level == 6 || level == 24;
  auto pick = [this](const tr::ObjectRef& list) -> tr::GameObject* {
    return list ? list->child(static_cast<std::size_t>(pickupLevelNo_)) : nullptr;
  };
  runState().passengerObj = pick(passengerList);
  runState().passengerSecondObj = pick(passengerSecondList);
  if (tr::GameObject* p = runState().passengerObj.get()) p->setActive(level == 5 || level == 6);
  if (tr::GameObject* p = runState().passengerSecondObj.get())
    p->setActive(level == 6 || level == 24);
  runState().anim =
      runState().passengerObj ? runState().passengerObj->getComponent<tr::Animator>() : nullptr;
  runState().anim1 = runState().passengerSecondObj
                         ? runState().passengerSecondObj->getComponent<tr::Animator>()
                         : nullptr;
  runState().destinationObj = pick(destinationList);
  runState().parkingObj = pick(parkingList);
  if (passengerLevel) {
    if (tr::GameObject* d = runState().destinationObj.get()) d->setActive(true);
    if (tr::GameObject* b = runState().parkingObj.get()) b->setActive(true);
  }
}
