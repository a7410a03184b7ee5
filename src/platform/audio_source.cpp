#include <cmath>

#include "platform/audio.h"

namespace tr {

void AudioSource::play() {
  if (!std::isfinite(volume)) volume = 0.f;
  if (!std::isfinite(pitch)) pitch = 1.f;
  playing_ = true;
  ++plays_;
}

void AudioSource::stop() {
  playing_ = false;
}

void AudioSource::start() {
  if (playOnAwake) play();
}

void AudioSource::describe(Members& m) {
  m.field("clip", clip);
  m.field("volume", volume);
  m.field("pitch", pitch);
  m.field("loop", loop);
  m.property<bool>(
      "isPlaying", [this] { return isPlaying(); }, [this](bool on) { on ? play() : stop(); });
  m.op("Play", [this] { play(); });
  m.op("Stop", [this] { stop(); });
}

}  // namespace tr
