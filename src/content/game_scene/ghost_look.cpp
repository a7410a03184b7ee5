// SPDX-License-Identifier: MIT
#include "content/game_scene/ghost_look.h"

#include <string>

#include "content/game_scene/car_bodies.h"
#include "content/visuals.h"
#include "level_play/ghost_car.h"
#include "platform/world_hash.h"

namespace content {

namespace {

// Makes one see-through car per garage design, all built up front and left inactive, as children
// of a single ghost object. For each design, buildGhostCar has ghostLook join the fitted car's
// piece meshes and four plain tyres, then hands the look to the GhostCar component, which also
// gets the timer object.
constexpr float kSeeThrough = 0.35f;

// The playing cars' wheels (see player_car.cpp), with a tyre of a middling size.
constexpr WheelFit kGhostWheels{0.8f, 1.35f, -1.3f, 0.1f, 0.36f};

void ghostLook(tr::Scene& scene, tr::GameObject& look, int design) {
  const CarModel model = fittedCarModel(design, kGhostWheels);
  for (CarPiece piece : {CarPiece::Panels, CarPiece::Accent, CarPiece::Glass, CarPiece::Trim,
                         CarPiece::HeadLamps, CarPiece::TailLamps}) {
    // The zero offset keeps each mesh in the look's own space, and side 0 takes the left and right
    // lamps together.
    auto mesh = carPieceMesh(model, piece, tr::Vec3(0.f), 0.f);
    if (!mesh) continue;
    CarPaint paint = carPiecePaint(design, piece);
    // Overwrites whatever alpha the paint came with, so glass ends up at the same 0.35 as the
    // panels.
    paint.colour.a = kSeeThrough;
    applyPaint(show(scene.createObject("Piece", &look), std::move(mesh), {}).material, paint);
  }
  auto tyre = tr::meshes::cylinder(kGhostWheels.radius, 0.26f, 10);
  const WheelFit& w = kGhostWheels;
  for (tr::Vec3 at : {tr::Vec3(-w.track, 0.f, w.front), tr::Vec3(w.track, 0.f, w.front),
                      tr::Vec3(-w.track, 0.f, w.rear), tr::Vec3(w.track, 0.f, w.rear)}) {
    prop(scene, look, "Wheel", tyre, {0.1f, 0.1f, 0.11f, kSeeThrough}, at, {0.f, 0.f, 90.f});
  }
}

}  // namespace

GhostCar& buildGhostCar(tr::Scene& scene, tr::GameObject& timer) {
  tr::GameObject& ghost = scene.createObject("GhostCar");
  ghost.setTag(tr::kShownOnlyTag);
  auto& g = ghost.addComponent<GhostCar>();
  g.timer = &timer;
  for (int design = 0; design < kCarCount; ++design) {
    tr::GameObject& look = scene.createObject("GhostLook" + std::to_string(design), &ghost);
    ghostLook(scene, look, design);
    look.setActive(false);
    // Pushed in loop order, so an index into looks is the design number.
    g.looks.emplace_back(&look);
  }
  return g;
}

}  // namespace content
