// SPDX-License-Identifier: MIT
#pragma once
// The persistent key-value store of integers and texts. An absent integer reads 0, an absent text
// reads "". Nothing is ever deleted. A write is committed before it returns true, and writes are
// safe from any thread. A write that cannot be committed (a full disk, a read-only store, a lock
// another program holds) returns false; the value still reads back for the rest of the run and
// is tried again with the next write, at scene loads and at exit.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace tr {

class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;
  virtual int getInt(std::string_view key) = 0;
  virtual bool setInt(std::string_view key, int value) = 0;
  virtual std::string getString(std::string_view key) = 0;
  virtual bool setString(std::string_view key, std::string_view value) = 0;
  // Folds the write-ahead log into the file (and tries unsaved values again); called where a
  // short stall does not show (scene loads), so that frames never wait on it.
  virtual void checkpoint() {}
  // Why the last write that failed did ("the disk is full"); "" while none has.
  virtual std::string lastWriteError() const { return ""; }
  // False while some written value is not committed yet.
  virtual bool allSaved() const { return true; }

  // Told once, of the first write that fails, with its reason, on the thread that wrote.
  void onFirstWriteFailure(std::function<void(const std::string& reason)> listener);

 protected:
  void writeFailed(const std::string& reason);

 private:
  std::mutex listenerMutex_;
  std::function<void(const std::string&)> listener_;
  bool told_ = false;
};

// For tests.
std::unique_ptr<PreferenceStore> makeMemoryPreferenceStore();
// The fallback when no file can be used: values live for the run, and every write reports that
// it was not saved, for `reason`.
std::unique_ptr<PreferenceStore> makeUnsavedPreferenceStore(std::string reason);

struct OpenedPreferenceStore {
  std::unique_ptr<PreferenceStore> store;
  // Set when the file could not be used as it was: what happened, for stderr and the player.
  std::string notice;
  bool readOnly = false;  // the file's progress is read, but nothing can be written to it
  bool unsaved = false;   // nothing written will be saved (read-only, or only in memory)
};

// How long opening waits for a lock another program holds: no frame is running yet.
constexpr std::chrono::milliseconds kPreferenceOpenWait{2000};

// Opens (or creates) the SQLite store at `path`. A file that is not a usable store is moved aside
// as "<path>.corrupt-<timestamp>" and a fresh store is started; if no file can be written at all,
// the progress lives in memory for this run. Either way the notice says so. A lock another
// program holds past `lockWait` is not either: the file's progress is read, the run's writes are
// kept (each failing, as with a lock met mid-run) and saved once the lock goes.
OpenedPreferenceStore openPreferenceStore(const std::filesystem::path& path,
                                          std::chrono::milliseconds lockWait = kPreferenceOpenWait);

// $XDG_DATA_HOME/threeroads/prefs.sqlite, or ~/.local/share/threeroads/prefs.sqlite.
std::filesystem::path defaultPreferencePath();

// The store the game's code reads and writes, the way a platform's own preferences are reached.
// The app binds the store it opened; tests bind an in-memory one.
class Prefs {
 public:
  static int getInt(std::string_view key);
  static bool setInt(std::string_view key, int value);
  static std::string getString(std::string_view key);
  static bool setString(std::string_view key, std::string_view value);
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
