// SPDX-License-Identifier: MIT
#include "run_state/audio_switches.h"

#include <algorithm>
#include <cmath>

#include "platform/prefs.h"
#include "run_state/pref_keys.h"

namespace {

// Loads and steps the volumes, which are floats in memory and whole tenths turned down in the
// store. The table ties each volume to its key, and both functions go through it. Both write to
// the shared audioSwitches() object.
struct VolumeKey {
  float AudioSwitches::*volume;
  std::string_view key;
};
constexpr VolumeKey kVolumeKeys[] = {
    {&AudioSwitches::masterVolume, pref::kMasterVolumeDown},
    {&AudioSwitches::musicVolume, pref::kMusicVolumeDown},
    {&AudioSwitches::effectsVolume, pref::kEffectsVolumeDown},
};

// A volume of 0.7 gives 10 - 7 = 3.
int tenthsDown(float volume) {
  return 10 - static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * 10.f));
}

}  // namespace

void loadAudioVolumes() {
  AudioSwitches& sw = audioSwitches();
  for (const VolumeKey& k : kVolumeKeys) {
    // A stored value out of range (an edited store) is read as the nearest end.
    sw.*k.volume = static_cast<float>(10 - std::clamp(tr::Prefs::getInt(k.key), 0, 10)) / 10.f;
  }
}

void stepAudioVolume(float AudioSwitches::*volume, int tenths) {
  AudioSwitches& sw = audioSwitches();
  // Turning up lowers the count: at 0.9, a step of 3 gives 1 - 3 = -2, clamped to 0, full volume.
  const int down = std::clamp(tenthsDown(sw.*volume) - tenths, 0, 10);
  sw.*volume = static_cast<float>(10 - down) / 10.f;
  for (const VolumeKey& k : kVolumeKeys) {
    if (k.volume == volume) tr::Prefs::setInt(k.key, down);
  }
}
