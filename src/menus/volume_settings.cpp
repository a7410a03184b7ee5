// SPDX-License-Identifier: MIT
#include "menus/volume_settings.h"

#include <cmath>
#include <string>

#include "run_state/audio_switches.h"

namespace {
// Shows the three shared volumes and lets buttons step them. The button methods change only the
// shared values, and the next update passes them to this function, which writes a bar or text only
// when it differs.
void show(tr::Image* bar, tr::Text* text, float volume) {
  if (bar && bar->fillAmount != volume) bar->fillAmount = volume;
  // Rounds to the nearest whole percent: 0.699 becomes 69.9 and reads 70%, where a plain cast
  // would give 69.
  const std::string percent = std::to_string(std::lround(volume * 100.f)) + "%";
  if (text && text->text != percent) text->text = percent;
}
}  // namespace

void VolumeSettings::start() {
  loadAudioVolumes();
}

void VolumeSettings::update() {
  const AudioSwitches& sw = audioSwitches();
  show(masterBar.get(), masterText.get(), sw.masterVolume);
  show(musicBar.get(), musicText.get(), sw.musicVolume);
  show(effectsBar.get(), effectsText.get(), sw.effectsVolume);
}

void VolumeSettings::masterUp() {
  stepAudioVolume(&AudioSwitches::masterVolume, 1);
}
void VolumeSettings::masterDown() {
  stepAudioVolume(&AudioSwitches::masterVolume, -1);
}
void VolumeSettings::musicUp() {
  stepAudioVolume(&AudioSwitches::musicVolume, 1);
}
void VolumeSettings::musicDown() {
  stepAudioVolume(&AudioSwitches::musicVolume, -1);
}
void VolumeSettings::effectsUp() {
  stepAudioVolume(&AudioSwitches::effectsVolume, 1);
}
void VolumeSettings::effectsDown() {
  stepAudioVolume(&AudioSwitches::effectsVolume, -1);
}
