#include "content/game_scene/car_bodies.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/road/road_meshes.h"
#include "content/visuals.h"
#include "platform/engine.h"
#include "platform/render.h"

namespace content {

namespace {

struct Part {
  tr::Vec3 at;
  tr::Vec3 size;
  int paint;  // 0 body, 1 glass, 2 trim, 3 head lamp, 4 tail lamp, 5 accent
};

struct Design {
  tr::Vec4 body;
  tr::Vec4 accent;
  float track;      // wheel x offset
  float wheelbase;  // front wheel z; rear is −wheelbase (+ rearShift)
  float rearShift;
  float wheelRadius;
  float wheelWidth;
  std::vector<Part> parts;
};

std::vector<Design> designs() {
  const tr::Vec3 lamp{0.32f, 0.14f, 0.06f};
  std::vector<Design> d;
  // City hatch: short, round-shouldered, tall glasshouse, bright red.
  d.push_back({{0.86f, 0.14f, 0.12f, 1.f},
               {0.95f, 0.95f, 0.95f, 1.f},
               0.74f,
               1.15f,
               0.f,
               0.33f,
               0.24f,
               {{{0.f, 0.52f, 0.f}, {1.66f, 0.56f, 3.5f}, 0},
                {{0.f, 1.06f, -0.25f}, {1.48f, 0.54f, 2.2f}, 0},
                {{0.f, 1.08f, 0.88f}, {1.36f, 0.42f, 0.06f}, 1},
                {{0.f, 1.08f, -1.36f}, {1.3f, 0.38f, 0.06f}, 1},
                {{0.75f, 1.08f, -0.25f}, {0.02f, 0.4f, 1.9f}, 1},
                {{-0.75f, 1.08f, -0.25f}, {0.02f, 0.4f, 1.9f}, 1},
                {{0.f, 1.35f, -0.25f}, {1.5f, 0.05f, 2.2f}, 5},
                {{0.f, 0.34f, 1.78f}, {1.7f, 0.22f, 0.12f}, 2},
                {{0.f, 0.34f, -1.78f}, {1.7f, 0.22f, 0.12f}, 2},
                {{0.55f, 0.62f, 1.76f}, lamp, 3},
                {{-0.55f, 0.62f, 1.76f}, lamp, 3},
                {{0.6f, 0.66f, -1.76f}, lamp, 4},
                {{-0.6f, 0.66f, -1.76f}, lamp, 4}}});
  // Tourer: long and low, a three-box saloon in deep blue with a chrome belt line.
  d.push_back({{0.12f, 0.28f, 0.7f, 1.f},
               {0.8f, 0.82f, 0.86f, 1.f},
               0.8f,
               1.45f,
               0.f,
               0.35f,
               0.26f,
               {{{0.f, 0.5f, 0.f}, {1.8f, 0.5f, 4.6f}, 0},
                {{0.f, 0.98f, -0.2f}, {1.56f, 0.46f, 2.2f}, 0},
                {{0.f, 1.f, 0.92f}, {1.44f, 0.36f, 0.06f}, 1},
                {{0.f, 1.f, -1.32f}, {1.42f, 0.34f, 0.06f}, 1},
                {{0.79f, 1.f, -0.2f}, {0.02f, 0.34f, 2.f}, 1},
                {{-0.79f, 1.f, -0.2f}, {0.02f, 0.34f, 2.f}, 1},
                {{0.91f, 0.62f, 0.f}, {0.02f, 0.05f, 4.4f}, 5},
                {{-0.91f, 0.62f, 0.f}, {0.02f, 0.05f, 4.4f}, 5},
                {{0.f, 0.3f, 2.32f}, {1.84f, 0.2f, 0.12f}, 2},
                {{0.f, 0.3f, -2.32f}, {1.84f, 0.2f, 0.12f}, 2},
                {{0.6f, 0.58f, 2.3f}, lamp, 3},
                {{-0.6f, 0.58f, 2.3f}, lamp, 3},
                {{0.65f, 0.62f, -2.3f}, lamp, 4},
                {{-0.65f, 0.62f, -2.3f}, lamp, 4}}});
  // Pickup: a cab up front and an open load bed, sunflower yellow.
  d.push_back({{0.96f, 0.7f, 0.1f, 1.f},
               {0.18f, 0.18f, 0.2f, 1.f},
               0.84f,
               1.6f,
               -0.1f,
               0.4f,
               0.3f,
               {{{0.f, 0.62f, 0.f}, {1.9f, 0.5f, 5.f}, 0},
                {{0.f, 1.3f, 0.75f}, {1.8f, 0.9f, 1.9f}, 0},
                {{0.f, 1.42f, 1.71f}, {1.6f, 0.5f, 0.06f}, 1},
                {{0.91f, 1.42f, 0.75f}, {0.02f, 0.46f, 1.5f}, 1},
                {{-0.91f, 1.42f, 0.75f}, {0.02f, 0.46f, 1.5f}, 1},
                {{0.f, 0.98f, -2.45f}, {1.9f, 0.3f, 0.1f}, 0},
                {{0.92f, 0.98f, -1.1f}, {0.06f, 0.3f, 2.8f}, 0},
                {{-0.92f, 0.98f, -1.1f}, {0.06f, 0.3f, 2.8f}, 0},
                {{0.f, 0.9f, -1.1f}, {1.76f, 0.04f, 2.7f}, 5},
                {{0.f, 1.78f, 0.75f}, {1.6f, 0.08f, 1.2f}, 5},
                {{0.f, 0.4f, 2.52f}, {1.96f, 0.26f, 0.14f}, 2},
                {{0.f, 0.4f, -2.52f}, {1.96f, 0.26f, 0.14f}, 2},
                {{0.62f, 0.76f, 2.5f}, lamp, 3},
                {{-0.62f, 0.76f, 2.5f}, lamp, 3},
                {{0.72f, 0.8f, -2.5f}, lamp, 4},
                {{-0.72f, 0.8f, -2.5f}, lamp, 4}}});
  // Sports: wide, very low, a short canopy set back and a rear wing, racing green.
  d.push_back({{0.08f, 0.55f, 0.38f, 1.f},
               {0.1f, 0.1f, 0.12f, 1.f},
               0.86f,
               1.35f,
               0.f,
               0.34f,
               0.32f,
               {{{0.f, 0.42f, 0.f}, {1.96f, 0.4f, 4.3f}, 0},
                {{0.f, 0.4f, 1.7f}, {1.9f, 0.28f, 0.9f}, 0},
                {{0.f, 0.78f, -0.35f}, {1.4f, 0.36f, 1.6f}, 0},
                {{0.f, 0.8f, 0.47f}, {1.3f, 0.3f, 0.06f}, 1},
                {{0.71f, 0.8f, -0.35f}, {0.02f, 0.28f, 1.3f}, 1},
                {{-0.71f, 0.8f, -0.35f}, {0.02f, 0.28f, 1.3f}, 1},
                {{0.f, 0.72f, -1.2f}, {1.2f, 0.22f, 0.06f}, 1},
                {{0.f, 1.02f, -2.f}, {1.9f, 0.06f, 0.45f}, 5},
                {{0.7f, 0.82f, -2.f}, {0.08f, 0.36f, 0.2f}, 5},
                {{-0.7f, 0.82f, -2.f}, {0.08f, 0.36f, 0.2f}, 5},
                {{0.f, 0.24f, 2.15f}, {1.9f, 0.12f, 0.2f}, 2},
                {{0.65f, 0.52f, 2.14f}, {0.42f, 0.1f, 0.06f}, 3},
                {{-0.65f, 0.52f, 2.14f}, {0.42f, 0.1f, 0.06f}, 3},
                {{0.f, 0.55f, -2.16f}, {1.6f, 0.08f, 0.06f}, 4}}});
  // Explorer: a tall square off-roader in white with a roof rack and a spare wheel.
  d.push_back({{0.93f, 0.93f, 0.95f, 1.f},
               {0.22f, 0.24f, 0.27f, 1.f},
               0.86f,
               1.4f,
               0.f,
               0.46f,
               0.34f,
               {{{0.f, 0.82f, 0.f}, {1.94f, 0.76f, 4.4f}, 0},
                {{0.f, 1.58f, -0.3f}, {1.86f, 0.8f, 3.1f}, 0},
                {{0.f, 1.62f, 1.26f}, {1.7f, 0.56f, 0.06f}, 1},
                {{0.94f, 1.62f, -0.3f}, {0.02f, 0.52f, 2.8f}, 1},
                {{-0.94f, 1.62f, -0.3f}, {0.02f, 0.52f, 2.8f}, 1},
                {{0.f, 1.62f, -1.86f}, {1.6f, 0.5f, 0.06f}, 1},
                {{0.f, 2.06f, -0.3f}, {1.6f, 0.08f, 2.6f}, 5},
                {{0.8f, 2.13f, -0.3f}, {0.06f, 0.1f, 2.6f}, 5},
                {{-0.8f, 2.13f, -0.3f}, {0.06f, 0.1f, 2.6f}, 5},
                {{0.f, 0.95f, -2.32f}, {0.8f, 0.8f, 0.26f}, 2},
                {{0.f, 0.5f, 2.26f}, {2.f, 0.34f, 0.16f}, 2},
                {{0.f, 0.5f, -2.24f}, {2.f, 0.3f, 0.14f}, 2},
                {{0.62f, 0.98f, 2.22f}, lamp, 3},
                {{-0.62f, 0.98f, 2.22f}, lamp, 3},
                {{0.8f, 1.f, -2.22f}, {0.2f, 0.3f, 0.06f}, 4},
                {{-0.8f, 1.f, -2.22f}, {0.2f, 0.3f, 0.06f}, 4}}});
  return d;
}

const tr::Vec4 kGlass{0.12f, 0.16f, 0.22f, 1.f};
const tr::Vec4 kTrim{0.14f, 0.14f, 0.15f, 1.f};
const tr::Vec4 kHead{1.f, 0.97f, 0.85f, 1.f};
const tr::Vec4 kTail{0.95f, 0.1f, 0.08f, 1.f};
const tr::Vec4 kPlate{0.94f, 0.93f, 0.86f, 1.f};
const tr::Vec4 kLettering{0.08f, 0.08f, 0.1f, 1.f};
const tr::Vec4 kTyre{0.08f, 0.08f, 0.09f, 1.f};
const tr::Vec4 kRim{0.72f, 0.74f, 0.78f, 1.f};
const tr::Vec4 kSpokeGaps{0.2f, 0.21f, 0.23f, 1.f};

const std::vector<Design>& allDesigns() {
  static const std::vector<Design> all = designs();
  return all;
}

const Design& design(int index) {
  return allDesigns()[static_cast<std::size_t>(index % kCarCount)];
}

// What every design has besides its own parts: door mirrors at the front of the side glass, and
// a number plate with its lettering on the tail, above the bumper.
std::vector<CarBox> fittings(const Design& d) {
  std::vector<CarBox> out;
  float tail = 0.f;
  for (const Part& p : d.parts) tail = std::min(tail, p.at.z - p.size.z / 2.f);
  const Part& hull = d.parts.front();
  for (const Part& p : d.parts) {
    if (p.paint == 1 && p.size.x < 0.05f && std::fabs(p.at.x) > 0.5f) {
      const float side = p.at.x > 0.f ? 1.f : -1.f;
      out.push_back(
          {CarPiece::Panels,
           {p.at.x + side * 0.1f, p.at.y - p.size.y * 0.3f, p.at.z + p.size.z / 2.f - 0.1f},
           {0.18f, 0.11f, 0.07f}});
    }
  }
  const tr::Vec3 plate{0.f, hull.at.y - hull.size.y * 0.15f, tail - 0.012f};
  out.push_back({CarPiece::Plate, plate, {0.52f, 0.12f, 0.02f}});
  for (int k = 0; k < 6; ++k) {
    out.push_back({CarPiece::Lettering,
                   {-0.2f + 0.08f * static_cast<float>(k), plate.y, plate.z - 0.012f},
                   {k == 2 ? 0.02f : 0.045f, 0.075f, 0.006f}});
  }
  return out;
}

tr::Vec4 colourOf(const Design& d, CarPiece piece) {
  switch (piece) {
    case CarPiece::Panels:
      return d.body;
    case CarPiece::Accent:
      return d.accent;
    case CarPiece::Glass:
      return kGlass;
    case CarPiece::Trim:
      return kTrim;
    case CarPiece::HeadLamps:
      return kHead;
    case CarPiece::TailLamps:
      return kTail;
    case CarPiece::Plate:
      return kPlate;
    case CarPiece::Lettering:
      return kLettering;
  }
  return d.body;
}

CarPiece pieceOf(int paint) {
  static constexpr CarPiece kByPaint[] = {CarPiece::Panels,    CarPiece::Glass,
                                          CarPiece::Trim,      CarPiece::HeadLamps,
                                          CarPiece::TailLamps, CarPiece::Accent};
  return kByPaint[paint];
}

}  // namespace

std::vector<CarBox> fittedCarBoxes(int index, const WheelFit& fit) {
  const Design& d = design(index);
  // Across and along, the design is stretched so its wheel arches sit over the fitted wheels.
  const float frontZ = d.wheelbase, rearZ = -d.wheelbase + d.rearShift;
  const float sx = fit.track / d.track;
  const float sz = (fit.front - fit.rear) / (frontZ - rearZ);
  const float dz = fit.front - frontZ * sz;
  const float dy = fit.centre - d.wheelRadius;
  std::vector<CarBox> out;
  for (const Part& p : d.parts) out.push_back({pieceOf(p.paint), p.at, p.size});
  for (const CarBox& b : fittings(d)) out.push_back(b);
  for (CarBox& b : out) {
    b.at = {b.at.x * sx, b.at.y + dy, b.at.z * sz + dz};
    b.size = {b.size.x * sx, b.size.y, b.size.z * sz};
  }
  return out;
}

WheelFit designWheels(int index) {
  const Design& d = design(index);
  return {d.track, d.wheelbase, -d.wheelbase + d.rearShift, d.wheelRadius};
}

std::shared_ptr<const tr::Mesh> carPieceMesh(const std::vector<CarBox>& boxes, CarPiece piece,
                                             tr::Vec3 origin, float side) {
  MeshBuilder m;
  for (const CarBox& b : boxes) {
    if (b.piece != piece) continue;
    if (side != 0.f && (b.at.x < 0.f ? -1.f : 1.f) != side) continue;
    m.box(b.at - origin, b.size / 2.f);
  }
  return m.empty() ? nullptr : m.mesh();
}

CarPaint carPiecePaint(int index, CarPiece piece) {
  const bool lamp = piece == CarPiece::HeadLamps || piece == CarPiece::TailLamps;
  return {colourOf(design(index), piece), lamp ? 1.f : 0.f};
}

std::shared_ptr<const tr::Mesh> wheelSpokes(float radius, float width) {
  // In the hub's frame (its axle along y): five dark gaps between the rim's spokes on each face.
  MeshBuilder m;
  for (float face : {-1.f, 1.f}) {
    for (int k = 0; k < 5; ++k) {
      const float a = 6.2831853f * (static_cast<float>(k) + 0.5f) / 5.f;
      const tr::Vec3 out{std::sin(a), 0.f, std::cos(a)};
      m.box(out * radius * 0.52f + tr::Vec3(0.f, face * (width / 2.f + 0.012f), 0.f),
            {radius * 0.16f, 0.008f, radius * 0.26f}, out);
    }
    m.box({0.f, face * (width / 2.f + 0.014f), 0.f}, {radius * 0.14f, 0.01f, radius * 0.14f});
  }
  return m.mesh();
}

void buildCarBody(tr::Scene& scene, tr::GameObject& parent, int index) {
  const Design& d = design(index);
  tr::GameObject& body = scene.createObject("Body", &parent);
  int k = 0;
  for (const Part& p : d.parts) {
    const CarPiece piece = pieceOf(p.paint);
    auto& r = *prop(scene, body, "Part" + std::to_string(k++), tr::meshes::box(p.size),
                    colourOf(d, piece), p.at)
                   .getComponent<tr::MeshRenderer>();
    if (piece == CarPiece::HeadLamps || piece == CarPiece::TailLamps) r.material.emission = 1.f;
  }
  // The mirrors and the plate are drawn by the body itself.
  const std::vector<CarBox> extras = fittings(d);
  for (CarPiece piece : {CarPiece::Panels, CarPiece::Plate, CarPiece::Lettering}) {
    if (auto mesh = carPieceMesh(extras, piece, {}, 0.f)) {
      auto& r = body.addComponent<tr::MeshRenderer>();
      r.mesh = std::move(mesh);
      r.material.color = colourOf(d, piece);
    }
  }
  auto tyre = tr::meshes::cylinder(d.wheelRadius, d.wheelWidth, 18);
  auto hub = tr::meshes::cylinder(d.wheelRadius * 0.62f, d.wheelWidth + 0.02f, 12);
  auto spokes = wheelSpokes(d.wheelRadius * 0.62f, d.wheelWidth + 0.02f);
  for (float side : {-1.f, 1.f}) {
    for (float z : {d.wheelbase, -d.wheelbase + d.rearShift}) {
      const tr::Vec3 at{side * d.track, d.wheelRadius, z};
      prop(scene, body, "Wheel", tyre, kTyre, at, {0.f, 0.f, 90.f});
      show(prop(scene, body, "Hub", hub, kRim, at, {0.f, 0.f, 90.f}), spokes, kSpokeGaps);
    }
  }
  if (index % kCarCount == 4) {  // the explorer's spare wheel on its tailgate
    prop(scene, body, "Spare", tyre, kTyre, {0.f, 1.05f, -2.5f}, {90.f, 0.f, 0.f});
  }
}

}  // namespace content
