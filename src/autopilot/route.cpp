// SPDX-License-Identifier: MIT
#include "autopilot/route.h"

#include <algorithm>
#include <cmath>

namespace autopilot {

namespace {
tr::Vec3 flat(tr::Vec3 v) {
  return {v.x, 0.f, v.z};
}
float headingOf(tr::Vec3 d) {
  return std::atan2(d.x, d.z);
}
float angleBetween(float a, float b) {
  float d = std::fmod(b - a + 3.f * 3.14159265f, 2.f * 3.14159265f) - 3.14159265f;
  return std::abs(d);
}
}  // namespace

RoutePath::RoutePath(std::vector<tr::Vec3> points) {
  for (tr::Vec3 p : points) {
    p = flat(p);
    // Repeated points would give segments without a direction.
    if (!points_.empty() && glm::distance(points_.back(), p) < 0.05f) continue;
    along_.push_back(points_.empty() ? 0.f : along_.back() + glm::distance(points_.back(), p));
    points_.push_back(p);
  }
}

std::size_t RoutePath::segmentAt(float s) const {
  auto it = std::upper_bound(along_.begin(), along_.end(), s);
  std::size_t i = static_cast<std::size_t>(std::max<std::ptrdiff_t>(1, it - along_.begin()));
  return std::min(i, points_.size() - 1) - 1;
}

tr::Vec3 RoutePath::pointAt(float s) const {
  if (points_.empty()) return tr::Vec3(0.f);
  if (points_.size() == 1) return points_.front();
  const std::size_t i = segmentAt(s);
  const float len = along_[i + 1] - along_[i];
  // Past either end the path goes on straight.
  const float t = (s - along_[i]) / len;
  return points_[i] + (points_[i + 1] - points_[i]) * t;
}

tr::Vec3 RoutePath::directionAt(float s) const {
  if (points_.size() < 2) return tr::math::kForward;
  const std::size_t i = segmentAt(s);
  return glm::normalize(points_[i + 1] - points_[i]);
}

float RoutePath::project(tr::Vec3 p, float hint, float window) const {
  if (points_.size() < 2) return 0.f;
  p = flat(p);
  float best = hint, bestDistance = 1e30f;
  const std::size_t first = segmentAt(std::max(0.f, hint - 5.f));
  for (std::size_t i = first; i + 1 < points_.size(); ++i) {
    if (along_[i] > hint + window) break;
    const tr::Vec3 a = points_[i], d = points_[i + 1] - points_[i];
    const float len = along_[i + 1] - along_[i];
    float t = glm::dot(p - a, d) / (len * len);
    // The last segment reaches on past the end, so the car is measured beyond the goal too.
    t = i + 2 == points_.size() ? std::max(t, 0.f) : std::clamp(t, 0.f, 1.f);
    const float distance = glm::distance(p, a + d * t);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = along_[i] + t * len;
    }
  }
  return best;
}

float RoutePath::curvatureAt(float s, float span) const {
  if (points_.size() < 3) return 0.f;
  // The heading change between the stretch just behind s and the one after it, spread over the
  // span: a sharp corner of the polyline reads as a bend of that radius.
  const float h0 = headingOf(directionAt(s - 0.01f));
  float turned = 0.f, previous = h0;
  for (float x = s; x <= s + span; x += 2.f) {
    const float h = headingOf(directionAt(x));
    turned += angleBetween(previous, h);
    previous = h;
  }
  return turned / span;
}

}  // namespace autopilot
