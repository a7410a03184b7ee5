#pragma once
// The persistent key-value store of integers and texts. An absent integer reads 0, an absent text
// reads "". Nothing is ever deleted. Every write is committed before it returns, and writes are
// safe from any thread.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace tr {

class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;
  virtual int getInt(std::string_view key) = 0;
  virtual void setInt(std::string_view key, int value) = 0;
  virtual std::string getString(std::string_view key) = 0;
  virtual void setString(std::string_view key, std::string_view value) = 0;
  // Folds the write-ahead log into the file; called where a short stall does not show (scene
  // loads), so that frames never wait on it.
  virtual void checkpoint() {}
};

// For tests, and the fallback when no file can be used.
std::unique_ptr<PreferenceStore> makeMemoryPreferenceStore();

struct OpenedPreferenceStore {
  std::unique_ptr<PreferenceStore> store;
  // Set when the file could not be used as it was: what happened, for stderr and the player.
  std::string notice;
};

// Opens (or creates) the SQLite store at `path`. A file that is not a usable store is moved aside
// as "<path>.corrupt-<timestamp>" and a fresh store is started; if no file can be written at all,
// the progress lives in memory for this run. Either way the notice says so.
OpenedPreferenceStore openPreferenceStore(const std::filesystem::path& path);

// $XDG_DATA_HOME/threeroads/prefs.sqlite, or ~/.local/share/threeroads/prefs.sqlite.
std::filesystem::path defaultPreferencePath();

// The store the game's code reads and writes, the way a platform's own preferences are reached.
// The app binds the store it opened; tests bind an in-memory one.
class Prefs {
 public:
  static int getInt(std::string_view key);
  static void setInt(std::string_view key, int value);
  static std::string getString(std::string_view key);
  static void setString(std::string_view key, std::string_view value);
  static PreferenceStore* bound();

  // Binds a store for the lifetime of this object, restoring the previous one after.
  class Binding {
   public:
    explicit Binding(PreferenceStore& store);
    Binding(const Binding&) = delete;
    Binding& operator=(const Binding&) = delete;
    ~Binding();

   private:
    PreferenceStore* previous_;
  };

 private:
  static PreferenceStore& store();
};

}  // namespace tr
