// SPDX-License-Identifier: MIT
#pragma once
// The world's clips: the bus's horn, the falling tree, the rolling stone, each place's ambience.
namespace tr {
class AudioMixer;
}

namespace tr::audio {

void registerWorldClips(AudioMixer& mixer);

}  // namespace tr::audio
