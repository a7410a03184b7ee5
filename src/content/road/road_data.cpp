// SPDX-License-Identifier: MIT
#include "content/road/road_data.h"

#include <algorithm>
#include <cmath>

#include "content/data_ranges.h"
#include "platform/assets.h"
#include "platform/json.h"

namespace content {

namespace {
// Turns an environment's JSON text into a Track whose roads are laid out as points. loadTrack
// reads the asset and hands its text to parseTrack, which checks the numbers, then lays the roads
// in file order with layRoad and gives up at the first problem, with a message in *error when the
// caller passed one. Track::road serves both later lookups and the duplicate-name test made while
// the list is still growing. Road::at reads a laid road back at a given distance by interpolating
// between its points.
constexpr float kStep = 2.f;  // metres between centre-line points
constexpr double kMostStepsASegment = 1e6;
constexpr float kDegrees = 3.14159265f / 180.f;

tr::Vec3 headingVector(float degrees) {
  return {std::sin(degrees * kDegrees), 0.f, std::cos(degrees * kDegrees)};
}

// Grades change over a few car lengths, not at a point: heights are averaged over this many
// points either side (the ends keep theirs, where roads meet).
void smoothHeights(std::vector<RoadPoint>& points, int half) {
  if (points.size() < 3) return;
  std::vector<float> y(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) y[i] = points[i].position.y;
  const int n = static_cast<int>(points.size());
  for (int i = 1; i + 1 < n; ++i) {
    // The window shrinks near the ends so that it stays symmetric, which leaves an even slope
    // unchanged: with half 6, point 2 averages points 0 to 4. The sums read the copy in y, so
    // heights already smoothed don't feed into later ones.
    const int reach = std::min({half, i, n - 1 - i});
    float sum = 0.f;
    for (int k = -reach; k <= reach; ++k) sum += y[static_cast<std::size_t>(i + k)];
    points[static_cast<std::size_t>(i)].position.y = sum / static_cast<float>(2 * reach + 1);
  }
}
}  // namespace

const char* environmentName(Environment e) {
  switch (e) {
    case Environment::Mountain:
      return "mountain";
    case Environment::City:
      return "city";
    case Environment::Country:
      return "country";
  }
  return "mountain";
}

RoadPoint Road::at(float distance) const {
  if (points.empty()) return {};
  if (distance <= 0.f) return points.front();
  if (distance >= length()) return points.back();
  // The clamps above leave a distance strictly inside the road, so the search lands past the first
  // point, whose distance is 0, and `it - 1` exists.
  auto it = std::lower_bound(points.begin(), points.end(), distance,
                             [](const RoadPoint& p, float d) { return p.distance < d; });
  const RoadPoint& b = *it;
  const RoadPoint& a = *(it - 1);
  const float t = (distance - a.distance) / std::max(1e-6f, b.distance - a.distance);
  // Flags can't be blended, so they come from the nearer point; only position, forward and
  // distance are replaced below.
  RoadPoint p = t < 0.5f ? a : b;
  p.position = glm::mix(a.position, b.position, t);
  tr::Vec3 f = glm::mix(a.forward, b.forward, t);
  p.forward = glm::length(f) > 1e-6f ? glm::normalize(f) : a.forward;
  p.distance = distance;
  return p;
}

Road layRoad(const RoadDef& def) {
  Road road;
  road.name = def.name;
  road.width = def.width;
  road.pavements = def.pavements;
  road.centreLine = def.centreLine;
  tr::Vec3 at =
      def.start.size() == 3 ? tr::Vec3{def.start[0], def.start[1], def.start[2]} : tr::Vec3{0.f};
  float heading = def.heading;
  float distance = 0.f;
  road.points.push_back({at, headingVector(heading), 0.f, false, false, false});
  for (const RoadSegment& s : def.segments) {
    const bool arc = s.arc > 0.f && s.turn != 0.f;
    // A radius of 100 turned through 90 degrees is 157.08 m long, which gives 79 steps of about
    // 1.99 m and 1.14 degrees each.
    const float length = arc ? s.arc * std::fabs(s.turn) * kDegrees : std::max(0.f, s.straight);
    // Written as a negation so that a NaN length is skipped too. A skipped segment adds no rise,
    // rail or deck.
    if (!(length > 0.f)) continue;
    // Counted in a wide type and bounded: the loader refuses longer roads long before this.
    const int steps = static_cast<int>(
        std::clamp(std::ceil(static_cast<double>(length) / kStep), 1.0, kMostStepsASegment));
    const float ds = length / static_cast<float>(steps);
    const float turnPerStep = arc ? s.turn / static_cast<float>(steps) : 0.f;
    const bool left = s.rails == "left" || s.rails == "both";
    const bool right = s.rails == "right" || s.rails == "both";
    // The segment's flags belong to the points it lays; the first point keeps the previous
    // segment's but takes a rail or deck that starts here.
    RoadPoint& first = road.points.back();
    first.railLeft = first.railLeft || left;
    first.railRight = first.railRight || right;
    first.bridge = first.bridge || s.bridge;
    for (int k = 0; k < steps; ++k) {
      // Arcs advance along the chord at the middle heading, so the curve closes exactly.
      const float mid = heading + turnPerStep * 0.5f;
      at += headingVector(mid) * ds;
      // Only the level step ds is added to distance, so a climb doesn't lengthen the road.
      at.y += s.rise / static_cast<float>(steps);
      heading += turnPerStep;
      distance += ds;
      road.points.push_back({at, headingVector(heading), distance, s.bridge, left, right});
    }
  }
  // Runs after the last segment so that the averages reach across the joins between segments.
  smoothHeights(road.points, 6);
  return road;
}

const Road* Track::road(const std::string& name) const {
  for (const Road& r : roads) {
    if (r.name == name) return &r;
  }
  return nullptr;
}

std::optional<Track> parseTrack(Environment e, const std::string& text, const std::string& file,
                                std::string* error) {
  Track track;
  track.environment = e;
  std::string why;
  if (!tr::readJson(text, track.def, &why)) {
    if (error) *error = file + ": " + why;
    return std::nullopt;
  }
  if (auto problem = trackRangeProblem(track.def, file)) {
    if (error) *error = *problem;
    return std::nullopt;
  }
  for (std::size_t i = 0; i < track.def.roads.size(); ++i) {
    const RoadDef& r = track.def.roads[i];
    const std::string where = file + ": road " + std::to_string(i) + " \"" + r.name + "\": ";
    // Only the roads before this one are laid so far, so a repeated name is reported at its second
    // use.
    if (r.name.empty() || track.road(r.name)) {
      if (error) *error = where + "needs a name of its own";
      return std::nullopt;
    }
    if (r.start.size() != 3 || r.width <= 0.f || r.segments.empty()) {
      if (error) *error = where + "needs a start [x, y, z], a width and segments";
      return std::nullopt;
    }
    track.roads.push_back(layRoad(r));
    if (auto outside = roadOutsideWorld(track.roads.back())) {
      if (error) *error = where + *outside;
      return std::nullopt;
    }
  }
  if (track.roads.empty()) {
    if (error) *error = file + ": no roads";
    return std::nullopt;
  }
  return track;
}

std::optional<Track> loadTrack(Environment e, std::string* error) {
  const std::string file = std::string("tracks/") + environmentName(e) + ".json";
  auto text = tr::readAsset(file, error);
  if (!text) return std::nullopt;
  return parseTrack(e, *text, tr::assetPath(file).string(), error);
}

}  // namespace content
