#pragma once
// The player's music and sound-effect switches: the settings screen keeps them in the store, and
// every scene reads them before music or a sound effect plays. They outlive a level, so they are
// not in the run state that each level's start resets. The drive protocol reaches them by the
// names of the screen that sets them.
struct AudioSwitches {
  bool music = true;  // music on
  bool sound = true;  // sound effects on

  static void describe(auto& v) {
    v.field("SettingsSceneManager::music", &AudioSwitches::music);
    v.field("SettingsSceneManager::sound", &AudioSwitches::sound);
  }
};

AudioSwitches& audioSwitches();
