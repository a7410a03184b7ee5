#include <sqlite3.h>

#include <cstdlib>
#include <ctime>
#include <mutex>
#include <optional>
#include <system_error>

#include "platform/log.h"
#include "platform/prefs.h"

namespace tr {

namespace {

// A write-ahead log left unfolded this long is folded inline, even mid-level.
constexpr int kCheckpointEvery = 2000;

struct OpenFailure {
  std::string message;
  bool corrupt = false;  // the file is there but is not a usable store
};

class SqlitePreferenceStore final : public PreferenceStore {
 public:
  explicit SqlitePreferenceStore(sqlite3* db) : db_(db) {}
  ~SqlitePreferenceStore() override {
    for (sqlite3_stmt* s : {getInt_, setInt_, getText_, setText_}) sqlite3_finalize(s);
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    sqlite3_close(db_);
  }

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
               &setText_);
  }

  int getInt(std::string_view key) override {
    std::lock_guard lock(mutex_);
    bindKey(getInt_, key);
    int out = 0;
    if (sqlite3_step(getInt_) == SQLITE_ROW) out = sqlite3_column_int(getInt_, 0);
    sqlite3_reset(getInt_);
    return out;
  }

  void setInt(std::string_view key, int value) override {
    std::lock_guard lock(mutex_);
    bindKey(setInt_, key);
    sqlite3_bind_int(setInt_, 2, value);
    write(setInt_, key);
  }

  std::string getString(std::string_view key) override {
    std::lock_guard lock(mutex_);
    bindKey(getText_, key);
    std::string out;
    if (sqlite3_step(getText_) == SQLITE_ROW) {
      auto* text = reinterpret_cast<const char*>(sqlite3_column_text(getText_, 0));
      if (text) out.assign(text, static_cast<std::size_t>(sqlite3_column_bytes(getText_, 0)));
    }
    sqlite3_reset(getText_);
    return out;
  }

  void setString(std::string_view key, std::string_view value) override {
    std::lock_guard lock(mutex_);
    bindKey(setText_, key);
    sqlite3_bind_text(setText_, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    write(setText_, key);
  }

  void checkpoint() override {
    std::lock_guard lock(mutex_);
    checkpointLocked();
  }

 private:
  bool prep(const char* sql, sqlite3_stmt** out) {
    return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK;
  }
  static void bindKey(sqlite3_stmt* s, std::string_view key) {
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  }
  void write(sqlite3_stmt* s, std::string_view key) {
    // Autocommit: the row is committed when step returns.
    int rc = sqlite3_step(s);
    sqlite3_reset(s);
    if (rc != SQLITE_DONE) {
      log::error("preference \"" + std::string(key) + "\" was not saved: " + sqlite3_errmsg(db_));
      return;
    }
    if (++writesSinceCheckpoint_ >= kCheckpointEvery) checkpointLocked();
  }
  void checkpointLocked() {
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    writesSinceCheckpoint_ = 0;
  }

  std::mutex mutex_;
  sqlite3* db_;
  sqlite3_stmt* getInt_ = nullptr;
  sqlite3_stmt* setInt_ = nullptr;
  sqlite3_stmt* getText_ = nullptr;
  sqlite3_stmt* setText_ = nullptr;
  int writesSinceCheckpoint_ = 0;
};

bool isCorruption(int code) {
  code &= 0xff;
  return code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_FORMAT;
}

std::unique_ptr<PreferenceStore> tryOpen(const std::filesystem::path& path, OpenFailure& fail) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(
      path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  auto failWith = [&](int code, const std::string& what) -> std::unique_ptr<PreferenceStore> {
    fail.message = what + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
    fail.corrupt = isCorruption(code);
    sqlite3_close(db);
    return nullptr;
  };
  if (rc != SQLITE_OK) return failWith(rc, "cannot open");
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, 2000);

  auto exec = [&](const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); };
  // WAL with NORMAL sync: a committed write survives the process being killed, at tens of
  // microseconds a write. Checkpoints are ours to place (see checkpoint()).
  if ((rc = exec("PRAGMA journal_mode=WAL")) != SQLITE_OK) return failWith(rc, "cannot read");
  if ((rc = exec("PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0")) != SQLITE_OK) {
    return failWith(rc, "cannot configure");
  }

  sqlite3_stmt* check = nullptr;
  rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
  if (rc != SQLITE_OK) return failWith(rc, "cannot check");
  std::string verdict;
  if (sqlite3_step(check) == SQLITE_ROW) {
    auto* t = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    verdict = t ? t : "";
  }
  sqlite3_finalize(check);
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

  auto store = std::make_unique<SqlitePreferenceStore>(db);
  if (!store->prepare()) {
    // Tables of the same names but another shape: not a store of ours.
    fail.message = "the file holds other tables than a preference store";
    fail.corrupt = true;
    return nullptr;  // the store's destructor closes db
  }
  return store;
}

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
  for (const char* suffix : {"-wal", "-shm"}) {
    fs::path side = path.string() + suffix;
    if (fs::exists(side, ec)) fs::rename(side, target + suffix, ec);
  }
  return fs::path(target);
}

}  // namespace

OpenedPreferenceStore openPreferenceStore(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  OpenedPreferenceStore out;
  std::error_code ec;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);

  OpenFailure fail;
  out.store = tryOpen(path, fail);
  if (out.store) return out;

  if (fail.corrupt) {
    if (auto aside = moveAside(path)) {
      out.notice = "the saved progress in " + path.string() + " could not be read (" +
                   fail.message + "); it was kept as " + aside->string() +
                   " and a fresh store was started";
      OpenFailure again;
      out.store = tryOpen(path, again);
      if (out.store) return out;
      fail = again;
    } else {
      fail.message += "; it could not be moved aside either";
    }
  }
  out.store = makeMemoryPreferenceStore();
  out.notice = (out.notice.empty() ? "" : out.notice + "; ") + "the preference store " +
               path.string() + " cannot be used (" + fail.message +
               "): progress made in this run will not be saved";
  return out;
}

std::filesystem::path defaultPreferencePath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  std::filesystem::path base;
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
