#include "track/parking_manager.h"

tr::ObjectRef parkingManager::passengerObj;
tr::ObjectRef parkingManager::passengerSecondObj;
tr::ObjectRef parkingManager::destinationObj;
tr::ObjectRef parkingManager::parkingObj;
bool parkingManager::passengerReverseCamera = false;

void parkingManager::registerClassFields() {
  tr::ClassFields::add("parkingManager::passengerObj", passengerObj);
  tr::ClassFields::add("parkingManager::passengerSecondObj", passengerSecondObj);
  tr::ClassFields::add("parkingManager::destinationObj", destinationObj);
  tr::ClassFields::add("parkingManager::parkingObj", parkingObj);
  tr::ClassFields::add("parkingManager::passengerReverseCamera", passengerReverseCamera);
}
