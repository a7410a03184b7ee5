#include "track/parking_manager.h"

#include "platform/prefs.h"

tr::ObjectRef parkingManager::passengerObj;
tr::ObjectRef parkingManager::passengerSecondObj;
tr::ObjectRef parkingManager::destinationObj;
tr::ObjectRef parkingManager::parkingObj;
bool parkingManager::passengerReverseCamera = false;
tr::Ref<tr::Animator> parkingManager::anim;
tr::Ref<tr::Animator> parkingManager::anim1;

void parkingManager::registerClassFields() {
  tr::ClassFields::add("parkingManager::passengerObj", passengerObj);
  tr::ClassFields::add("parkingManager::passengerSecondObj", passengerSecondObj);
  tr::ClassFields::add("parkingManager::destinationObj", destinationObj);
  tr::ClassFields::add("parkingManager::parkingObj", parkingObj);
  tr::ClassFields::add("parkingManager::passengerReverseCamera", passengerReverseCamera);
  tr::ClassFields::add("parkingManager::anim", anim);
  tr::ClassFields::add("parkingManager::anim1", anim1);
}

void parkingManager::start() {
  const int level = tr::Prefs::getInt("LevelNo");
  pickupLevelNo_ = level == 6 ? 1 : level == 24 ? 2 : 0;
  const bool passengerLevel = level == 5 || level == 6 || level == 24;
  auto pick = [this](const tr::ObjectRef& list) -> tr::GameObject* {
    return list ? list->child(static_cast<std::size_t>(pickupLevelNo_)) : nullptr;
  };
  passengerObj = pick(passengerList);
  passengerSecondObj = pick(passengerSecondList);
  if (tr::GameObject* p = passengerObj.get()) p->setActive(level == 5 || level == 6);
  if (tr::GameObject* p = passengerSecondObj.get()) p->setActive(level == 6 || level == 24);
  anim = passengerObj ? passengerObj->getComponent<tr::Animator>() : nullptr;
  anim1 = passengerSecondObj ? passengerSecondObj->getComponent<tr::Animator>() : nullptr;
  destinationObj = pick(destinationList);
  parkingObj = pick(parkingList);
  if (passengerLevel) {
    if (tr::GameObject* d = destinationObj.get()) d->setActive(true);
    if (tr::GameObject* b = parkingObj.get()) b->setActive(true);
  }
}

void parkingManager::describe(tr::Members& m) {
  m.field("gameSceneManagerObj", gameSceneManagerObj);
  m.field("passengerList", passengerList);
  m.field("passengerSecondList", passengerSecondList);
  m.field("destinationList", destinationList);
  m.field("parkingList", parkingList);
}
