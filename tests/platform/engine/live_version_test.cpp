// SPDX-License-Identifier: MIT
// What the live tree's version promises to the look-ups kept under it (the main camera, the root
// canvases, the picture's fingerprint): every change that can alter what they find moves it on,
// a still frame does not, and a kept answer follows the change.
#include <gtest/gtest.h>

#include <functional>

#include "../../support/recorder.h"
#include "platform/engine/live_memo.h"
#include "platform/render.h"
#include "platform/render/picture_signature.h"
#include "platform/ui.h"

namespace {

struct Tree : test::EngineFixture {
  tr::GameObject& a = scene().createObject("A");
  tr::GameObject& b = scene().createObject("B");
  tr::GameObject& child = scene().createObject("Child", &a);
  tr::GameObject& off = [this]() -> tr::GameObject& {
    auto& o = scene().createObject("Off");
    o.setActive(false);
    return o;
  }();
};

}  // namespace

TEST(LiveVersion, EveryChangeToTheLiveTreeMovesItOnAndAStillFrameDoesNot) {
  const std::pair<const char*, std::function<void(Tree&)>> changes[] = {
      {"an object made", [](Tree& t) { t.scene().createObject("New"); }},
      {"an object switched off", [](Tree& t) { t.a.setActive(false); }},
      {"an object tagged", [](Tree& t) { t.b.setTag("MainCamera"); }},
      {"a component added", [](Tree& t) { t.b.addComponent<tr::Camera>(); }},
      {"a component added to a switched-off object",
       [](Tree& t) { t.off.addComponent<tr::Camera>(); }},
      {"a component disabled", [](Tree& t) { t.a.getComponent<tr::Camera>()->setEnabled(false); }},
      {"an object moved under another", [](Tree& t) { t.child.setParent(&t.b); }},
      {"an object destroyed", [](Tree& t) { t.engine.destroy(&t.child); }},
      {"a scene laid over", [](Tree& t) {
         t.engine.catalogue().add("Over", [](tr::Scene& s) { s.createObject("O"); });
         t.engine.scenes().loadScene("Over", tr::LoadMode::Additive);
       }}};
  for (const auto& [what, change] : changes) {
    Tree t;
    t.a.addComponent<tr::Camera>();
    t.frames(2);
    const auto still = t.engine.liveVersion();
    t.frames(3);
    t.engine.findAny("Child");
    EXPECT_EQ(t.engine.liveVersion(), still) << "a still frame, before " << what;
    change(t);
    EXPECT_NE(t.engine.liveVersion(), still) << what;
  }
}

TEST(LiveVersion, NoTwoEnginesShareOne) {
  // A look-up kept for one engine must never pass for another's made at the same address.
  std::uint64_t first = 0;
  {
    test::EngineFixture one;
    first = one.engine.liveVersion();
  }
  test::EngineFixture two;
  EXPECT_NE(two.engine.liveVersion(), first);
  tr::LiveMemo<int> memo;
  int made = 0;
  memo.get(two.engine, [&] { return ++made; });
  memo.get(two.engine, [&] { return ++made; });
  EXPECT_EQ(made, 1);
}

TEST(LiveVersion, TheKeptMainCameraFollowsTagsSwitchesAndDestroys) {
  Tree t;
  auto& plain = t.a.addComponent<tr::Camera>();
  auto& tagged = t.b.addComponent<tr::Camera>();
  t.b.setTag("MainCamera");
  EXPECT_EQ(tr::Camera::main(t.engine), &tagged);
  EXPECT_EQ(tr::Camera::main(t.engine), &tagged);  // kept
  t.b.setTag("Untagged");
  EXPECT_EQ(tr::Camera::main(t.engine), &plain);
  t.b.setTag("MainCamera");
  EXPECT_EQ(tr::Camera::main(t.engine), &tagged);
  tagged.setEnabled(false);
  EXPECT_EQ(tr::Camera::main(t.engine), &plain);
  t.engine.destroy(&t.a);
  EXPECT_EQ(tr::Camera::main(t.engine), nullptr);
}

TEST(LiveVersion, TheKeptCanvasesTakeANewOneAndANewOrder) {
  Tree t;
  auto& low = t.a.addComponent<tr::Canvas>();
  t.child.addComponent<tr::Canvas>();  // inside another: drawn with it
  EXPECT_EQ(tr::rootCanvases(t.engine), std::vector<tr::Canvas*>{&low});
  auto& high = t.b.addComponent<tr::Canvas>();
  high.sortOrder = 5;
  EXPECT_EQ(tr::rootCanvases(t.engine), (std::vector<tr::Canvas*>{&low, &high}));
  high.sortOrder = -1;  // a plain field: no change to the tree, a new order all the same
  EXPECT_EQ(tr::rootCanvases(t.engine), (std::vector<tr::Canvas*>{&high, &low}));
}

TEST(LiveVersion, AKeptPictureSignatureSeesValuesChangeAndComesBackWithTheSamePicture) {
  Tree t;
  t.a.addComponent<tr::Canvas>();
  auto& label = t.child.addComponent<tr::Text>();
  label.text = "12";
  tr::PictureSignature signature;
  const auto shown = signature.of(t.engine);
  t.frames(3);
  EXPECT_EQ(signature.of(t.engine), shown);
  EXPECT_EQ(signature.of(t.engine), tr::pictureSignature(t.engine));

  label.text = "13";  // no change to the tree
  EXPECT_NE(signature.of(t.engine), shown);
  label.text = "12";
  EXPECT_EQ(signature.of(t.engine), shown);

  t.b.transform().setLocalPosition({0.f, 1.f, 0.f});  // a parent of nothing drawn still counts
  EXPECT_NE(signature.of(t.engine), shown);
  t.b.transform().setLocalPosition({0.f, 0.f, 0.f});
  EXPECT_EQ(signature.of(t.engine), shown);

  t.child.setActive(false);
  EXPECT_NE(signature.of(t.engine), shown);
  t.child.setActive(true);  // the same objects again: the same picture, nothing to draw
  EXPECT_EQ(signature.of(t.engine), shown);

  t.b.addComponent<tr::Text>().text = "new";
  EXPECT_NE(signature.of(t.engine), shown);
}
