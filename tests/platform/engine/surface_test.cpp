// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "../../support/recorder.h"
#include "platform/ui.h"

namespace {

// Exercises the table that a component type fills in its describe function: fields, properties,
// operations and class-wide fields, each under a name. findField and callOperation look members up
// by that name, while button bindings and delayed calls take a member pointer and use the table to
// get the name. Lamp's operations append to its calls list, so a test can see which ones ran, with
// what argument and in what order.
class Lamp : public tr::WithSurface<Lamp> {
 public:
  static constexpr const char* kType = "Lamp";
  static inline int lit = 0;
  float brightness = 1.f;
  std::vector<std::string> calls;

  void toggle() { calls.push_back("toggle"); }
  void dim(int percent) { calls.push_back("dim " + std::to_string(percent)); }
  void setOn(bool on) { calls.push_back(on ? "on" : "off"); }
  void notListed() {}
  bool on() const { return on_; }
  void setLevel(int level) { level_ = std::max(0, level); }

  static void describe(auto& s) {
    s.field("brightness", &Lamp::brightness);
    // Reads come straight from the member but writes go through setLevel, so setting -4 stores
    // max(0, -4) = 0.
    s.property("level", &Lamp::level_, &Lamp::setLevel);
    s.property("on", &Lamp::on);
    s.op("toggle", &Lamp::toggle);
    s.op("dim", &Lamp::dim);
    s.op("setOn", &Lamp::setOn);
    // A family of operations, one per preset, each carrying its own number.
    for (int n : {1, 2}) {
      s.op(n == 1 ? "preset1" : "preset2",
           [n](Lamp& l) { l.calls.push_back("preset " + std::to_string(n)); });
    }
    // A static member belongs to no single Lamp, so its plain address is given. It is kept apart
    // from the instance fields, under the name "Lamp::lit".
    s.classField("lit", &lit);
  }

 private:
  bool on_ = true;
  int level_ = 2;
};

}  // namespace

TEST(Surface, OneTableServesFieldsPropertiesOperationsAndClassFields) {
  test::EngineFixture f;
  auto& lamp = f.scene().createObject("Lamp").addComponent<Lamp>();
  EXPECT_EQ(lamp.typeName(), "Lamp");

  *std::get<float*>(*tr::findField(lamp, "brightness")) = 0.5f;
  EXPECT_EQ(lamp.brightness, 0.5f);
  auto level = std::get<tr::Property<int>>(*tr::findField(lamp, "level"));
  level.set(-4);
  EXPECT_EQ(level.get(), 0) << "a property writes through its setter";
  auto on = std::get<tr::Property<bool>>(*tr::findField(lamp, "on"));
  EXPECT_TRUE(on.get());
  EXPECT_FALSE(on.set) << "no setter: read-only";
  // A public member, but describe does not list it, so it cannot be found by name.
  EXPECT_FALSE(tr::findField(lamp, "calls"));

  // An empty result means the call went through; a refused call returns its message.
  EXPECT_FALSE(tr::callOperation(lamp, "dim", 30));
  EXPECT_FALSE(tr::callOperation(lamp, "setOn", 0)) << "a flag operation takes 0 or 1";
  EXPECT_EQ(*tr::callOperation(lamp, "toggle", 1), "Lamp.toggle takes no argument");
  EXPECT_FALSE(tr::callOperation(lamp, "preset2", std::nullopt));
  EXPECT_FALSE(tr::callOperation(lamp, "preset1", std::nullopt));
  EXPECT_EQ(*tr::callOperation(lamp, "preset1", 4), "Lamp.preset1 takes no argument");
  // The two refused calls left no entry: the argument is checked before the operation runs.
  EXPECT_EQ(lamp.calls, (std::vector<std::string>{"dim 30", "off", "preset 2", "preset 1"}));

  EXPECT_EQ(lamp.surface().fieldNames(),
            (std::vector<std::string_view>{"brightness", "level", "on"}));
  ASSERT_EQ(lamp.surface().classFields().size(), 1u);
  EXPECT_EQ(lamp.surface().classFields()[0].first, "Lamp::lit");
  // Adds Lamp's class fields to the shared set, where the next line finds one by its full name.
  tr::ClassFields::addFrom<Lamp>();
  *std::get<int*>(*tr::ClassFields::find("Lamp::lit")) = 3;
  EXPECT_EQ(Lamp::lit, 3);
}

TEST(Surface, ABaseClassNamesItsMembersInEveryDerivedTable) {
  test::EngineFixture f;
  auto& image = f.scene().createObject("I").addComponent<tr::Image>();
  *std::get<tr::Vec4*>(*tr::findField(image, "color")) = tr::Vec4(0.f);
  EXPECT_EQ(image.color, tr::Vec4(0.f));
  EXPECT_TRUE(tr::findField(image, "fillAmount"));
  EXPECT_FALSE(tr::findField(image, "text")) << "a sibling's members stay its own";
}

TEST(Surface, BindingsAndDelayedCallsByMemberPointerUseTheTablesNames) {
  test::EngineFixture f;
  auto& target = f.scene().createObject("Lamp");
  auto& lamp = target.addComponent<Lamp>();
  auto& button = f.scene().createObject("B").addComponent<tr::Button>();
  // The arguments are kept as integers, so true is stored as 1 and turned back into a flag on the
  // click.
  button.bind(target, &Lamp::dim, 40).bind(target, &Lamp::setOn, true);
  EXPECT_EQ(button.onClick[0].op, "dim");
  EXPECT_EQ(button.onClick[1].arg, 1);
  button.click();

  lamp.invoke(&Lamp::toggle, 0.5);
  EXPECT_TRUE(lamp.isInvoking(&Lamp::toggle));
  // 40 frames are about 0.67 s, past the half second asked for.
  f.frames(40);
  EXPECT_EQ(lamp.calls, (std::vector<std::string>{"dim 40", "on", "toggle"}));
}

TEST(SurfaceDeathTest, PassingAnOperationTheTableDoesNotListStopsWithItsClass) {
  // The method exists and takes no argument like toggle, but describe never lists it, so there is
  // no name to return.
  EXPECT_DEATH(tr::surfaceOf<Lamp>().nameOf(&Lamp::notListed), "Lamp: an operation");
}
