// SPDX-License-Identifier: MIT
#include "platform/engine/routine.h"

#include <algorithm>
#include <exception>

#include "platform/engine/time.h"
#include "platform/log.h"

namespace tr {

// Owns coroutine handles and runs them across frames. A started routine runs at once to its first
// suspension; arm then records when it may wake, and resumeDue continues it once due agrees.
// Routines may start or stop others while running, so finished entries are only marked at first,
// and compact removes them once no resume is in progress.
void Routine::promise_type::unhandled_exception() {
  // Game code does not throw; a throwing routine is a programming error worth stopping for.
  log::error("a routine threw an exception");
  std::terminate();
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    // Clearing the source leaves one owner, so the coroutine is not destroyed twice.
    o.handle_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

RoutineScheduler::~RoutineScheduler() {
  for (auto& e : entries_) {
    if (e.handle) e.handle.destroy();
  }
}

RoutineId RoutineScheduler::start(Component* owner, Routine routine, const Time& now) {
  // From here the scheduler's entry owns the coroutine and must destroy it. An empty routine gets
  // no entry and returns 0.
  Routine::Handle h = routine.release();
  if (!h) return 0;
  RoutineId id = nextId_++;
  entries_.push_back(Entry{h, owner, id, now.frameCount, 0.0, 0.0});
  resume(entries_.size() - 1, now);
  return id;
}

void RoutineScheduler::arm(Entry& e, const Time& now) {
  e.suspendedFrame = now.frameCount;
  const WaitRequest& w = e.handle.promise().wait;
  // Only the clock being waited on gets the delay: at game time 10, a wait of 2.5 game seconds
  // sets wakeGame to 12.5.
  e.wakeGame = now.time + (w.kind == WaitKind::GameSeconds ? w.seconds : 0.0);
  e.wakeReal = now.unscaledTime + (w.kind == WaitKind::RealSeconds ? w.seconds : 0.0);
}

bool RoutineScheduler::due(const Entry& e, const Time& now) const {
  // A routine never resumes in the frame it suspended in.
  if (now.frameCount <= e.suspendedFrame) return false;
  const WaitRequest& w = e.handle.promise().wait;
  switch (w.kind) {
    case WaitKind::None:
    case WaitKind::NextFrame:
      return true;
    case WaitKind::GameSeconds:
      return now.time >= e.wakeGame;
    case WaitKind::RealSeconds:
      return now.unscaledTime >= e.wakeReal;
    case WaitKind::Until:
      return !w.until || w.until();
  }
  return true;
}

void RoutineScheduler::resume(std::size_t index, const Time& now) {
  ++depth_;
  entries_[index].executing = true;
  Routine::Handle h = entries_[index].handle;
  // Clears the previous wait, so that an old delay or condition does not carry over to the next
  // suspension.
  h.promise().wait = {};
  h.resume();
  // The vector may have grown while the routine ran: index again.
  Entry& e = entries_[index];
  e.executing = false;
  // The routine may have been stopped while it ran; finish could only mark it then, and now that
  // it has suspended it can be destroyed.
  if (e.finished || h.done()) {
    finish(e);
  } else {
    arm(e, now);
  }
  --depth_;
  if (depth_ == 0) compact();
}

void RoutineScheduler::finish(Entry& e) {
  e.finished = true;
  // A coroutine must not be destroyed while it executes. The handle is kept in that case, and
  // compact leaves the entry until resume calls finish again.
  if (!e.executing && e.handle) {
    e.handle.destroy();
    e.handle = nullptr;
  }
}

void RoutineScheduler::resumeDue(const Time& now) {
  // Holding depth_ above 0 keeps the nested resume calls from compacting, which would shift the
  // entries under this loop's index.
  ++depth_;
  const std::size_t n = entries_.size();  // routines started meanwhile wait for the next frame
  for (std::size_t i = 0; i < n; ++i) {
    Entry& e = entries_[i];
    if (e.finished || !e.handle || !due(e, now)) continue;
    resume(i, now);
  }
  --depth_;
  if (depth_ == 0) compact();
}

void RoutineScheduler::stop(RoutineId id) {
  for (auto& e : entries_) {
    if (e.id == id && !e.finished) finish(e);
  }
  if (depth_ == 0) compact();
}

void RoutineScheduler::stopAll(const Component* owner) {
  for (auto& e : entries_) {
    if (e.owner == owner && !e.finished) finish(e);
  }
  if (depth_ == 0) compact();
}

void RoutineScheduler::compact() {
  std::erase_if(entries_, [](const Entry& e) { return e.finished && !e.handle; });
}

// Entries marked finished may still be in the list, so they are left out here and in running.
std::size_t RoutineScheduler::count() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.finished; }));
}

bool RoutineScheduler::running(RoutineId id) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [id](const Entry& e) { return e.id == id && !e.finished; });
}

}  // namespace tr
