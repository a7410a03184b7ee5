/*
 * Starting playback replaces a non-finite volume with silence and a non-finite pitch with 1, then
 * counts the play.
 */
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

}  // namespace tr
