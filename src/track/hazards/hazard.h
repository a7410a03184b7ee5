// SPDX-License-Identifier: MIT
#pragma once
// One kind of road hazard, as the car that meets it runs it: what arms it on the level's scene,
// what sets it off, how it moves once set off, and what it is tagged with where it ends a run.
// Each kind is a file of its own beside this one; hazard_table.h names them all.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "run_state/level_rules.h"

class RollStone;

namespace hazards {

// Each trigger parent holds one group of volumes for the level, its child 0.
constexpr int kGroup = 0;

// A kind's rules on the car that carries them, made fresh with each car (each scene load): a
// hazard never re-arms within a scene.
class Hazard {
 public:
  virtual ~Hazard() = default;
  // Arms it on the car's scene, at the spot drawn for it (0 … 2; a kind with one spot ignores
  // it): its volume goes live and the car is told its pieces. False, and the log says what is
  // missing, when the scene lacks a piece it needs; it then stays idle.
  virtual bool arm(RollStone& car, int spot) = 0;
  // The car's trigger met `volume`, whatever that is: the hazard sets itself off, or stops.
  virtual void meet(RollStone& car, const tr::GameObject& volume) = 0;
  // Once a frame, armed or not.
  virtual void move(RollStone&) {}
};

// A row of the hazard table.
struct HazardKind {
  std::string_view name;         // as the level table's "hazard" column names it
  Environment environment;       // where the levels that hide it lie
  std::string_view remoteKey;    // the remote configuration's odds of it ("mountain_prob", …)
  std::string (*storedOdds)();   // what the remote configuration stored under that key
  std::string_view obstacleTag;  // on what of it ends a run when it touches the car
  std::unique_ptr<Hazard> (*make)();
};

// What a kind's arming says when its scene lacks a piece: that hazard stays idle.
void missing(std::string_view what);
// Child `index` of `o` (either may be absent), and the first object of a list.
tr::GameObject* childOf(tr::GameObject* o, int index);
tr::GameObject* first(const std::vector<tr::ObjectRef>& list);
// Plays the hazard's own sound (the source on `on`, with `clip` when one is named), with sound
// effects on.
void sound(tr::GameObject* on, const char* clip = nullptr);

}  // namespace hazards
