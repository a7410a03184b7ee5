// SPDX-License-Identifier: MIT
#pragma once
// A value worked out from the live scene tree (the main camera, the root canvases, the sounds
// playing), kept until the tree changes: a still frame then finds it without walking the tree.
#include <cstdint>
#include <utility>

#include "platform/engine/engine.h"

namespace tr {

template <class T>
class LiveMemo {
 public:
  // The kept value while `engine`'s live version stands; else `make()`'s, kept from now on.
  template <class Make>
  const T& get(const Engine& engine, Make&& make) {
    if (version_ != engine.liveVersion()) {
      value_ = std::forward<Make>(make)();
      version_ = engine.liveVersion();
    }
    return value_;
  }

 private:
  std::uint64_t version_ = 0;  // no engine's
  T value_{};
};

}  // namespace tr
