// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <vector>

// The game's clips, each a recipe synthesised when first played.
namespace tr {
class AudioMixer;
}

namespace tr::audio {

void registerGameClips(AudioMixer& mixer);
// The clips that take long enough to make that they are best made ahead, off the main thread.
std::vector<std::string> slowGameClips();
// Of those, the ones the menus play.
std::vector<std::string> menuClips();

}  // namespace tr::audio
