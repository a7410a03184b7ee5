// SPDX-License-Identifier: MIT
#pragma once
// What makes a lofted body read as a car seen from behind and from the side: a dark wrap-round
// rear bumper with a diffuser and exhaust tips, tail-lamp clusters (a lens in a bezel with the
// reversing lamp in it), a high stop lamp, and a livery of stripes and number roundels. Every
// place here is in the car's own frame, after the design has been fitted over its wheels.
#include <string>
#include <vector>

#include "content/game_scene/car_bodies.h"
#include "content/game_scene/car_kit.h"

namespace content {

struct RearDetails {
  float bumperBottom = 0.f, bumperTop = 0.f;  // heights of the dark rear bumper
  float bumperFront = 0.f;                    // z where it starts, behind the rear arches
  int diffuserFins = 0;                       // none: a plain valance
  float diffuserWidth = 0.9f;
  std::vector<float> exhausts{};  // x of each tip
  float exhaustY = 0.f;
  float exhaustRadius = 0.04f;
};
// The bumper wraps the end of `hull` (front to back) and the tips stand out of it.
void layRearBumper(CarModel& m, const RearDetails& r, const std::vector<Section>& hull);

// A tail-lamp cluster round a lens of `size` at `at`: its dark bezel, the red lens and the
// reversing lamp's clear one at its inboard end.
void layTailCluster(CarModel& m, tr::Vec3 at, tr::Vec3 size);

struct Stripe {
  enum class Kind {
    Top,   // a pair along the car's top, `from` to `to` out from the middle (|x|), over the
           // bonnet, roof and boot and down the nose and tail
    Side,  // along each flank between heights `from` and `to`, nose to tail
    Tail,  // across the tail between heights `from` and `to`
  };
  Kind kind;
  float from, to;
};

struct Livery {
  tr::Vec4 colour{1.f};
  std::vector<Stripe> stripes{};
  std::string number{};  // on a roundel on each door; empty: none
  float roundelZ = 0.f, roundelY = 0.f, roundelRadius = 0.2f;
  bool bonnetRoundel = false;  // one more on the bonnet, read from the front
  std::string tailText{};      // lettered across the tail (a pickup's tailgate); empty: none
  float tailTextY = 0.f, tailTextHeight = 0.12f;
};
// The roof's stretch of the cabin (`roofFront` to `roofBack` along it) takes the top stripes
// over the glasshouse, side stripes stop at the `arches` and top ones down the tail stop over the
// plate (at `plateTop`); the roundels' numbers are lettered, the discs are the plate's white.
void layLivery(CarModel& m, const Livery& l, const std::vector<Section>& hull,
               const std::vector<Arch>& arches, const std::vector<Section>& cabin, float roofFront,
               float roofBack, float plateTop);

}  // namespace content
