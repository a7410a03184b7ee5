// SPDX-License-Identifier: MIT
#include "content/level_content.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <mutex>

#include "content/data_ranges.h"
#include "platform/assets.h"
#include "platform/json.h"
#include "platform/log.h"

namespace content {

namespace {
// Turns the level table, the tracks and the level files into playable levels whose route, bays,
// marks and groups have world positions and directions. For each environment the track is parsed
// first; each level's route is then laid as waypoints with running metres, and most other things
// are placed by looking up metres along it. The route therefore has to be laid before anything
// calls along. What goes wrong is kept as text on the level, in the catalogue's errors or in both,
// and loading goes on with the rest.
constexpr float kWaypointStep = 4.f;
constexpr float kJoinTolerance = 3.f;  // metres between the end of a piece and the next start

// Points, forwards, metres and widths run in parallel, one entry per waypoint. When problem is set
// the lists may be half filled, so callers test it before they use them.
struct Laid {
  std::vector<tr::Vec3> points;
  std::vector<tr::Vec3> forwards;
  std::vector<float> metres;
  std::vector<float> widths;
  std::vector<float> joins;  // metres where a piece meets the next
  std::string problem;
};

// The pieces as waypoints in the right-hand lane.
Laid layPieces(const Track& track, const std::vector<RoutePiece>& pieces) {
  Laid out;
  if (pieces.empty()) {
    out.problem = "its route is empty, so it has no destination";
    return out;
  }
  // Pieces are compared by road centre, not by lane: the lane's offset depends on width and
  // direction, so two roads of different width would seem not to meet.
  tr::Vec3 lastCentre{0.f};
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const RoutePiece& piece = pieces[i];
    const Road* road = track.road(piece.road);
    if (!road) {
      out.problem = "route piece " + std::to_string(i) + " names the road \"" + piece.road +
                    "\", which the " + environmentName(track.environment) + " track does not have";
      return out;
    }
    const float from = std::clamp(piece.from, 0.f, road->length());
    const float to = std::clamp(piece.to, 0.f, road->length());
    // Tested after clamping, so a piece wholly past the road's end fails too: 120 to 150 on a 100
    // m road becomes 100 to 100. A piece that passes adds at least one waypoint, and the first one
    // at least two.
    if (std::fabs(to - from) < 1.f) {
      out.problem = "route piece " + std::to_string(i) + " on \"" + piece.road + "\" has no length";
      return out;
    }
    if (i > 0 && glm::distance(road->at(from).position, lastCentre) > kJoinTolerance) {
      out.problem = "route piece " + std::to_string(i) + " on \"" + piece.road +
                    "\" does not start where the piece before it ends";
      return out;
    }
    // Must run before this piece adds waypoints, while the last entry of metres is still the end
    // of the piece before.
    if (i > 0) out.joins.push_back(out.metres.back());
    const float sign = to > from ? 1.f : -1.f;
    // Rounded up so that no step along the road is longer than kWaypointStep: 10 m gives 3 steps
    // of about 3.3 m.
    const int steps =
        std::max(1, static_cast<int>(std::ceil(std::fabs(to - from) / kWaypointStep)));
    // Later pieces skip their first point, which lies within the join tolerance of the previous
    // end and would nearly repeat that waypoint.
    for (int k = (i == 0 ? 0 : 1); k <= steps; ++k) {
      const float d = from + (to - from) * static_cast<float>(k) / static_cast<float>(steps);
      const RoadPoint p = road->at(d);
      const tr::Vec3 forward = p.forward * sign;
      // A quarter of the width from the centre is the middle of the right half, 2.25 m on a 9 m
      // road. The flipped forward puts a road driven backwards in its other lane.
      const tr::Vec3 lane = p.position + Road::right(forward) * (road->width / 4.f);
      // Metres are summed between lane points, so in bends they differ from metres along the road,
      // and the gap at a join counts as well.
      out.metres.push_back(
          out.points.empty() ? 0.f : out.metres.back() + glm::distance(out.points.back(), lane));
      out.points.push_back(lane);
      out.forwards.push_back(forward);
      out.widths.push_back(road->width);
    }
    lastCentre = road->at(to).position;
  }
  return out;
}

// Moves sideways only; the direction stays, and a negative side goes left.
Spot offset(Spot s, float side) {
  s.position += Road::right(s.forward) * side;
  return s;
}

}  // namespace

// Finds the first waypoint at or beyond the distance by binary search and interpolates from the
// one before it. This needs routeMetres ascending and parallel to route.
Spot LevelContent::along(float metres) const {
  Spot s;
  if (route.empty()) return s;
  if (route.size() == 1 || metres <= 0.f) {
    s.position = route.front();
    s.forward = start.forward;
    return s;
  }
  auto it = std::lower_bound(routeMetres.begin(), routeMetres.end(), metres);
  if (it == routeMetres.end()) {
    s.position = route.back();
    // The direction is flattened and normalised again so that a slope at the end does not tilt or
    // shorten it.
    s.forward = glm::normalize(route.back() - route[route.size() - 2]);
    s.forward.y = 0.f;
    s.forward = glm::normalize(s.forward);
    return s;
  }
  // With waypoints at 0, 4 and 8 m, asking for 5 m gives b = 2 and a = 1, a quarter of the way
  // between them. The lower bound of 1 keeps a from going below zero.
  const auto b = static_cast<std::size_t>(std::max<std::ptrdiff_t>(1, it - routeMetres.begin()));
  const auto a = b - 1;
  // Keeps the division finite when two waypoints coincide.
  const float span = std::max(1e-6f, routeMetres[b] - routeMetres[a]);
  s.position = glm::mix(route[a], route[b], std::clamp((metres - routeMetres[a]) / span, 0.f, 1.f));
  // Only the direction loses its height; the position above keeps the slope.
  tr::Vec3 f = route[b] - route[a];
  f.y = 0.f;
  s.forward = glm::length(f) > 1e-6f ? glm::normalize(f) : start.forward;
  return s;
}

// Tries a start every 10 m and draws a chord to the point one stretch further on. The stretch must
// be longer than zero, as the chord is normalised.
float LevelContent::straightStretch(float stretch, float from) const {
  for (float s = from; s + stretch <= length; s += 10.f) {
    const Spot a = along(s), b = along(s + stretch);
    tr::Vec3 chord = b.position - a.position;
    chord.y = 0.f;
    const tr::Vec3 dir = glm::normalize(chord);
    bool straight = std::fabs(b.position.y - a.position.y) < 1.f;
    // Samples every 5 m must stay within 1 m of the chord sideways and within 1 m of the start's
    // height, so a bend or hump between two matching ends is caught.
    for (float t = s; straight && t <= s + stretch; t += 5.f) {
      const tr::Vec3 p = along(t).position - a.position;
      straight = std::fabs(glm::dot(p, Road::right(dir))) < 1.f && std::fabs(p.y) < 1.f;
    }
    if (straight) return s;
  }
  return 0.f;
}

// The first group of that name wins. The pointer leads into groups and holds only while that list
// is unchanged.
const Group* LevelContent::group(const std::string& name) const {
  for (const Group& g : groups) {
    if (g.name == name) return &g;
  }
  return nullptr;
}

namespace {
// Also serves as a marker: load compares problems with this text to find levels that no file
// touched.
constexpr const char* kUndescribed = "no level file describes it";

LevelTable readLevelTable(const AssetReader& read, std::vector<std::string>& errors) {
  LevelTable table;
  const std::string file = "levels/level_table.json";
  std::string error;
  if (auto text = read(file, &error)) table = parseLevelTable(*text, file, &error);
  if (!error.empty()) errors.push_back(error + "; the game has no level to play");
  return table;
}

// Every level of the environment is left unplayable, for the reason given.
void markUnavailable(std::vector<LevelContent>& levels, Environment e, const std::string& problem) {
  // Replaces the undescribed marker, so the last pass in load does not report these levels a
  // second time.
  for (LevelContent& l : levels) {
    if (l.environment == e) l.problem = problem;
  }
}

// The level's route, its start and its destination; false (with the problem) if the route does
// not lie on the track.
bool layRoute(LevelContent& l, const Track& track, const LevelDef& def) {
  Laid route = layPieces(track, def.route);
  if (!route.problem.empty()) {
    l.problem = route.problem;
    return false;
  }
  l.route = std::move(route.points);
  l.routeMetres = std::move(route.metres);
  l.routeForwards = std::move(route.forwards);
  l.routeWidths = std::move(route.widths);
  l.joins = std::move(route.joins);
  // A route laid without a problem has at least two waypoints, so front and back exist here.
  l.length = l.routeMetres.back();
  l.start = {l.route.front(), l.routeForwards.front()};
  const RoutePiece& last = def.route.back();
  // Dereferenced without a test because layPieces has already found every road of the route.
  const Road& endRoad = *track.road(last.road);
  const RoadPoint end = endRoad.at(last.to);
  l.destination = {end.position, l.routeForwards.back()};
  l.destinationWidth = endRoad.width;
  return true;
}

// Needs the route laid, since each bay is placed by metres along it.
void placeBays(LevelContent& l, const LevelDef& def, bool tableEndsInBay) {
  for (const BayDef& b : def.bays) {
    BayKind kind = BayKind::Parking;
    if (b.kind == "pickup") {
      kind = BayKind::Pickup;
    } else if (b.kind == "dropoff") {
      kind = BayKind::Dropoff;
    } else if (b.kind != "parking") {
      l.problem = "a bay of the unknown kind \"" + b.kind + "\"";
      break;
    }
    l.bays.push_back({kind, offset(l.along(b.at), b.side)});
  }
  // Only the last bay decides: a pickup followed by a dropoff ends in a bay, a lone pickup ends at
  // a gate.
  const bool endsInBay = !l.bays.empty() && l.bays.back().kind != BayKind::Pickup;
  // The first test keeps an unknown bay kind from being overwritten by this message.
  if (l.problem.empty() && endsInBay != tableEndsInBay) {
    l.problem = endsInBay ? "it ends in a bay, but the level table gives it a gate"
                          : "the level table says it ends in a bay, but it has none";
  }
}

// One just past every turn onto another road, so the arrow above it points the new way, and
// one every 220 m on long stretches.
std::vector<float> turnChecks(const LevelDef& def, float length) {
  std::vector<float> checks;
  float lastCheck = 0.f;
  float pieceStart = 0.f;
  for (std::size_t i = 0; i < def.route.size(); ++i) {
    const float pieceLength = std::fabs(def.route[i].to - def.route[i].from);
    const float pieceEnd = pieceStart + pieceLength;
    // Pieces of 500 m and 300 m give checks at 60, 280, 518 and 738: each piece starts afresh, and
    // nothing is set in its last 40 m.
    float at = i == 0 ? 60.f : pieceStart + 18.f;
    for (; at < pieceEnd - 40.f && at < length - 40.f; at += 220.f) {
      // The first check is exempt from the 40 m spacing: after a 10 m opening piece it lands at 28
      // m.
      if (at - lastCheck >= 40.f || checks.empty()) {
        checks.push_back(at);
        lastCheck = at;
      }
    }
    pieceStart = pieceEnd;
  }
  return checks;
}

// Restarts, fuel and, in the city, the checkpoints, at their distances along the route.
void placeMarks(LevelContent& l, const LevelDef& def, Environment e) {
  for (float m : def.restarts) l.restarts.push_back(l.along(m));
  // A level without restarts gets one halfway, so the list is not empty.
  if (l.restarts.empty()) l.restarts.push_back(l.along(l.length / 2.f));
  for (float m : def.fuel) l.fuel.push_back(l.along(m));
  if (e == Environment::City) {
    const std::vector<float> checks = def.checks.empty() ? turnChecks(def, l.length) : def.checks;
    for (float m : checks) l.checks.push_back(l.along(m));
  }
}

// A spot without a road is measured along the level's route; one with a road is measured along
// that road and put in its lane before side is added.
void groupSpots(LevelContent& l, const Track& track, const GroupDef& g, Group& group) {
  for (const SpotDef& s : g.spots) {
    if (s.road.empty()) {
      group.spots.push_back(offset(l.along(s.at), s.side));
      continue;
    }
    const Road* r = track.road(s.road);
    if (!r) {
      l.problem = "the group \"" + g.name + "\" names the road \"" + s.road +
                  "\", which the track does not have";
      break;
    }
    const RoadPoint p = r->at(s.at);
    // Flipped before the lane offset is taken, so a reversed spot moves to the opposite lane as
    // well as turning round.
    const tr::Vec3 f = s.reverse ? -p.forward : p.forward;
    group.spots.push_back(offset({p.position + Road::right(f) * (r->width / 4.f), f}, s.side));
  }
}

// Only the waypoints are kept; these routes carry no metres, widths or joins.
void groupRoutes(LevelContent& l, const Track& track, const GroupDef& g, Group& group) {
  for (const auto& pieces : g.routes) {
    Laid laid = layPieces(track, pieces);
    if (!laid.problem.empty()) {
      l.problem = "the group \"" + g.name + "\": " + laid.problem;
      break;
    }
    group.routes.push_back(std::move(laid.points));
  }
}

// The problem must be empty on entry. A faulty group is not added, and those after it are not
// tried.
void placeGroups(LevelContent& l, const Track& track, const LevelDef& def) {
  for (const GroupDef& g : def.groups) {
    Group group;
    group.name = g.name;
    groupSpots(l, track, g, group);
    groupRoutes(l, track, g, group);
    if (!l.problem.empty()) break;
    l.groups.push_back(std::move(group));
  }
}

// One level of an environment's level file, laid on its track; what is wrong with it goes both
// to the level and to the errors.
void loadLevel(std::vector<LevelContent>& levels, std::vector<std::string>& errors,
               const Track& track, Environment e, const std::string& levelFile, const LevelDef& def,
               const LevelTable& table) {
  const std::string where = levelFile + ": level " + std::to_string(def.level) + ": ";
  if (def.level < 1 || def.level > table.count()) {
    errors.push_back(where + "there is no such level");
    return;
  }
  LevelContent& l = levels[static_cast<std::size_t>(def.level - 1)];
  // Reported without marking the level, which its own environment's file may still describe.
  if (l.environment != e) {
    errors.push_back(where + "the level plays in the " + environmentName(l.environment) +
                     ", not here");
    return;
  }
  // Clears the undescribed marker; from here an empty problem means playable. A second entry for
  // the same level replaces the first.
  l = LevelContent{};
  l.level = def.level;
  l.environment = e;
  if (auto problem = levelRangeProblem(def, "")) {
    l.problem = *problem;
    errors.push_back(where + l.problem);
    return;
  }
  if (layRoute(l, track, def)) placeBays(l, def, table.level(def.level).endsInBay());
  if (!l.problem.empty()) {
    errors.push_back(where + l.problem);
    return;
  }
  placeMarks(l, def, e);
  placeGroups(l, track, def);
  if (!l.problem.empty()) errors.push_back(where + l.problem);
}
}  // namespace

// An environment's track and level file; a level of it that neither describes stays unplayable.
void LevelCatalogue::loadEnvironment(const AssetReader& read, Environment e,
                                     const LevelTable& table) {
  const std::string name = environmentName(e);
  const std::string trackFile = "tracks/" + name + ".json";
  const std::string levelFile = "levels/" + name + "_levels.json";
  std::string error;
  // The environment's value is the index, so load must size tracks_ before this runs.
  std::optional<Track>& track = tracks_[static_cast<std::size_t>(e)];
  if (auto text = read(trackFile, &error)) {
    track = parseTrack(e, *text, trackFile, &error);
  }
  if (!track) {
    errors_.push_back(error);
    markUnavailable(levels_, e, "its track is not available (" + error + ")");
    return;
  }
  LevelFile file;
  // The string is shared with the track read, and any text left in it would count as a level file
  // fault below.
  error.clear();
  auto text = read(levelFile, &error);
  if (text && !tr::readJson(*text, file, &error)) error = levelFile + ": " + error;
  if (!error.empty()) {
    errors_.push_back(error);
    markUnavailable(levels_, e, "its level file is not available (" + error + ")");
    return;
  }
  for (const LevelDef& def : file.levels) {
    loadLevel(levels_, errors_, *track, e, levelFile, def, table);
  }
}

// The table comes first because it fixes how many levels there are and where each one plays. Every
// level starts as undescribed, so those left over after the three environments can be reported.
LevelCatalogue LevelCatalogue::load(const AssetReader& read) {
  LevelCatalogue c;
  c.tracks_.resize(3);
  const LevelTable table = readLevelTable(read, c.errors_);
  c.levels_.resize(static_cast<std::size_t>(table.count()));
  for (int i = 0; i < table.count(); ++i) {
    c.levels_[static_cast<std::size_t>(i)].level = i + 1;
    c.levels_[static_cast<std::size_t>(i)].environment = table.level(i + 1).env();
    c.levels_[static_cast<std::size_t>(i)].problem = kUndescribed;
  }
  for (Environment e : {Environment::Mountain, Environment::City, Environment::Country}) {
    c.loadEnvironment(read, e, table);
  }
  for (const LevelContent& l : c.levels_) {
    if (l.problem == kUndescribed) {
      c.errors_.push_back(std::string("levels/") + environmentName(l.environment) +
                          "_levels.json: level " + std::to_string(l.level) + ": " + l.problem);
    }
  }
  return c;
}

const LevelCatalogue& LevelCatalogue::shared() {
  static std::mutex guard;
  static std::map<std::filesystem::path, LevelCatalogue> byRoot;
  // Held through the load, so a second thread waits instead of loading again. The mutex is not
  // recursive: nothing called while loading may call shared.
  const std::lock_guard lock(guard);
  const std::filesystem::path root = tr::assetRoot();
  auto it = byRoot.find(root);
  if (it == byRoot.end()) {
    LevelCatalogue c = load([](const std::string& file, std::string* error) {
      auto text = tr::readAsset(file, error);
      return text;
    });
    // Logged only when a folder is first loaded, not on later calls.
    for (const std::string& e : c.errors()) tr::log::error(e);
    // Map nodes do not move when others are added, which keeps references handed out earlier
    // valid.
    it = byRoot.emplace(root, std::move(c)).first;
  }
  return it->second;
}

const LevelContent* LevelCatalogue::level(int n) const {
  if (n < 1 || n > static_cast<int>(levels_.size())) return nullptr;
  return &levels_[static_cast<std::size_t>(n - 1)];
}

// Null when that environment's track could not be loaded; otherwise it points into the catalogue.
const Track* LevelCatalogue::track(Environment e) const {
  const auto& t = tracks_[static_cast<std::size_t>(e)];
  return t ? &*t : nullptr;
}

}  // namespace content
