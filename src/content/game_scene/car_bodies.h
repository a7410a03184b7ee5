// SPDX-License-Identifier: MIT
#pragma once
// The looks of the five cars of the catalogue, each its own shape and paint: a city hatch, a
// long three-box tourer, a pickup with a load bed, a low fastback sports car with a wing, and a
// tall square explorer with a roof rack. Lofted bodies with arches over the wheels, under
// `parent`, facing +z, wheels on y = 0. The playing car wears the same design fitted over its
// own wheels; the traffic's cars come from the same kit in shapes of their own.
#include <array>
#include <memory>
#include <vector>

#include "content/game_scene/car_kit.h"
#include "platform/render.h"

namespace tr {
class GameObject;
class Scene;
}  // namespace tr

namespace content {

inline constexpr int kCarCount = 5;
void buildCarBody(tr::Scene& scene, tr::GameObject& parent, int index);

// Where a car's wheels stand: half the track, the front and rear axles' z, the wheels' centre y,
// and the tyres' radius.
struct WheelFit {
  float track;
  float front;
  float rear;
  float centre;
  float radius;
};
WheelFit designWheels(int index);

enum class CarPiece {
  Panels,
  Accent,
  Glass,
  Trim,
  Chrome,
  HeadLamps,
  TailLamps,
  Plate,
  Lettering,
  StopLamp,      // the high one over the rear window, lit only while braking
  ReverseLamps,  // clear lenses in the tail-lamp clusters, lit in reverse
  Livery,        // stripes in the design's own colour
  Underside,     // black: a diffuser's recess, an exhaust's bore
};
inline constexpr std::size_t kCarPieceCount = 13;

// A car's body by piece, in the car's frame.
struct CarModel {
  std::array<Skin, kCarPieceCount> pieces;
  Skin& operator[](CarPiece p) { return pieces[static_cast<std::size_t>(p)]; }
  const Skin& operator[](CarPiece p) const { return pieces[static_cast<std::size_t>(p)]; }
};

struct CarPaint {
  tr::Vec4 colour;
  float emission;  // 1 for the lamps
  float gloss;
  float metal;
};
void applyPaint(tr::Material& m, const CarPaint& p);

// Design `index`, with its mirrors and number plate, stretched over `fit`'s wheels, its arches
// sized to the fitted tyres.
CarModel fittedCarModel(int index, const WheelFit& fit);
// One piece as a mesh about `origin`; `side` −1 or 1 keeps that side's part only (by x), 0 all.
// Null when the design has none.
std::shared_ptr<const tr::Mesh> carPieceMesh(const CarModel& model, CarPiece piece, tr::Vec3 origin,
                                             float side);
CarPaint carPiecePaint(int index, CarPiece piece);
// The paint of a piece of a car painted `body` (the traffic's).
CarPaint piecePaint(CarPiece piece, tr::Vec4 body, tr::Vec4 accent);

// A wheel's tyre, its rim, and the dark gaps between the rim's spokes, their axle along y.
std::shared_ptr<const tr::Mesh> tyreMesh(float radius, float width, int segments);
std::shared_ptr<const tr::Mesh> rimMesh(float radius, float width, int segments);
std::shared_ptr<const tr::Mesh> wheelSpokes(float radius, float width);
CarPaint tyrePaint();
CarPaint rimPaint();
CarPaint spokeGapPaint();

// The traffic's shapes: none of them one of the garage's five.
enum class TrafficShape { Saloon, Hatchback, Van, Pickup, Taxi };
inline constexpr int kTrafficShapeCount = 5;
struct TrafficBody {
  CarModel model;
  WheelFit wheels;
  tr::Vec3 size;  // the body's bounds: width, height, length
};
TrafficBody trafficBody(TrafficShape shape);

}  // namespace content
