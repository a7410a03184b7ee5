// SPDX-License-Identifier: MIT
#pragma once
// Which keys work each driving action. Every action has two places for a key, and a key works
// one action at most: binding a key that another place holds swaps the two places' keys, so
// nothing is left bound twice. Escape is the back key on every screen (a phone's back button
// arrives as it) and is never bound.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/keys.h"

namespace tr {

enum class Action {
  SteerLeft,
  SteerRight,
  Throttle,
  Brake,
  Handbrake,
  Reverse,
  Headlights,
  Pause,
  Recover,
  Count
};
inline constexpr int kActionCount = static_cast<int>(Action::Count);

// "SteerLeft", "Throttle", ...: the name the stored bindings go by.
std::string_view actionName(Action action);

// Whether a player may put `key` on an action.
bool bindable(Key key);

class KeyBindings {
 public:
  static constexpr int kPlaces = 2;
  using Keys = std::array<std::optional<Key>, kPlaces>;
  struct Place {
    Action action;
    int index;  // 0 or 1
    bool operator==(const Place&) const = default;
  };
  struct Outcome {
    bool bound = false;
    // The place that held the key before; it now has the key the bound place had (or none).
    std::optional<Place> swapped;
  };

  // Arrows or WASD, Space, R, H, P and Backspace: the keys the README's controls name.
  static KeyBindings defaults();
  static const Keys& defaultKeys(Action action);

  const Keys& keys(Action action) const { return keys_[idx(action)]; }
  bool works(Action action, Key key) const;
  std::optional<Place> find(Key key) const;
  // Puts `key` at `place`; refused (bound false) for a key that cannot be bound or a place
  // out of range.
  Outcome bind(Place place, Key key);
  bool operator==(const KeyBindings&) const = default;

 private:
  friend KeyBindings bindingsFromTexts(const std::array<std::string, kActionCount>& texts,
                                       std::vector<std::string>* problems);
  static std::size_t idx(Action a) { return static_cast<std::size_t>(a); }
  std::array<Keys, kActionCount> keys_{};
};

// One action's keys as stored: their names joined by a comma, an empty place as nothing
// ("left,a", "space,", "," for none at all).
std::string keysText(const KeyBindings::Keys& keys);
// nullopt for a text that is not that form, names a key no one may bind or names one key twice.
std::optional<KeyBindings::Keys> parseKeysText(std::string_view text);

// The bindings from one stored text per action, in action order ("" where none is stored). An
// action without a text, or with a damaged one, takes its default keys less those a stored
// action holds; a key stored for two actions stays with the first. Each damaged text adds a
// line to `problems`.
KeyBindings bindingsFromTexts(const std::array<std::string, kActionCount>& texts,
                              std::vector<std::string>* problems);

}  // namespace tr
