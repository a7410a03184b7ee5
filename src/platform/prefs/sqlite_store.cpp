// SPDX-License-Identifier: MIT
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>

#include "platform/log.h"
#include "platform/prefs.h"

namespace tr {

namespace {

// A write-ahead log left unfolded this long is folded inline, even mid-level.
constexpr int kCheckpointEvery = 2000;
// How long a write waits for a lock another process holds: well inside a frame. The write is
// kept and tried again with the next one (and at scene loads and exit).
constexpr int kWriteWaitMs = 4;
// Opening, and the last try at exit, may wait longer: no frame is running then.
constexpr int kOpenWaitMs = static_cast<int>(kPreferenceOpenWait.count());
constexpr int kExitWaitMs = 500;

struct OpenFailure {
  std::string message;
  bool corrupt = false;  // the file is there but is not a usable store
  bool locked = false;   // another program held the store's lock for the whole wait
};

bool isLock(int code) {
  return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
}

constexpr const char* kLockHeld = "another program holds the store's lock";

class SqlitePreferenceStore final : public PreferenceStore {
 public:
  SqlitePreferenceStore(sqlite3* db, bool readOnly) : db_(db), readOnly_(readOnly) {}
  ~SqlitePreferenceStore() override {
    onFirstWriteFailure(nullptr);  // whoever listened may be gone by now
    {
      std::lock_guard lock(mutex_);
      if (!unsavedInts_.empty() || !unsavedTexts_.empty()) {
        sqlite3_busy_timeout(db_, kExitWaitMs);
        if (!flushLocked()) {
          log::error(std::to_string(unsavedInts_.size() + unsavedTexts_.size()) +
                     " preference values could not be saved: " + lastError_);
        }
      }
    }
    // sqlite3_close() refuses a connection with live statements, so they go first. Those that a
    // failed prepare() left null are ignored.
    for (sqlite3_stmt* s : {getInt_, setInt_, getText_, setText_, begin_, commit_, rollback_}) {
      sqlite3_finalize(s);
    }
    if (!readOnly_) {
      sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }
    sqlite3_close(db_);
  }

  // The tables must exist by now, since SQLite looks up names while preparing. That makes a false
  // result also the sign of a file with different tables.
  bool prepare() {
    return prep("SELECT value FROM ints WHERE key = ?1", &getInt_) &&
           prep(
               "INSERT INTO ints(key, value) VALUES(?1, ?2) "
               "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
               &setInt_) &&
           prep("SELECT value FROM texts WHERE key = ?1", &getText_) &&
           prep(
               "INSERT INTO texts(key, value) VALUES(?1, ?2) "
               "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
               &setText_) &&
           prep("BEGIN IMMEDIATE", &begin_) && prep("COMMIT", &commit_) &&
           prep("ROLLBACK", &rollback_);
  }
  // Separate from the constructor because opening runs under the longer wait. Call it once the
  // store is ready for use.
  void useWriteTimeout() { sqlite3_busy_timeout(db_, kWriteWaitMs); }

  int getInt(std::string_view key) override {
    std::lock_guard lock(mutex_);
    // A value still waiting to be committed is newer than the one in the table.
    if (auto it = unsavedInts_.find(key); it != unsavedInts_.end()) return it->second;
    bindKey(getInt_, key);
    int out = 0;
    if (sqlite3_step(getInt_) == SQLITE_ROW) out = sqlite3_column_int(getInt_, 0);
    // Resetting also ends the read; left open, it would pin the log and hold back checkpoints.
    sqlite3_reset(getInt_);
    return out;
  }

  bool setInt(std::string_view key, int value) override {
    std::lock_guard lock(mutex_);
    // Replaces an older waiting value of the same key, so only the newest is committed. The result
    // covers the whole backlog: true means earlier failed writes are saved now too.
    unsavedInts_.insert_or_assign(std::string(key), value);
    return flushLocked();
  }

  std::string getString(std::string_view key) override {
    std::lock_guard lock(mutex_);
    if (auto it = unsavedTexts_.find(key); it != unsavedTexts_.end()) return it->second;
    bindKey(getText_, key);
    std::string out;
    if (sqlite3_step(getText_) == SQLITE_ROW) {
      auto* text = reinterpret_cast<const char*>(sqlite3_column_text(getText_, 0));
      // The length comes from SQLite, so a text with a zero byte inside is read whole. It is asked
      // for after the text, as fetching the text may convert the value.
      if (text) out.assign(text, static_cast<std::size_t>(sqlite3_column_bytes(getText_, 0)));
    }
    sqlite3_reset(getText_);
    return out;
  }

  bool setString(std::string_view key, std::string_view value) override {
    std::lock_guard lock(mutex_);
    unsavedTexts_.insert_or_assign(std::string(key), std::string(value));
    return flushLocked();
  }

  // Takes values written elsewhere before this store could be used, and commits them with any
  // of its own in one transaction; on failure they stay unsaved here, as its own would.
  bool adopt(std::map<std::string, int, std::less<>> ints,
             std::map<std::string, std::string, std::less<>> texts) {
    std::lock_guard lock(mutex_);
    for (auto& [k, v] : ints) unsavedInts_.insert_or_assign(k, v);
    for (auto& [k, v] : texts) unsavedTexts_.insert_or_assign(k, std::move(v));
    return flushLocked();
  }

  void checkpoint() override {
    std::lock_guard lock(mutex_);
    flushLocked();  // a scene load is a good moment to try unsaved values again
    if (!readOnly_) checkpointLocked();
  }

  std::string lastWriteError() const override {
    std::lock_guard lock(mutex_);
    return lastError_;
  }

  bool allSaved() const override {
    std::lock_guard lock(mutex_);
    return unsavedInts_.empty() && unsavedTexts_.empty();
  }

 private:
  bool prep(const char* sql, sqlite3_stmt** out) {
    return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK;
  }
  // A string_view need not end in a zero, so the length is passed along. SQLite copies the bytes,
  // so the key may go away after the call.
  static void bindKey(sqlite3_stmt* s, std::string_view key) {
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  }
  // Resets even after a failure, so the statement can be bound again and holds no transaction
  // open. The step's own code is the one returned.
  static int run(sqlite3_stmt* s) {
    int rc = sqlite3_step(s);
    sqlite3_reset(s);
    return rc;
  }

  std::string reason(int rc) const {
    switch (rc & 0xff) {
      case SQLITE_FULL:
        return "the disk is full";
      case SQLITE_READONLY:
        return "the store is read-only";
      case SQLITE_BUSY:
      case SQLITE_LOCKED:
        return kLockHeld;
      case SQLITE_IOERR:
        return std::string("the disk cannot be written (") + sqlite3_errmsg(db_) + ")";
      default:
        return sqlite3_errmsg(db_);
    }
  }

  // The listener runs on this thread while mutex_ is held, so it must not call back into the
  // store. The result is false so that callers can return it directly.
  bool failed(const std::string& why) {
    lastError_ = why;
    writeFailed(why);
    return false;
  }

  // Commits every unsaved value, in one transaction when there are several. On failure they
  // all stay unsaved (and read back as written) for the next try.
  bool flushLocked() {
    if (readOnly_) return failed("the store is read-only");
    const std::size_t count = unsavedInts_.size() + unsavedTexts_.size();
    if (count == 0) return true;
    // A single statement is its own transaction in SQLite, so one value needs no BEGIN or COMMIT.
    const bool batch = count > 1;
    // Starts as success, so the texts are still written when there are no integers to set it.
    int rc = SQLITE_DONE;
    // begin_ takes the write lock at once, so a store locked by another process is noticed here,
    // before a row is touched.
    if (batch && (rc = run(begin_)) != SQLITE_DONE) return failed(reason(rc));
    for (const auto& [k, v] : unsavedInts_) {
      bindKey(setInt_, k);
      sqlite3_bind_int(setInt_, 2, v);
      if ((rc = run(setInt_)) != SQLITE_DONE) break;
    }
    if (rc == SQLITE_DONE) {
      for (const auto& [k, v] : unsavedTexts_) {
        bindKey(setText_, k);
        sqlite3_bind_text(setText_, 2, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        if ((rc = run(setText_)) != SQLITE_DONE) break;
      }
    }
    if (batch && rc == SQLITE_DONE) rc = run(commit_);
    if (rc != SQLITE_DONE) {
      // Taken before the rollback, which would replace the connection's error message.
      const std::string why = reason(rc);
      // After some errors, such as a full disk, SQLite may have rolled back by itself. Autocommit
      // is then on again and there is nothing left to roll back.
      if (batch && !sqlite3_get_autocommit(db_)) run(rollback_);
      return failed(why);
    }
    // Cleared only once the commit has succeeded; each failure above returns with both maps
    // intact.
    unsavedInts_.clear();
    unsavedTexts_.clear();
    writesSinceCheckpoint_ += static_cast<int>(count);
    if (writesSinceCheckpoint_ >= kCheckpointEvery) checkpointLocked();
    return true;
  }
  // A passive checkpoint folds what it can without waiting for other connections, so part of the
  // log may remain. The count restarts either way.
  void checkpointLocked() {
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    writesSinceCheckpoint_ = 0;
  }

  mutable std::mutex mutex_;
  sqlite3* db_;
  const bool readOnly_;
  sqlite3_stmt* getInt_ = nullptr;
  sqlite3_stmt* setInt_ = nullptr;
  sqlite3_stmt* getText_ = nullptr;
  sqlite3_stmt* setText_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  // Counts values, not transactions: a batch of five adds 5.
  int writesSinceCheckpoint_ = 0;
  // Written but not yet committed: read back as written, tried again with every write.
  std::map<std::string, int, std::less<>> unsavedInts_;
  std::map<std::string, std::string, std::less<>> unsavedTexts_;
  std::string lastError_;
};

// True only for codes that blame the file's content. A lock, missing rights or a full disk must
// not count, since a corrupt file gets moved aside.
bool isCorruption(int code) {
  code &= 0xff;
  return code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_FORMAT;
}

// Gives two answers: rc tells whether the check could run, and the text is its first row, "ok" for
// a sound file or else the first problem found.
std::string checkVerdict(sqlite3* db, int* rc) {
  sqlite3_stmt* check = nullptr;
  *rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
  if (*rc != SQLITE_OK) return "";
  std::string verdict;
  *rc = sqlite3_step(check);
  if (*rc == SQLITE_ROW) {
    auto* t = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    verdict = t ? t : "";
    *rc = SQLITE_OK;
  }
  sqlite3_finalize(check);
  return verdict;
}

std::unique_ptr<SqlitePreferenceStore> tryOpen(const std::filesystem::path& path, OpenFailure& fail,
                                               int lockWaitMs) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(
      path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  auto failWith = [&](int code, const std::string& what) -> std::unique_ptr<SqlitePreferenceStore> {
    fail.locked = isLock(code);
    fail.message = what + ": " +
                   (fail.locked ? kLockHeld
                    : db        ? sqlite3_errmsg(db)
                                : sqlite3_errstr(code));
    fail.corrupt = isCorruption(code);
    sqlite3_close(db);
    return nullptr;
  };
  if (rc != SQLITE_OK) return failWith(rc, "cannot open");
  sqlite3_extended_result_codes(db, 1);
  if (sqlite3_db_readonly(db, "main") == 1) {
    sqlite3_close(db);
    fail.message = "the file cannot be written";
    return nullptr;
  }
  sqlite3_busy_timeout(db, lockWaitMs);

  auto exec = [&](const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); };
  // WAL with NORMAL sync: a committed write survives the process being killed, at tens of
  // microseconds a write. Checkpoints are ours to place (see checkpoint()).
  if ((rc = exec("PRAGMA journal_mode=WAL")) != SQLITE_OK) return failWith(rc, "cannot read");
  if ((rc = exec("PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0")) != SQLITE_OK) {
    return failWith(rc, "cannot configure");
  }
  std::string verdict = checkVerdict(db, &rc);
  if (rc != SQLITE_OK) return failWith(rc, "cannot check");
  if (verdict != "ok") {
    sqlite3_close(db);
    fail.message = "the file is damaged (" + verdict + ")";
    fail.corrupt = true;
    return nullptr;
  }

  rc = exec(
      "CREATE TABLE IF NOT EXISTS ints(key TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID;"
      "CREATE TABLE IF NOT EXISTS texts(key TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;");
  if (rc != SQLITE_OK) return failWith(rc, "cannot create the tables");

  auto store = std::make_unique<SqlitePreferenceStore>(db, /*readOnly=*/false);
  if (!store->prepare()) {
    // Tables of the same names but another shape: not a store of ours.
    fail.message = "the file holds other tables than a preference store";
    fail.corrupt = true;
    return nullptr;  // the store's destructor closes db
  }
  store->useWriteTimeout();
  return store;
}

// A store that exists but cannot be written (a read-only file or folder): its progress is read,
// and never moved aside or replaced.
std::unique_ptr<SqlitePreferenceStore> tryOpenReadOnly(const std::filesystem::path& path) {
  // Without write access to the folder no shared-memory index can be made for the write-ahead
  // log; reading the file as it stands ("immutable") is what is left then.
  for (const char* mode : {"?mode=ro", "?immutable=1"}) {
    const std::string uri = "file:" + path.string() + mode;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(uri.c_str(), &db,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
      // A failed open can still hand back a connection, which has to be closed.
      sqlite3_close(db);
      continue;
    }
    int rc = SQLITE_OK;
    // SQLite reads the file at the first query, not at opening, so this check is also where the
    // first mode can fail and the loop goes on to the second.
    if (checkVerdict(db, &rc) != "ok" || rc != SQLITE_OK) {
      sqlite3_close(db);
      continue;
    }
    auto store = std::make_unique<SqlitePreferenceStore>(db, /*readOnly=*/true);
    // If preparing fails, the store closes db as it goes out of scope and the next mode is tried.
    if (store->prepare()) return store;
  }
  return nullptr;
}

// The store while another program held its lock through the whole wait at launch. The progress
// is read from the file as it stands, and what the run writes is kept and read back, as with a
// lock met mid-run; every write and scene load tries the store again, and once the lock has gone
// what was kept is saved in one transaction and the store is used as usual from then on.
class StoreAwaitingLock final : public PreferenceStore {
 public:
  StoreAwaitingLock(std::filesystem::path path, std::unique_ptr<SqlitePreferenceStore> snapshot)
      : path_(std::move(path)), snapshot_(std::move(snapshot)) {}
  ~StoreAwaitingLock() override {
    onFirstWriteFailure(nullptr);  // whoever listened may be gone by now
    std::lock_guard lock(mutex_);
    if (!store_ && !allSavedLocked() && !attachLocked(kExitWaitMs)) {
      log::error(std::to_string(ints_.size() + texts_.size()) +
                 " preference values could not be saved: " + lastError_);
    }
  }

  int getInt(std::string_view key) override {
    std::lock_guard lock(mutex_);
    if (store_) return store_->getInt(key);
    if (auto it = ints_.find(key); it != ints_.end()) return it->second;
    return snapshot_ ? snapshot_->getInt(key) : 0;
  }
  std::string getString(std::string_view key) override {
    std::lock_guard lock(mutex_);
    if (store_) return store_->getString(key);
    if (auto it = texts_.find(key); it != texts_.end()) return it->second;
    return snapshot_ ? snapshot_->getString(key) : std::string();
  }
  bool setInt(std::string_view key, int value) override {
    std::lock_guard lock(mutex_);
    if (store_) return store_->setInt(key, value);
    ints_.insert_or_assign(std::string(key), value);
    return attachLocked(kWriteWaitMs);
  }
  bool setString(std::string_view key, std::string_view value) override {
    std::lock_guard lock(mutex_);
    if (store_) return store_->setString(key, value);
    texts_.insert_or_assign(std::string(key), std::string(value));
    return attachLocked(kWriteWaitMs);
  }
  void checkpoint() override {
    std::lock_guard lock(mutex_);
    if (store_) {
      store_->checkpoint();
    } else {
      attachLocked(kWriteWaitMs);
    }
  }
  std::string lastWriteError() const override {
    std::lock_guard lock(mutex_);
    return store_ ? store_->lastWriteError() : lastError_;
  }
  bool allSaved() const override {
    std::lock_guard lock(mutex_);
    return store_ ? store_->allSaved() : allSavedLocked();
  }

 private:
  bool allSavedLocked() const { return ints_.empty() && texts_.empty(); }

  // Tries the store again; true once it is in use and what was kept is saved.
  bool attachLocked(int lockWaitMs) {
    OpenFailure fail;
    auto store = tryOpen(path_, fail, lockWaitMs);
    if (!store) {
      lastError_ = fail.locked ? kLockHeld : "the store cannot be opened (" + fail.message + ")";
      writeFailed(lastError_);
      return false;
    }
    // Failures of the store from now on are the player's to hear of, through this one.
    store->onFirstWriteFailure([this](const std::string& why) { writeFailed(why); });
    const bool saved = store->adopt(std::move(ints_), std::move(texts_));
    ints_.clear();
    texts_.clear();
    store_ = std::move(store);
    snapshot_.reset();
    if (saved)
      log::info("the preference store " + path_.string() + " is free again: progress is saved");
    return saved;
  }

  const std::filesystem::path path_;
  mutable std::mutex mutex_;
  std::unique_ptr<SqlitePreferenceStore> snapshot_;  // the file as it stood, read-only
  std::unique_ptr<SqlitePreferenceStore> store_;     // once the lock has gone
  std::map<std::string, int, std::less<>> ints_;     // written while waiting
  std::map<std::string, std::string, std::less<>> texts_;
  std::string lastError_;
};

// Local time to the second, so two calls can give the same text; moveAside() adds a number when
// the name is taken.
std::string timestamp() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// Moves the file (and its log siblings) aside under a name nothing else uses.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  std::string base = path.string() + ".corrupt-" + timestamp();
  std::string target = base;
  std::error_code ec;
  for (int n = 1; fs::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
  fs::rename(path, target, ec);
  if (ec) return std::nullopt;
  // The log has to go with its file: left behind, it would lie beside the fresh store under the
  // name SQLite looks for. With the new prefix it still matches the file that was kept.
  for (const char* suffix : {"-wal", "-shm"}) {
    fs::path side = path.string() + suffix;
    if (fs::exists(side, ec)) fs::rename(side, target + suffix, ec);
  }
  return fs::path(target);
}

}  // namespace

OpenedPreferenceStore openPreferenceStore(const std::filesystem::path& path,
                                          std::chrono::milliseconds lockWait) {
  namespace fs = std::filesystem;
  OpenedPreferenceStore out;
  std::error_code ec;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);

  OpenFailure fail;
  out.store = tryOpen(path, fail, static_cast<int>(lockWait.count()));
  if (out.store) return out;

  // A lock is another program's for a while, not a store that cannot be written: its progress is
  // read as it stands, and the run's is saved once the lock goes.
  if (fail.locked) {
    if (auto snapshot = tryOpenReadOnly(path)) {
      log::warn("the preference store " + path.string() + " is locked by another program: " +
                "progress is kept for this run and saved once the lock goes");
      out.store = std::make_unique<StoreAwaitingLock>(path, std::move(snapshot));
      return out;
    }
  }

  if (!fail.corrupt && fs::is_regular_file(path, ec)) {
    if (auto ro = tryOpenReadOnly(path)) {
      out.store = std::move(ro);
      out.readOnly = true;
      out.unsaved = true;
      out.notice = "the preference store " + path.string() + " cannot be written (" + fail.message +
                   "): its progress is shown, but nothing new will be saved";
      return out;
    }
  }
  if (fail.corrupt) {
    if (auto aside = moveAside(path)) {
      out.notice = "the saved progress in " + path.string() + " could not be read (" +
                   fail.message + "); it was kept as " + aside->string() +
                   " and a fresh store was started";
      OpenFailure again;
      out.store = tryOpen(path, again, kOpenWaitMs);
      if (out.store) return out;
      fail = again;
    } else {
      fail.message += "; it could not be moved aside either";
    }
  }
  out.notice = (out.notice.empty() ? "" : out.notice + "; ") + "the preference store " +
               path.string() + " cannot be used (" + fail.message +
               "): progress made in this run will not be saved";
  out.store =
      makeUnsavedPreferenceStore("the preference store " + path.string() + " cannot be used");
  out.unsaved = true;
  return out;
}

std::filesystem::path defaultPreferencePath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  std::filesystem::path base;
  // A variable set to an empty text counts as unset. With neither variable, the path starts from
  // the current folder.
  if (xdg && *xdg) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::filesystem::path(home) / ".local" / "share";
  } else {
    base = std::filesystem::current_path();
  }
  return base / "threeroads" / "prefs.sqlite";
}

}  // namespace tr
