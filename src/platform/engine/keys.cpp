// SPDX-License-Identifier: MIT
#include "platform/engine/keys.h"

#include <array>
#include <cctype>

namespace tr {

namespace {
// Translates between keys and their names by position in one table, so the names must stand in the
// order of the Key enum. keyFromName turns a matching index into a Key, keyName goes the other
// way, and keyLabel builds on keyName for display.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kKeyNames = {
    "escape", "space", "return", "tab", "backspace", "left", "right", "up", "down", "a", "b", "c",
    "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t", "u", "v",
    "w", "x", "y", "z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "left shift", "left ctrl",
    "f1", "f2", "f3", "f4",
    // Names only of letters, digits and spaces: a list of keys is written with commas.
    "f5", "f6", "f7", "f8", "f9", "f10", "f12", "right shift", "right ctrl", "left alt",
    "right alt", "insert", "delete", "home", "end", "page up", "page down", "comma", "period",
    "slash", "semicolon", "apostrophe", "left bracket", "right bracket", "backslash", "minus",
    "equals", "grave", "kp 0", "kp 1", "kp 2", "kp 3", "kp 4", "kp 5", "kp 6", "kp 7", "kp 8",
    "kp 9", "kp plus", "kp minus", "kp multiply", "kp divide", "kp period"};
// With too few names the array's tail is filled with empty views, so checking the last one catches
// a missing name anywhere. Names in the wrong order pass unnoticed.
static_assert(!kKeyNames.back().empty(), "every key has its name");
}  // namespace

std::optional<Key> keyFromName(std::string_view name) {
  // This alias works one way: keyName gives "escape" for the same key.
  if (name == "back") return Key::Escape;  // the device back key
  for (std::size_t i = 0; i < kKeyNames.size(); ++i) {
    if (kKeyNames[i] == name) return static_cast<Key>(i);
  }
  return std::nullopt;
}

std::string_view keyName(Key key) {
  return kKeyNames.at(static_cast<std::size_t>(key));
}

std::string keyLabel(Key key) {
  std::string label(keyName(key));
  // toupper needs a value in unsigned char range, and a plain char may be negative.
  for (char& c : label) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return label;
}

}  // namespace tr
