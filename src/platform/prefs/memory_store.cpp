// SPDX-License-Identifier: MIT
#include <atomic>
#include <map>
#include <mutex>

#include "platform/prefs.h"

namespace tr {

namespace {
// Serves both factories below: an empty reason means every write succeeds, any other makes every
// write report failure while the value is still kept.
class MemoryPreferenceStore final : public PreferenceStore {
 public:
  explicit MemoryPreferenceStore(std::string unsavedReason = {})
      : unsavedReason_(std::move(unsavedReason)) {}
  int getInt(std::string_view key) override {
    std::lock_guard lock(mutex_);
    auto it = ints_.find(key);
    return it == ints_.end() ? 0 : it->second;
  }
  bool setInt(std::string_view key, int value) override {
    std::lock_guard lock(mutex_);
    // Stored before saved() decides the result, so the value reads back even when the write
    // returns false.
    ints_.insert_or_assign(std::string(key), value);
    return saved();
  }
  std::string getString(std::string_view key) override {
    std::lock_guard lock(mutex_);
    auto it = texts_.find(key);
    return it == texts_.end() ? std::string() : it->second;
  }
  bool setString(std::string_view key, std::string_view value) override {
    std::lock_guard lock(mutex_);
    texts_.insert_or_assign(std::string(key), std::string(value));
    return saved();
  }

  // Takes no lock: the flag is atomic and the reason never changes after construction.
  std::string lastWriteError() const override { return written_ ? unsavedReason_ : std::string(); }
  bool allSaved() const override { return !written_ || unsavedReason_.empty(); }

 private:
  bool saved() {
    if (unsavedReason_.empty()) return true;
    // Set before writeFailed, so that whatever it calls already sees allSaved() as false and the
    // reason in lastWriteError().
    written_ = true;
    writeFailed(unsavedReason_);
    return false;
  }

  const std::string unsavedReason_;
  std::atomic<bool> written_{false};
  std::mutex mutex_;
  // std::less<> lets find() take a string_view without building a string. Integers and texts are
  // separate maps, so one key can hold both.
  std::map<std::string, int, std::less<>> ints_;
  std::map<std::string, std::string, std::less<>> texts_;
};
}  // namespace

std::unique_ptr<PreferenceStore> makeMemoryPreferenceStore() {
  return std::make_unique<MemoryPreferenceStore>();
}

std::unique_ptr<PreferenceStore> makeUnsavedPreferenceStore(std::string reason) {
  // The reason must not be empty, or the store would report its writes as saved.
  return std::make_unique<MemoryPreferenceStore>(std::move(reason));
}

}  // namespace tr
