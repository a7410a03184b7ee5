// SPDX-License-Identifier: MIT
#pragma once
// The car's clips beyond its engine: tyres, surfaces, wind, brakes, knocks, water.
namespace tr {
class AudioMixer;
}

namespace tr::audio {

void registerCarClips(AudioMixer& mixer);

}  // namespace tr::audio
