// SPDX-License-Identifier: MIT
#include "track/hazards/hazard.h"

#include "platform/audio.h"
#include "platform/log.h"
#include "run_state/audio_switches.h"

namespace hazards {

// Helpers the hazards share to report a missing piece, find scene objects and play sounds; the
// lookups pass null through, so calls can nest and the caller tests only the last result.
void missing(std::string_view what) {
  tr::log::error("RollStone: " + std::string(what) + "; that hazard stays idle");
}

tr::GameObject* childOf(tr::GameObject* o, int index) {
  return o && index >= 0 ? o->child(static_cast<std::size_t>(index)) : nullptr;
}

tr::GameObject* first(const std::vector<tr::ObjectRef>& list) {
  return list.empty() ? nullptr : list.front().get();
}

void sound(tr::GameObject* on, const char* clip) {
  tr::AudioSource* s = on ? on->getComponent<tr::AudioSource>() : nullptr;
  if (!s || !audioSwitches().sound) return;
  // The named clip stays on the source, so a later call without a name plays it too.
  if (clip) s->clip = clip;
  s->play();
}

}  // namespace hazards
