// SPDX-License-Identifier: MIT
// The launch as a player has it: the game's own binary started in a 1280x720 window on a fresh
// store, timed from the exec to the splash's first frame on screen and on to the home screen's,
// then its resident memory read on the home screen once it settled. Each launch is measured twice:
// left to its splash and fades, and with a real key press (xdotool, through the X server) sent
// the moment the splash's first frame is up, as a player skipping it would; the home screen is
// the first screen the player can act on. The game writes its launch
// marks when THREEROADS_LAUNCH_TRACE names a file (platform/launch_trace.h); each is placed
// against the moment this program started it. Run under Xvfb for software GL:
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bench/launch_bench
// BENCH_RUNS sets the launches (default 5), BENCH_SETTLE_SECONDS how long the home screen runs
// before its memory is read (default 3); BENCH_TIMELINE=1 prints every mark of every launch and
// the largest mappings of the home screen's memory.
//
// Beside each launch it measures the floor the platform sets, in a process of its own: a bare
// SDL window of the same size with an OpenGL 3.3 context, one small program drawing a
// full-window triangle for two seconds: its first frame from the exec and its resident memory.
// What the game holds over that floor is the game's; the floor is the GL driver's (software GL
// keeps its compiler's code and a thread per core resident) and the libraries'.
#include <SDL.h>
#include <SDL_opengl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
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

extern "C" char** environ;

// A key pressed and let go through the X server, as the keyboard does; false when xdotool is
// not there to do it. The press is not waited for: the launch is being timed.
bool pressKeyInX(pid_t* presser) {
  const char* argv[] = {"xdotool", "key", "space", nullptr};
  return posix_spawnp(presser, "xdotool", nullptr, nullptr, const_cast<char**>(argv), environ) == 0;
}

struct Launch {
  double main = 0, windowOpen = 0, splashShown = 0, homeLoaded = 0, homeShown = 0;
  double pressed = -1;  // when the key went (from the exec), when one was sent
  long residentKiB = 0, anonKiB = 0, fileKiB = 0, shmemKiB = 0;
  bool ok = false;
};

Launch launchOnce(const std::string& binary, double settleSeconds, bool timeline, bool skip) {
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
  pid_t presser = -1;
  const auto deadline = Clock::now() + std::chrono::seconds(30);
  while (Clock::now() < deadline) {
    marks = readMarks(trace, startUs);
    if (find(marks, "shown IndexScene")) break;
    if (skip && r.pressed < 0 && find(marks, "shown SplashScene")) {
      r.pressed = static_cast<double>(nowUs() - startUs) / 1000.0;
      if (!pressKeyInX(&presser)) {
        std::fprintf(stderr,
                     "launch_bench: no xdotool to press a key (scripts/setup installs it)\n");
        skip = false;
      }
    }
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
  if (presser > 0) waitpid(presser, &st, 0);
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

// The floor: a window, a context and one program, as small as a GL game can be.
int runFloor(long long startUs) {
  // As the game does: one raster thread per usable core unless chosen.
  cpu_set_t set;
  CPU_ZERO(&set);
  if (!std::getenv("LP_NUM_THREADS") && sched_getaffinity(0, sizeof set, &set) == 0) {
    setenv("LP_NUM_THREADS", std::to_string(CPU_COUNT(&set)).c_str(), 0);
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        1280, 720, SDL_WINDOW_OPENGL);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) return 1;
  auto fn = [](const char* name) { return SDL_GL_GetProcAddress(name); };
  auto createShader = reinterpret_cast<PFNGLCREATESHADERPROC>(fn("glCreateShader"));
  auto shaderSource = reinterpret_cast<PFNGLSHADERSOURCEPROC>(fn("glShaderSource"));
  auto compileShader = reinterpret_cast<PFNGLCOMPILESHADERPROC>(fn("glCompileShader"));
  auto createProgram = reinterpret_cast<PFNGLCREATEPROGRAMPROC>(fn("glCreateProgram"));
  auto attachShader = reinterpret_cast<PFNGLATTACHSHADERPROC>(fn("glAttachShader"));
  auto linkProgram = reinterpret_cast<PFNGLLINKPROGRAMPROC>(fn("glLinkProgram"));
  auto useProgram = reinterpret_cast<PFNGLUSEPROGRAMPROC>(fn("glUseProgram"));
  auto genVertexArrays = reinterpret_cast<PFNGLGENVERTEXARRAYSPROC>(fn("glGenVertexArrays"));
  auto bindVertexArray = reinterpret_cast<PFNGLBINDVERTEXARRAYPROC>(fn("glBindVertexArray"));
  auto clear = reinterpret_cast<void (*)(GLbitfield)>(fn("glClear"));
  auto drawArrays = reinterpret_cast<void (*)(GLenum, GLint, GLsizei)>(fn("glDrawArrays"));
  const char* vs =
      "#version 330 core\nvoid main() { vec2 p = vec2((gl_VertexID & 1) * 4 - 1, "
      "(gl_VertexID & 2) * 2 - 1); gl_Position = vec4(p, 0.0, 1.0); }";
  const char* fs =
      "#version 330 core\nout vec4 o; void main() { o = vec4(gl_FragCoord.xy / vec2(1280.0, "
      "720.0), 0.5, 1.0); }";
  const GLuint v = createShader(GL_VERTEX_SHADER), f = createShader(GL_FRAGMENT_SHADER);
  shaderSource(v, 1, &vs, nullptr);
  shaderSource(f, 1, &fs, nullptr);
  compileShader(v);
  compileShader(f);
  const GLuint program = createProgram();
  attachShader(program, v);
  attachShader(program, f);
  linkProgram(program);
  GLuint vao = 0;
  genVertexArrays(1, &vao);
  bindVertexArray(vao);
  useProgram(program);
  double firstFrame = 0;
  for (int i = 0; i < 120; ++i) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawArrays(GL_TRIANGLES, 0, 3);
    SDL_GL_SwapWindow(window);
    if (i == 0) firstFrame = static_cast<double>(nowUs() - startUs) / 1000.0;
    SDL_Delay(16);
  }
  auto s = status(getpid());
  std::printf("%.1f %ld %ld %ld %ld\n", firstFrame, s["VmRSS"], s["RssAnon"], s["RssFile"],
              s["RssShmem"]);
  std::fflush(stdout);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

struct Floor {
  double firstFrame = 0;
  long residentKiB = 0, anonKiB = 0, fileKiB = 0, shmemKiB = 0;
  bool ok = false;
};

// Runs the floor in a process of its own, which writes its figures down a pipe.
Floor measureFloor() {
  Floor f;
  int out[2];
  if (pipe(out) != 0) return f;
  const std::string start = std::to_string(nowUs());
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    execl("/proc/self/exe", "launch_bench", "--floor", start.c_str(), static_cast<char*>(nullptr));
    std::perror("exec");
    _exit(127);
  }
  close(out[1]);
  std::string text;
  char buf[256];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) {
    text.append(buf, static_cast<std::size_t>(n));
  }
  close(out[0]);
  int st = 0;
  waitpid(pid, &st, 0);
  std::istringstream l(text);
  f.ok =
      static_cast<bool>(l >> f.firstFrame >> f.residentKiB >> f.anonKiB >> f.fileKiB >> f.shmemKiB);
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 && std::string(argv[1]) == "--floor") return runFloor(std::atoll(argv[2]));
  const std::string binary = argc > 1 ? argv[1] : TR_GAME_BINARY;
  const int runs = std::getenv("BENCH_RUNS") ? std::atoi(std::getenv("BENCH_RUNS")) : 5;
  const double settle =
      std::getenv("BENCH_SETTLE_SECONDS") ? std::atof(std::getenv("BENCH_SETTLE_SECONDS")) : 3.0;
  const bool timeline = std::getenv("BENCH_TIMELINE") != nullptr;
  Range main, window, splash, home, resident, floorFrame, floorResident, over, plainHome,
      skippedHome, afterKey;
  int good = 0;
  for (int i = 0; i < runs; ++i) {
    if (timeline) std::printf("launch %d:\n", i + 1);
    const Launch l = launchOnce(binary, settle, timeline, false);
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
    plainHome.add(l.homeShown);
    std::printf("  left to the splash: the home screen, to act on, %.0f ms from the exec\n",
                l.homeShown);
    if (timeline) std::printf("launch %d, skipped by a key:\n", i + 1);
    const Launch k = launchOnce(binary, 0.2, timeline, true);
    if (k.ok && k.pressed >= 0) {
      std::printf(
          "  skipped by a key: splash's first frame %.0f ms, key sent %.0f ms, the home screen "
          "%.0f ms from the exec (%.0f ms after the key)\n",
          k.splashShown, k.pressed, k.homeShown, k.homeShown - k.pressed);
      skippedHome.add(k.homeShown);
      afterKey.add(k.homeShown - k.pressed);
    }
    const Floor f = measureFloor();
    if (f.ok) {
      std::printf(
          "  the floor beside it: first frame %.0f ms; resident %.1f MiB (anonymous %.1f, files "
          "%.1f, shared %.1f)\n",
          f.firstFrame, f.residentKiB / 1024.0, f.anonKiB / 1024.0, f.fileKiB / 1024.0,
          f.shmemKiB / 1024.0);
      floorFrame.add(f.firstFrame);
      floorResident.add(f.residentKiB / 1024.0);
      over.add((l.residentKiB - f.residentKiB) / 1024.0);
    }
    std::fflush(stdout);
  }
  if (!good) return 1;
  std::printf(
      "over %d launches: exec to main %.0f-%.0f ms, to the window %.0f-%.0f ms, to the splash's "
      "first frame %.0f-%.0f ms; home screen loaded to shown %.0f-%.0f ms; resident on the home "
      "screen %.1f-%.1f MiB\n",
      good, main.lo, main.hi, window.lo, window.hi, splash.lo, splash.hi, home.lo, home.hi,
      resident.lo, resident.hi);
  std::printf(
      "the first screen to act on (budget 1000 ms skipped): left to the splash %.0f-%.0f "
      "ms from the exec",
      plainHome.lo, plainHome.hi);
  if (skippedHome.hi > 0) {
    std::printf("; skipped by a key %.0f-%.0f ms (%.0f-%.0f ms after the key)", skippedHome.lo,
                skippedHome.hi, afterKey.lo, afterKey.hi);
  }
  std::printf("\n");
  if (floorResident.hi > 0) {
    std::printf(
        "the floor (a bare GL window): first frame %.0f-%.0f ms, resident %.1f-%.1f MiB; the "
        "game over the floor beside it: %.1f-%.1f MiB\n",
        floorFrame.lo, floorFrame.hi, floorResident.lo, floorResident.hi, over.lo, over.hi);
  }
  return 0;
}
