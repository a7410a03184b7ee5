// SPDX-License-Identifier: MIT
#include "content/game_scene/passenger_figure.h"

#include "content/visuals.h"
#include "platform/animation.h"
#include "platform/render.h"

namespace content {

namespace {

// Builds a person from boxes and spheres, coloured from a small table of looks. Torso and head are
// fixed to a body object, while each leg and arm hangs from its own pivot, which is handed to the
// walk cycle on the returned root.
struct Look {
  tr::Vec4 shirt, trousers, skin, hair;
};
constexpr Look kLooks[] = {
    {{0.85f, 0.3f, 0.25f, 1.f},
     {0.2f, 0.22f, 0.35f, 1.f},
     {0.93f, 0.76f, 0.62f, 1.f},
     {0.2f, 0.13f, 0.08f, 1.f}},
    {{0.25f, 0.55f, 0.8f, 1.f},
     {0.3f, 0.28f, 0.26f, 1.f},
     {0.62f, 0.44f, 0.3f, 1.f},
     {0.08f, 0.07f, 0.06f, 1.f}},
    {{0.95f, 0.8f, 0.25f, 1.f},
     {0.15f, 0.3f, 0.2f, 1.f},
     {0.85f, 0.66f, 0.5f, 1.f},
     {0.55f, 0.35f, 0.15f, 1.f}},
};

}  // namespace

tr::GameObject& passengerFigure(tr::Scene& s, tr::GameObject* parent, const std::string& name,
                                int look) {
  // Wraps round the three looks, so 4 picks entry 1; the unsigned cast keeps a negative number
  // inside the table too, -1 landing on entry 0.
  const Look& k = kLooks[static_cast<std::size_t>(look) % std::size(kLooks)];
  tr::GameObject& p = s.createObject(name, parent);
  tr::GameObject& body = s.createObject("Body", &p);
  prop(s, body, "Torso", tr::meshes::box({0.46f, 0.62f, 0.26f}), k.shirt, {0.f, 1.2f, 0.f});
  prop(s, body, "Neck", tr::meshes::box({0.12f, 0.1f, 0.12f}), k.skin, {0.f, 1.55f, 0.f});
  prop(s, body, "Head", tr::meshes::sphere(0.14f, 6, 8), k.skin, {0.f, 1.7f, 0.f});
  // Slightly larger than the head, raised and set back, so it covers the crown and leaves the face
  // at +z bare.
  prop(s, body, "Hair", tr::meshes::sphere(0.145f, 4, 8), k.hair, {0.f, 1.75f, -0.02f});
  prop(s, body, "Belt", tr::meshes::box({0.47f, 0.08f, 0.27f}), k.trousers * 0.6f,
       {0.f, 0.9f, 0.f});
  auto& walk = p.addComponent<tr::WalkCycle>();
  // Limbs hang from pivots at the hips and shoulders, so the walk swings them from there.
  for (float side : {-1.f, 1.f}) {
    tr::GameObject& leg = s.createObject(side < 0 ? "LegL" : "LegR", &body);
    leg.transform().setLocalPosition({side * 0.12f, 0.9f, 0.f});
    prop(s, leg, "Thigh", tr::meshes::box({0.17f, 0.82f, 0.19f}), k.trousers, {0.f, -0.42f, 0.f});
    // The sole meets the ground: the hip's 0.9, less 0.85, less half the shoe's 0.1 height, gives
    // 0.
    prop(s, leg, "Shoe", tr::meshes::box({0.18f, 0.1f, 0.3f}), {0.12f, 0.1f, 0.1f, 1.f},
         {0.f, -0.85f, 0.05f});
    walk.legs.emplace_back(&leg);
  }
  for (float side : {-1.f, 1.f}) {
    tr::GameObject& arm = s.createObject(side < 0 ? "ArmL" : "ArmR", &body);
    // At 0.3 out, less half the 0.12 sleeve, the arm's inner side is at 0.24, just clear of the
    // torso's 0.23.
    arm.transform().setLocalPosition({side * 0.3f, 1.47f, 0.f});
    prop(s, arm, "Sleeve", tr::meshes::box({0.12f, 0.6f, 0.14f}), k.shirt * 0.9f,
         {0.f, -0.3f, 0.f});
    prop(s, arm, "Hand", tr::meshes::sphere(0.07f, 4, 6), k.skin, {0.f, -0.64f, 0.f});
    walk.arms.emplace_back(&arm);
  }
  p.addComponent<tr::Animator>();
  return p;
}

}  // namespace content
