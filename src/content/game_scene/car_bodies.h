#pragma once
// The looks of the five cars of the catalogue, each its own shape and paint: a city hatch, a
// long tourer, a pickup with a load bed, a low sports car with a wing, and a tall explorer with
// a roof rack. Built of boxes and wheels under `parent`, facing +z, wheels on y = 0.
namespace tr {
class GameObject;
class Scene;
}  // namespace tr

namespace content {

inline constexpr int kCarCount = 5;
void buildCarBody(tr::Scene& scene, tr::GameObject& parent, int index);

}  // namespace content
