#include "level_play/check_point_manager.h"

bool CheckPointManager::levelcompleted = false;
int CheckPointManager::Moving_Car_Index = 0;
bool CheckPointManager::isdelayy = false;

void CheckPointManager::resetClassFlags() {
  levelcompleted = false;
  Moving_Car_Index = 0;
  isdelayy = false;
}

void CheckPointManager::registerClassFields() {
  tr::ClassFields::add("CheckPointManager::levelcompleted", levelcompleted);
  tr::ClassFields::add("CheckPointManager::Moving_Car_Index", Moving_Car_Index);
  tr::ClassFields::add("CheckPointManager::isdelayy", isdelayy);
}
