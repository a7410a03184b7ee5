/*
 * Creates the single RunState on first use and walks its describe() list to register a slot for
 * each listed field.
 */
#include "run_state/run_state.h"

namespace {

struct Registrar {
  template <class T>
  void field(std::string_view name, T RunState::*member) {
    tr::ClassFields::add(std::string(name), tr::surface_detail::slotOf(runState().*member));
  }
};

}  // namespace

RunState& runState() {
  static RunState state;
  return state;
}

void registerRunStateFields() {
  Registrar registrar;
  RunState::describe(registrar);
}
