// SPDX-License-Identifier: MIT
#pragma once
// The settings screen's key rows: each driving action with its two keys, each a button that
// waits for the key to put there (Escape, a click elsewhere or a touch gives up waiting), and
// a reset to the default keys. A key another place holds swaps with the one it replaces, so no
// key works two actions; the status line says what moved. Kept in the store, and handed to the
// input at once.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

// "STEER LEFT", "HAND BRAKE", ...: the rows' titles.
const char* actionTitle(tr::Action action);

class KeyBindingSettings : public tr::WithSurface<KeyBindingSettings> {
 public:
  static constexpr const char* kType = "KeyBindingSettings";

  // A text label per place, two a row in action order: the key it holds.
  std::vector<tr::ObjectRef> keyLabels;
  tr::Ref<tr::Text> status;
  tr::Vec4 keyColour{0.96f, 0.97f, 1.f, 1.f};
  tr::Vec4 waitingColour{1.f, 0.8f, 0.2f, 1.f};  // the place waiting for its key

  void start() override;
  void update() override;
  void onDisable() override;
  // Waits for the key of place `place` (action × 2 + 0 or 1).
  void listen(int place);
  void resetKeys();
  // Waiting for a key, or done waiting this frame: Escape was that wait's, not the screen's.
  bool takesKeys() const;
  int waitingPlace() const { return waiting_; }

  static void describe(auto& s) {
    s.field("keyLabels", &KeyBindingSettings::keyLabels);
    s.field("status", &KeyBindingSettings::status);
    s.property("waiting", &KeyBindingSettings::waitingPlace);
    s.op("listen", &KeyBindingSettings::listen);
    s.op("resetKeys", &KeyBindingSettings::resetKeys);
  }

 private:
  void stopWaiting(const std::string& says);
  void bindKey(tr::Key key);
  void show();
  void say(const std::string& words);

  tr::KeyBindings bindings_;
  int waiting_ = -1;
  std::uint64_t startedFrame_ = 0;
  std::optional<std::uint64_t> endedFrame_;
  // The place a pointer press gave up waiting for: the click it ends in does not wait again.
  int pointerCancelled_ = -1;
};
