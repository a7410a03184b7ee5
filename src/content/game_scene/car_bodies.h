#pragma once
// The looks of the five cars of the catalogue, each its own shape and paint: a city hatch, a
// long tourer, a pickup with a load bed, a low sports car with a wing, and a tall explorer with
// a roof rack. Built of boxes and wheels under `parent`, facing +z, wheels on y = 0. The playing
// car wears the same design fitted over its own wheels.
#include <memory>
#include <vector>

#include "platform/render.h"

namespace tr {
class GameObject;
class Scene;
}  // namespace tr

namespace content {

inline constexpr int kCarCount = 5;
void buildCarBody(tr::Scene& scene, tr::GameObject& parent, int index);

// Where a car's wheels stand: half the track, the front and rear axles' z, the wheels' centre y.
struct WheelFit {
  float track;
  float front;
  float rear;
  float centre;
};
WheelFit designWheels(int index);

enum class CarPiece { Panels, Accent, Glass, Trim, HeadLamps, TailLamps, Plate, Lettering };
struct CarBox {
  CarPiece piece;
  tr::Vec3 at;
  tr::Vec3 size;
};
struct CarPaint {
  tr::Vec4 colour;
  float emission;  // 1 for the lamps
};

// Design `index`'s boxes, with its mirrors and number plate, stretched over `fit`'s wheels.
std::vector<CarBox> fittedCarBoxes(int index, const WheelFit& fit);
// One piece's boxes as a mesh about `origin`; `side` −1 or 1 keeps that side's boxes only (by
// x), 0 all. Null when the design has none.
std::shared_ptr<const tr::Mesh> carPieceMesh(const std::vector<CarBox>& boxes, CarPiece piece,
                                             tr::Vec3 origin, float side);
CarPaint carPiecePaint(int index, CarPiece piece);
// The dark gaps between a rim's spokes, on both faces of a hub of `radius` and `width` whose
// axle is its y.
std::shared_ptr<const tr::Mesh> wheelSpokes(float radius, float width);

}  // namespace content
