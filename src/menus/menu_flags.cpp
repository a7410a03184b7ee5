#include "menus/menu_flags.h"

int LevelSceneManager::No_of_Coins = 1000;
int FreeRideManager::No_of_Coins = 1000;
int FreeRideScenemanager::isfreeridescene = 0;
int FreeRideScenemanager::btnid = 0;

void registerMenuClassFields() {
  tr::ClassFields::add("LevelSceneManager::No_of_Coins", LevelSceneManager::No_of_Coins);
  tr::ClassFields::add("FreeRideManager::No_of_Coins", FreeRideManager::No_of_Coins);
  tr::ClassFields::add("FreeRideScenemanager::isfreeridescene",
                       FreeRideScenemanager::isfreeridescene);
  tr::ClassFields::add("FreeRideScenemanager::btnid", FreeRideScenemanager::btnid);
}
