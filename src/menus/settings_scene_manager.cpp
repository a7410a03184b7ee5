#include "menus/settings_scene_manager.h"

bool SettingsSceneManager::music = true;
bool SettingsSceneManager::sound = true;
