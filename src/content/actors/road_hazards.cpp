#include "content/actors/actor_parts.h"

#include <cmath>
#include <optional>

#include "content/road/placeholder_road.h"
#include "content/visuals.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "track/game_over_base.h"
#include "track/roll_stone.h"

namespace content::actor_parts {

namespace {

bool hasBusData(const std::vector<LevelFrame>& frames) {
  for (const LevelFrame& l : frames) {
    if (l.group("Bus")) return true;
  }
  return false;
}

// The stone: a boulder on a steep bank left of the road that tumbles down across it.
constexpr float kStoneAlong = 78.f;
constexpr float kRollAlong = 12.f;
// The boulder, and the bank it waits on: it comes down onto the road and rolls across it.
constexpr float kBankShift = 8.5f;
constexpr float kStoneRadius = 1.5f;
constexpr float kStoneLeadOnData = 150.f;
// A rock parapet along the far verge, this far right of the lane's middle: the boulder comes to
// rest against it in the driver's lane instead of rolling on off the road, so whether it catches a
// driver who keeps going does not hang on a second either way.
constexpr float kParapetSide = 2.9f;
// The trees: three spots right of the road; each spot's volume lies this far before it.
constexpr float kTreeAlong[] = {52.f, 82.f, 112.f};
constexpr float kFallLead = 45.f;
constexpr float kFallLeadOnData = 90.f;
// The bus: waits on a side street left of the road and crosses it.
constexpr float kBusAlong = 105.f;
constexpr float kBusLead = 30.f;
constexpr float kBusStartX = -55.f;
constexpr float kBusSpeed = 30.f;     // the bus's own speed
constexpr float kDriverSpeed = 12.f;  // the speed the bus's timing assumes of the player
constexpr float kPullAway = 2.5f;     // m/s², on a level's own streets
constexpr float kStreetSpeed = 28.f;  // m/s
// How far right of the lane a tree spot stands: its 12 m trunk then leaves the far lane free.
constexpr float kTreeSide = 11.5f;

tr::GameObject& volume(tr::Scene& s, tr::GameObject& parent, const std::string& name,
                       const std::string& tag, tr::Vec3 localAt, tr::Vec3 size) {
  tr::GameObject& v = s.createObject(name, &parent);
  v.setTag(tag);
  v.transform().setLocalPosition(localAt);
  trigger(v, size);
  v.setActive(false);
  return v;
}

// A piece of a hazard that stands on its level's own marker: `where` gives the level's frame for
// it, or nothing to leave the marker out of the way.
template <class Where>
void placePiece(tr::Scene& s, tr::GameObject& piece, tr::GameObject& markerRoot,
                const std::vector<LevelFrame>& frames, std::initializer_list<int> levels,
                Where where) {
  tr::GameObject& markers = perLevelMarkers(s, markerRoot, piece.name() + "Markers", frames, levels,
                                            [&](tr::GameObject& m, const LevelFrame& l) {
                                              std::optional<Frame> f = where(l);
                                              if (f) placeAt(m, *f);
                                              return f.has_value();
                                            });
  piece.transform().setPosition(kParked);
  placedPer(piece, markers);
}

constexpr std::initializer_list<int> kStoneLevels = {2, 11, 14};
constexpr std::initializer_list<int> kTreeLevels = {9, 13, 17};
constexpr std::initializer_list<int> kBusLevels = {6, 12, 16};

// Where along its route a level's stone waits: its data's spot, or the current track's.
float stoneAlong(const LevelFrame& l) {
  const ActorGroup* g = l.group("Stone");
  return g && !g->spots.empty() ? metresOf(l, g->spots[0].position) : kStoneAlong;
}

// A tree that falls about its foot: the trunk lies along `down` (the fall's end) in the tree's
// own frame, so the fallen pose (20, 270, 0) lays it across the road.
tr::GameObject& fallingTree(tr::Scene& s, tr::GameObject& spot) {
  const tr::Quat fallen = tr::math::fromEuler(RollStone::kFallenTree);
  // Across the road, toward the driver's left, in the spot's frame; the tree's own axis there.
  const tr::Vec3 across{-1.f, 0.f, 0.f};
  const tr::Vec3 axis = glm::normalize(glm::inverse(fallen) * across);
  tr::GameObject& tree = s.createObject("Tree", &spot);
  tree.setTag("TreeCollide");
  // Standing: the same pose turned up by a quarter about the road's direction.
  const tr::Quat standUp = tr::math::angleAxis(-90.f, {0.f, 0.f, 1.f});
  tree.transform().setLocalRotation(standUp * fallen);
  const tr::Quat along = fromTo({0.f, 1.f, 0.f}, axis);
  auto piece = [&](const char* name, std::shared_ptr<const tr::Mesh> mesh, tr::Vec4 colour,
                   float at) {
    tr::GameObject& o = s.createObject(name, &tree);
    o.transform().setLocalPosition(axis * at);
    o.transform().setLocalRotation(along);
    show(o, std::move(mesh), colour);
    return &o;
  };
  piece("Trunk", tr::meshes::cylinder(0.35f, 9.f, 8), {0.42f, 0.28f, 0.16f, 1.f}, 4.5f);
  piece("CrownLow", tr::meshes::cone(2.2f, 4.f, 10), {0.16f, 0.42f, 0.18f, 1.f}, 7.f);
  piece("CrownHigh", tr::meshes::cone(1.6f, 3.5f, 10), {0.2f, 0.5f, 0.22f, 1.f}, 9.5f);
  // The solid part the car meets: trunk and crown in one box along the tree's axis.
  tr::GameObject& body = s.createObject("TreeBody", &tree);
  body.setTag("TreeCollide");
  body.transform().setLocalPosition(axis * 6.f);
  body.transform().setLocalRotation(along);
  body.addComponent<tr::Collider>({.shape = tr::BoxShape{{1.6f, 12.f, 1.6f}}});
  return tree;
}

// Along its route, where a level's tree spot i stands: its data's spots in turn, or the current
// track's three.
float treeAlong(const LevelFrame& l, int i) {
  const ActorGroup* g = l.group("TreeSpots");
  if (!g || g->spots.empty()) return kTreeAlong[i];
  return metresOf(l, g->spots[static_cast<std::size_t>(i) % g->spots.size()].position);
}

// A level's bus: where it waits, where it goes, and the volume on the route that sends it so that
// it crosses as a driver who keeps going arrives.
struct BusPlan {
  Frame start, stop, send;
};

std::optional<BusPlan> busPlan(const LevelFrame& l) {
  BusPlan p;
  const ActorGroup* g = l.group("Bus");
  if (!g || g->spots.size() < 2) {
    const Frame f = frameAt(l, kBusAlong);
    p.start = p.stop = f;
    p.start.origin = f.at(kBusStartX, 0.f);
    p.stop.origin = f.at(-kBusStartX, 0.f);
    p.send = frameAt(l, kBusAlong - kBusLead);
  } else {
    p.start.origin = g->spots[0].position;
    p.stop.origin = g->spots[1].position;
    // Where the bus's line crosses the route, and how long the bus takes to get there.
    const tr::Vec3 a = flat(p.start.origin), d = flat(p.stop.origin) - a;
    float crossAt = -1.f, busMetres = 0.f, done = 0.f;
    for (std::size_t i = 1; i < l.route.size() && crossAt < 0.f; ++i) {
      const tr::Vec3 c = flat(l.route[i - 1]), e = flat(l.route[i]) - c;
      const float den = d.x * e.z - d.z * e.x;
      const float len = glm::length(e);
      if (std::abs(den) > 1e-4f) {
        const tr::Vec3 w = c - a;
        const float t = (w.x * e.z - w.z * e.x) / den;  // along the bus's line
        const float u = (w.x * d.z - w.z * d.x) / den;  // along the route's piece
        if (t >= 0.f && t <= 1.f && u >= 0.f && u <= 1.f) {
          crossAt = done + u * len;
          busMetres = t * glm::length(d);
        }
      }
      done += len;
    }
    if (crossAt < 0.f) crossAt = metresOf(l, p.start.origin);
    const float busTime = std::max(0.f, busMetres - 6.f) / kBusSpeed;
    // The speed a driver who keeps going has reached by the junction: the levels' own streets are
    // long, so it grows with the way from the start, up to a city street's fastest.
    const float approach = std::min(kStreetSpeed, std::sqrt(2.f * kPullAway * crossAt));
    p.send = frameAt(l, std::max(3.f, crossAt - approach * busTime));
  }
  const tr::Vec3 across = flat(p.stop.origin - p.start.origin);
  if (glm::length(across) > 1e-3f) {
    p.start.forward = p.stop.forward = glm::normalize(across);
    p.start.right = p.stop.right = {p.start.forward.z, 0.f, -p.start.forward.x};
  }
  p.send.origin.y += 1.5f;
  return p;
}

}  // namespace

void stoneHazard(tr::Scene& s, tr::GameObject& root, TrackActors& a,
                 const std::vector<LevelFrame>& frames) {
  tr::GameObject& g = s.createObject("StoneHazard", &root);
  placePiece(s, g, root, frames, kStoneLevels,
             [](const LevelFrame& l) { return std::optional(frameAt(l, stoneAlong(l))); });
  tr::GameObject& triggers = s.createObject("StoneTriggers", &root);
  tr::GameObject& group = s.createObject("Group0", &triggers);
  tr::GameObject& roll = volume(s, group, "Roll", "Roll", {}, {20.f, 3.f, 2.f});
  placePiece(s, roll, root, frames, kStoneLevels, [](const LevelFrame& l) {
    // A level's own road is driven faster than the current track's short one: the stone is sent
    // earlier there, so it comes down as a driver who keeps going arrives.
    const float lead = l.group("Stone") ? kStoneLeadOnData : kStoneAlong - kRollAlong;
    Frame f = frameAt(l, std::max(3.f, stoneAlong(l) - lead));
    f.origin.y += 1.5f;
    return std::optional(f);
  });
  // The bank: a steep slab up to the boulder, ending in a ledge at the road's left verge so that
  // a driver who swings out round the fallen boulder has the whole left lane.
  tr::GameObject& bank = s.createObject("Bank", &g);
  bank.transform().setLocalPosition({-19.4f + kBankShift, 5.1f, 0.f});
  bank.transform().setLocalEulerAngles({0.f, 0.f, -32.f});
  bank.addComponent<tr::Collider>({.shape = tr::BoxShape{{10.4f, 1.f, 14.f}}});
  // Looks: a scree of rock under the slope, and the cliff it came down from.
  const tr::Vec4 rock{0.52f, 0.47f, 0.42f, 1.f};
  prop(s, bank, "Scree", tr::meshes::box({10.4f, 3.f, 14.f}), rock, {0.f, -1.f, 0.f});
  prop(s, g, "Cliff", tr::meshes::box({8.f, 11.f, 16.f}), rock * 0.9f,
       {-27.f + kBankShift, 5.f, 0.f});
  tr::GameObject& parapet = s.createObject("Parapet", &g);
  // Taller than the boulder, so it cannot ride up over it.
  // Short, so that on a bend it stays off the lane.
  parapet.transform().setLocalPosition({kParapetSide, 0.5f, 1.f});
  parapet.addComponent<tr::Collider>({.shape = tr::BoxShape{{1.f, 3.4f, 12.f}}});
  prop(s, parapet, "Wall", tr::meshes::box({1.f, 3.4f, 12.f}), rock * 0.8f, {});
  tr::GameObject& stones = s.createObject("Stones", &g);
  tr::GameObject& stone = s.createObject("Stone", &stones);
  stone.setTag("GameOverLayer1");
  stone.transform().setLocalPosition({-21.f + kBankShift, 8.6f, 0.f});
  // It settles where it lands rather than creeping on down a road that falls away along the
  // parapet (the drags reach the body as a fiftieth: about 0.5 of its speed lost a second). It is
  // held on the bank until the car sets it off.
  stone.addComponent<tr::Rigidbody>(
      {.mass = 900.f, .drag = 25.f, .angularDrag = 25.f, .friction = 0.9f, .isKinematic = true});
  stone.addComponent<tr::Collider>({.shape = tr::SphereShape{kStoneRadius}});
  stone.addComponent<StoneTrigger>();
  prop(s, stone, "Rock", tr::meshes::sphere(kStoneRadius, 5, 7), {0.46f, 0.44f, 0.42f, 1.f}, {});
  prop(s, stone, "Face", tr::meshes::box(tr::Vec3(kStoneRadius * 1.5f)), {0.4f, 0.38f, 0.36f, 1.f},
       {}, {35.f, 20.f, 10.f});
  a.stoneTriggers = &triggers;
  a.stones = &stones;
}

void treeHazard(tr::Scene& s, tr::GameObject& root, TrackActors& a,
                const std::vector<LevelFrame>& frames) {
  tr::GameObject& triggers = s.createObject("TreeTriggers", &root);
  tr::GameObject& group = s.createObject("Group0", &triggers);
  tr::GameObject& spots = s.createObject("TreeSpots", &root);
  for (int i = 0; i < 3; ++i) {
    tr::GameObject& fall =
        volume(s, group, "Fall" + std::to_string(i), "fall", {}, {20.f, 3.f, 2.f});
    placePiece(s, fall, root, frames, kTreeLevels, [i](const LevelFrame& l) {
      // The levels' own country roads are driven fast: their trees are sent earlier.
      const float lead = l.group("TreeSpots") ? kFallLeadOnData : kFallLead;
      Frame f = frameAt(l, std::max(3.f, treeAlong(l, i) - lead));
      f.origin.y += 1.5f;
      return std::optional(f);
    });
    // The spot stands far enough right of the lane that the fallen tree leaves room to pass on
    // the left.
    tr::GameObject& spot = s.createObject("Spot" + std::to_string(i), &spots);
    placePiece(s, spot, root, frames, kTreeLevels, [i](const LevelFrame& l) {
      Frame f = frameAt(l, treeAlong(l, i));
      f.origin = f.at(kTreeSide, 0.f);
      return std::optional(f);
    });
    fallingTree(s, spot);
    prop(s, spot, "Stump", tr::meshes::cylinder(0.45f, 0.4f, 8), {0.35f, 0.24f, 0.14f, 1.f},
         {0.f, 0.2f, 0.f});
  }
  a.treeTriggers = &triggers;
  a.treeSpots = &spots;
}

void busHazard(tr::Scene& s, tr::GameObject& root, TrackActors& a,
               const std::vector<LevelFrame>& frames) {
  tr::GameObject& triggers = s.createObject("BusTriggers", &root);
  tr::GameObject& group = s.createObject("Group0", &triggers);
  tr::GameObject& send = volume(s, group, "BusStart", "Bus", {}, {20.f, 3.f, 2.f});
  placePiece(s, send, root, frames, kBusLevels, [](const LevelFrame& l) {
    auto p = busPlan(l);
    return p ? std::optional(p->send) : std::nullopt;
  });
  tr::GameObject& b = bus(s, root);
  placePiece(s, b, root, frames, kBusLevels, [](const LevelFrame& l) {
    auto p = busPlan(l);
    return p ? std::optional(p->start) : std::nullopt;
  });
  b.setActive(false);
  tr::GameObject& dest = s.createObject("BusDestination", &root);
  placePiece(s, dest, root, frames, kBusLevels, [](const LevelFrame& l) {
    auto p = busPlan(l);
    return p ? std::optional(p->stop) : std::nullopt;
  });
  // On the current track the bus comes out of a side street of its own.
  if (!hasBusData(frames)) {
    tr::GameObject& street = s.createObject("BusSideStreet", &root);
    placePiece(s, street, root, frames, kBusLevels,
               [](const LevelFrame& l) { return std::optional(frameAt(l, kBusAlong)); });
    tr::GameObject& surface = prop(s, street, "Asphalt", tr::meshes::box({120.f, 0.04f, 9.f}),
                                   {0.36f, 0.37f, 0.4f, 1.f}, {0.f, 0.012f, 0.f});
    surface.setTag("Road");
    surface.addComponent<tr::Collider>({.shape = tr::BoxShape{{120.f, 0.04f, 9.f}}});
  }
  a.busTriggers = &triggers;
  a.bus = &b;
  a.busDestination = &dest;
}

}  // namespace content::actor_parts
