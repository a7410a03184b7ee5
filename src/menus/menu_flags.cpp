/*
 * Gives the menu screens' class-wide integers their values before any scene starts.
 */
#include "menus/menu_flags.h"

int LevelSceneManager::No_of_Coins = 1000;
int FreeRideManager::No_of_Coins = 1000;
int FreeRideScenemanager::isfreeridescene = 0;
int FreeRideScenemanager::btnid = 0;
