#pragma once
// The one surprise a level may hide: a stone that rolls down onto the road, a tree that falls
// across it, or a bus that crosses it. Lives on the player's car: decides at scene start whether
// the level's surprise is armed (by a probability the remote configuration tunes) and sets it off
// when the car drives into its volume. The failure rules react to the hazards touching the car.
// The run state's isTreeCompletelyfall says the tree has reached its final pose (a revive sets it,
// so the fallen tree fails no more).
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/physics.h"

class RollStone : public tr::WithSurface<RollStone> {
 public:
  static constexpr const char* kType = "RollStone";

  static constexpr int kTreeFallFrames = 270;
  static constexpr tr::Vec3 kFallenTree{20.f, 270.f, 0.f};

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

  void start() override;
  void update() override;
  void onTriggerEnter(tr::Collider& other) override;

  // The arming rule: "0" never, "0.5" on a coin toss, any other text always (compared as
  // text, not as a number).
  static bool arms(const std::string& probability, tr::Random& random);

  bool stoneArmed() const { return stoneArmed_; }
  bool treeArmed() const { return treeArmed_; }
  bool busArmed() const { return busArmed_; }
  int randomno() const { return randomno_; }
  bool busCollided() const { return busCollided_; }
  bool buscollisionStart() const { return buscollisionStart_; }
  float fallFrames() const { return y_; }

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
    s.property("buscollisionStart", &RollStone::buscollisionStart_);
    s.property("busCollided", &RollStone::busCollided_);
    s.property("startfallingtree", &RollStone::startfallingtree_);
    s.property("stoneArmed", &RollStone::stoneArmed_);
    s.property("treeArmed", &RollStone::treeArmed_);
    s.property("busArmed", &RollStone::busArmed_);
  }

 private:
  void armStone();
  void armTree();
  void armBus();
  tr::Routine RotateImage(tr::ObjectRef tree);

  int levelindex_ = 0;
  int randomno_ = 0;
  std::string stoneprobabilityfromserver_ = "0.5";
  std::string treeprobabilityfromserver_ = "0.5";
  std::string busprobabilityfromserver_ = "0.5";
  std::string rollingstoneprobalility_;
  std::string fallingtreeprobability_;
  std::string buscollideprobability_;
  bool startfallingtree_ = false;
  bool buscollisionStart_ = false;
  bool busCollided_ = false;
  float bus_speed_ = 30.f;
  float y_ = 0.f;
  bool stoneArmed_ = false;
  bool treeArmed_ = false;
  bool busArmed_ = false;
};
