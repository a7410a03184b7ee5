// SPDX-License-Identifier: MIT
#include "run_state/run_state.h"

#include "run_state/audio_switches.h"
#include "run_state/replay_watch.h"

namespace {

// Names each member of `state` as a class-wide field.
template <class State>
struct Registrar {
  State& state;
  template <class T>
  void field(std::string_view name, T State::*member) {
    tr::ClassFields::add(std::string(name), tr::surface_detail::slotOf(state.*member));
  }
};

}  // namespace

AudioSwitches& audioSwitches() {
  static AudioSwitches switches;
  return switches;
}

// Built on the first call and kept until the program ends. A reset assigns over this same object,
// so references to it stay valid.
RunState& runState() {
  static RunState state;
  return state;
}

// Names come from the describe() lists, so a value added to one of these structs needs its own
// line there to be registered here.
void registerRunStateFields() {
  Registrar<RunState> run{runState()};
  RunState::describe(run);
  Registrar<AudioSwitches> audio{audioSwitches()};
  AudioSwitches::describe(audio);
  Registrar<ReplayWatch> watch{replayWatch()};
  ReplayWatch::describe(watch);
}
