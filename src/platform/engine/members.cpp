/*
 * Finds component fields and operations by name. Each component lookup builds a Members visitor
 * holding the wanted name, passes it to the component's describe(), and reads back what the
 * visitor kept. Class-wide fields come from one shared table instead.
 */
#include "platform/engine/members.h"

#include "platform/engine/component.h"

namespace tr {

std::optional<FieldSlot> findField(Component& component, std::string_view name) {
  Members m = Members::findField(name);
  component.describe(m);
  // If describe() names a field twice, the later one wins, as each match overwrites the slot.
  return m.foundField();
}

std::optional<std::string> callOperation(Component& component, std::string_view op,
                                         std::optional<int> arg) {
  Members m = Members::findOperation(op);
  component.describe(m);
  const auto& found = m.foundOperation();
  std::string where = std::string(component.typeName()) + "." + std::string(op);
  if (!found) return "no operation " + where;
  if (auto* plain = std::get_if<std::function<void()>>(&*found)) {
    if (arg) return where + " takes no argument";
    (*plain)();
    return std::nullopt;
  }
  if (!arg) return where + " needs an int argument";
  std::get<std::function<void(int)>> (*found)(*arg);
  return std::nullopt;
}

// The static inside the function is built on first use, so add() may run during static
// initialization in any order.
std::map<std::string, FieldSlot, std::less<>>& ClassFields::table() {
  static std::map<std::string, FieldSlot, std::less<>> t;
  return t;
}

std::optional<FieldSlot> ClassFields::find(std::string_view name) {
  auto& t = table();
  auto it = t.find(name);
  if (it == t.end()) return std::nullopt;
  // The slot is a copy, but the pointer in it still leads to the registered variable.
  return it->second;
}

std::vector<std::string> ClassFields::names() {
  std::vector<std::string> out;
  for (auto& [k, v] : table()) out.push_back(k);
  return out;
}

}  // namespace tr
