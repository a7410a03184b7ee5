// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <random>

namespace tr {

// Where a sequence stands: its seed and how many numbers were drawn from it since.
struct RandomState {
  std::uint32_t seed = 1;
  std::uint64_t draws = 0;
};

// Seeded random numbers; the same seed gives the same run.
class Random {
 public:
  explicit Random(std::uint32_t seed = 1) : gen_(seed), state_{seed, 0} {}
  void seed(std::uint32_t s) {
    gen_.seed(s);
    state_ = {s, 0};
  }
  // A replay starts its run where the recorded one stood.
  RandomState state() const { return state_; }
  void restore(RandomState s);
  // An integer in [min, max): max itself is never returned; min when max <= min.
  int range(int min, int max);
  // A float in [min, max].
  float range(float min, float max);
  float value();  // [0, 1]

 private:
  std::uint32_t draw() {
    ++state_.draws;
    return static_cast<std::uint32_t>(gen_());
  }

  std::mt19937 gen_;
  RandomState state_;
};

}  // namespace tr
