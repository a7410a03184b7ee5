// SPDX-License-Identifier: MIT
#include <atomic>

#include "platform/log.h"
#include "platform/prefs.h"

namespace tr {

namespace {
// Sends preference reads and writes to whichever store is bound at that moment, or to one shared
// fallback when none is. A Binding swaps its store in and restores the previous one when it ends,
// so the store must outlive its Binding. Stores also report write failures here, and at most one
// report reaches a listener.
std::atomic<PreferenceStore*> g_bound{nullptr};
}

PreferenceStore* Prefs::bound() {
  return g_bound.load();
}

PreferenceStore& Prefs::store() {
  PreferenceStore* s = g_bound.load();
  if (!s) {
    // Reading before the app bound a store is a wiring fault; keep the game going on a
    // throwaway store rather than crash.
    static std::unique_ptr<PreferenceStore> fallback = makeMemoryPreferenceStore();
    static bool warned = false;
    if (!warned) {
      warned = true;
      log::error("preferences used before a store was bound; using a temporary one");
    }
    return *fallback;
  }
  return *s;
}

int Prefs::getInt(std::string_view key) {
  return store().getInt(key);
}
bool Prefs::setInt(std::string_view key, int value) {
  return store().setInt(key, value);
}
std::string Prefs::getString(std::string_view key) {
  return store().getString(key);
}
bool Prefs::setString(std::string_view key, std::string_view value) {
  return store().setString(key, value);
}

void PreferenceStore::onFirstWriteFailure(std::function<void(const std::string&)> listener) {
  std::lock_guard lock(listenerMutex_);
  listener_ = std::move(listener);
}

void PreferenceStore::writeFailed(const std::string& reason) {
  std::function<void(const std::string&)> tell;
  {
    std::lock_guard lock(listenerMutex_);
    // With no listener set, told_ stays false, so a later failure can still be reported.
    if (told_ || !listener_) return;
    told_ = true;
    // Copied so the call runs after the mutex is released; a listener that calls
    // onFirstWriteFailure would otherwise deadlock.
    tell = listener_;
  }
  tell(reason);
}

Prefs::Binding::Binding(PreferenceStore& store) : previous_(g_bound.exchange(&store)) {}
// Bindings must end in reverse order: bind A then B, end A first, and ending B binds A's store
// again.
Prefs::Binding::~Binding() {
  g_bound.store(previous_);
}

}  // namespace tr
