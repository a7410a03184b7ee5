#pragma once
// Decorations that take no part in the rules: a chase light along three arrows, a colour that
// drifts between random colours, and a scrolling texture.
#include <vector>

#include "platform/engine.h"
#include "platform/render.h"

class MatScript : public tr::Component {
 public:
  static constexpr const char* kType = "MatScript";
  std::string_view typeName() const override { return kType; }

  std::vector<tr::ObjectRef> arrowList;  // three arrows with a renderer each
  std::vector<tr::Vec4> colors;          // not used by the effect
  float transitionTime = 0.1f;           // not used by the effect
  int index() const { return index_; }

  void start() override;
  void describe(tr::Members& m) override;

 private:
  tr::Routine chase();
  int index_ = 0;
  tr::Ref<tr::MeshRenderer> thisRend_;
};

class MatScript1 : public tr::Component {
 public:
  static constexpr const char* kType = "MatScript1";
  std::string_view typeName() const override { return kType; }

  std::vector<tr::ObjectRef> arrowList;  // only element 0 is used
  std::vector<tr::Vec4> colors;          // white, black, red, green, blue, magenta
  tr::Vec4 target() const { return target_; }

  void start() override;
  void describe(tr::Members& m) override;

 private:
  static constexpr float kTransitionTime = 0.3f;
  tr::Routine drift();
  tr::Ref<tr::MeshRenderer> thisRend_;
  tr::Vec4 target_{1.f};
};

class OffsetScript : public tr::Component {
 public:
  static constexpr const char* kType = "OffsetScript";
  std::string_view typeName() const override { return kType; }

  float ScrollX = 0.f;
  float ScrollY = 0.f;

  void update() override;
  void describe(tr::Members& m) override;
};
