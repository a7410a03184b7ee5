// SPDX-License-Identifier: MIT
#pragma once
// The one surprise a level may hide: a stone that rolls down onto the road, a tree that falls
// across it, or a bus that crosses it. Lives on the player's car: decides at scene start whether
// the level's surprise is armed (by a probability the remote configuration tunes) and sets it off
// when the car drives into its volume. The level table names the level's surprise; each kind's
// rules are in track/hazards/, one table naming them; this component runs them. The failure rules
// react to the hazards touching the car.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "track/hazards/bus.h"
#include "track/hazards/stone.h"
#include "track/hazards/tree.h"

class RollStone : public tr::WithSurface<RollStone> {
 public:
  static constexpr const char* kType = "RollStone";

  static constexpr int kTreeFallFrames = hazards::Tree::kFallFrames;
  static constexpr tr::Vec3 kFallenTree = hazards::Tree::kFallen;

  // Parents of the level's trigger groups (child 0), with the volumes that set a hazard off.
  tr::ObjectRef surprizeTriggerPosition;
  tr::ObjectRef surprizeTriggerPositionTree;
  tr::ObjectRef surprizeTriggerPositionBus;
  // Element 0: the stone's parent, and the three tree spots (each spot's child 0 falls).
  std::vector<tr::ObjectRef> surprizeStones;
  std::vector<tr::ObjectRef> surprizeTree;
  std::vector<tr::ObjectRef> surprizeBus;  // not used: the bus is named directly
  tr::ObjectRef rollingstone;
  tr::ObjectRef rollingtree;
  tr::ObjectRef rollingBus;
  tr::ObjectRef busdestPoint;

  RollStone();

  void start() override;
  void update() override;
  void onTriggerEnter(tr::Collider& other) override;

  // The arming rule: "0" never, "0.5" on a coin toss, any other text always (compared as
  // text, not as a number).
  static bool arms(const std::string& probability, tr::Random& random);

  // Whether the hazard the table names `kind` is armed on this car.
  bool armed(std::string_view kind) const;
  bool stoneArmed() const { return armed(hazards::Stone::kName); }
  bool treeArmed() const { return armed(hazards::Tree::kName); }
  bool busArmed() const { return armed(hazards::Bus::kName); }
  int randomno() const { return randomno_; }  // the spot drawn when arming
  bool busCollided() const;
  bool buscollisionStart() const;
  bool startfallingtree() const;
  float fallFrames() const;

  static void describe(auto& s) {
    s.field("surprizeTriggerPosition", &RollStone::surprizeTriggerPosition);
    s.field("surprizeTriggerPositionTree", &RollStone::surprizeTriggerPositionTree);
    s.field("surprizeTriggerPositionBus", &RollStone::surprizeTriggerPositionBus);
    s.field("surprizeStones", &RollStone::surprizeStones);
    s.field("surprizeTree", &RollStone::surprizeTree);
    s.field("surprizeBus", &RollStone::surprizeBus);
    s.field("rollingstone", &RollStone::rollingstone);
    s.field("rollingtree", &RollStone::rollingtree);
    s.field("rollingBus", &RollStone::rollingBus);
    s.field("busdestPoint", &RollStone::busdestPoint);
    s.property("buscollisionStart", &RollStone::buscollisionStart);
    s.property("busCollided", &RollStone::busCollided);
    s.property("startfallingtree", &RollStone::startfallingtree);
    s.property("stoneArmed", &RollStone::stoneArmed);
    s.property("treeArmed", &RollStone::treeArmed);
    s.property("busArmed", &RollStone::busArmed);
  }

 private:
  // This car's run of the table's kind `Kind`.
  template <class Kind>
  const Kind& kind() const;

  std::vector<std::unique_ptr<hazards::Hazard>> hazards_;  // one per row of the table, in order
  std::vector<bool> armed_;
  int randomno_ = 0;
};
