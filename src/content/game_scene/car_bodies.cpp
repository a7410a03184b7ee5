// SPDX-License-Identifier: MIT
#include "content/game_scene/car_bodies.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/game_scene/car_details.h"
#include "content/game_scene/car_glyphs.h"
#include "content/visuals.h"
#include "platform/engine.h"
#include "platform/render.h"

namespace content {

namespace {

using P = CarPiece;

struct Box {
  CarPiece piece;
  tr::Vec3 at;
  tr::Vec3 size;
};

// A panel laid over the cabin (or the body) between two points along it: a roof, a pillar.
struct Overlay {
  CarPiece piece;
  bool onCabin;
  float front, back;
  float fromHeight;  // of the section's height: 0 the whole ring, 0.8 the top only
};

// Each design's tyres stand a few centimetres proud of its flanks, so the chase view from
// behind sees them either side of the body.
struct Design {
  tr::Vec4 body{1.f};
  tr::Vec4 accent{0.2f, 0.2f, 0.22f, 1.f};
  WheelFit wheels{};  // in the design's own frame: wheels on y = 0
  float tyreWidth = 0.24f;
  std::vector<Section> hull;   // the painted body, front to back
  std::vector<Section> cabin;  // the glasshouse on it
  std::vector<Overlay> overlays;
  std::vector<Box> boxes;
  tr::Vec3 plate{0.f};  // the rear number plate's centre
  bool spare = false;
  // A tailgate frame over the glasshouse's back: its edges, a header and a mullion down the
  // middle, so an upright back reads as a door with two windows rather than one black panel.
  bool tailgateFrame = false;
  // Seen from behind: the ends' corners rounded in plan, the body's top and the glasshouse
  // drawn in from the sills, the dark bumper, the high stop lamp, the livery and the plate.
  float frontCorner = 0.f, rearCorner = 0.f;
  float tumble = 0.f;
  RearDetails rear{};
  Box stopLamp{P::StopLamp, tr::Vec3(0.f), tr::Vec3(0.f)};
  Livery livery{};
  std::string plateText{};
  bool finished = false;  // lamps in clusters: the garage's cars, not the traffic's
};

// The garage's five, as each is seen from behind and in the garage.
void finish(std::vector<Design>& d) {
  using K = Stripe::Kind;
  for (Design& one : d) one.finished = true;
  const tr::Vec4 white{0.95f, 0.95f, 0.93f, 1.f};
  // City hatch: a white belt line and a tail band lettered with its name to go with its roof,
  // number 7 on its doors.
  d[0].frontCorner = 0.2f;
  d[0].rearCorner = 0.16f;
  d[0].tumble = 0.07f;
  d[0].rear = {.bumperBottom = 0.26f,
               .bumperTop = 0.5f,
               .exhausts = {0.45f},
               .exhaustY = 0.28f,
               .exhaustRadius = 0.042f};
  d[0].stopLamp = {P::StopLamp, {0.f, 1.40f, -1.515f}, {0.34f, 0.028f, 0.02f}};
  d[0].livery = {.colour = white,
                 .stripes = {{K::Side, 0.66f, 0.7f}, {K::Tail, 0.5f, 0.6f}},
                 .number = "7",
                 .roundelZ = 0.1f,
                 .roundelY = 0.48f,
                 .roundelRadius = 0.15f,
                 .tailText = "CITY",
                 .tailTextY = 0.55f,
                 .tailTextHeight = 0.07f};
  d[0].plateText = "CTY 107";
  // Tourer: a silver double coachline along the flanks and under the lamps (where its chrome
  // strips were), a lip on its boot.
  d[1].frontCorner = 0.24f;
  d[1].rearCorner = 0.2f;
  d[1].tumble = 0.07f;
  d[1].rear = {.bumperBottom = 0.26f,
               .bumperTop = 0.52f,
               .exhausts = {0.52f, -0.52f},
               .exhaustY = 0.3f,
               .exhaustRadius = 0.035f};
  d[1].stopLamp = {P::StopLamp, {0.f, 0.965f, -1.63f}, {0.42f, 0.03f, 0.03f}};
  d[1].livery = {.colour = {0.78f, 0.8f, 0.84f, 1.f},
                 .stripes = {{K::Side, 0.6f, 0.614f},
                             {K::Side, 0.632f, 0.646f},
                             {K::Tail, 0.6f, 0.614f},
                             {K::Tail, 0.632f, 0.646f}}};
  d[1].plateText = "TRR 221";
  // Pickup: a black band over its bonnet and cab and along its flanks, its name on the tailgate.
  d[2].frontCorner = 0.12f;
  d[2].rearCorner = 0.08f;
  d[2].tumble = 0.03f;
  d[2].rear = {.bumperBottom = 0.42f,
               .bumperTop = 0.68f,
               .exhausts = {-0.55f},
               .exhaustY = 0.45f,
               .exhaustRadius = 0.04f};
  d[2].stopLamp = {P::StopLamp, {0.f, 1.66f, -0.33f}, {0.42f, 0.04f, 0.03f}};
  d[2].livery = {.colour = {0.08f, 0.08f, 0.09f, 1.f},
                 .stripes = {{K::Top, 0.f, 0.26f}, {K::Side, 0.88f, 0.935f}},
                 .tailText = "THREE ROADS",
                 .tailTextY = 1.08f,
                 .tailTextHeight = 0.12f};
  d[2].plateText = "PKU 350";
  // Sports: twin white racing stripes nose to tail, number 21 on its doors and bonnet, a
  // diffuser between its tail pipes.
  d[3].frontCorner = 0.22f;
  d[3].rearCorner = 0.16f;
  d[3].tumble = 0.08f;
  d[3].rear = {.bumperBottom = 0.2f,
               .bumperTop = 0.46f,
               .diffuserFins = 5,
               .diffuserWidth = 0.9f,
               .exhausts = {0.6f, 0.68f, -0.6f, -0.68f},
               .exhaustY = 0.29f,
               .exhaustRadius = 0.034f};
  d[3].stopLamp = {P::StopLamp, {0.f, 0.99f, -2.145f}, {0.5f, 0.026f, 0.02f}};
  d[3].livery = {.colour = white,
                 .stripes = {{K::Top, 0.07f, 0.2f}},
                 .number = "21",
                 .roundelZ = -0.05f,
                 .roundelY = 0.5f,
                 .roundelRadius = 0.19f,
                 .bonnetRoundel = true};
  d[3].plateText = "SPX 421";
  // Explorer: three orange stripes along its flanks and round its tail.
  d[4].frontCorner = 0.1f;
  d[4].rearCorner = 0.1f;
  d[4].tumble = 0.03f;
  d[4].rear = {.bumperBottom = 0.42f,
               .bumperTop = 0.74f,
               .exhausts = {-0.6f},
               .exhaustY = 0.47f,
               .exhaustRadius = 0.042f};
  d[4].stopLamp = {P::StopLamp, {0.f, 2.035f, -2.03f}, {0.36f, 0.03f, 0.04f}};
  const tr::Vec4 orange{0.95f, 0.45f, 0.08f, 1.f};
  d[4].livery = {.colour = orange,
                 .stripes = {{K::Side, 1.f, 1.05f},
                             {K::Side, 1.07f, 1.095f},
                             {K::Side, 1.115f, 1.13f},
                             {K::Tail, 1.f, 1.05f},
                             {K::Tail, 1.07f, 1.095f},
                             {K::Tail, 1.115f, 1.13f}}};
  d[4].plateText = "EXP 540";
}

// Sections: z, bottom, top, half width at the bottom and at the top, corner radius.
std::vector<Design> designs() {
  std::vector<Design> d;
  // City hatch: short, a tall glasshouse with a steep hatch, bright red under a white roof.
  d.push_back({{0.86f, 0.12f, 0.1f, 1.f},
               {0.95f, 0.95f, 0.95f, 1.f},
               {0.77f, 1.18f, -1.18f, 0.33f, 0.33f},
               0.24f,
               {{1.8f, 0.3f, 0.62f, 0.74f, 0.7f, 0.1f},
                {1.7f, 0.24f, 0.76f, 0.8f, 0.76f, 0.14f},
                {1.3f, 0.24f, 0.86f, 0.83f, 0.79f, 0.14f},
                {0.75f, 0.24f, 0.92f, 0.83f, 0.79f, 0.14f},
                {-1.5f, 0.24f, 0.96f, 0.83f, 0.79f, 0.14f},
                {-1.74f, 0.34f, 0.92f, 0.81f, 0.77f, 0.12f},
                {-1.8f, 0.4f, 0.82f, 0.76f, 0.72f, 0.1f}},
               {{0.8f, 0.86f, 0.93f, 0.77f, 0.73f, 0.02f},
                {0.05f, 0.86f, 1.42f, 0.76f, 0.62f, 0.12f},
                {-1.35f, 0.86f, 1.4f, 0.76f, 0.62f, 0.12f},
                {-1.64f, 0.86f, 0.98f, 0.78f, 0.72f, 0.04f}},
               {{P::Accent, true, 0.1f, -1.38f, 0.8f},
                {P::Panels, true, -0.42f, -0.52f, 0.f},
                {P::Panels, true, -1.08f, -1.4f, 0.f}},
               {{P::Trim, {0.f, 0.34f, 1.78f}, {1.62f, 0.2f, 0.12f}},
                {P::Accent, {0.f, 1.41f, -1.44f}, {1.16f, 0.04f, 0.15f}},
                {P::Trim, {0.f, 0.52f, 1.78f}, {0.8f, 0.12f, 0.04f}},
                {P::HeadLamps, {0.53f, 0.64f, 1.76f}, {0.34f, 0.13f, 0.08f}},
                {P::HeadLamps, {-0.53f, 0.64f, 1.76f}, {0.34f, 0.13f, 0.08f}},
                {P::TailLamps, {0.62f, 0.74f, -1.79f}, {0.22f, 0.2f, 0.06f}},
                {P::TailLamps, {-0.62f, 0.74f, -1.79f}, {0.22f, 0.2f, 0.06f}},
                {P::Panels, {0.86f, 0.98f, 0.6f}, {0.14f, 0.1f, 0.08f}},
                {P::Panels, {-0.86f, 0.98f, 0.6f}, {0.14f, 0.1f, 0.08f}}},
               {0.f, 0.38f, -1.85f}});
  // Tourer: long and low, a three-box saloon in deep blue with chrome on its nose.
  d.push_back({{0.1f, 0.24f, 0.62f, 1.f},
               {0.8f, 0.82f, 0.86f, 1.f},
               {0.83f, 1.45f, -1.45f, 0.35f, 0.35f},
               0.26f,
               {{2.3f, 0.3f, 0.6f, 0.82f, 0.78f, 0.1f},
                {2.18f, 0.24f, 0.74f, 0.88f, 0.84f, 0.14f},
                {1.6f, 0.24f, 0.82f, 0.9f, 0.86f, 0.16f},
                {0.95f, 0.24f, 0.88f, 0.9f, 0.86f, 0.16f},
                {-1.3f, 0.24f, 0.9f, 0.9f, 0.86f, 0.16f},
                {-1.62f, 0.24f, 0.93f, 0.9f, 0.86f, 0.16f},
                {-2.2f, 0.34f, 0.91f, 0.88f, 0.84f, 0.14f},
                {-2.3f, 0.4f, 0.78f, 0.82f, 0.78f, 0.1f}},
               {{1.f, 0.84f, 0.89f, 0.84f, 0.8f, 0.02f},
                {0.1f, 0.84f, 1.3f, 0.82f, 0.66f, 0.14f},
                {-0.95f, 0.84f, 1.29f, 0.82f, 0.66f, 0.14f},
                {-1.68f, 0.84f, 0.93f, 0.84f, 0.8f, 0.02f}},
               {{P::Panels, true, 0.06f, -0.98f, 0.8f}, {P::Panels, true, -0.36f, -0.46f, 0.f}},
               {{P::Trim, {0.f, 0.34f, 2.3f}, {1.74f, 0.2f, 0.12f}},
                {P::Chrome, {0.f, 0.5f, -2.352f}, {1.3f, 0.025f, 0.02f}},
                {P::Panels, {0.f, 0.925f, -2.24f}, {1.3f, 0.03f, 0.1f}},
                {P::Chrome, {0.f, 0.56f, 2.31f}, {0.9f, 0.16f, 0.03f}},
                {P::HeadLamps, {0.6f, 0.64f, 2.28f}, {0.4f, 0.12f, 0.08f}},
                {P::HeadLamps, {-0.6f, 0.64f, 2.28f}, {0.4f, 0.12f, 0.08f}},
                {P::TailLamps, {0.6f, 0.78f, -2.3f}, {0.44f, 0.12f, 0.06f}},
                {P::TailLamps, {-0.6f, 0.78f, -2.3f}, {0.44f, 0.12f, 0.06f}},
                {P::Panels, {0.93f, 0.95f, 0.78f}, {0.16f, 0.1f, 0.08f}},
                {P::Panels, {-0.93f, 0.95f, 0.78f}, {0.16f, 0.1f, 0.08f}}},
               {0.f, 0.64f, -2.31f}});
  // Pickup: a tall cab up front and an open load bed, sunflower yellow with chrome bumpers.
  d.push_back({{0.96f, 0.7f, 0.1f, 1.f},
               {0.2f, 0.2f, 0.22f, 1.f},
               {0.84f, 1.6f, -1.7f, 0.4f, 0.4f},
               0.3f,
               {{2.5f, 0.38f, 0.8f, 0.9f, 0.86f, 0.1f},
                {2.38f, 0.34f, 0.98f, 0.95f, 0.9f, 0.12f},
                {1.3f, 0.34f, 1.1f, 0.95f, 0.91f, 0.12f},
                {0.95f, 0.34f, 1.14f, 0.95f, 0.91f, 0.12f},
                {-0.3f, 0.34f, 1.16f, 0.95f, 0.91f, 0.12f},
                {-0.3f, 0.34f, 0.96f, 0.95f, 0.95f, 0.02f},
                {-2.2f, 0.34f, 0.96f, 0.95f, 0.95f, 0.02f},
                {-2.5f, 0.5f, 0.96f, 0.95f, 0.95f, 0.02f}},
               {{1.f, 1.1f, 1.15f, 0.9f, 0.86f, 0.02f},
                {0.35f, 1.1f, 1.78f, 0.88f, 0.74f, 0.1f},
                {-0.2f, 1.1f, 1.78f, 0.88f, 0.74f, 0.1f},
                {-0.3f, 1.1f, 1.7f, 0.88f, 0.76f, 0.06f}},
               {{P::Panels, true, 0.32f, -0.3f, 0.8f}},
               {{P::Panels, {0.92f, 1.08f, -1.4f}, {0.06f, 0.26f, 2.2f}},
                {P::Panels, {-0.92f, 1.08f, -1.4f}, {0.06f, 0.26f, 2.2f}},
                {P::Panels, {0.f, 1.08f, -2.47f}, {1.9f, 0.26f, 0.06f}},
                {P::Accent, {0.f, 0.97f, -1.4f}, {1.78f, 0.02f, 2.2f}},
                {P::Chrome, {0.f, 0.82f, 2.51f}, {1.2f, 0.26f, 0.04f}},
                {P::Chrome, {0.f, 0.44f, 2.52f}, {1.96f, 0.22f, 0.14f}},
                {P::Chrome, {0.f, 0.66f, -2.552f}, {1.7f, 0.025f, 0.02f}},
                {P::Trim, {0.f, 0.955f, -2.505f}, {1.7f, 0.014f, 0.012f}},
                {P::Trim, {0.f, 1.17f, -2.505f}, {0.24f, 0.035f, 0.014f}},
                {P::HeadLamps, {0.68f, 0.88f, 2.49f}, {0.3f, 0.16f, 0.08f}},
                {P::HeadLamps, {-0.68f, 0.88f, 2.49f}, {0.3f, 0.16f, 0.08f}},
                {P::TailLamps, {0.84f, 1.f, -2.51f}, {0.14f, 0.26f, 0.04f}},
                {P::TailLamps, {-0.84f, 1.f, -2.51f}, {0.14f, 0.26f, 0.04f}},
                {P::Trim, {0.98f, 1.3f, 0.8f}, {0.14f, 0.16f, 0.1f}},
                {P::Trim, {-0.98f, 1.3f, 0.8f}, {0.14f, 0.16f, 0.1f}}},
               {0.f, 0.76f, -2.51f}});
  // Sports: wide and very low, a small canopy set back on a long fastback and a rear wing,
  // racing green.
  d.push_back({{0.05f, 0.48f, 0.3f, 1.f},
               {0.1f, 0.1f, 0.12f, 1.f},
               {0.89f, 1.35f, -1.35f, 0.34f, 0.34f},
               0.3f,
               {{2.15f, 0.22f, 0.46f, 0.86f, 0.8f, 0.1f},
                {2.02f, 0.18f, 0.56f, 0.94f, 0.88f, 0.14f},
                {1.6f, 0.18f, 0.8f, 0.98f, 0.9f, 0.22f},
                {1.f, 0.18f, 0.8f, 0.96f, 0.88f, 0.22f},
                {0.45f, 0.18f, 0.76f, 0.94f, 0.88f, 0.18f},
                {-1.2f, 0.18f, 0.8f, 0.98f, 0.92f, 0.2f},
                {-1.9f, 0.26f, 0.78f, 0.96f, 0.9f, 0.18f},
                {-2.15f, 0.34f, 0.7f, 0.9f, 0.84f, 0.12f}},
               {{0.5f, 0.7f, 0.75f, 0.84f, 0.8f, 0.02f},
                {-0.3f, 0.7f, 1.14f, 0.76f, 0.56f, 0.14f},
                {-0.75f, 0.7f, 1.12f, 0.76f, 0.56f, 0.14f},
                {-1.65f, 0.7f, 0.8f, 0.86f, 0.8f, 0.02f}},
               {{P::Panels, true, -0.32f, -0.8f, 0.8f}},
               {{P::Accent, {0.f, 0.98f, -1.98f}, {1.8f, 0.05f, 0.32f}},
                {P::Accent, {0.6f, 0.88f, -1.98f}, {0.06f, 0.18f, 0.12f}},
                {P::Accent, {-0.6f, 0.88f, -1.98f}, {0.06f, 0.18f, 0.12f}},
                {P::Trim, {0.f, 0.32f, 2.12f}, {1.2f, 0.12f, 0.06f}},
                {P::Trim, {0.f, 0.19f, 2.1f}, {1.8f, 0.04f, 0.18f}},
                {P::HeadLamps, {0.62f, 0.52f, 2.06f}, {0.42f, 0.08f, 0.1f}},
                {P::HeadLamps, {-0.62f, 0.52f, 2.06f}, {0.42f, 0.08f, 0.1f}},
                {P::TailLamps, {0.45f, 0.64f, -2.16f}, {0.7f, 0.07f, 0.05f}},
                {P::TailLamps, {-0.45f, 0.64f, -2.16f}, {0.7f, 0.07f, 0.05f}},
                {P::Accent, {0.88f, 0.84f, 0.36f}, {0.14f, 0.08f, 0.08f}},
                {P::Accent, {-0.88f, 0.84f, 0.36f}, {0.14f, 0.08f, 0.08f}}},
               {0.f, 0.52f, -2.16f}});
  // Explorer: a tall square off-roader in white with a roof rack and a spare wheel.
  d.push_back({{0.92f, 0.92f, 0.94f, 1.f},
               {0.2f, 0.22f, 0.25f, 1.f},
               {0.86f, 1.4f, -1.4f, 0.46f, 0.46f},
               0.34f,
               {{2.22f, 0.55f, 1.f, 0.92f, 0.9f, 0.06f},
                {2.15f, 0.5f, 1.14f, 0.96f, 0.94f, 0.08f},
                {1.2f, 0.5f, 1.22f, 0.97f, 0.95f, 0.08f},
                {1.f, 0.5f, 1.24f, 0.97f, 0.95f, 0.08f},
                {-2.1f, 0.5f, 1.26f, 0.97f, 0.95f, 0.08f},
                {-2.22f, 0.55f, 1.22f, 0.94f, 0.92f, 0.06f}},
               {{1.02f, 1.2f, 1.26f, 0.93f, 0.92f, 0.02f},
                {0.62f, 1.2f, 1.98f, 0.92f, 0.86f, 0.08f},
                {-2.05f, 1.2f, 2.f, 0.92f, 0.86f, 0.08f},
                {-2.16f, 1.2f, 1.26f, 0.93f, 0.9f, 0.02f}},
               {{P::Panels, true, 0.6f, -2.05f, 0.8f},
                {P::Panels, true, -0.25f, -0.35f, 0.f},
                {P::Panels, true, -0.98f, -1.08f, 0.f},
                {P::Panels, true, -1.7f, -2.05f, 0.f}},
               {{P::Accent, {0.76f, 2.08f, -0.7f}, {0.05f, 0.08f, 2.4f}},
                {P::Accent, {-0.76f, 2.08f, -0.7f}, {0.05f, 0.08f, 2.4f}},
                {P::Accent, {0.f, 2.1f, 0.2f}, {1.56f, 0.04f, 0.06f}},
                {P::Accent, {0.f, 2.1f, -0.7f}, {1.56f, 0.04f, 0.06f}},
                {P::Accent, {0.f, 2.1f, -1.6f}, {1.56f, 0.04f, 0.06f}},
                {P::Trim, {0.f, 0.6f, 2.26f}, {2.f, 0.3f, 0.16f}},
                {P::Trim, {0.f, 0.98f, 2.23f}, {1.1f, 0.22f, 0.04f}},
                {P::Chrome, {0.f, 1.02f, 2.25f}, {1.f, 0.03f, 0.02f}},
                {P::HeadLamps, {0.7f, 1.f, 2.23f}, {0.26f, 0.2f, 0.06f}},
                {P::HeadLamps, {-0.7f, 1.f, 2.23f}, {0.26f, 0.2f, 0.06f}},
                {P::TailLamps, {0.86f, 1.05f, -2.23f}, {0.16f, 0.3f, 0.06f}},
                {P::TailLamps, {-0.86f, 1.05f, -2.23f}, {0.16f, 0.3f, 0.06f}},
                {P::Trim, {1.f, 1.36f, 0.96f}, {0.12f, 0.16f, 0.1f}},
                {P::Trim, {-1.f, 1.36f, 0.96f}, {0.12f, 0.16f, 0.1f}}},
               {0.f, 0.58f, -2.275f},
               true,
               true});
  finish(d);
  return d;
}

// The traffic's shapes: a hull from a few heights and a glasshouse from where its glass
// starts and ends, so they read as cars of the same world without being the garage's.
Design simpleDesign(float halfLength, float halfWidth, float sill, float belt, float hood,
                    float roof, float screen, float roofFront, float roofBack, float rear,
                    float wheelbase, tr::Vec4 body) {
  const float f = halfLength, r = -halfLength, w = halfWidth;
  Design d;
  d.body = body;
  d.wheels = {w - 0.06f, wheelbase, -wheelbase, 0.34f, 0.34f};
  d.hull = {{f, sill + 0.08f, hood - 0.16f, w - 0.08f, w - 0.12f, 0.06f},
            {f - 0.1f, sill, hood - 0.04f, w - 0.02f, w - 0.06f, 0.08f},
            {screen + 0.4f, sill, hood, w, w - 0.04f, 0.08f},
            {screen, sill, belt, w, w - 0.04f, 0.08f},
            {r + 0.2f, sill, belt, w, w - 0.04f, 0.08f},
            {r, sill + 0.08f, belt - 0.14f, w - 0.06f, w - 0.1f, 0.06f}};
  const float g = belt - 0.03f;
  d.cabin = {{screen, g, belt + 0.03f, w - 0.06f, w - 0.1f, 0.02f},
             {roofFront, g, roof, w - 0.08f, w - 0.2f, 0.08f},
             {roofBack, g, roof, w - 0.08f, w - 0.2f, 0.08f},
             {rear, g, belt + 0.03f, w - 0.06f, w - 0.1f, 0.02f}};
  d.overlays = {{P::Panels, true, roofFront - 0.04f, roofBack + 0.02f, 0.8f},
                {P::Panels, true, (roofFront + roofBack) / 2.f + 0.05f,
                 (roofFront + roofBack) / 2.f - 0.05f, 0.f}};
  const float lampY = sill + 0.3f;
  d.boxes = {{P::Trim, {0.f, sill + 0.1f, f}, {2.f * w - 0.1f, 0.18f, 0.12f}},
             {P::Trim, {0.f, sill + 0.1f, r}, {2.f * w - 0.1f, 0.18f, 0.12f}},
             {P::HeadLamps, {w - 0.3f, lampY, f - 0.02f}, {0.28f, 0.12f, 0.1f}},
             {P::HeadLamps, {-w + 0.3f, lampY, f - 0.02f}, {0.28f, 0.12f, 0.1f}},
             {P::TailLamps, {w - 0.26f, lampY + 0.06f, r + 0.02f}, {0.24f, 0.14f, 0.1f}},
             {P::TailLamps, {-w + 0.26f, lampY + 0.06f, r + 0.02f}, {0.24f, 0.14f, 0.1f}}};
  d.plate = {0.f, sill + 0.26f, r - 0.01f};
  d.plateText = "TX 1" + std::to_string(static_cast<int>(halfLength * 100.f)) + "A";
  return d;
}

constexpr tr::Vec4 kGlass{0.08f, 0.1f, 0.14f, 1.f};
constexpr tr::Vec4 kTrim{0.17f, 0.17f, 0.18f, 1.f};
constexpr tr::Vec4 kChrome{0.78f, 0.8f, 0.84f, 1.f};
constexpr tr::Vec4 kHead{1.f, 0.97f, 0.85f, 1.f};
constexpr tr::Vec4 kTail{0.62f, 0.05f, 0.04f, 1.f};  // lit, not braking
constexpr tr::Vec4 kPlate{0.94f, 0.93f, 0.86f, 1.f};
constexpr tr::Vec4 kLettering{0.08f, 0.08f, 0.1f, 1.f};
constexpr tr::Vec4 kStopDark{0.22f, 0.03f, 0.03f, 1.f};
constexpr tr::Vec4 kReverseLens{0.6f, 0.6f, 0.62f, 1.f};
constexpr tr::Vec4 kUnderside{0.03f, 0.03f, 0.035f, 1.f};
constexpr tr::Vec4 kTyre{0.09f, 0.09f, 0.095f, 1.f};
constexpr tr::Vec4 kRim{0.74f, 0.76f, 0.8f, 1.f};
constexpr tr::Vec4 kSpokeGaps{0.1f, 0.1f, 0.11f, 1.f};
constexpr float kArchGap = 0.07f;  // between a tyre and its arch

const std::vector<Design>& allDesigns() {
  static const std::vector<Design> all = designs();
  return all;
}

const Design& design(int index) {
  return allDesigns()[static_cast<std::size_t>(((index % kCarCount) + kCarCount) % kCarCount)];
}

// Stretches the design across and along so its arches sit over `fit`'s wheels; heights only
// move, so the roof line keeps its shape.
struct Stretch {
  float sx, sz, dy, dz;
  tr::Vec3 point(tr::Vec3 p) const { return {p.x * sx, p.y + dy, p.z * sz + dz}; }
  tr::Vec3 size(tr::Vec3 s) const { return {s.x * sx, s.y, s.z * sz}; }
  Section section(Section s) const {
    return {s.z * sz + dz,     s.bottom + dy,  s.top + dy,
            s.halfBottom * sx, s.halfTop * sx, s.round * std::min(sx, 1.f)};
  }
  std::vector<Section> sections(const std::vector<Section>& keys) const {
    std::vector<Section> out;
    for (const Section& k : keys) out.push_back(section(k));
    return out;
  }
};

Stretch stretchOver(const Design& d, const WheelFit& fit) {
  const float sx = fit.track / d.wheels.track;
  const float sz = (fit.front - fit.rear) / (d.wheels.front - d.wheels.rear);
  return {sx, sz, fit.centre - d.wheels.centre, fit.front - d.wheels.front * sz};
}

// Strips in the body's paint standing just proud of the glasshouse's back face, the face from
// the last section but one's top edge down to the last one's.
void tailgateFrame(Skin& skin, const std::vector<Section>& cabin) {
  if (cabin.size() < 2) return;
  const Section& a = cabin[cabin.size() - 2];
  const Section& b = cabin.back();
  const float wa = a.halfTop - a.round * 0.5f, wb = b.halfTop - b.round * 0.5f;
  // Across (−1 … 1) and down (0 at the roof, 1 at the belt).
  auto at = [&](float s, float t) {
    return glm::mix(tr::Vec3(s * wa, a.top, a.z), tr::Vec3(s * wb, b.top, b.z), t);
  };
  const tr::Vec3 out =
      glm::normalize(glm::cross(at(1.f, 0.f) - at(-1.f, 0.f), at(0.f, 1.f) - at(0.f, 0.f)));
  const tr::Vec3 lift = out * (glm::dot(out, tr::Vec3(0.f, 0.f, -1.f)) > 0.f ? 0.012f : -0.012f);
  const tr::Vec3 inside{0.f, (a.bottom + a.top) / 2.f, (a.z + b.z) / 2.f + 1.f};
  auto strip = [&](float s0, float s1, float t0, float t1) {
    const tr::Vec3 p0 = at(s0, t0) + lift, p1 = at(s1, t0) + lift, p2 = at(s1, t1) + lift,
                   p3 = at(s0, t1) + lift;
    skin.triFacingFrom(p0, p1, p2, inside);
    skin.triFacingFrom(p0, p2, p3, inside);
  };
  strip(-1.f, -0.88f, 0.f, 1.f);
  strip(0.88f, 1.f, 0.f, 1.f);
  strip(-0.88f, 0.88f, 0.f, 0.1f);
  strip(-0.88f, 0.88f, 0.9f, 1.f);
  strip(-0.04f, 0.04f, 0.1f, 0.9f);
}

constexpr float kPlateHeight = 0.12f;

void plate(CarModel& m, tr::Vec3 at, const std::string& text) {
  m[P::Plate].box(at, {0.52f, kPlateHeight, 0.02f});
  layText(m[P::Lettering], text, at - tr::Vec3(0.f, 0.f, 0.013f), {1.f, 0.f, 0.f}, {0.f, 1.f, 0.f},
          0.078f);
}

// A lamp's lens reaches into the body, so round the corners of the body's ends it still meets
// the panel (its sides showing where the body curves away, as a cluster wraps round).
constexpr float kLampDepth = 0.18f;

void headLamp(CarModel& m, tr::Vec3 at, tr::Vec3 size) {
  const tr::Vec3 deep{size.x, size.y, size.z + kLampDepth};
  const tr::Vec3 centre = at - tr::Vec3(0.f, 0.f, kLampDepth / 2.f);
  m[P::Trim].box(centre - tr::Vec3(0.f, 0.f, 0.006f), deep + tr::Vec3(0.035f, 0.035f, 0.f));
  m[P::HeadLamps].box(centre, deep);
}

void tailLamp(CarModel& m, tr::Vec3 at, tr::Vec3 size) {
  const tr::Vec3 deep{size.x, size.y, size.z + kLampDepth};
  layTailCluster(m, at + tr::Vec3(0.f, 0.f, kLampDepth / 2.f), deep);
}

Livery stretched(Livery l, const Stretch& s) {
  for (Stripe& st : l.stripes) {
    if (st.kind == Stripe::Kind::Top) {
      st.from *= s.sx;
      st.to *= s.sx;
    } else {
      st.from += s.dy;
      st.to += s.dy;
    }
  }
  l.roundelZ = l.roundelZ * s.sz + s.dz;
  l.roundelY += s.dy;
  l.tailTextY += s.dy;
  return l;
}

// The body's top and the glasshouse drawn in from the sills; what stands on the top (mirrors,
// a bed's sides, a rack) comes in with it.
void tumbleIn(std::vector<Section>& hull, std::vector<Section>& cabin, std::vector<Box>& boxes,
              float tumble) {
  if (tumble <= 0.f) return;
  const std::vector<Section> plain = hull;
  for (Section& k : hull) {
    k.halfTop -= tumble;
    k.round = std::max(k.round, tumble * 3.f);  // the shoulder rolls into the top
  }
  for (Section& k : cabin) {
    k.halfBottom -= tumble;
    k.halfTop -= tumble * 1.3f;
  }
  for (Box& b : boxes) {
    if (b.at.y < sectionAt(plain, b.at.z).top - 0.06f || std::fabs(b.at.x) < 0.3f) continue;
    b.at.x -= std::copysign(tumble, b.at.x);
  }
}

CarModel buildModel(const Design& d, const WheelFit& fit) {
  const Stretch s = stretchOver(d, fit);
  CarModel m;
  std::vector<Section> hull = s.sections(d.hull), cabin = s.sections(d.cabin);
  std::vector<Box> boxes = d.boxes;
  for (Box& b : boxes) b = {b.piece, s.point(b.at), s.size(b.size)};
  tumbleIn(hull, cabin, boxes, d.tumble);
  hull = roundPlanCorners(hull, d.frontCorner, d.rearCorner);
  // A framed tailgate keeps its glass square: the frame lies over the glass's last face.
  if (!d.tailgateFrame) cabin = roundPlanCorners(cabin, 0.f, d.rearCorner * 0.6f);
  const float archRadius = fit.radius + kArchGap;
  const std::vector<Arch> arches{{fit.front, fit.centre, archRadius},
                                 {fit.rear, fit.centre, archRadius}};
  loftBody(m[P::Panels], hull, arches);
  loftBody(m[P::Glass], cabin, {});
  for (const Overlay& o : d.overlays) {
    const float front = o.front * s.sz + s.dz, back = o.back * s.sz + s.dz;
    // Roofs stand a little prouder than pillars, which they overlap.
    loftShell(m[o.piece], sliceSections(o.onCabin ? cabin : hull, front, back), o.fromHeight,
              o.fromHeight > 0.f ? 0.016f : 0.008f);
  }
  for (const Box& b : boxes) {
    if (!d.finished) {
      m[b.piece].box(b.at, b.size);
    } else if (b.piece == P::HeadLamps) {
      headLamp(m, b.at, b.size);
    } else if (b.piece == P::TailLamps) {
      tailLamp(m, b.at, b.size);
    } else {
      m[b.piece].box(b.at, b.size);
    }
  }
  if (d.tailgateFrame) tailgateFrame(m[P::Panels], cabin);
  if (d.stopLamp.size.x > 0.f) m[P::StopLamp].box(s.point(d.stopLamp.at), s.size(d.stopLamp.size));
  plate(m, s.point(d.plate), d.plateText);
  RearDetails rear = d.rear;
  rear.bumperBottom += s.dy;
  rear.bumperTop += s.dy;
  rear.exhaustY += s.dy;
  for (float& x : rear.exhausts) x *= s.sx;
  rear.diffuserWidth *= s.sx;
  // Behind the rear arch, and no longer than a bumper's wrap.
  rear.bumperFront = std::min(hull.back().z + 0.35f, fit.rear - archRadius - 0.03f);
  layRearBumper(m, rear, hull);
  float roofFront = 0.f, roofBack = 0.f;
  for (const Overlay& o : d.overlays) {
    if (o.onCabin && o.fromHeight > 0.f) {
      roofFront = o.front * s.sz + s.dz;
      roofBack = o.back * s.sz + s.dz;
      break;
    }
  }
  layLivery(m, stretched(d.livery, s), hull, arches, cabin, roofFront, roofBack,
            s.point(d.plate).y + kPlateHeight / 2.f + 0.02f);
  if (d.spare) {
    // On the tailgate, its axle along the car.
    Skin wheel, hub;
    tyre(wheel, d.wheels.radius * 0.9f, d.tyreWidth * 0.8f, 14);
    rim(hub, d.wheels.radius * 0.9f, d.tyreWidth * 0.8f, 12);
    const float tail = s.point({0.f, 0.f, d.hull.back().z}).z;
    const tr::Vec3 at{0.f, s.point({0.f, 1.0f, 0.f}).y, tail - d.tyreWidth * 0.4f - 0.02f};
    for (Skin* part : {&wheel, &hub}) {
      for (tr::Vec3& c : part->corners) c = at + tr::Vec3(c.x, -c.z, c.y);
    }
    m[P::Trim].append(wheel);
    m[P::Chrome].append(hub);
  }
  return m;
}

constexpr tr::Vec4 kTrafficAccent{0.2f, 0.2f, 0.22f, 1.f};

}  // namespace

void applyPaint(tr::Material& m, const CarPaint& p) {
  m.color = p.colour;
  m.emission = p.emission;
  m.gloss = p.gloss;
  m.metal = p.metal;
}

CarModel fittedCarModel(int index, const WheelFit& fit) {
  return buildModel(design(index), fit);
}

WheelFit designWheels(int index) {
  return design(index).wheels;
}

std::shared_ptr<const tr::Mesh> carPieceMesh(const CarModel& model, CarPiece piece, tr::Vec3 origin,
                                             float side) {
  // Boxes keep their edges; the lofted panels round off between their sections.
  const float crease = piece == P::Panels || piece == P::Glass || piece == P::Accent ? 50.f : 30.f;
  return skinMesh(model[piece], origin, side, crease);
}

CarPaint piecePaint(CarPiece piece, tr::Vec4 body, tr::Vec4 accent) {
  switch (piece) {
    case P::Panels:
      return {body, 0.f, 0.75f, 0.f};
    case P::Accent:
      return {accent, 0.f, 0.6f, 0.f};
    case P::Glass:
      // A little of the mirror's share even head-on: glass shows the sky from every side.
      return {kGlass, 0.f, 1.f, 0.3f};
    case P::Trim:
      return {kTrim, 0.f, 0.2f, 0.f};
    case P::Chrome:
      return {kChrome, 0.f, 1.f, 1.f};
    case P::HeadLamps:
      return {kHead, 1.f, 0.f, 0.f};
    case P::TailLamps:
      return {kTail, 1.f, 0.f, 0.f};
    case P::Plate:
      return {kPlate, 0.f, 0.f, 0.f};
    case P::Lettering:
      return {kLettering, 0.f, 0.f, 0.f};
    case P::StopLamp:
      return {kStopDark, 0.f, 0.8f, 0.f};
    case P::ReverseLamps:
      return {kReverseLens, 0.f, 0.8f, 0.f};
    case P::Livery:
      return {accent, 0.f, 0.75f, 0.f};
    case P::Underside:
      return {kUnderside, 0.f, 0.f, 0.f};
  }
  return {body, 0.f, 0.f, 0.f};
}

CarPaint carPiecePaint(int index, CarPiece piece) {
  const Design& d = design(index);
  return piecePaint(piece, d.body, piece == P::Livery ? d.livery.colour : d.accent);
}

std::shared_ptr<const tr::Mesh> tyreMesh(float radius, float width, int segments) {
  Skin s;
  tyre(s, radius, width, segments);
  // Blocks on the tread: from behind a tyre reads by them, not by its dark outline alone.
  tread(s, radius, width, std::max(segments * 3 / 4, 8), 0.012f);
  return skinMesh(s, {}, 0.f, 50.f);
}

std::shared_ptr<const tr::Mesh> rimMesh(float radius, float width, int segments) {
  Skin s;
  rim(s, radius, width, segments);
  return skinMesh(s, {}, 0.f, 50.f);
}

std::shared_ptr<const tr::Mesh> wheelSpokes(float radius, float width) {
  // On each face of the rim's dish (see rim()): five dark gaps between the spokes.
  const float r = radius * 0.64f, face = width / 2.f - 0.045f;
  Skin s;
  for (float side : {-1.f, 1.f}) {
    for (int k = 0; k < 5; ++k) {
      const float a = 6.2831853f * (static_cast<float>(k) + 0.5f) / 5.f;
      const tr::Vec3 out{std::sin(a), 0.f, std::cos(a)};
      const tr::Vec3 across{out.z, 0.f, -out.x};
      // A wedge: narrow at the hub, wide at the rim.
      const tr::Vec3 inner = out * r * 0.3f, outer = out * r * 0.74f;
      const tr::Vec3 lift{0.f, side * (face + 0.004f), 0.f};
      const tr::Vec3 a0 = inner - across * r * 0.06f + lift, a1 = inner + across * r * 0.06f + lift;
      const tr::Vec3 b0 = outer - across * r * 0.2f + lift, b1 = outer + across * r * 0.2f + lift;
      const tr::Vec3 inside = lift * 0.5f;
      s.triFacingFrom(a0, a1, b1, inside);
      s.triFacingFrom(a0, b1, b0, inside);
    }
  }
  return skinMesh(s, {}, 0.f, 30.f);
}

CarPaint tyrePaint() {
  return {kTyre, 0.f, 0.12f, 0.f};
}
CarPaint rimPaint() {
  return {kRim, 0.f, 1.f, 1.f};
}
CarPaint spokeGapPaint() {
  return {kSpokeGaps, 0.f, 0.f, 0.f};
}

TrafficBody trafficBody(TrafficShape shape) {
  // Shapes unlike the garage's: an upright notchback, a boxy five-door, a tall van, a work
  // pickup with a flat bed and the saloon as a taxi (painted by the caller).
  const tr::Vec4 body{1.f};
  Design d;
  switch (shape) {
    case TrafficShape::Saloon:
    case TrafficShape::Taxi:
      d = simpleDesign(2.2f, 0.9f, 0.28f, 0.9f, 0.86f, 1.42f, 0.9f, 0.2f, -0.8f, -1.5f, 1.35f,
                       body);
      break;
    case TrafficShape::Hatchback:
      d = simpleDesign(1.85f, 0.85f, 0.28f, 0.94f, 0.86f, 1.5f, 0.95f, 0.3f, -1.5f, -1.82f, 1.15f,
                       body);
      break;
    case TrafficShape::Van:
      d = simpleDesign(2.45f, 0.97f, 0.32f, 1.08f, 1.02f, 2.05f, 1.65f, 1.25f, -2.4f, -2.44f, 1.6f,
                       body);
      break;
    case TrafficShape::Pickup:
      d = simpleDesign(2.45f, 0.92f, 0.34f, 1.02f, 1.f, 1.7f, 1.f, 0.55f, -0.25f, -0.38f, 1.55f,
                       body);
      // A flat bed behind the cab.
      d.boxes.push_back({P::Accent, {0.f, 1.05f, -1.42f}, {1.8f, 0.06f, 2.0f}});
      d.boxes.push_back({P::Accent, {0.f, 1.2f, -0.42f}, {1.8f, 0.3f, 0.06f}});
      break;
  }
  d.accent = kTrafficAccent;
  TrafficBody t{buildModel(d, d.wheels), d.wheels, {}};
  float top = 0.f;
  for (const Section& s : d.cabin) top = std::max(top, s.top);
  t.size = {d.hull.front().halfBottom * 2.f + 0.1f, top, d.hull.front().z - d.hull.back().z};
  return t;
}

void buildCarBody(tr::Scene& scene, tr::GameObject& parent, int index) {
  const Design& d = design(index);
  tr::GameObject& body = scene.createObject("Body", &parent);
  const CarModel m = buildModel(d, d.wheels);
  for (std::size_t p = 0; p < kCarPieceCount; ++p) {
    const auto piece = static_cast<CarPiece>(p);
    auto mesh = carPieceMesh(m, piece, {}, 0.f);
    if (!mesh) continue;
    auto& r = body.addComponent<tr::MeshRenderer>();
    r.mesh = std::move(mesh);
    applyPaint(r.material, carPiecePaint(index, piece));
  }
  const WheelFit& w = d.wheels;
  auto tyres = tyreMesh(w.radius, d.tyreWidth, 18);
  auto rims = rimMesh(w.radius, d.tyreWidth, 14);
  auto spokes = wheelSpokes(w.radius, d.tyreWidth);
  for (float side : {-1.f, 1.f}) {
    for (float z : {w.front, w.rear}) {
      const tr::Vec3 at{side * w.track, w.radius, z};
      applyPaint(prop(scene, body, "Wheel", tyres, kTyre, at, {0.f, 0.f, 90.f})
                     .getComponent<tr::MeshRenderer>()
                     ->material,
                 tyrePaint());
      tr::GameObject& hub = prop(scene, body, "Hub", rims, kRim, at, {0.f, 0.f, 90.f});
      applyPaint(hub.getComponent<tr::MeshRenderer>()->material, rimPaint());
      show(hub, spokes, kSpokeGaps);
    }
  }
}

}  // namespace content
