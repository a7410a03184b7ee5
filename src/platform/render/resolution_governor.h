// SPDX-License-Identifier: MIT
#pragma once
#include <vector>

// Dynamic resolution: picks the share of the window the 3D view is drawn at so the frame's
// drawing time holds a target. Decisions are taken on the median of a run of frames, so a
// stall or a noisy neighbour does not move the resolution. The cost of a frame grows with the
// pixel count, the square of the scale, so a slow run is answered with the square root of the
// overrun; a fast one earns a small step up.
namespace tr {

class ResolutionGovernor {
 public:
  ResolutionGovernor(float targetMs, float minScale, float maxScale, float startScale);

  // Takes one frame's drawing time; returns the scale for the next frame.
  float frame(double drawMs);
  float scale() const { return scale_; }

 private:
  float target_, min_, max_, scale_;
  std::vector<double> run_;  // drawing times of the frames since the last decision
};

}  // namespace tr
