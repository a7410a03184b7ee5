// SPDX-License-Identifier: MIT
#include "platform/render/resolution_governor.h"

#include <algorithm>
#include <cmath>

namespace tr {

namespace {
// Adjusts the 3D view's scale from drawing times. frame() gathers readings until a run is full,
// decides on their median and empties the run, returning the standing scale in between.
constexpr std::size_t kRunFrames = 24;  // frames measured for each decision
constexpr float kStep = 0.025f;         // scales are whole steps, so the view target is reused
}  // namespace

ResolutionGovernor::ResolutionGovernor(float targetMs, float minScale, float maxScale,
                                       float startScale)
    : target_(targetMs),
      min_(minScale),
      max_(std::max(minScale, maxScale)),
      scale_(std::clamp(startScale, min_, max_)) {
  run_.reserve(kRunFrames);
}

float ResolutionGovernor::frame(double drawMs) {
  if (!(drawMs >= 0.0) || !std::isfinite(drawMs)) return scale_;  // a broken clock reading
  run_.push_back(drawMs);
  if (run_.size() < kRunFrames) return scale_;
  // Only the middle element has to be in place, so a full sort is not needed.
  std::nth_element(run_.begin(), run_.begin() + kRunFrames / 2, run_.end());
  const double median = run_[kRunFrames / 2];
  run_.clear();
  float next = scale_;
  // Between 0.8 and 1.05 of the target the scale holds, which keeps it from swinging.
  if (median > target_ * 1.05) {
    // Target 10 and median 12.5 at scale 1 want 0.894, floored to 0.875.
    const float wanted = scale_ * static_cast<float>(std::sqrt(target_ / median));
    next = std::floor(std::max(wanted, scale_ - 0.15f) / kStep) * kStep;
  } else if (median < target_ * 0.8) {
    next = scale_ + kStep;
  }
  scale_ = std::clamp(next, min_, max_);
  return scale_;
}

}  // namespace tr
