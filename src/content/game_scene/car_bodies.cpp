#include "content/game_scene/car_bodies.h"

#include <vector>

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

}  // namespace

void buildCarBody(tr::Scene& scene, tr::GameObject& parent, int index) {
  static const std::vector<Design> all = designs();
  const Design& d = all[static_cast<std::size_t>(index % kCarCount)];
  const tr::Vec4 glass{0.12f, 0.16f, 0.22f, 1.f};
  const tr::Vec4 trim{0.14f, 0.14f, 0.15f, 1.f};
  const tr::Vec4 head{1.f, 0.97f, 0.85f, 1.f};
  const tr::Vec4 tail{0.95f, 0.1f, 0.08f, 1.f};
  tr::GameObject& body = scene.createObject("Body", &parent);
  int k = 0;
  for (const Part& p : d.parts) {
    const tr::Vec4 colour = p.paint == 0   ? d.body
                            : p.paint == 1 ? glass
                            : p.paint == 2 ? trim
                            : p.paint == 3 ? head
                            : p.paint == 4 ? tail
                                           : d.accent;
    auto& r =
        *prop(scene, body, "Part" + std::to_string(k++), tr::meshes::box(p.size), colour, p.at)
             .getComponent<tr::MeshRenderer>();
    if (p.paint == 3 || p.paint == 4) r.material.emission = 1.f;
  }
  auto tyre = tr::meshes::cylinder(d.wheelRadius, d.wheelWidth, 18);
  auto hub = tr::meshes::cylinder(d.wheelRadius * 0.55f, d.wheelWidth + 0.02f, 12);
  for (float side : {-1.f, 1.f}) {
    for (float z : {d.wheelbase, -d.wheelbase + d.rearShift}) {
      const tr::Vec3 at{side * d.track, d.wheelRadius, z};
      prop(scene, body, "Wheel", tyre, {0.08f, 0.08f, 0.09f, 1.f}, at, {0.f, 0.f, 90.f});
      prop(scene, body, "Hub", hub, {0.72f, 0.74f, 0.78f, 1.f}, at, {0.f, 0.f, 90.f});
    }
  }
  if (index % kCarCount == 4) {  // the explorer's spare wheel on its tailgate
    prop(scene, body, "Spare", tyre, {0.08f, 0.08f, 0.09f, 1.f}, {0.f, 1.05f, -2.5f},
         {90.f, 0.f, 0.f});
  }
}

}  // namespace content
