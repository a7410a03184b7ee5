// SPDX-License-Identifier: MIT
#pragma once
// Decorations that take no part in the rules: a chase light along three arrows, a colour that
// drifts between random colours, and a scrolling texture.
#include <vector>

#include "platform/engine.h"
#include "platform/render.h"

class MatScript : public tr::WithSurface<MatScript> {
 public:
  static constexpr const char* kType = "MatScript";

  std::vector<tr::ObjectRef> arrowList;  // three arrows with a renderer each
  std::vector<tr::Vec4> colors;          // not used by the effect
  float transitionTime = 0.1f;           // not used by the effect
  int index() const { return index_; }

  void start() override;
  static void describe(auto& s) {
    s.field("arrowList", &MatScript::arrowList);
    s.field("transitionTime", &MatScript::transitionTime);
    s.property("index", &MatScript::index_);
  }

 private:
  tr::Routine chase();
  int index_ = 0;
  tr::Ref<tr::MeshRenderer> thisRend_;
};

class MatScript1 : public tr::WithSurface<MatScript1> {
 public:
  static constexpr const char* kType = "MatScript1";

  std::vector<tr::ObjectRef> arrowList;  // only element 0 is used
  std::vector<tr::Vec4> colors;          // white, black, red, green, blue, magenta
  tr::Vec4 target() const { return target_; }

  void start() override;
  static void describe(auto& s) { s.field("arrowList", &MatScript1::arrowList); }

 private:
  static constexpr float kTransitionTime = 0.3f;
  tr::Routine drift();
  // Its own stream: a decoration's picks never shift the game's random draws (hazards, traffic).
  tr::Random random_{0x5eed};
  tr::Ref<tr::MeshRenderer> thisRend_;
  tr::Vec4 target_{1.f};
};

class OffsetScript : public tr::WithSurface<OffsetScript> {
 public:
  static constexpr const char* kType = "OffsetScript";

  float ScrollX = 0.f;
  float ScrollY = 0.f;

  void update() override;
  static void describe(auto& s) {
    s.field("ScrollX", &OffsetScript::ScrollX);
    s.field("ScrollY", &OffsetScript::ScrollY);
  }
};
