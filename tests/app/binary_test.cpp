// SPDX-License-Identifier: MIT
// Drives the real binary through its standard input and output.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include "../support/state_home.h"
#include "../support/temp_dir.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

namespace {

// An exit code of -1 stands for a process that did not end by exiting, so a check for 0 cannot
// pass by default.
struct RunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// `env` is put before the command, as a shell reads it ("DISPLAY=:1 ").
RunResult runBinary(const std::vector<std::string>& args, const std::string& input,
                    const std::string& env = "", const std::string& binary = THREEROADS_PATH) {
  namespace fs = std::filesystem;
  // The folder goes when the function returns, so both outputs are read into strings before that.
  const test::TempDir tmp("threeroads-bin");
  const fs::path& dir = tmp.path();
  fs::path in = dir / "in", out = dir / "out", err = dir / "err";
  std::ofstream(in) << input;
  // The environment part stays unquoted because the shell must read it as assignments or as a
  // wrapper command such as "timeout 60 ". The binary and the arguments are in single quotes, so
  // none of them may contain one.
  std::string cmd = env + "'" + binary + "'";
  for (const auto& a : args) cmd += " '" + a + "'";
  // Files stand in for pipes: the whole input is there from the start, and long output cannot
  // block the program while nobody reads.
  cmd += " < '" + in.string() + "' > '" + out.string() + "' 2> '" + err.string() + "'";
  int status = std::system(cmd.c_str());
  RunResult r;
  // A program killed by a signal gives -1, or 128 plus the signal number where the shell reports
  // it as its own exit code. Neither can be taken for 0.
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  auto slurp = [](const fs::path& p) {
    std::ifstream f(p);
    std::stringstream s;
    // An empty or missing file leaves the stream empty, so the result is an empty string.
    s << f.rdbuf();
    return s.str();
  };
  r.out = slurp(out);
  r.err = slurp(err);
  return r;
}

// parse() throws on text that is not JSON, blank lines included, so a stray print on standard
// output fails the test that reads it.
std::vector<nlohmann::json> lines(const std::string& out) {
  std::vector<nlohmann::json> v;
  std::istringstream s(out);
  for (std::string line; std::getline(s, line);) v.push_back(nlohmann::json::parse(line));
  return v;
}

// A session fed line by line, as a person or a driving program would: lines go in while the game
// runs, answers are read as they come.
class LiveSession {
 public:
  // Makes two pipes, one for each direction, and forks. If a pipe cannot be made the members keep
  // their defaults, and answer() then gives null.
  explicit LiveSession(const std::vector<std::string>& args) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      // The child must not keep the writing end of its own input; if it did, it would not see the
      // end of input when the parent closes its end.
      close(in[1]);
      close(out[0]);
      std::vector<char*> argv{const_cast<char*>(THREEROADS_PATH)};
      for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      // execv finds the end of the argument list by this null pointer.
      argv.push_back(nullptr);
      execv(THREEROADS_PATH, argv.data());
      // Reached only if execv failed. _exit skips the exit handlers and buffered output the child
      // copied from the test process; 127 is the shell's code for a command not found.
      _exit(127);
    }
    close(in[0]);
    // While the parent held this writing end, reading answers would wait on after the program had
    // exited instead of meeting the end of the stream.
    close(out[1]);
    to_ = in[1];
    from_ = fdopen(out[0], "r");
  }
  // The input is closed first because the program leaves when its input ends; waitpid before that
  // could block for good. After wait() pid_ is -1, so the process is not reaped twice.
  ~LiveSession() {
    endInput();
    if (from_) fclose(from_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }
  // Returns void because ASSERT_EQ leaves the function with a plain return. A write that takes
  // only part of the line counts as a failure.
  void send(const std::string& line) {
    std::string l = line + "\n";
    ASSERT_EQ(write(to_, l.data(), l.size()), static_cast<ssize_t>(l.size()));
  }
  void endInput() {
    if (to_ >= 0) close(to_);
    // Forgetting the descriptor lets this be called again: the number may by then belong to
    // another open file, which a second close would shut.
    to_ = -1;
  }
  // Blocks until a line comes. At the end of the stream it gives a JSON null, and looking up a key
  // in that yields null, so a missing answer fails a comparison instead of crashing. A line must
  // fit in 65535 characters, or it would be cut and not parse.
  nlohmann::json answer() {
    char buf[65536];
    if (!from_ || !fgets(buf, sizeof buf, from_)) return nullptr;
    return nlohmann::json::parse(buf);
  }
  // The exit code; -1 if it had to be killed after `limit`.
  int wait(std::chrono::seconds limit) {
    // The steady clock keeps the limit right when the system time is changed during the run.
    auto until = std::chrono::steady_clock::now() + limit;
    int status = 0;
    // With WNOHANG waitpid returns 0 while the child still runs, so the loop polls every 10 ms
    // until it ends or the limit passes.
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > until) {
        kill(pid_, SIGKILL);
        // A killed process must still be collected, or it stays behind as a zombie. SIGKILL cannot
        // be caught, so this wait is short.
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Tells the destructor that the process has already been collected.
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  int to_ = -1;
  FILE* from_ = nullptr;
};

// A store of its own for each test, in a directory removed with the store's journal files.
struct TempPrefs {
  // The directory must be declared before the path: members are initialized in this order, and
  // path is built from dir.
  test::TempDir dir{"threeroads-bin-prefs"};
  const std::string path = dir.file("prefs.sqlite");
};

}  // namespace

TEST(Binary, DriveSessionAnswersEveryLineAndKeepsStdoutClean) {
  const TempPrefs store;
  const std::string& prefs = store.path;
  RunResult r = runBinary({"--headless", "--drive", "--scene", "DemoScene", "--prefs", prefs},
                          "{\"cmd\":\"click\",\"object\":\"PlusButton\"}\n"
                          "this line is broken\n"
                          "\n"
                          "{\"cmd\":\"step\",\"frames\":3}\n"
                          "{\"cmd\":\"query\",\"object\":\"CountText\"}\n"
                          "{\"cmd\":\"pref.set\",\"key\":\"COINS\",\"int\":1500}\n"
                          "{\"cmd\":\"quit\"}\n"
                          "{\"cmd\":\"state\"}\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  auto answers = lines(r.out);
  // Eight lines go in and six answers come out: the blank line gets none, and neither does the
  // line after quit. Answers 0 to 5 belong to click, the broken line, step, query, pref.set and
  // quit.
  ASSERT_EQ(answers.size(), 6u) << r.out;
  EXPECT_EQ(answers[0]["ok"], true);
  // The broken line gets an answer of its own with ok false, and the commands after it still run.
  EXPECT_EQ(answers[1]["ok"], false);
  EXPECT_EQ(answers[2]["frame"], 3);
  EXPECT_EQ(answers[3]["text"], "Count: 1");

  // The write was committed: a second run reads it.
  RunResult again = runBinary({"--headless", "--drive", "--prefs", prefs},
                              "{\"cmd\":\"pref.get\",\"key\":\"COINS\"}\n");
  // at(0) throws if the second run gave no answer, where an index would read past the end.
  EXPECT_EQ(lines(again.out).at(0)["int"], 1500);
}

// The player's store is what earlier runs left, and another game running at the same time writes
// it: a drive session without --prefs must not read it, or the same commands give another world.
TEST(Binary, DriveSessionsWithoutAStoreRepeatWhateverTheDefaultStoreHolds) {
  // The data home is moved to an empty folder, so the default store would be made there and can be
  // looked for at the end.
  const test::TempDir home("threeroads-bin-home");
  const std::string env = "XDG_DATA_HOME='" + home.path().string() + "' ";
  const std::string script =
      "{\"cmd\":\"step\",\"frames\":20}\n"
      "{\"cmd\":\"state\"}\n"
      "{\"cmd\":\"query\",\"object\":\"Car0\"}\n"
      // what the garage would leave behind: another car chosen
      "{\"cmd\":\"pref.set\",\"key\":\"carSpawnIndex\",\"int\":3}\n"
      "{\"cmd\":\"pref.set\",\"key\":\"LevelNo\",\"int\":12}\n";
  std::vector<std::string> hashes;
  // The first run ends by writing carSpawnIndex 3 and LevelNo 12. If that reached a store the
  // second run reads, another car would be chosen, so Car0 would not be active and the hashes
  // would differ.
  for (int run = 0; run < 2; ++run) {
    RunResult r = runBinary({"--headless", "--drive", "--level", "8"}, script, env);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto a = lines(r.out);
    // The answers are step, state, the Car0 query and the two writes, so the hash is at index 1
    // and the car at index 2. Both are taken before the writes.
    ASSERT_EQ(a.size(), 5u) << r.out;
    EXPECT_EQ(a[2]["activeInHierarchy"], true) << "run " << run << " drives the first car";
    hashes.push_back(a[1]["worldHash"]);
  }
  EXPECT_EQ(hashes[0], hashes[1]);
  // Equal hashes alone could come from two runs reading the same store; this shows that no store
  // was made at all.
  EXPECT_FALSE(std::filesystem::exists(home.path() / "threeroads"))
      << "the player's store is left alone";
}

TEST(Binary, UnknownArgumentsGiveUsageAndANonZeroExit) {
  RunResult r = runBinary({"--warp-speed"}, "");
  // The same code 2 marks an unknown scene below and a refused replay further on.
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("unknown argument \"--warp-speed\""), std::string::npos);
  EXPECT_NE(r.err.find("usage: threeroads"), std::string::npos);
  // Usage goes to standard error, so a program reading answers from standard output gets nothing
  // it cannot parse.
  EXPECT_EQ(r.out, "");

  const TempPrefs store;
  RunResult scene = runBinary({"--headless", "--scene", "Atlantis", "--prefs", store.path}, "");
  EXPECT_EQ(scene.exitCode, 2);
  EXPECT_NE(scene.err.find("no scene \"Atlantis\""), std::string::npos);
}

TEST(Binary, ACorruptPreferenceFileIsKeptAsideAndTheGameSaysSo) {
  namespace fs = std::filesystem;
  const test::TempDir tmp("threeroads-corrupt");
  const fs::path& dir = tmp.path();
  fs::path prefs = dir / "prefs.sqlite";
  // The content must not begin like a database, so that opening the store fails on a file that
  // does exist.
  std::ofstream(prefs) << "garbage that is not SQLite";
  RunResult r = runBinary({"--headless", "--frames", "2", "--prefs", prefs.string()}, "");
  // A lost store does not stop the game: it still runs its two frames and exits with 0.
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.err.find("could not be read"), std::string::npos) << r.err;
  int aside = 0;
  for (const auto& e : fs::directory_iterator(dir)) {
    // The comparison adds 1 for a match and 0 otherwise. Just one set-aside file is expected,
    // whatever the rest of its name.
    aside += e.path().filename().string().find(".corrupt-") != std::string::npos;
  }
  EXPECT_EQ(aside, 1);
}

TEST(Binary, TheTestTrackCarIsDrivenThroughAxisCommands) {
  const TempPrefs store;
  RunResult r = runBinary(
      {"--headless", "--drive", "--scene", "TestTrack", "--prefs", store.path},
      "{\"cmd\":\"step\"}\n"
      "{\"cmd\":\"call\",\"object\":\"GameSceneManager\",\"component\":\"GameSceneManager\","
      "\"op\":\"helppanalshowornot\"}\n"
      "{\"cmd\":\"step\",\"seconds\":1.5}\n"
      "{\"cmd\":\"axis\",\"name\":\"Vertical\",\"value\":1}\n"
      "{\"cmd\":\"step\",\"seconds\":4}\n"
      "{\"cmd\":\"get\",\"object\":\"PlayerCar\",\"component\":\"CarController\","
      "\"field\":\"ForwardVelocity\"}\n"
      "{\"cmd\":\"query\",\"object\":\"PlayerCar\"}\n"
      "{\"cmd\":\"set\",\"object\":\"PlayerCar\",\"component\":\"CarController\","
      "\"field\":\"RigidBodyVelocity\",\"value\":[0,0,0]}\n"
      "{\"cmd\":\"place\",\"object\":\"PlayerCar\",\"position\":[0,0.3,-100]}\n"
      "{\"cmd\":\"get\",\"object\":\"PlayerCar\",\"component\":\"Rigidbody\","
      "\"field\":\"velocity\"}\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  auto a = lines(r.out);
  // Ten commands give ten answers. Index 5 is the velocity after four seconds of throttle, 6 the
  // car's position, 7 the refused write and 9 the velocity after the car was placed.
  ASSERT_EQ(a.size(), 10u) << r.out;
  EXPECT_GT(a[5]["value"].get<double>(), 8.0) << "driven forward by the Vertical axis";
  // Element 2 is z. The car drives toward positive z, and more than 10 units shows that it moved
  // and did not just spin its wheels.
  EXPECT_GT(a[6]["position"][2].get<double>(), 10.0);
  // Since this write is refused, the zero velocity read afterwards can only come from the place
  // command.
  EXPECT_EQ(a[7]["error"], "CarController.RigidBodyVelocity is read-only");
  EXPECT_EQ(a[9]["value"], nlohmann::json::array({0.0, 0.0, 0.0})) << "placing stops the body";
}

TEST(Binary, LaunchingALevelGoesThroughTheDelegatesLaunchWorkAndLogsItsStart) {
  const TempPrefs store;
  const std::string& prefs = store.path;
  // Level and car are chosen by arguments, not by a stored choice; Car2 being active further down
  // shows that --car was obeyed.
  RunResult r = runBinary({"--headless", "--drive", "--level", "8", "--car", "2", "--prefs", prefs},
                          "{\"cmd\":\"step\"}\n"
                          "{\"cmd\":\"state\"}\n"
                          "{\"cmd\":\"query\",\"object\":\"TimerText\"}\n"
                          "{\"cmd\":\"query\",\"object\":\"Car2\"}\n"
                          "{\"cmd\":\"events\"}\n"
                          "{\"cmd\":\"pref.get\",\"key\":\"CONFIGVALUE\"}\n"
                          "{\"cmd\":\"query\",\"object\":\"Appdelegate\"}\n"
                          "{\"cmd\":\"pref.get\",\"key\":\"isFirstLaunch\"}\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  auto a = lines(r.out);
  ASSERT_EQ(a.size(), 8u) << r.out;
  EXPECT_EQ(a[1]["active"], "GameScene");
  // Level 8 has a countdown of 25 seconds, the same number the replay of this level reports as
  // "countdown" in a later test.
  EXPECT_EQ(a[2]["text"], "00:25") << "the built-in time table was written";
  EXPECT_EQ(a[3]["activeInHierarchy"], true);
  // The delegate's launch events come first, then the level's start.
  std::vector<std::string> names;
  for (const auto& e : a[4]["events"]) names.push_back(e["name"]);
  // front() and back() on an empty vector are undefined, so the test must stop here if no event
  // was logged.
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.front(), "custom_progress_event");
  // The order is part of the check: the delegate's event has to be first and the level's start
  // last, with no event after it.
  EXPECT_EQ(names.back(), "Start");
  EXPECT_EQ(a[4]["events"].back()["parameters"]["level"], "Level8");
  EXPECT_EQ(a[5]["text"], "1");
  EXPECT_EQ(a[6]["found"], true) << "the delegate lives on under the level";
  EXPECT_EQ(a[7]["int"], 1);
}

// A display that cannot be opened makes SDL fall back to its offscreen driver: a window nobody
// sees. The game runs headless instead and says so; asked for by name, the offscreen driver
// draws, and the game still exits cleanly (its GPU objects go before the context).
TEST(Binary, AnUnusableDisplayRunsHeadlessAndTheOffscreenDriverExitsCleanly) {
  const TempPrefs store;
  const std::string& prefs = store.path;
  // Each case pairs the variables that go before the command with a text expected on standard
  // error.
  struct Case {
    const char* env;
    const char* says;
  };
  const Case cases[] = {
      {"DISPLAY=:9876 WAYLAND_DISPLAY=/nonexistent ", "running headless"},
      {"DISPLAY= WAYLAND_DISPLAY= SDL_VIDEODRIVER=offscreen ", ""},
  };
  for (const Case& c : cases) {
    // Both cases share an XDG_RUNTIME_DIR that does not exist, so a display socket of the machine
    // running the test is not found through it.
    RunResult r =
        runBinary({"--scene", "TestTrack", "--frames", "5", "--prefs", prefs}, "",
                  // SDL's system libraries and the GL driver keep allocations past
                  // exit that the leak checker cannot attribute.
                  std::string("XDG_RUNTIME_DIR=/nonexistent ASAN_OPTIONS=detect_leaks=0 ") + c.env);
    EXPECT_EQ(r.exitCode, 0) << c.env << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.env << r.err;
    // "ran 5 frames" must be present when the case has a text to look for, and absent when it has
    // none. The first character is tested for that, as it is zero at the end of a string.
    EXPECT_EQ(r.err.find("ran 5 frames") != std::string::npos, *c.says != 0) << c.env << r.err;
  }
}

TEST(Binary, TheAutopilotReportsOneLineALevelAndFailsOnlyOnALevelItPlayedAndLost) {
  const TempPrefs store;
  const std::string& prefs = store.path;
  // No commands are fed in: the autopilot drives by itself and reports on standard output.
  RunResult r = runBinary({"--autopilot", "--level", "1", "--car", "0", "--prefs", prefs}, "");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  auto report = lines(r.out);
  ASSERT_EQ(report.size(), 1u) << r.out;
  EXPECT_EQ(report[0]["level"], 1);
  EXPECT_EQ(report[0]["completed"], true);
  EXPECT_EQ(report[0]["countdown"], 80);
  // A lower bound only, so tuning the car may change the time without breaking the test; it still
  // rules out a level counted as won at the start.
  EXPECT_GT(report[0]["seconds"].get<double>(), 1.0);
  // The path was passed with --prefs, and still no file was made there.
  EXPECT_FALSE(std::filesystem::exists(prefs)) << "the autopilot leaves the player's store alone";

  // A passenger level: the pickup on the way, then the drop-off.
  RunResult pickup = runBinary({"--autopilot", "--level", "24"}, "");
  EXPECT_EQ(pickup.exitCode, 0) << pickup.err;
  auto line = lines(pickup.out);
  ASSERT_EQ(line.size(), 1u);
  EXPECT_EQ(line[0]["level"], 24);
  EXPECT_EQ(line[0]["completed"], true);
}

// A step of a million frames must not hold the session with no way out.
TEST(Binary, AQuitOrTheEndOfInputEndsALongStepBetweenFrames) {
  // Both ways out are tried in a session and a store of their own, so the first cannot affect the
  // second.
  for (bool byQuit : {true, false}) {
    const TempPrefs store;
    LiveSession s({"--headless", "--drive", "--prefs", store.path});
    s.send(R"({"cmd":"state"})");
    // Waiting for this answer shows that the launch is over, so the pause further down is spent in
    // the step and not in loading.
    ASSERT_EQ(s.answer()["ok"], true);
    s.send(R"({"cmd":"step","frames":1000000})");
    // Gives the step time to begin. Without the pause, the quit or the end of input might arrive
    // before a frame has run.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    if (byQuit) {
      s.send(R"({"cmd":"quit"})");
    } else {
      s.endInput();
    }
    // The cut-off step is still answered, and before the quit: answers keep the order of the
    // commands.
    nlohmann::json step = s.answer();
    EXPECT_EQ(step["interrupted"], true) << step.dump();
    // The frame count shows that the step ended early and did not simply finish.
    EXPECT_LT(step["frame"].get<long>(), 1000000);
    if (byQuit) {
      EXPECT_EQ(s.answer()["ok"], true) << "the quit is answered";
    }
    // After a quit this closes the input; after the other ending it does nothing, as the input is
    // closed already.
    s.endInput();
    // Twenty seconds is a limit, not a delay. A session that hangs is killed and gives -1, which
    // is not 0.
    EXPECT_EQ(s.wait(std::chrono::seconds(20)), 0);
  }
}

// A failed run's revive, through the real game and its advert network, scripted as a bug report
// would replay it: the video pays and play goes on, or it is closed and the game-over menu opens.
TEST(Binary, AReviveVideoScriptedThroughTheAdsCommandEndsAsScripted) {
  struct Case {
    const char* ending;
    const char* event;
    bool gameOver;
  };
  // The same script runs twice and differs only in how the video ends: "reward" expects
  // "SuccessAd" and no game-over panel, "close" expects "LeftAd" and the panel.
  for (Case c : {Case{"reward", "SuccessAd", false}, Case{"close", "LeftAd", true}}) {
    const TempPrefs store;
    const std::string& prefs = store.path;
    RunResult r =
        runBinary({"--headless", "--drive", "--level", "4", "--prefs", prefs},
                  std::string("{\"cmd\":\"step\",\"frames\":30}\n"
                              "{\"cmd\":\"ads\",\"rewarded\":\"ready\"}\n"
                              "{\"cmd\":\"call\",\"object\":\"GameSceneManager\",\"component\":"
                              "\"GameSceneManager\",\"op\":\"isReviveButtonShown\"}\n"
                              "{\"cmd\":\"click\",\"object\":\"ReviveBtn\"}\n"
                              "{\"cmd\":\"step\",\"frames\":2}\n"
                              "{\"cmd\":\"query\",\"object\":\"AdOverlay/AdRewarded\"}\n"
                              "{\"cmd\":\"ads\",\"next_rewarded\":\"") +
                      c.ending +
                      "\"}\n"
                      "{\"cmd\":\"step\",\"frames\":2}\n"
                      "{\"cmd\":\"events\"}\n"
                      "{\"cmd\":\"query\",\"object\":\"GameOverPanel\"}\n"
                      "{\"cmd\":\"state\"}\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    auto a = lines(r.out);
    // Eleven commands, eleven answers. Index 5 is the video on screen, 6 the scripted ending, 8
    // the events, 9 the game-over panel and 10 the state.
    ASSERT_EQ(a.size(), 11u) << r.out;
    EXPECT_EQ(a[5]["activeInHierarchy"], true) << "the video is on screen";
    EXPECT_EQ(a[6]["rewarded"]["shows"], 1);
    const auto& events = a[8]["events"];
    // The size must be checked first: it is unsigned, and with fewer than two events size() - 2
    // would wrap to a huge index.
    ASSERT_GE(events.size(), 2u) << a[8].dump();
    // Only the last two events are compared, so those logged at launch do not matter.
    EXPECT_EQ(events[events.size() - 2]["name"], "StartAd");
    EXPECT_EQ(events.back()["name"], c.event);
    EXPECT_EQ(a[9]["activeInHierarchy"], c.gameOver) << c.ending;
    EXPECT_EQ(a[10]["timeScale"], 1.0) << "play is not left frozen";
  }
}

TEST(Binary, ASettingsFileThatIsADeviceOrTooLargeIsRefusedAtOnce) {
  namespace fs = std::filesystem;
  const TempPrefs store;
  const fs::path big = store.dir.path() / "big.json";
  // 2 << 20 is 2,097,152 spaces, twice the 1024 KiB limit. Spaces before the closing brace are
  // valid JSON, so the size alone is the reason for refusal.
  std::ofstream(big) << "{\"platform\":\"phone\"" << std::string(2 << 20, ' ') << "}";
  struct Case {
    std::string path;
    const char* says;
  };
  // Reading /dev/zero never reaches an end, so the kind of file has to be checked before its
  // content is read.
  for (const Case& c : {Case{"/dev/zero", "/dev/zero: is not a regular file"},
                        Case{big.string(), "is larger than 1024 KiB"}}) {
    RunResult r =
        runBinary({"--headless", "--frames", "2", "--settings", c.path, "--prefs", store.path}, "");
    // A refused settings file costs only the settings: the game runs its frames on the built-in
    // values.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("the built-in settings are used"), std::string::npos) << r.err;
  }
}

// FIFOs in the place of the event log and the crash-report index used to hold the launch before
// its first frame, and one hand-edited line stopped `--events`.
TEST(Binary, AStateFolderWithFifosOrHandEditedLinesNeitherHoldsTheLaunchNorStopsTheEventTable) {
  namespace fs = std::filesystem;
  const TempPrefs store;
  const test::TempDir state("threeroads-bin-state");
  for (const char* name : {"events.jsonl", "crash-reports-seen"}) {
    // Opening a FIFO to read blocks until something opens it to write. Nothing does here, so a
    // plain open at launch would hang.
    ASSERT_EQ(mkfifo((state.path() / name).c_str(), 0600), 0);
  }
  // Killed after a minute if it hangs (exit 124) rather than holding the test run.
  RunResult r = runBinary(
      {"--headless", "--frames", "2", "--prefs", store.path, "--state-dir", state.path().string()},
      "", "timeout 60 ");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const std::string warning = "events.jsonl: is not a regular file; analytics events are not kept";
  EXPECT_NE(r.err.find(warning), std::string::npos) << r.err;
  // The first and the last place of the text are the same, so it occurs once. The check before it
  // is needed, because both searches would also agree if the text were missing.
  EXPECT_EQ(r.err.find(warning), r.err.rfind(warning)) << "one warning: " << r.err;

  // The FIFO has to go before the log is written: opening it for writing would block the test
  // itself, as nothing reads it.
  fs::remove(state.path() / "events.jsonl");
  std::ofstream(state.path() / "events.jsonl")
      << R"({"time":"2026-12-23 10:01:00","event":"success","params":[],"list":"yes"})" << '\n'
      << R"({"time":"2026-12-23 10:02:00","event":"Start","params":[["level","Level4"]]})" << '\n';
  RunResult table =
      runBinary({"--events", "--state-dir", state.path().string()}, "", "timeout 60 ");
  EXPECT_EQ(table.exitCode, 0) << table.err;
  // Of the two lines written, the first has a "list" that is text and is skipped; the second is
  // listed with its level. One bad line does not hide the good one.
  EXPECT_NE(table.out.find("1 event (1 unreadable line skipped)"), std::string::npos) << table.out;
  EXPECT_NE(table.out.find("level=Level4"), std::string::npos) << table.out;
}

// One mistyped value used to throw the whole settings file away, and with it the player's
// "analytics off": a level then logged its start. The player now sees the problem as a notice.
TEST(Binary, AMistypedSettingKeepsTheRestOfTheFileAndThePlayerIsToldOnce) {
  const TempPrefs store;
  const std::string settings = store.dir.file("settings.json");
  // The scale is in quotes, so it is text where a number is expected. The analytics switch beside
  // it is well formed and must still count.
  std::ofstream(settings) << R"({"analytics":{"enabled":false},"graphics":{"renderScale":"0.5"}})";
  RunResult r = runBinary(
      {"--headless", "--drive", "--level", "4", "--settings", settings, "--prefs", store.path},
      "{\"cmd\":\"step\",\"frames\":3}\n"
      "{\"cmd\":\"events\"}\n"
      "{\"cmd\":\"state\"}\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  auto a = lines(r.out);
  ASSERT_EQ(a.size(), 3u) << r.out;
  // Starting a level logs a "Start" event when analytics is on, so an empty list shows that the
  // switch was read from the same file.
  EXPECT_EQ(a[1]["events"], nlohmann::json::array()) << "analytics stayed off";
  const std::string problem = "graphics.renderScale: expected a number; the built-in value is used";
  int told = 0;
  for (const auto& n : a[2]["notices"]) {
    told += n.get<std::string>().find(problem) != std::string::npos;
  }
  // Exactly one: none would leave the player unaware of the problem, and two would repeat it.
  EXPECT_EQ(told, 1) << a[2]["notices"];
  EXPECT_NE(r.err.find(problem), std::string::npos) << r.err;
}

// Installed as <prefix>/bin/threeroads with its data in <prefix>/share/threeroads, the binary
// finds that data, not the source tree it was built from.
TEST(Binary, AnInstalledBinaryFindsItsDataBesideItself) {
  namespace fs = std::filesystem;
  const TempPrefs store;
  const test::TempDir install("threeroads-prefix");
  const fs::path& prefix = install.path();
  // Laid out as this build installs (bin and share/threeroads, or Debian's games layout).
  const fs::path bin = prefix / TR_TEST_BINDIR;
  const fs::path data = prefix / TR_TEST_DATADIR;
  // Both folders sit under a prefix made for this test, so nothing installed on the machine is
  // touched.
  fs::create_directories(bin);
  fs::copy_file(THREEROADS_PATH, bin / "threeroads");
  // Only the parent is made here; the recursive copy creates the data folder itself and fills it.
  fs::create_directories(data.parent_path());
  fs::copy(TR_ASSETS_SOURCE, data, fs::copy_options::recursive);
  // The installed tuning differs from the tree's: the first car weighs 1234 kg.
  const fs::path tuning = data / "cars" / "car0.json";
  // The temporary input stream is closed at the end of this statement, before the same file is
  // opened again and emptied for writing.
  auto j = nlohmann::json::parse(std::ifstream(tuning));
  // The changed mass marks the copy. If the binary read the source tree instead, the car would
  // have that tree's mass and the last check would fail.
  j["mass"] = 1234;
  std::ofstream(tuning) << j.dump();

  // THREEROADS_ASSETS is removed from the environment, so that a value set for the test run cannot
  // point the binary at other data. The copied binary is started, not the built one.
  RunResult r = runBinary(
      {"--headless", "--drive", "--level", "1", "--car", "0", "--prefs", store.path},
      "{\"cmd\":\"get\",\"object\":\"Car0\",\"component\":\"Rigidbody\",\"field\":\"mass\"}\n",
      "env -u THREEROADS_ASSETS ", (bin / "threeroads").string());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  auto a = lines(r.out);
  ASSERT_EQ(a.size(), 1u) << r.out << r.err;
  EXPECT_EQ(a[0]["value"], 1234.0) << r.err;
}

// Two processes drive the same level with the same inputs, at the same time: the worlds they end
// with hash the same, to the bit. Other inputs give another hash, so the hash sees the drive.
TEST(Binary, TwoRunsWithTheSameInputsEndInTheSameWorld) {
  // Seven commands, the last of them state. The steering value is the only part that changes, so a
  // difference in the hash comes from the steering.
  auto drive = [](const char* steer) {
    return std::vector<std::string>{
        R"({"cmd":"step"})",
        R"({"cmd":"call","object":"GameSceneManager","component":"GameSceneManager",)"
        R"("op":"helppanalshowornot"})",
        R"({"cmd":"step","seconds":1.5})",
        R"({"cmd":"axis","name":"Vertical","value":1})",
        std::string(R"({"cmd":"axis","name":"Horizontal","value":)") + steer + "}",
        R"({"cmd":"step","seconds":6})",
        R"({"cmd":"state"})"};
  };
  const TempPrefs store;
  const std::vector<std::string> args{"--headless", "--drive", "--level", "4",
                                      "--car",      "1",       "--prefs", store.path};
  // Reads one answer per command and keeps the last, the state. The fallback "none" is checked
  // further down, since two sessions without a hash would otherwise compare equal.
  auto hashOf = [](LiveSession& s, std::size_t lines) {
    nlohmann::json last;
    for (std::size_t i = 0; i < lines; ++i) last = s.answer();
    return last.value("worldHash", std::string("none"));
  };
  // Both processes are started before the first command is sent, so they run side by side and
  // compete for the machine; timing must not show in the result.
  LiveSession a(args), b(args);
  for (const auto& l : drive("0.3")) {
    a.send(l);
    b.send(l);
  }
  // Seven answers are read from a and then seven from b; b's answers wait in its pipe meanwhile.
  const std::string ha = hashOf(a, drive("0.3").size()), hb = hashOf(b, drive("0.3").size());
  EXPECT_NE(ha, "none");
  EXPECT_EQ(ha, hb);

  LiveSession c(args);
  for (const auto& l : drive("-0.3")) c.send(l);
  // Steering -0.3 in place of 0.3 has to change the hash. A hash that ignored the car would pass
  // the equality check above but fail here.
  EXPECT_NE(hashOf(c, drive("-0.3").size()), ha);
  // A session started later inherits the pipe ends of those before it, so an earlier one sees the
  // end of its input only after the later ones have left. Closing the three inputs first, and
  // destroying the sessions in reverse order, lets them end one after another.
  for (LiveSession* s : {&a, &b, &c}) s->endInput();
}

namespace {

// Level 8 driven through the protocol, with the help panel's OK, a pause and a resume, until its
// countdown runs out; the last answer is the state.
std::string timedOutDrive() {
  // Thirteen commands, so the countdown flag is answer 11 and the state answer 12; the tests below
  // use these positions, and a command added before them shifts both. Escape is held for two
  // frames and then released, and sixty more frames pass in the pause before the resume.
  return "{\"cmd\":\"step\",\"frames\":240}\n"
         "{\"cmd\":\"click\",\"object\":\"OkayButton\"}\n"
         "{\"cmd\":\"axis\",\"name\":\"Vertical\",\"value\":1}\n"
         "{\"cmd\":\"step\",\"frames\":300}\n"
         "{\"cmd\":\"key\",\"key\":\"escape\",\"down\":true}\n"
         "{\"cmd\":\"step\",\"frames\":2}\n"
         "{\"cmd\":\"key\",\"key\":\"escape\",\"down\":false}\n"
         "{\"cmd\":\"step\",\"frames\":60}\n"
         "{\"cmd\":\"click\",\"object\":\"ResumeButton\"}\n"
         "{\"cmd\":\"axis\",\"name\":\"Horizontal\",\"value\":0.3}\n"
         "{\"cmd\":\"step\",\"frames\":2400}\n"
         "{\"cmd\":\"get\",\"static\":\"GameSceneManager::progressbutton\"}\n"
         "{\"cmd\":\"state\"}\n";
}

std::vector<std::filesystem::path> filesIn(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> out;
  std::error_code ec;
  // With an error code a missing folder gives an empty list instead of an exception, so the
  // caller's count check reports it. The order of the files is not fixed.
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) out.push_back(e.path());
  return out;
}

}  // namespace

TEST(Binary, APlayersRunIsKeptBesideTheStoreAndPlaysBackToTheSameWorld) {
  const test::TempDir tmp("threeroads-bin-replay");
  const std::string prefs = tmp.file("prefs.sqlite");
  RunResult r =
      runBinary({"--headless", "--drive", "--level", "8", "--prefs", prefs}, timedOutDrive());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Checked before the files are counted: if the countdown had not run out, the run would not have
  // failed and the file expected below would mean something else.
  ASSERT_EQ(lines(r.out).at(11)["value"], true) << "the countdown ran out";
  const auto kept = filesIn(tmp.path() / "replays");
  // The folder is looked for beside the store given with --prefs.
  ASSERT_EQ(kept.size(), 1u) << "one run, and no best for a run that failed";
  EXPECT_TRUE(kept[0].filename().string().starts_with("recent-"));
  EXPECT_TRUE(kept[0].filename().string().ends_with("-level-08.trr"));

  // The replay gets no commands and no level argument; the level reported below comes from the
  // file.
  RunResult played = runBinary({"--replay", kept[0].string()}, "");
  EXPECT_EQ(played.exitCode, 0) << played.err;
  const auto line = lines(played.out);
  ASSERT_EQ(line.size(), 1u) << played.out;
  EXPECT_EQ(line[0]["level"], 8);
  // The failure is played back as a failure, and the exit code is still 0: it tells that the
  // replay matched, not that the level was won.
  EXPECT_EQ(line[0]["completed"], false);
  EXPECT_EQ(line[0]["countdown"], 25);
  EXPECT_EQ(line[0]["matches"], true);
  EXPECT_EQ(line[0]["worldHash"].get<std::string>().size(), 16u);
}

TEST(Binary, AReplaysFolderThatCannotBeWrittenCostsOneNoticeAndNotTheProgress) {
  const test::TempDir tmp("threeroads-bin-replay");
  // A plain file has the folder's name, so the folder cannot be made there. This also works when
  // the test runs as root, which permissions alone would not stop.
  std::ofstream(tmp.path() / "replays") << "a file where the folder goes";
  const std::string prefs = tmp.file("prefs.sqlite");
  RunResult r =
      runBinary({"--headless", "--drive", "--level", "8", "--prefs", prefs},
                timedOutDrive() + "{\"cmd\":\"pref.set\",\"key\":\"COINS\",\"int\":77}\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto answers = lines(r.out);
  // Answer 12 is the state that ends the shared script; the write added after it is answer 13.
  const auto notices = answers.at(12)["notices"];
  ASSERT_EQ(notices.size(), 1u) << notices;
  EXPECT_TRUE(notices[0].get<std::string>().starts_with("replay cannot be saved: ")) << notices;
  EXPECT_EQ(answers.at(13)["ok"], true);
  // A second process reads the coins, so the value must have reached the store and not only the
  // first game's memory.
  RunResult again = runBinary({"--headless", "--drive", "--prefs", prefs},
                              "{\"cmd\":\"pref.get\",\"key\":\"COINS\"}\n");
  EXPECT_EQ(lines(again.out).at(0)["int"], 77);
}

TEST(Binary, TheAutopilotRecordsItsRunsAndADamagedReplayIsRefused) {
  const test::TempDir tmp("threeroads-bin-replay");
  RunResult drove = runBinary({"--autopilot", "--level", "2", "--record", tmp.path().string()}, "");
  ASSERT_EQ(drove.exitCode, 0) << drove.err;
  const std::string file = tmp.file("level-02.trr");
  RunResult played = runBinary({"--replay", file}, "");
  EXPECT_EQ(played.exitCode, 0) << played.err;
  const auto line = lines(played.out).at(0);
  EXPECT_EQ(line["completed"], true);
  // The replay has to report the same driving time as the recorded run, not just the same outcome.
  EXPECT_EQ(line["seconds"], lines(drove.out).at(0)["seconds"]);
  EXPECT_EQ(line["matches"], true);

  std::string bytes;
  {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    bytes = s.str();
  }
  // Flips the lowest bit of the middle byte. XOR with 1 changes a byte whatever its value, and the
  // length stays the same, so the damage must be found from the content.
  bytes[bytes.size() / 2] ^= 0x01;
  std::ofstream(tmp.file("damaged.trr"), std::ios::binary) << bytes;
  RunResult refused = runBinary({"--replay", tmp.file("damaged.trr")}, "");
  EXPECT_EQ(refused.exitCode, 2);
  // A refused replay leaves no half report behind: standard output stays empty and the reason goes
  // to standard error.
  EXPECT_EQ(refused.out, "");
  EXPECT_NE(refused.err.find("replay refused"), std::string::npos) << refused.err;
}

TEST(Binary, ALevelsBestRunIsWatchedFromItsCardAndTheStripComesBackAsItWas) {
  namespace fs = std::filesystem;
  const test::TempDir tmp("threeroads-bin-watch");
  RunResult drove =
      runBinary({"--autopilot", "--level", "2", "--record", tmp.file("recorded")}, "");
  ASSERT_EQ(drove.exitCode, 0) << drove.err;
  fs::create_directories(tmp.path() / "replays");
  // The recorded run is copied under the name of a best run, into the replays folder beside the
  // store that the game is given below.
  fs::copy_file(tmp.path() / "recorded" / "level-02.trr",
                tmp.path() / "replays" / "best-level-02.trr");
  // Begins with the right word and then stops, so the file is found and offered but cannot be
  // played.
  std::ofstream(tmp.path() / "replays" / "best-level-03.trr") << "TRREPLAY and then nothing";
  RunResult checked = runBinary({"--replay", tmp.file("recorded/level-02.trr")}, "");
  // The hash from a plain --replay is the reference for the run watched inside the game.
  const std::string hash = lines(checked.out).at(0)["worldHash"];
  ASSERT_EQ(hash.size(), 16u) << checked.out;

  const auto watch = [](const std::string& field) {
    return "{\"cmd\":\"get\",\"static\":\"ReplayWatch::" + field + "\"}";
  };
  // Sixteen commands with one answer each; the numbers used below are positions in this list.
  // Answers 2 to 10 cover the good run of level 2, and 11 to 15 the broken one of level 3.
  const std::vector<std::string> commands = {R"({"cmd":"pref.set","key":"LevelOn","int":3})",
                                             R"({"cmd":"step","frames":30})",
                                             R"({"cmd":"query","object":"WatchBestButton2"})",
                                             R"({"cmd":"query","object":"WatchBestButton1"})",
                                             R"({"cmd":"click","object":"WatchBestButton2"})",
                                             R"({"cmd":"step","frames":1})",
                                             watch("watching"),
                                             R"({"cmd":"step","frames":4000})",
                                             watch("watching"),
                                             watch("worldHash"),
                                             R"({"cmd":"state"})",
                                             R"({"cmd":"click","object":"WatchBestButton3"})",
                                             R"({"cmd":"step","frames":2})",
                                             watch("problem"),
                                             R"({"cmd":"state"})",
                                             R"({"cmd":"query","object":"WatchBestButton3"})"};
  std::string input;
  for (const std::string& c : commands) input += c + "\n";
  RunResult r = runBinary(
      {"--headless", "--drive", "--scene", "LevelScene", "--prefs", tmp.file("prefs.sqlite")},
      input);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto a = lines(r.out);
  ASSERT_EQ(a.size(), 16u) << r.out;
  EXPECT_EQ(a[2]["active"], true) << "level 2 has a best run kept";
  EXPECT_EQ(a[3]["active"], false) << "level 1, open, has none";
  EXPECT_EQ(a[6]["value"], true) << "watching";
  // The 4000 frames before this must outlast the recorded run; a longer recording would still be
  // playing here.
  EXPECT_EQ(a[8]["value"], false) << "the watch is over";
  EXPECT_EQ(a[9]["value"], hash) << "the watched run ends in the world the replay records";
  EXPECT_EQ(a[10]["active"], "LevelScene");
  // Watching a good run brings the strip back without a notice, so the notice checked further down
  // belongs to the broken file.
  EXPECT_EQ(a[10]["notices"].size(), 0u) << a[10];
  // A best run that no longer reads: a short message, set aside, its button gone.
  const std::string problem = a[13]["value"];
  EXPECT_TRUE(problem.starts_with("replay cannot be played: level 3")) << problem;
  // The player gets the same text that ReplayWatch reports as its problem.
  EXPECT_EQ(a[14]["notices"].back(), problem);
  EXPECT_EQ(a[14]["active"], "LevelScene");
  EXPECT_EQ(a[15]["active"], false);
  // The broken file no longer has the name of a best run, which agrees with the button being gone.
  EXPECT_FALSE(fs::exists(tmp.path() / "replays" / "best-level-03.trr"));
}
