#include <map>
#include <mutex>

#include "platform/prefs.h"

namespace tr {

namespace {
class MemoryPreferenceStore final : public PreferenceStore {
 public:
  int getInt(std::string_view key) override {
    std::lock_guard lock(mutex_);
    auto it = ints_.find(key);
    return it == ints_.end() ? 0 : it->second;
  }
  void setInt(std::string_view key, int value) override {
    std::lock_guard lock(mutex_);
    ints_.insert_or_assign(std::string(key), value);
  }
  std::string getString(std::string_view key) override {
    std::lock_guard lock(mutex_);
    auto it = texts_.find(key);
    return it == texts_.end() ? std::string() : it->second;
  }
  void setString(std::string_view key, std::string_view value) override {
    std::lock_guard lock(mutex_);
    texts_.insert_or_assign(std::string(key), std::string(value));
  }

 private:
  std::mutex mutex_;
  std::map<std::string, int, std::less<>> ints_;
  std::map<std::string, std::string, std::less<>> texts_;
};
}  // namespace

std::unique_ptr<PreferenceStore> makeMemoryPreferenceStore() {
  return std::make_unique<MemoryPreferenceStore>();
}

}  // namespace tr
