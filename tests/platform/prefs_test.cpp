// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/log.h"
#include "platform/prefs.h"

namespace fs = std::filesystem;

namespace {

// Drives preference stores, in memory or in an SQLite file, through their public calls. The file
// tests work in a fresh temporary directory, and most of them write, drop the store and open the
// same file again, because only a second open proves that a value reached the disk. The later ones
// get in the way of saving with a kill, a file-size limit, a lock or read-only modes, then check
// both what the running store reports and what the file holds. The directory is declared before
// the stores, so it is removed after they are destroyed.
struct TempDir {
  fs::path path;
  TempDir() {
    // mkdtemp writes the chosen name over the X's, so the template has to be a writable array.
    char tmpl[] = "/tmp/threeroads-prefs-XXXXXX";
    path = mkdtemp(tmpl);
  }
  ~TempDir() { fs::remove_all(path); }
};

// Needs a store without these keys: the first two checks pin what a missing key reads as, 0 or an
// empty text.
void exerciseStore(tr::PreferenceStore& s) {
  EXPECT_EQ(s.getInt("COINS"), 0);
  EXPECT_EQ(s.getString("CheckPoint2"), "");
  s.setInt("COINS", 2500);
  // The second write to a key replaces the first, so -7 is read back and not 2500; it also covers
  // a negative value.
  s.setInt("COINS", -7);
  s.setString("CONFIGVALUE", "2");
  // Quotes and a semicolon in the key would break an SQL statement that had the key pasted into
  // it.
  s.setString("weird key ' \" ;", "text with\nline feed and \"quotes\"");
  EXPECT_EQ(s.getInt("COINS"), -7);
  EXPECT_EQ(s.getString("CONFIGVALUE"), "2");
  EXPECT_EQ(s.getString("weird key ' \" ;"), "text with\nline feed and \"quotes\"");
  // Integers and texts are separate: a text key reads 0 as an integer and the other way round.
  EXPECT_EQ(s.getInt("CONFIGVALUE"), 0);
  EXPECT_EQ(s.getString("COINS"), "");
}

}  // namespace

TEST(Prefs, MemoryAndSqliteStoresBehaveAlike) {
  auto memory = tr::makeMemoryPreferenceStore();
  exerciseStore(*memory);

  TempDir dir;
  // The "nested" folder does not exist yet, so opening has to create it to succeed without a
  // notice.
  auto opened = tr::openPreferenceStore(dir.path / "nested" / "prefs.sqlite");
  ASSERT_TRUE(opened.store);
  EXPECT_EQ(opened.notice, "");
  exerciseStore(*opened.store);
}

TEST(Prefs, ValuesSurviveReopening) {
  TempDir dir;
  fs::path file = dir.path / "prefs.sqlite";
  {
    // The inner scope destroys this store before the file is opened again, so the values below
    // can't come from its memory.
    auto s = tr::openPreferenceStore(file).store;
    s->setInt("LevelOn", 6);
    s->setString("CheckPoint2", "10.5:2:-7.25,0:1:0:0");
  }
  auto s = tr::openPreferenceStore(file).store;
  EXPECT_EQ(s->getInt("LevelOn"), 6);
  EXPECT_EQ(s->getString("CheckPoint2"), "10.5:2:-7.25,0:1:0:0");
}

TEST(Prefs, WritesFromManyThreadsAllLand) {
  TempDir dir;
  auto s = tr::openPreferenceStore(dir.path / "prefs.sqlite").store;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // The counter t is captured by value because the loop goes on changing it while the threads
    // run. The 4 x 200 keys, k0_0 to k3_199, are all distinct, so no write can hide the loss of
    // another.
    threads.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) s->setInt("k" + std::to_string(t) + "_" + std::to_string(i), i);
    });
  }
  for (auto& t : threads) t.join();
  for (int t = 0; t < 4; ++t) EXPECT_EQ(s->getInt("k" + std::to_string(t) + "_199"), 199);
}

TEST(Prefs, ACorruptFileIsMovedAsideAndAFreshStoreStarted) {
  TempDir dir;
  fs::path file = dir.path / "prefs.sqlite";
  {
    // The scope closes the stream, which puts the text on disk before the store opens the file.
    std::ofstream out(file, std::ios::binary);
    out << "this is not a database, but somebody's progress might be in here";
  }
  // setSink hands back the sink it replaces. That one is put back before the first assertion,
  // which could leave the test early.
  auto quiet = tr::log::setSink([](std::string_view, std::string_view) {});
  auto opened = tr::openPreferenceStore(file);
  tr::log::setSink(quiet);
  ASSERT_TRUE(opened.store);
  EXPECT_NE(opened.notice.find("could not be read"), std::string::npos) << opened.notice;
  opened.store->setInt("COINS", 5);
  EXPECT_EQ(opened.store->getInt("COINS"), 5);

  int asideCount = 0;
  for (const auto& e : fs::directory_iterator(dir.path)) {
    std::string name = e.path().filename().string();
    // rfind with position 0 can match only at the start, so this is a prefix test; whatever
    // follows the dash is accepted.
    if (name.rfind("prefs.sqlite.corrupt-", 0) == 0) {
      ++asideCount;
      std::ifstream in(e.path());
      std::string content((std::istreambuf_iterator<char>(in)), {});
      EXPECT_EQ(content.rfind("this is not a database", 0), 0u) << "kept as it was";
    }
  }
  EXPECT_EQ(asideCount, 1);
}

TEST(Prefs, AStoreThatCannotBeCreatedFallsBackToMemoryAndSaysSo) {
  TempDir dir;
  fs::path blocker = dir.path / "file";
  std::ofstream(blocker) << "x";
  auto opened = tr::openPreferenceStore(blocker / "prefs.sqlite");  // parent is a file
  ASSERT_TRUE(opened.store);
  EXPECT_NE(opened.notice.find("will not be saved"), std::string::npos) << opened.notice;
  opened.store->setInt("COINS", 1);
  EXPECT_EQ(opened.store->getInt("COINS"), 1);
  EXPECT_TRUE(fs::exists(blocker)) << "nothing was moved aside";
}

TEST(Prefs, TheBindingReachesTheBoundStoreAndRestoresThePreviousOne) {
  auto outer = tr::makeMemoryPreferenceStore();
  auto inner = tr::makeMemoryPreferenceStore();
  tr::Prefs::Binding a(*outer);
  {
    // Bindings nest: b covers a until its scope ends, so 2 goes to the inner store and the later 1
    // to the outer.
    tr::Prefs::Binding b(*inner);
    tr::Prefs::setInt("Mode", 2);
  }
  tr::Prefs::setInt("Mode", 1);
  EXPECT_EQ(inner->getInt("Mode"), 2);
  EXPECT_EQ(outer->getInt("Mode"), 1);
}

// A writer process acknowledges each committed write on its stdout; after SIGKILL every
// acknowledged write must be readable.
TEST(Prefs, EveryAcknowledgedWriteSurvivesSigkill) {
  TempDir dir;
  fs::path file = dir.path / "prefs.sqlite";
  // All rounds share one file, so the second and third also open a store whose last writer was
  // killed. The round number in the key prefix keeps their values apart.
  for (int round = 0; round < 3; ++round) {
    int pipefd[2];
    ASSERT_EQ(pipe(pipefd), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      dup2(pipefd[1], STDOUT_FILENO);
      close(pipefd[0]);
      execl(PREFS_WRITER_PATH, PREFS_WRITER_PATH, file.c_str(), std::to_string(round).c_str(),
            static_cast<char*>(nullptr));
      // Reached only if execl fails. _exit skips the exit handlers and buffered output copied from
      // the parent; the pipe then ends and the round fails on its acknowledged count.
      _exit(127);
    }
    // While the parent held a write end open, fscanf would wait forever on a writer that had
    // stopped early.
    close(pipefd[1]);
    FILE* in = fdopen(pipefd[0], "r");
    int acknowledged = -1;
    int value = 0;
    // Kill at a different point each round.
    const int killAfter = 150 + round * 170;
    while (acknowledged < killAfter && std::fscanf(in, "%d", &value) == 1) acknowledged = value;
    kill(pid, SIGKILL);
    int status = 0;
    // Waiting ensures that the killed process, and any file lock it held, is gone before the store
    // is opened here.
    waitpid(pid, &status, 0);
    fclose(in);
    ASSERT_GE(acknowledged, killAfter) << "the writer stopped early";

    auto s = tr::openPreferenceStore(file).store;
    const std::string prefix = "r" + std::to_string(round) + "_";
    for (int i = 0; i <= acknowledged; ++i) {
      // Write i stores i + 1, so even write 0 differs from the 0 that a missing key reads as.
      ASSERT_EQ(s->getInt(prefix + std::to_string(i)), i + 1) << "write " << i << " was lost";
    }
    // The count may be ahead, since the writer can commit more before the kill than was read from
    // the pipe. With 150 acknowledged it must be at least 151.
    EXPECT_GE(s->getInt(prefix + "count"), acknowledged + 1);
  }
}

// A real write failure without a small disk: the file-size limit makes the log's writes fail
// the way a full disk does. No write the store acknowledged may be lost, and none that failed
// may be reported as saved.
TEST(Prefs, AFullDiskFailsWritesOpenlyAndLosesNoneOfThem) {
  TempDir dir;
  fs::path file = dir.path / "prefs.sqlite";
  auto s = tr::openPreferenceStore(file).store;
  ASSERT_TRUE(s->setInt("COINS", 1));
  std::vector<std::string> told;
  s->onFirstWriteFailure([&](const std::string& reason) { told.push_back(reason); });

  rlimit before{};
  getrlimit(RLIMIT_FSIZE, &before);
  // By default SIGXFSZ ends the process when a write passes the limit; ignored, it lets the write
  // return an error instead.
  auto previousSignal = signal(SIGXFSZ, SIG_IGN);
  rlimit small = before;
  // Only the soft limit is lowered, as raising it again up to the untouched hard limit needs no
  // privilege.
  small.rlim_cur = 96 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // 200 values of about 2,000 bytes come to some 400 KB, about four times the limit, so early
  // writes fit and later ones can't.
  const std::string filler(2000, 'x');
  int acknowledged = 0, refused = 0;
  for (int i = 0; i < 200; ++i) {
    if (s->setString("k" + std::to_string(i), filler + std::to_string(i))) {
      ++acknowledged;
    } else {
      ++refused;
    }
  }
  const std::string reason = s->lastWriteError();
  EXPECT_FALSE(s->allSaved());
  EXPECT_EQ(s->getString("k199"), filler + "199") << "an unsaved value reads back for the run";
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &before), 0);
  signal(SIGXFSZ, previousSignal);

  EXPECT_GT(refused, 0) << "the limit was never reached";
  EXPECT_FALSE(reason.empty());
  ASSERT_EQ(told.size(), 1u) << "the first failure is told once";
  EXPECT_EQ(told[0], reason);
  // With room again, the next write takes the unsaved ones with it.
  EXPECT_TRUE(s->setInt("COINS", 2));
  EXPECT_TRUE(s->allSaved());
  s.reset();
  auto again = tr::openPreferenceStore(file).store;
  // Refused writes are checked along with acknowledged ones. Each value ends in its own index, so
  // mixed-up values would show too.
  for (int i = 0; i < 200; ++i) {
    ASSERT_EQ(again->getString("k" + std::to_string(i)), filler + std::to_string(i)) << i;
  }
  EXPECT_EQ(again->getInt("COINS"), 2);
  EXPECT_GT(acknowledged, 0);
}

TEST(Prefs, ALockHeldByAnotherProgramFailsTheWriteAndItIsSavedOnceTheLockGoes) {
  TempDir dir;
  fs::path file = dir.path / "prefs.sqlite";
  auto s = tr::openPreferenceStore(file).store;
  ASSERT_TRUE(s->setInt("LevelOn", 1));
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // A second connection plays the other program. BEGIN EXCLUSIVE takes the lock at once, without
  // waiting for a first write.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

  EXPECT_FALSE(s->setInt("COINS", 500));
  EXPECT_EQ(s->lastWriteError(), "another program holds the store's lock");
  EXPECT_EQ(s->getInt("COINS"), 500);
  EXPECT_FALSE(s->setString("CheckPoint1", "1:2:3,0:0:0:1"));

  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // No value is set between the lock's release and this call, so the checkpoint alone has to save
  // both refused writes.
  s->checkpoint();  // a scene load tries again
  EXPECT_TRUE(s->allSaved());
  s.reset();
  auto again = tr::openPreferenceStore(file).store;
  EXPECT_EQ(again->getInt("COINS"), 500);
  EXPECT_EQ(again->getString("CheckPoint1"), "1:2:3,0:0:0:1");
}

// A lock another program holds while the game opens its store used to make the whole run
// read-only, its progress lost even after the lock went. Now the run's writes are kept and saved
// once it goes: at the next write, at a scene load or at exit.
TEST(Prefs, ALockHeldAsTheStoreOpensKeepsTheRunsWritesAndSavesThemOnceItGoes) {
  struct Case {
    const char* lock;     // what the other program does, and keeps doing
    const char* journal;  // the store's journal while it holds the lock
    const char* savedBy;
  };
  // In WAL mode BEGIN EXCLUSIVE still lets others read, so those cases add the exclusive locking
  // mode, which shuts readers out as well.
  for (Case c : {Case{"PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", "wal", "write"},
                 Case{"BEGIN EXCLUSIVE", "delete", "load"},
                 Case{"PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", "wal", "exit"}}) {
    SCOPED_TRACE(std::string(c.lock) + " / " + c.journal + " / saved by " + c.savedBy);
    TempDir dir;
    fs::path file = dir.path / "prefs.sqlite";
    {
      auto s = tr::openPreferenceStore(file).store;
      s->setInt("COINS", 4200);
      s->setInt("LevelOn", 7);
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    const std::string journal = std::string("PRAGMA journal_mode=") + c.journal;
    ASSERT_EQ(sqlite3_exec(other, journal.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, c.lock, nullptr, nullptr, nullptr), SQLITE_OK);
    // Something of the store read under the lock: an exclusive lock is taken at first use.
    ASSERT_EQ(sqlite3_exec(other, "SELECT count(*) FROM ints", nullptr, nullptr, nullptr),
              SQLITE_OK);

    auto opened = tr::openPreferenceStore(file, std::chrono::milliseconds(50));
    EXPECT_FALSE(opened.readOnly);
    EXPECT_FALSE(opened.unsaved);
    std::string told;
    opened.store->onFirstWriteFailure([&told](const std::string& why) { told = why; });
    EXPECT_EQ(opened.store->getInt("COINS"), 4200) << "the progress is read as it stands";
    EXPECT_FALSE(opened.store->setInt("COINS", 5000));
    EXPECT_FALSE(opened.store->setString("CheckPoint1", "1:2:3,0:0:0:1"));
    EXPECT_EQ(told, "another program holds the store's lock") << "the real reason";
    EXPECT_EQ(opened.store->lastWriteError(), told);
    EXPECT_EQ(opened.store->getInt("COINS"), 5000) << "kept for the run";
    EXPECT_FALSE(opened.store->allSaved());

    // COMMIT ends the transaction, but in exclusive locking mode the file lock stays until the
    // connection is closed.
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    if (std::string(c.savedBy) == "write") {
      EXPECT_TRUE(opened.store->setInt("LevelOn", 8));
    } else if (std::string(c.savedBy) == "load") {
      opened.store->checkpoint();
    }
    if (std::string(c.savedBy) != "exit") {
      EXPECT_TRUE(opened.store->allSaved());
    }
    // In the "exit" case nothing has tried to save since the lock went, so destroying the store
    // has to do it.
    opened.store.reset();

    auto again = tr::openPreferenceStore(file).store;
    EXPECT_EQ(again->getInt("COINS"), 5000);
    EXPECT_EQ(again->getString("CheckPoint1"), "1:2:3,0:0:0:1");
    // Only the "write" case sets LevelOn to 8; the others keep the 7 stored before the lock.
    EXPECT_EQ(again->getInt("LevelOn"), std::string(c.savedBy) == "write" ? 8 : 7);
  }
}

// A store the player cannot write (its file and folder read-only) still shows the progress in
// it. Root writes through file modes, so the check runs as "nobody" then.
TEST(Prefs, AReadOnlyStoreShowsItsProgressAndRefusesWritesOpenly) {
  TempDir dir;
  fs::path file = dir.path / "prefs.sqlite";
  {
    auto s = tr::openPreferenceStore(file).store;
    s->setInt("COINS", 4200);
    s->setString("CheckPoint1", "1:2:3,0:0:0:1");
  }
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // Without write permission on the folder, no journal can be created beside the file and the file
  // can't be renamed.
  fs::permissions(dir.path, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read |
                                fs::perms::others_exec);
  // Rights are given up in a child, so the parent can still restore the modes and delete the
  // folder.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The group goes first: once the user is changed, the process may no longer change its group.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
    tr::log::setSink([](std::string_view, std::string_view) {});
    auto opened = tr::openPreferenceStore(file);
    // A failed expectation in the child would not reach the parent's results, so each check has
    // its own exit code; 13, for example, means the coins were misread.
    if (!opened.readOnly || !opened.unsaved) _exit(11);
    if (opened.notice.find("cannot be written") == std::string::npos) _exit(12);
    if (opened.store->getInt("COINS") != 4200) _exit(13);
    if (opened.store->getString("CheckPoint1") != "1:2:3,0:0:0:1") _exit(14);
    if (opened.store->setInt("COINS", 10)) _exit(15);
    if (opened.store->lastWriteError() != "the store is read-only") _exit(16);
    if (opened.store->getInt("COINS") != 10) _exit(17);
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // Restored before any assertion can return, or TempDir could not empty the folder.
  fs::permissions(dir.path, fs::perms::owner_all);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "check " << WEXITSTATUS(status) << " failed";
  EXPECT_TRUE(fs::exists(file)) << "a read-only store is never moved aside";
  EXPECT_EQ(tr::openPreferenceStore(file).store->getInt("COINS"), 4200);
}
