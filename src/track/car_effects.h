// SPDX-License-Identifier: MIT
#pragma once
// What the car does, shown: tyre marks and smoke where its tyres slide, dust off the tarmac,
// sparks where it scrapes a rail or a wall, spray where it runs into water, and the road lit
// ahead while its lamps are on. Drawn only, on the car's own object (its meshes in world
// coordinates): nothing here touches the physics, the game's random draws or the objects a
// script sees.
#include <array>
#include <random>
#include <vector>

#include "platform/engine.h"
#include "platform/render.h"
#include "platform/vehicle.h"
#include "track/effect_particles.h"

class CarEffects : public tr::WithSurface<CarEffects> {
 public:
  static constexpr const char* kType = "CarEffects";

  tr::Ref<tr::CarController> car;
  float slideForMarks = 0.5f;  // m/s of a tyre's slide that marks the road and smokes
  float dustSpeed = 3.f;       // m/s off the tarmac that raises dust

  // What is alive, for the curious (and the tests).
  int dust() const { return static_cast<int>(dust_.all().size()); }
  int smoke() const { return static_cast<int>(smoke_.all().size()); }
  int sparks() const { return static_cast<int>(sparks_.all().size()); }
  int spray() const { return static_cast<int>(spray_.all().size()); }
  int marks() const { return static_cast<int>(marks_.size()); }
  bool beamShown() const;

  void start() override;
  void lateUpdate() override;
  static void describe(auto& s) {
    s.field("slideForMarks", &CarEffects::slideForMarks);
    s.field("dustSpeed", &CarEffects::dustSpeed);
    s.property("dust", &CarEffects::dust);
    s.property("smoke", &CarEffects::smoke);
    s.property("sparks", &CarEffects::sparks);
    s.property("spray", &CarEffects::spray);
    s.property("marks", &CarEffects::marks);
  }

 private:
  enum Look { kMarks, kDust, kSmoke, kSparks, kSpray, kBeam, kLooks };
  struct Water {
    tr::Vec3 lo, hi;  // its surface's bounds
  };
  void findWater();
  void emit(const tr::CarController& c, float dt);
  void emitFromWheel(const tr::CarController& c, const tr::CarWheel& w, std::size_t index,
                     float dt);
  void emitSpray(const tr::CarController& c, float dt);
  // `owed` carries the fraction of a particle over to the next frame.
  int due(float& owed, float rate, float dt);
  float jitter(float spread);
  void redraw(const tr::CarController& c, bool marksChanged);
  std::shared_ptr<const tr::Mesh> beamMesh(const tr::CarController& c);

  std::array<tr::Ref<tr::MeshRenderer>, kLooks> looks_;
  track_effects::ParticlePool dust_{160}, smoke_{120}, sparks_{90}, spray_{120};
  track_effects::TyreMarks marks_{4, 360};
  std::vector<Water> water_;
  std::vector<float> owedDust_, owedSmoke_;
  float owedSparks_ = 0.f, owedSpray_ = 0.f, inWater_ = 0.f;
  std::minstd_rand random_{7};  // its own: the game's random draws stay as they were
  bool beamShown_ = false;
  bool marksChanged_ = false;
};
