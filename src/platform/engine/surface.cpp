// SPDX-License-Identifier: MIT
#include "platform/engine/surface.h"

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/log.h"

namespace tr {

namespace surface_detail {

// Looks up a component's fields and operations by name and reads or runs them through the table
// its class describes. findField() and callOperation() ask the component for its table, then
// SurfaceTable scans its entries in listed order, so the first match wins. ClassFields is a
// separate, process-wide map for values that belong to no single component.
void unlisted(std::string_view type, std::string_view what) {
  log::error(std::string(type) + ": " + std::string(what) + " is not listed in its describe()");
  std::abort();
}

}  // namespace surface_detail

std::optional<FieldSlot> SurfaceTable::field(Component& c, std::string_view name) const {
  for (const FieldEntry& f : fields_) {
    // The slot is made for this component and refers into it, so it must not outlive it.
    if (f.name == name) return f.slot(c);
  }
  return std::nullopt;
}

// An empty result means success and text means failure. An int operation called without a value,
// such as dim on Lamp, gives "Lamp.dim needs an int argument" and runs nothing.
std::optional<std::string> SurfaceTable::call(Component& c, std::string_view op,
                                              std::optional<int> arg) const {
  const std::string where = std::string(type_) + "." + std::string(op);
  for (const OperationEntry& o : operations_) {
    if (o.name != op) continue;
    if (o.takesInt && !arg) return where + " needs an int argument";
    if (!o.takesInt && arg) return where + " takes no argument";
    // The operation may reload the scene it lives in; that waits until it has returned.
    Engine::DispatchScope scope(c.engine());
    // Every stored runner takes an int; for a plain operation the 0 passed here is ignored.
    o.run(c, arg.value_or(0));
    return std::nullopt;
  }
  return "no operation " + where;
}

bool SurfaceTable::hasOperation(std::string_view op) const {
  for (const OperationEntry& o : operations_) {
    if (o.name == op) return true;
  }
  return false;
}

std::vector<std::string_view> SurfaceTable::fieldNames() const {
  std::vector<std::string_view> out;
  for (const FieldEntry& f : fields_) out.push_back(f.name);
  return out;
}

std::vector<std::string_view> SurfaceTable::operationNames() const {
  std::vector<std::string_view> out;
  for (const OperationEntry& o : operations_) out.push_back(o.name);
  return out;
}

std::optional<FieldSlot> findField(Component& component, std::string_view name) {
  return component.surface().field(component, name);
}

std::optional<std::string> callOperation(Component& component, std::string_view op,
                                         std::optional<int> arg) {
  return component.surface().call(component, op, arg);
}

// Being local to the function, the map is created on first use, so it is ready even for a
// registration made during static initialisation.
std::map<std::string, FieldSlot, std::less<>>& ClassFields::table() {
  static std::map<std::string, FieldSlot, std::less<>> t;
  return t;
}

void ClassFields::add(std::string name, FieldSlot slot) {
  // Adding a name again replaces its slot.
  table()[std::move(name)] = std::move(slot);
}

std::optional<FieldSlot> ClassFields::find(std::string_view name) {
  auto& t = table();
  // The map's transparent comparison lets a string_view be looked up without building a string.
  auto it = t.find(name);
  if (it == t.end()) return std::nullopt;
  return it->second;
}

std::vector<std::string> ClassFields::names() {
  std::vector<std::string> out;
  // Names come out sorted, as the map orders them, not in order of registration.
  for (auto& [k, v] : table()) out.push_back(k);
  return out;
}

}  // namespace tr
