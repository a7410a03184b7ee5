// The launch as a player has it: the game's own binary started in a 1280x720 window on a fresh
// store, timed from the exec to the splash's first frame on screen and on to the home screen's,
// then its resident memory read on the home screen once it settled. The game writes its launch
// marks when THREEROADS_LAUNCH_TRACE names a file (platform/launch_trace.h); each is placed
// against the moment this program started it. Run under Xvfb for software GL:
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bench/launch_bench
// BENCH_RUNS sets the launches (default 5), BENCH_SETTLE_SECONDS how long the home screen runs
// before its memory is read (default 3); BENCH_TIMELINE=1 prints every mark of every launch and
// the largest mappings of the home screen's memory.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

struct Mark {
  double ms;  // from the exec
  std::string what;
};

long long nowUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch())
      .count();
}

std::vector<Mark> readMarks(const fs::path& file, long long startUs) {
  std::vector<Mark> marks;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream l(line);
    long long us = 0;
    std::string what;
    if (!(l >> us)) continue;
    std::getline(l >> std::ws, what);
    marks.push_back({static_cast<double>(us - startUs) / 1000.0, what});
  }
  return marks;
}

const Mark* find(const std::vector<Mark>& marks, const std::string& what) {
  for (const auto& m : marks) {
    if (m.what == what) return &m;
  }
  return nullptr;
}

// KiB from /proc/<pid>/status, by field.
std::map<std::string, long> status(pid_t pid) {
  std::map<std::string, long> out;
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    if (line.find("kB") == std::string::npos) continue;
    out[line.substr(0, colon)] = std::atol(line.c_str() + colon + 1);
  }
  return out;
}

// Resident KiB by mapping name ("[heap]", a library, "anonymous"), largest first.
std::vector<std::pair<long, std::string>> residentByMapping(pid_t pid) {
  std::map<std::string, long> by;
  std::ifstream in("/proc/" + std::to_string(pid) + "/smaps");
  std::string line, name;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    if (std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < 17) {
      std::istringstream l(line);
      std::string range, perms, offset, dev, inode;
      l >> range >> perms >> offset >> dev >> inode;
      name.clear();
      std::getline(l >> std::ws, name);
      if (name.empty()) name = "anonymous";
      continue;
    }
    if (line.rfind("Rss:", 0) == 0) by[name] += std::atol(line.c_str() + 4);
  }
  std::vector<std::pair<long, std::string>> out;
  for (auto& [n, kib] : by) out.push_back({kib, n});
  std::sort(out.rbegin(), out.rend());
  return out;
}

struct Launch {
  double main = 0, windowOpen = 0, splashShown = 0, homeLoaded = 0, homeShown = 0;
  long residentKiB = 0, anonKiB = 0, fileKiB = 0, shmemKiB = 0;
  bool ok = false;
};

Launch launchOnce(const std::string& binary, double settleSeconds, bool timeline) {
  Launch r;
  const fs::path dir = fs::temp_directory_path() / ("launch_bench." + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path trace = dir / "trace";
  const std::string state = dir.string(), prefs = (dir / "prefs.db").string();
  const long long startUs = nowUs();
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("THREEROADS_LAUNCH_TRACE", trace.c_str(), 1);
    execl(binary.c_str(), binary.c_str(), "--state-dir", state.c_str(), "--prefs", prefs.c_str(),
          static_cast<char*>(nullptr));
    std::perror("exec");
    _exit(127);
  }
  std::vector<Mark> marks;
  const auto deadline = Clock::now() + std::chrono::seconds(30);
  while (Clock::now() < deadline) {
    marks = readMarks(trace, startUs);
    if (find(marks, "shown IndexScene")) break;
    int st = 0;
    if (waitpid(pid, &st, WNOHANG) == pid) {
      std::fprintf(stderr, "launch_bench: the game ended before the home screen\n");
      fs::remove_all(dir);
      return r;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (const Mark* m = find(marks, "shown IndexScene")) {
    std::this_thread::sleep_for(std::chrono::duration<double>(settleSeconds));
    auto s = status(pid);
    r.residentKiB = s["VmRSS"];
    r.anonKiB = s["RssAnon"];
    r.fileKiB = s["RssFile"];
    r.shmemKiB = s["RssShmem"];
    if (timeline) {
      std::printf("  largest resident mappings on the home screen:\n");
      auto maps = residentByMapping(pid);
      for (std::size_t i = 0; i < maps.size() && i < 10; ++i) {
        std::printf("    %6ld KiB  %s\n", maps[i].first, maps[i].second.c_str());
      }
    }
    r.homeShown = m->ms;
    r.ok = true;
  } else {
    std::fprintf(stderr, "launch_bench: no home screen within 30 s\n");
  }
  kill(pid, SIGTERM);  // the game takes it as a closed window
  int st = 0;
  for (int i = 0; i < 500 && waitpid(pid, &st, WNOHANG) != pid; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (i == 499) {
      kill(pid, SIGKILL);
      waitpid(pid, &st, 0);
    }
  }
  marks = readMarks(trace, startUs);
  if (timeline) {
    double last = 0;
    for (const auto& m : marks) {
      std::printf("  %8.1f ms  (+%6.1f)  %s\n", m.ms, m.ms - last, m.what.c_str());
      last = m.ms;
    }
  }
  auto at = [&](const char* what) {
    const Mark* m = find(marks, what);
    return m ? m->ms : -1.0;
  };
  r.main = at("main");
  r.windowOpen = at("window open");
  r.splashShown = at("shown SplashScene");
  r.homeLoaded = at("loaded IndexScene");
  fs::remove_all(dir);
  return r;
}

struct Range {
  double lo = 1e18, hi = -1e18;
  void add(double v) {
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
};

}  // namespace

int main(int argc, char** argv) {
  const std::string binary = argc > 1 ? argv[1] : TR_GAME_BINARY;
  const int runs = std::getenv("BENCH_RUNS") ? std::atoi(std::getenv("BENCH_RUNS")) : 5;
  const double settle =
      std::getenv("BENCH_SETTLE_SECONDS") ? std::atof(std::getenv("BENCH_SETTLE_SECONDS")) : 3.0;
  const bool timeline = std::getenv("BENCH_TIMELINE") != nullptr;
  Range main, window, splash, home, resident;
  int good = 0;
  for (int i = 0; i < runs; ++i) {
    if (timeline) std::printf("launch %d:\n", i + 1);
    const Launch l = launchOnce(binary, settle, timeline);
    if (!l.ok) continue;
    ++good;
    std::printf(
        "launch %d: main %.0f ms, window open %.0f ms, splash's first frame %.0f ms; the splash "
        "and fade %.0f ms; home screen loaded to shown %.0f ms; resident %.1f MiB (anonymous "
        "%.1f, files %.1f, shared %.1f)\n",
        i + 1, l.main, l.windowOpen, l.splashShown, l.homeLoaded - l.splashShown,
        l.homeShown - l.homeLoaded, l.residentKiB / 1024.0, l.anonKiB / 1024.0, l.fileKiB / 1024.0,
        l.shmemKiB / 1024.0);
    main.add(l.main);
    window.add(l.windowOpen);
    splash.add(l.splashShown);
    home.add(l.homeShown - l.homeLoaded);
    resident.add(l.residentKiB / 1024.0);
  }
  if (!good) return 1;
  std::printf(
      "over %d launches: exec to main %.0f-%.0f ms, to the window %.0f-%.0f ms, to the splash's "
      "first frame %.0f-%.0f ms; home screen loaded to shown %.0f-%.0f ms; resident on the home "
      "screen %.1f-%.1f MiB\n",
      good, main.lo, main.hi, window.lo, window.hi, splash.lo, splash.hi, home.lo, home.hi,
      resident.lo, resident.hi);
  return 0;
}
