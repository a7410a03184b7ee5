// SPDX-License-Identifier: MIT
#include "platform/engine/invoker.h"

#include <algorithm>

#include "platform/engine/component.h"
#include "platform/engine/surface.h"
#include "platform/engine/time.h"
#include "platform/log.h"

namespace tr {

// Keeps a list of named component operations with the time each falls due, and runs those that are
// due when runDue is called. Cancelling only flags an entry; flagged entries leave the list at the
// end of runDue, so indices hold while operations schedule or cancel calls from inside its loop.
void Invoker::invoke(Component* owner, std::string_view op, double delay, const Time& now) {
  calls_.push_back({owner, std::string(op), now.time + std::max(0.0, delay), -1.0});
}

void Invoker::invokeRepeating(Component* owner, std::string_view op, double delay, double rate,
                              const Time& now) {
  // A negative rate marks a single call in the list, and 0 would never move the due time on.
  if (rate <= 0.0) {
    log::warn("invokeRepeating(" + std::string(op) + ") needs a rate above 0; ignored");
    return;
  }
  calls_.push_back({owner, std::string(op), now.time + std::max(0.0, delay), rate});
}

void Invoker::cancel(const Component* owner, std::string_view op) {
  for (auto& c : calls_) {
    if (c.owner == owner && c.op == op) c.cancelled = true;
  }
}

void Invoker::cancelAll(const Component* owner) {
  for (auto& c : calls_) {
    if (c.owner == owner) c.cancelled = true;
  }
}

bool Invoker::isInvoking(const Component* owner, std::string_view op) const {
  return std::any_of(calls_.begin(), calls_.end(),
                     [&](const Call& c) { return !c.cancelled && c.owner == owner && c.op == op; });
}

void Invoker::runDue(const Time& now) {
  // Frozen time holds every delayed call, even one that is already due.
  if (running_ || now.timeScale == 0.f) return;
  running_ = true;
  // Calls added by an operation land past n and wait for the next runDue; they may also reallocate
  // calls_, hence the fresh indexing and the copied op.
  const std::size_t n = calls_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (calls_[i].cancelled || calls_[i].due > now.time) continue;
    Component* owner = calls_[i].owner;
    std::string op = calls_[i].op;
    // A repeating call steps from its due time, not from now: due 1.0 at rate 0.5, run at 2.2,
    // becomes 1.5 and runs again next pass.
    if (calls_[i].rate < 0.0) {
      calls_[i].cancelled = true;
    } else {
      calls_[i].due += calls_[i].rate;
    }
    if (auto err = callOperation(*owner, op, std::nullopt)) {
      log::warn("delayed call: " + *err);
      calls_[i].cancelled = true;
    }
  }
  std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
  running_ = false;
}

}  // namespace tr
