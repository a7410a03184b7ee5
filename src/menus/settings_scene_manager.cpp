#include "menus/settings_scene_manager.h"

bool SettingsSceneManager::music = true;
bool SettingsSceneManager::sound = true;

void SettingsSceneManager::registerClassFields() {
  tr::ClassFields::add("SettingsSceneManager::music", music);
  tr::ClassFields::add("SettingsSceneManager::sound", sound);
}
