#pragma once
// The game's clips, each a recipe synthesised when first played.
namespace tr {
class AudioMixer;
}

namespace tr::audio {

void registerGameClips(AudioMixer& mixer);

}  // namespace tr::audio
