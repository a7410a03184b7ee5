#pragma once
#include <cstdint>
#include <random>

namespace tr {

// Seeded random numbers; the same seed gives the same run.
class Random {
 public:
  explicit Random(std::uint32_t seed = 1) : gen_(seed) {}
  void seed(std::uint32_t s) { gen_.seed(s); }
  // An integer in [min, max): max itself is never returned; min when max <= min.
  int range(int min, int max);
  // A float in [min, max].
  float range(float min, float max);
  float value();  // [0, 1]

 private:
  std::mt19937 gen_;
};

}  // namespace tr
