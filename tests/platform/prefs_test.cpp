#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/log.h"
#include "platform/prefs.h"

namespace fs = std::filesystem;

namespace {

struct TempDir {
  fs::path path;
  TempDir() {
    char tmpl[] = "/tmp/threeroads-prefs-XXXXXX";
    path = mkdtemp(tmpl);
  }
  ~TempDir() { fs::remove_all(path); }
};

void exerciseStore(tr::PreferenceStore& s) {
  EXPECT_EQ(s.getInt("COINS"), 0);
  EXPECT_EQ(s.getString("CheckPoint2"), "");
  s.setInt("COINS", 2500);
  s.setInt("COINS", -7);
  s.setString("CONFIGVALUE", "2");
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
  auto opened = tr::openPreferenceStore(dir.path / "nested" / "prefs.sqlite");
  ASSERT_TRUE(opened.store);
  EXPECT_EQ(opened.notice, "");
  exerciseStore(*opened.store);
}

TEST(Prefs, ValuesSurviveReopening) {
  TempDir dir;
  fs::path file = dir.path / "prefs.sqlite";
  {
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
    std::ofstream out(file, std::ios::binary);
    out << "this is not a database, but somebody's progress might be in here";
  }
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
      _exit(127);
    }
    close(pipefd[1]);
    FILE* in = fdopen(pipefd[0], "r");
    int acknowledged = -1;
    int value = 0;
    // Kill at a different point each round.
    const int killAfter = 150 + round * 170;
    while (acknowledged < killAfter && std::fscanf(in, "%d", &value) == 1) acknowledged = value;
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    fclose(in);
    ASSERT_GE(acknowledged, killAfter) << "the writer stopped early";

    auto s = tr::openPreferenceStore(file).store;
    const std::string prefix = "r" + std::to_string(round) + "_";
    for (int i = 0; i <= acknowledged; ++i) {
      ASSERT_EQ(s->getInt(prefix + std::to_string(i)), i + 1) << "write " << i << " was lost";
    }
    EXPECT_GE(s->getInt(prefix + "count"), acknowledged + 1);
  }
}
