// SPDX-License-Identifier: MIT
#pragma once
// Timed routines as C++20 coroutines. A component starts one with startRoutine(); it runs at once
// up to its first co_await, and is resumed by the engine after the frame's updates.
//
//   Routine Blink() {
//     while (true) { co_await wait_seconds(1); lamp->setActive(!lamp->activeSelf()); }
//   }
#include <coroutine>
#include <cstdint>
#include <functional>
#include <vector>

namespace tr {

class Component;
struct Time;

enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, Until };

struct WaitRequest {
  WaitKind kind = WaitKind::None;
  double seconds = 0.0;
  std::function<bool()> until;
};

class Routine {
 public:
  struct promise_type {
    WaitRequest wait;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  Handle release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }

 private:
  Handle handle_ = nullptr;
};

namespace detail {
struct WaitAwaiter {
  WaitRequest request;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { h.promise().wait = std::move(request); }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Waits this many seconds of game time; stands still while the time scale is 0.
inline detail::WaitAwaiter wait_seconds(double s) {
  return {{WaitKind::GameSeconds, s, {}}};
}
// Waits this many seconds of real time, whatever the time scale.
inline detail::WaitAwaiter wait_realtime(double s) {
  return {{WaitKind::RealSeconds, s, {}}};
}
inline detail::WaitAwaiter next_frame() {
  return {{WaitKind::NextFrame, 0.0, {}}};
}
// Resumes on the first frame the condition holds (checked once a frame).
inline detail::WaitAwaiter wait_until(std::function<bool()> condition) {
  return {{WaitKind::Until, 0.0, std::move(condition)}};
}

using RoutineId = std::uint64_t;

// Owns every suspended routine and resumes those whose wait is over.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  RoutineId start(Component* owner, Routine routine, const Time& now);
  void stop(RoutineId id);
  void stopAll(const Component* owner);
  void resumeDue(const Time& now);
  std::size_t count() const;
  bool running(RoutineId id) const;

 private:
  struct Entry {
    Routine::Handle handle;
    Component* owner;
    RoutineId id;
    std::uint64_t suspendedFrame;
    double wakeGame;
    double wakeReal;
    bool executing = false;
    bool finished = false;
  };
  void resume(std::size_t index, const Time& now);
  void arm(Entry& e, const Time& now);
  bool due(const Entry& e, const Time& now) const;
  void finish(Entry& e);
  void compact();

  std::vector<Entry> entries_;
  RoutineId nextId_ = 1;
  int depth_ = 0;  // > 0 while entries are being walked: erase nothing then
};

}  // namespace tr
