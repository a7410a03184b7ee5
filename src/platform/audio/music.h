// SPDX-License-Identifier: MIT
#pragma once
// The game's music: a piece for the menus and one for each environment.
namespace tr {
class AudioMixer;
}

namespace tr::audio {

void registerMusic(AudioMixer& mixer);

}  // namespace tr::audio
