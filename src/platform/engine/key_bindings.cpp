// SPDX-License-Identifier: MIT
#include "platform/engine/key_bindings.h"

namespace tr {

namespace {

// Holds the default keys of each action, changes them one place at a time, and turns them into
// stored text and back. Tables and key arrays are indexed by the Action value, so their rows must
// follow the enum's order. Both bind and bindingsFromTexts keep a key in one place at most: bind
// by swapping, bindingsFromTexts by marking keys as taken while it fills the table directly.
constexpr std::array<std::string_view, kActionCount> kActionNames = {
    "SteerLeft", "SteerRight", "Throttle", "Brake",  "Handbrake",
    "Reverse",   "Headlights", "Pause",    "Recover"};

using Keys = KeyBindings::Keys;

const std::array<Keys, kActionCount>& defaultTable() {
  static const std::array<Keys, kActionCount> table = {{
      {Key::Left, Key::A},
      {Key::Right, Key::D},
      {Key::Up, Key::W},
      {Key::Down, Key::S},
      {Key::Space, std::nullopt},
      {Key::R, std::nullopt},
      {Key::H, std::nullopt},
      {Key::P, std::nullopt},
      {Key::Backspace, std::nullopt},
  }};
  return table;
}

}  // namespace

std::string_view actionName(Action action) {
  return kActionNames.at(static_cast<std::size_t>(action));
}

bool bindable(Key key) {
  return key != Key::Escape && key != Key::Count;
}

KeyBindings KeyBindings::defaults() {
  KeyBindings b;
  b.keys_ = defaultTable();
  return b;
}

const KeyBindings::Keys& KeyBindings::defaultKeys(Action action) {
  return defaultTable().at(idx(action));
}

bool KeyBindings::works(Action action, Key key) const {
  for (const auto& k : keys(action)) {
    if (k == key) return true;
  }
  return false;
}

// Scans in action order, then place order. As no key is held twice, the first match is the only
// one.
std::optional<KeyBindings::Place> KeyBindings::find(Key key) const {
  for (int a = 0; a < kActionCount; ++a) {
    for (int i = 0; i < kPlaces; ++i) {
      if (keys_[static_cast<std::size_t>(a)][static_cast<std::size_t>(i)] == key) {
        return Place{static_cast<Action>(a), i};
      }
    }
  }
  return std::nullopt;
}

// The range checks come before slot is used, because its indexing is unchecked.
KeyBindings::Outcome KeyBindings::bind(Place place, Key key) {
  const int a = static_cast<int>(place.action);
  if (!bindable(key) || a < 0 || a >= kActionCount || place.index < 0 || place.index >= kPlaces) {
    return {};
  }
  auto slot = [this](Place p) -> std::optional<Key>& {
    return keys_[idx(p.action)][static_cast<std::size_t>(p.index)];
  };
  Outcome out;
  out.bound = true;
  const std::optional<Place> holder = find(key);
  // The holder must take the old key before the place is overwritten. With Up on Throttle and Left
  // on SteerLeft, binding Left to Throttle's place leaves Up on SteerLeft. Binding a key where it
  // already is changes nothing and reports no swap.
  if (holder && *holder != place) {
    slot(*holder) = slot(place);
    out.swapped = holder;
  }
  slot(place) = key;
  return out;
}

std::string keysText(const KeyBindings::Keys& keys) {
  std::string text;
  for (int i = 0; i < KeyBindings::kPlaces; ++i) {
    if (i > 0) text += ',';
    if (const auto& k = keys[static_cast<std::size_t>(i)]) text += keyName(*k);
  }
  return text;
}

std::optional<KeyBindings::Keys> parseKeysText(std::string_view text) {
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos || text.find(',', comma + 1) != std::string_view::npos) {
    return std::nullopt;
  }
  KeyBindings::Keys keys;
  const std::string_view names[] = {text.substr(0, comma), text.substr(comma + 1)};
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // An empty name leaves its place unset, so "," gives a valid result with no keys, which is not
    // the same as nullopt.
    if (names[i].empty()) continue;
    const std::optional<Key> k = keyFromName(names[i]);
    // "back" is another name of Escape, which is never bound.
    if (!k || !bindable(*k) || names[i] != keyName(*k)) return std::nullopt;
    keys[i] = k;
  }
  // Two empty places also compare equal, so the first must hold a key for this to count as a
  // duplicate.
  if (keys[0] && keys[0] == keys[1]) return std::nullopt;
  return keys;
}

KeyBindings bindingsFromTexts(const std::array<std::string, kActionCount>& texts,
                              std::vector<std::string>* problems) {
  // An entry stays nullopt for an empty or an unreadable text, and both then get defaults. A
  // stored "," does not: that action keeps no keys.
  std::array<std::optional<Keys>, kActionCount> stored;
  for (std::size_t a = 0; a < texts.size(); ++a) {
    if (texts[a].empty()) continue;
    stored[a] = parseKeysText(texts[a]);
    if (!stored[a] && problems) {
      problems->push_back("the keys kept for " + std::string(kActionNames[a]) + " (\"" + texts[a] +
                          "\") cannot be read: its default keys are used");
    }
  }
  // Stored keys first, in action order, so a key the player moved stays where it went; then
  // the defaults of the rest, short of any key already taken.
  std::array<Keys, kActionCount> out{};
  std::array<bool, static_cast<std::size_t>(Key::Count)> taken{};
  // Copies the keys still free into the same places of action a and marks them taken; a place
  // whose key is gone stays empty. If Throttle is stored as "a,", SteerLeft's defaults Left and A
  // shrink to Left alone. That loss is not reported, as only stored keys add a problem here.
  auto place = [&](std::size_t a, const Keys& from, bool isStored) {
    for (std::size_t i = 0; i < from.size(); ++i) {
      const std::optional<Key> k = from[i];
      if (!k) continue;
      if (taken[static_cast<std::size_t>(*k)]) {
        if (isStored && problems) {
          problems->push_back("the key " + std::string(keyName(*k)) + " is kept for " +
                              std::string(kActionNames[a]) +
                              " and an action before it: it stays with the first");
        }
        continue;
      }
      taken[static_cast<std::size_t>(*k)] = true;
      out[a][i] = k;
    }
  };
  for (std::size_t a = 0; a < stored.size(); ++a) {
    if (stored[a]) place(a, *stored[a], true);
  }
  for (std::size_t a = 0; a < stored.size(); ++a) {
    if (!stored[a]) place(a, defaultTable()[a], false);
  }
  KeyBindings b;
  b.keys_ = out;
  return b;
}

}  // namespace tr
