#pragma once
// Public fields and operations of a component, by the names the game uses in code. The drive
// protocol, button bindings and delayed calls reach components through this.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/engine/object_ref.h"
#include "platform/math.h"

namespace tr {

// A value read and written through operations, for fields whose writes must be checked or
// must act (a body's kinematic flag, a measured velocity).
template <class T>
struct Property {
  std::function<T()> get;
  std::function<void(T)> set;
};

using FieldSlot = std::variant<bool*, int*, float*, std::string*, Vec2*, Vec3*, Vec4*, ObjectRef*,
                               AnyComponentRef*, std::vector<ObjectRef>*, Property<bool>,
                               Property<int>, Property<float>, Property<Vec3>>;

using Operation = std::variant<std::function<void()>, std::function<void(int)>>;

// A component's describe() names its members on this visitor; the visitor keeps the one it was
// asked for, or lists them all.
class Members {
 public:
  static Members findField(std::string_view name) { return Members(Mode::Field, name); }
  static Members findOperation(std::string_view name) { return Members(Mode::Operation, name); }
  static Members listAll() { return Members(Mode::List, {}); }

  template <class T>
  void field(std::string_view name, T& value) {
    if (mode_ == Mode::List) {
      fieldNames_.emplace_back(name);
    } else if (mode_ == Mode::Field && name == target_) {
      if constexpr (std::is_base_of_v<AnyComponentRef, T>) {
        field_ = static_cast<AnyComponentRef*>(&value);
      } else {
        field_ = &value;
      }
    }
  }

  template <class T, class Get, class Set>
  void property(std::string_view name, Get&& get, Set&& set) {
    if (mode_ == Mode::List) {
      fieldNames_.emplace_back(name);
    } else if (mode_ == Mode::Field && name == target_) {
      field_ = Property<T>{std::forward<Get>(get), std::forward<Set>(set)};
    }
  }

  template <class F>
  void op(std::string_view name, F&& fn) {
    if (mode_ == Mode::List) {
      opNames_.emplace_back(name);
    } else if (mode_ == Mode::Operation && name == target_) {
      if constexpr (std::is_invocable_v<F, int>) {
        op_ = std::function<void(int)>(std::forward<F>(fn));
      } else {
        op_ = std::function<void()>(std::forward<F>(fn));
      }
    }
  }

  const std::optional<FieldSlot>& foundField() const { return field_; }
  const std::optional<Operation>& foundOperation() const { return op_; }
  const std::vector<std::string>& fieldNames() const { return fieldNames_; }
  const std::vector<std::string>& operationNames() const { return opNames_; }

 private:
  enum class Mode { Field, Operation, List };
  Members(Mode mode, std::string_view target) : mode_(mode), target_(target) {}

  Mode mode_;
  std::string_view target_;
  std::optional<FieldSlot> field_;
  std::optional<Operation> op_;
  std::vector<std::string> fieldNames_;
  std::vector<std::string> opNames_;
};

class Component;

std::optional<FieldSlot> findField(Component& component, std::string_view name);

// Calls the named operation; returns an error text when it does not exist or the argument does
// not fit (an int operation needs one, a plain one takes none).
std::optional<std::string> callOperation(Component& component, std::string_view op,
                                         std::optional<int> arg);

// Class-wide fields, reached as "Class::field". Each game module registers its own.
class ClassFields {
 public:
  template <class T>
  static void add(std::string name, T& value) {
    if constexpr (std::is_base_of_v<AnyComponentRef, T>) {
      table()[std::move(name)] = FieldSlot(static_cast<AnyComponentRef*>(&value));
    } else {
      table()[std::move(name)] = FieldSlot(&value);
    }
  }
  static std::optional<FieldSlot> find(std::string_view name);
  static std::vector<std::string> names();

 private:
  static std::map<std::string, FieldSlot, std::less<>>& table();
};

}  // namespace tr
