// SPDX-License-Identifier: MIT
#pragma once
// The player's music and sound-effect switches: the settings screen keeps them in the store, and
// every scene reads them before music or a sound effect plays. They outlive a level, so they are
// not in the run state that each level's start resets. The drive protocol reaches them by the
// names of the screen that sets them.
struct AudioSwitches {
  bool music = true;  // music on
  bool sound = true;  // sound effects on
  // The player's volumes, 0 … 1 in tenths, under the switches: a switch off silences its sounds
  // whatever its volume.
  float masterVolume = 1.f;
  float musicVolume = 1.f;
  float effectsVolume = 1.f;

  static void describe(auto& v) {
    v.field("SettingsSceneManager::music", &AudioSwitches::music);
    v.field("SettingsSceneManager::sound", &AudioSwitches::sound);
    v.field("SettingsSceneManager::masterVolume", &AudioSwitches::masterVolume);
    v.field("SettingsSceneManager::musicVolume", &AudioSwitches::musicVolume);
    v.field("SettingsSceneManager::effectsVolume", &AudioSwitches::effectsVolume);
  }
};

AudioSwitches& audioSwitches();

// The volumes from the store, which keeps how many tenths each is turned down: a fresh install,
// with no keys, plays at full.
void loadAudioVolumes();
// Moves one volume (a member of AudioSwitches) by `tenths` within 0 … 1 and stores it.
void stepAudioVolume(float AudioSwitches::*volume, int tenths);
