// SPDX-License-Identifier: MIT
#pragma once
// Work handed to the main thread by other threads (a finished network fetch, say). Any thread
// posts; the frame runs what was posted, in order, before the components' updates.
#include <functional>
#include <mutex>
#include <vector>

namespace tr {

class MainThreadQueue {
 public:
  void post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(work));
  }
  // Runs what was posted before the call; work posted meanwhile waits for the next drain.
  void drain() {
    std::vector<std::function<void()>> batch;
    {
      std::lock_guard lock(mutex_);
      batch.swap(pending_);
    }
    for (auto& work : batch) work();
  }
  bool empty() const {
    std::lock_guard lock(mutex_);
    return pending_.empty();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
};

}  // namespace tr
