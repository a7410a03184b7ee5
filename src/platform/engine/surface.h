// SPDX-License-Identifier: MIT
#pragma once
// A component's public surface, declared once: its type name and a static describe() naming its
// fields, properties, operations and class-wide fields by member pointer. The drive protocol,
// delayed calls and button bindings all read the one table built from it.
//
//   class Lamp : public tr::WithSurface<Lamp> {
//    public:
//     static constexpr const char* kType = "Lamp";
//     float brightness = 1.f;
//     static int lit;                       // class-wide, reached as "Lamp::lit"
//     void toggle();
//     void dim(int percent);
//     static void describe(auto& s) {
//       s.field("brightness", &Lamp::brightness);
//       s.property("on", &Lamp::on_, &Lamp::setOn);   // read through, written through a setter
//       s.op("toggle", &Lamp::toggle);
//       s.op("dim", &Lamp::dim);
//       s.classField("lit", &lit);
//     }
//   };
//
//   button.bind(lampObject, &Lamp::toggle);   // a wrong member fails to compile
//   lamp.invoke(&Lamp::toggle, 2.0);          // a delayed call, by the same table
#include <concepts>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/describe.h"
#include "platform/engine/object_ref.h"
#include "platform/math.h"

namespace tr {

class Component;

// A value read and written through operations, for fields whose writes must be checked or
// must act (a body's kinematic flag, a measured velocity). No `set`: read-only.
template <class T>
struct Property {
  std::function<T()> get;
  std::function<void(T)> set;
};

using FieldSlot = std::variant<bool*, int*, float*, std::string*, Vec2*, Vec3*, Vec4*, ObjectRef*,
                               AnyComponentRef*, std::vector<ObjectRef>*, Property<bool>,
                               Property<int>, Property<float>, Property<Vec3>>;

namespace surface_detail {

template <class T>
FieldSlot slotOf(T& value) {
  if constexpr (std::is_base_of_v<AnyComponentRef, T>) {
    return static_cast<AnyComponentRef*>(&value);
  } else {
    return &value;
  }
}

[[noreturn]] void unlisted(std::string_view type, std::string_view what);

}  // namespace surface_detail

// The surface of one component class, by name: what the drive protocol and delayed calls use.
class SurfaceTable {
 public:
  std::string_view typeName() const { return type_; }
  std::optional<FieldSlot> field(Component& c, std::string_view name) const;
  // Calls the named operation; an error text when it does not exist or the argument does not fit
  // (an int operation needs one, a plain one takes none).
  std::optional<std::string> call(Component& c, std::string_view op, std::optional<int> arg) const;
  bool hasOperation(std::string_view op) const;
  std::vector<std::string_view> fieldNames() const;
  std::vector<std::string_view> operationNames() const;
  // Class-wide fields, each with its "Class::field" name.
  const std::vector<std::pair<std::string, FieldSlot>>& classFields() const { return classFields_; }

 protected:
  explicit SurfaceTable(std::string_view type) : type_(type) {}

  struct FieldEntry {
    std::string_view name;
    std::function<FieldSlot(Component&)> slot;
  };
  struct OperationEntry {
    std::string_view name;
    bool takesInt;
    std::function<void(Component&, int)> run;
  };
  std::string_view type_;
  std::vector<FieldEntry> fields_;
  std::vector<OperationEntry> operations_;
  std::vector<std::pair<std::string, FieldSlot>> classFields_;
};

// The table of component class C, filled by C::describe(). Members of a base class may be named
// too (a base's describe(auto&) can be called from the derived one).
template <class C>
class Surface final : public SurfaceTable {
 public:
  explicit Surface(std::string_view type) : SurfaceTable(type) {}

  // `access` is a data member pointer, or a function from C& to a reference (a nested member).
  template <class Access>
  void field(std::string_view name, Access access) {
    fields_.push_back({name, [access](Component& c) {
                         return surface_detail::slotOf(std::invoke(access, self(c)));
                       }});
  }

  // Read through `get` (a data member pointer or a member function); written through `set`
  // (a member function taking the value) unless it is nullptr.
  template <class Get, class Set = std::nullptr_t>
  void property(std::string_view name, Get get, Set set = nullptr) {
    using T = std::remove_cvref_t<std::invoke_result_t<Get, C&>>;
    fields_.push_back(
        {name, [get, set](Component& c) {
           C& o = self(c);
           Property<T> p{[&o, get] { return static_cast<T>(std::invoke(get, o)); }, nullptr};
           if constexpr (!std::is_null_pointer_v<Set>) {
             p.set = [&o, set](T v) { std::invoke(set, o, v); };
           } else {
             (void)set;  // a read-only property: nothing to write through
           }
           return FieldSlot(std::move(p));
         }});
  }

  void op(std::string_view name, void (C::*fn)()) {
    operations_.push_back({name, false, [fn](Component& c, int) { (self(c).*fn)(); }});
    pointers_.emplace_back(name, fn);
  }
  void op(std::string_view name, void (C::*fn)(int)) {
    operations_.push_back({name, true, [fn](Component& c, int arg) { (self(c).*fn)(arg); }});
    pointers_.emplace_back(name, fn);
  }
  // A flag operation takes an int argument on the protocol and in bindings: 0 is false.
  void op(std::string_view name, void (C::*fn)(bool)) {
    operations_.push_back({name, true, [fn](Component& c, int arg) { (self(c).*fn)(arg != 0); }});
    pointers_.emplace_back(name, fn);
  }

  // An operation of a family that differs only by a value each carries (one per level of a
  // strip, as many as the data has): `fn(c)` runs it. No member pointer names it, so bindings
  // reach it by its name, which must live as long as the table.
  template <class Fn>
  requires(std::invocable<const Fn&, C&> &&
           !std::is_member_function_pointer_v<Fn>) void op(std::string_view name, Fn fn) {
    operations_.push_back({name, false, [fn](Component& c, int) { fn(self(c)); }});
  }

  template <class T>
  void classField(std::string_view name, T* value) {
    classFields_.emplace_back(std::string(type_) + "::" + std::string(name),
                              surface_detail::slotOf(*value));
  }

  // The name an operation is listed under; a programmer error (the process stops with a message)
  // when the table does not list it.
  template <class Fn>
  std::string_view nameOf(Fn fn) const {
    for (const auto& [name, p] : pointers_) {
      if (const Fn* f = std::get_if<Fn>(&p); f && *f == fn) return name;
    }
    surface_detail::unlisted(type_, "an operation passed by member pointer");
  }

 private:
  static C& self(Component& c) { return static_cast<C&>(c); }
  using Pointer = std::variant<void (C::*)(), void (C::*)(int), void (C::*)(bool)>;
  std::vector<std::pair<std::string_view, Pointer>> pointers_;
};

// The one table of C, built on first use from C::kType and C::describe().
template <class C>
const Surface<C>& surfaceOf() {
  static const Surface<C> table = [] {
    Surface<C> s(C::kType);
    if constexpr (DescribedFor<C, Surface<C>>) C::describe(s);
    return s;
  }();
  return table;
}

std::optional<FieldSlot> findField(Component& component, std::string_view name);
std::optional<std::string> callOperation(Component& component, std::string_view op,
                                         std::optional<int> arg);

// Class-wide fields, reached as "Class::field": those a component's table names, and the run
// state's (registered by the game at start-up).
class ClassFields {
 public:
  static void add(std::string name, FieldSlot slot);
  template <class C>
  static void addFrom() {
    for (const auto& [name, slot] : surfaceOf<C>().classFields()) add(name, slot);
  }
  static std::optional<FieldSlot> find(std::string_view name);
  static std::vector<std::string> names();

 private:
  static std::map<std::string, FieldSlot, std::less<>>& table();
};

}  // namespace tr
