// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "../../support/recorder.h"
#include "platform/ui.h"

namespace {

// Follows the interface from layout to effect: rectangles are worked out from anchors, a pointer
// position in pixels finds the topmost graphic, and the event goes to the nearest object above it
// that handles it. Buttons then call operations on a component such as Handler, and pedals and the
// steering wheel feed the input axes. The Ui fixture sets up the screen and canvas that its tests
// share, and frames are run wherever an effect arrives through the engine's update. The closing
// test names objects by their place in the scene, for the input journal.
struct Handler : tr::WithSurface<Handler> {
  static constexpr const char* kType = "Handler";
  std::vector<int> args;
  int plain = 0;
  void OpenLevel(int n) { args.push_back(n); }
  void backBtnAction() { ++plain; }
  // Missing from describe on purpose of the checks: operationNames must list the other two
  // operations and not this one.
  void notListed() {}
  static void describe(auto& s) {
    s.op("OpenLevel", &Handler::OpenLevel);
    s.op("backBtnAction", &Handler::backBtnAction);
  }
};

struct DragLog : tr::WithSurface<DragLog> {
  static constexpr const char* kType = "DragLog";
  std::vector<tr::PointerEventKind> kinds;
  // Asking for every kind makes the object a handler for all of them, so the search upwards from a
  // hit graphic stops here.
  tr::PointerMask pointerEvents() const override { return tr::kAllPointerEvents; }
  void onPointerEvent(tr::PointerEventKind k, const tr::PointerEvent&) override {
    kinds.push_back(k);
  }
};

// A 1920x1080 reference canvas on a 3840x2160 screen: everything scales by 2. Built from the
// platform's own components, as any game's UI would be.
struct Ui : ::testing::Test {
  test::EngineFixture f;
  // The parent element() falls back on. The scene owns the object; this only points to it.
  tr::GameObject* canvas = nullptr;
  void SetUp() override {
    // Set before the canvas is used, as the factor of 2 between canvas units and pixels comes from
    // this size.
    f.engine.setScreen({3840, 2160, 400.f});
    canvas = &newCanvas("Canvas");
  }
  tr::GameObject& newCanvas(const char* name, int sortOrder = 0) {
    tr::GameObject& o = f.scene().createObject(name);
    o.addComponent<tr::Canvas>().sortOrder = sortOrder;
    o.addComponent<tr::RectTransform>();
    return o;
  }
  // Both anchors are put on one point, so size is the element's real size and pos its distance
  // from that point, in canvas units with y upwards.
  tr::GameObject& element(const char* name, tr::Vec2 anchor, tr::Vec2 pos, tr::Vec2 size,
                          tr::GameObject* parent = nullptr) {
    tr::GameObject& o = f.scene().createObject(name, parent ? parent : canvas);
    auto& rt = o.addComponent<tr::RectTransform>();
    rt.anchorMin = rt.anchorMax = anchor;
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    return o;
  }
  tr::Button& button(const char* name, tr::Vec2 anchor, tr::Vec2 pos, tr::Vec2 size) {
    tr::GameObject& o = element(name, anchor, pos, size);
    // The image is what the pointer hits; the button on the same object then receives the event.
    o.addComponent<tr::Image>().color = tr::Vec4(1.f);
    return o.addComponent<tr::Button>();
  }
};

}  // namespace

TEST_F(Ui, RectsFollowAnchorsPivotsAndTheCanvasScale) {
  struct Case {
    tr::Vec2 anchorMin, anchorMax, pivot, pos, size;
    tr::Rect expected;  // canvas units
  };
  for (const Case& c : {
           // The anchor is at (960, 540), and half of 200 x 100 taken off gives (860, 490). With
           // pivot and anchor in the far corner, 1920 - 10 - 100 gives 1810. Stretched anchors
           // make the size relative: 1920 - 40 is 1880 wide, which leaves 20 on each side.
           Case{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {860, 490, 200, 100}},
           Case{{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
           Case{{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 100}, {1810, 970, 100, 100}},
           Case{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {20, 20, 1880, 1040}},
       }) {
    tr::GameObject& o = element("E", c.anchorMin, c.pos, c.size);
    // element() set both anchors to anchorMin, so the stretched case needs anchorMax and the pivot
    // written afterwards. The rectangle is asked for only once they are in place.
    auto* rt = o.getComponent<tr::RectTransform>();
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    tr::Rect r = rt->canvasRect(f.engine.screen());
    EXPECT_NEAR(r.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(r.y, c.expected.y, 1e-3f);
    EXPECT_NEAR(r.width, c.expected.width, 1e-3f);
    EXPECT_NEAR(r.height, c.expected.height, 1e-3f);
    tr::Rect s = rt->screenRect(f.engine.screen());
    EXPECT_NEAR(s.x, 2 * c.expected.x, 1e-3f);
    EXPECT_NEAR(s.width, 2 * c.expected.width, 1e-3f);
  }
}

TEST_F(Ui, TheTopmostGraphicIsHitAndTheEventGoesToTheNearestHandlerAbove) {
  auto& panel = element("Panel", {0.5f, 0.5f}, {0, 0}, {800, 600});
  panel.addComponent<tr::Image>();
  auto& log = panel.addComponent<DragLog>();
  auto& icon = element("Icon", {0.5f, 0.5f}, {0, 0}, {100, 100}, &panel);
  icon.addComponent<tr::Image>();
  auto& label = element("Label", {0.5f, 0.5f}, {0, 0}, {50, 50}, &icon);
  label.addComponent<tr::Text>();  // text does not catch the pointer by default

  tr::EventSystem& es = f.engine.eventSystem();
  tr::Vec2 centre{1920, 1080};
  // The label lies on top here but lets the pointer through, so the icon below it is hit. The icon
  // handles nothing itself, which sends the event up to the panel.
  EXPECT_EQ(es.raycast(centre), &icon);
  EXPECT_EQ(es.handlerFor(&icon, tr::PointerEventKind::Down), &panel);
  // 700 pixels are 350 canvas units: inside the panel's half width of 400, far outside the icon's
  // 50.
  EXPECT_EQ(es.raycast({1920 + 700, 1080}), &panel);
  EXPECT_EQ(es.raycast({10, 10}), nullptr);

  icon.setActive(false);
  EXPECT_EQ(es.raycast(centre), &panel);
  // The panel is still active and drawn, but its image no longer catches the pointer, and nothing
  // else lies at the centre.
  panel.getComponent<tr::Image>()->raycastTarget = false;
  EXPECT_EQ(es.raycast(centre), nullptr);
  // raycast and handlerFor only look things up; neither may deliver an event.
  EXPECT_TRUE(log.kinds.empty());
}

TEST_F(Ui, ACanvasWithAHigherSortOrderIsOnTop) {
  auto& low = element("Low", {0.5f, 0.5f}, {0, 0}, {400, 400});
  low.addComponent<tr::Image>();
  tr::GameObject& top = newCanvas("Popup", 5);
  auto& high = element("High", {0.5f, 0.5f}, {0, 0}, {400, 400}, &top);
  high.addComponent<tr::Image>();
  // The popup was made later and with the higher order, 5 against 0. Raising the first canvas to
  // 10 afterwards must win over both, so the order that counts is the one at the time of the hit.
  canvas->getComponent<tr::Canvas>()->sortOrder = 10;
  EXPECT_EQ(f.engine.eventSystem().raycast({1920, 1080}), &low);
}

TEST_F(Ui, ButtonsCallTheirBoundOperationsWithTheIntegerSetOnTheControl) {
  auto& target = f.scene().createObject("Manager");
  auto& h = target.addComponent<Handler>();
  auto& b = button("Level3", {0.5f, 0.5f}, {0, 0}, {100, 100});
  // The 3 is kept with the binding and passed on each click, while the second binding takes no
  // argument. One press must run both.
  b.bind(target, &Handler::OpenLevel, 3).bind(target, &Handler::backBtnAction);
  EXPECT_EQ(b.onClick[0].op, "OpenLevel") << "a typed binding keeps the protocol name";
  // Neither of these two bindings can be resolved, and the press below must still reach the two
  // good ones.
  b.bind(target, "Handler", "noSuchOperation");  // reported, skipped
  b.bind(target, "Missing", "backBtnAction");

  tr::EventSystem& es = f.engine.eventSystem();
  es.pointerDown(0, {1920, 1080});
  EXPECT_TRUE(b.pressed());
  es.pointerUp(0, {1920, 1080});
  EXPECT_EQ(h.args, (std::vector<int>{3}));
  EXPECT_EQ(h.plain, 1);

  // Released somewhere else: no click.
  es.pointerDown(0, {1920, 1080});
  es.pointerUp(0, {100, 100});
  EXPECT_EQ(h.plain, 1);

  b.interactable = false;
  // A direct click obeys interactable as a pointer press does, so the count stays at 1.
  es.click(b.gameObject());
  EXPECT_EQ(h.plain, 1);
  b.interactable = true;
  EXPECT_TRUE(es.click(b.gameObject()));
  EXPECT_EQ(h.plain, 2);

  // The button outlives the object its bindings point to, and a later click has to get past them.
  f.engine.destroy(&target);
  b.click();  // a binding whose target is gone is skipped
}

TEST_F(Ui, PressMoveAndReleaseMakeEnterDragAndEndDrag) {
  auto& knob = element("Knob", {0.5f, 0.5f}, {0, 0}, {400, 400});
  knob.addComponent<tr::Image>();
  auto& log = knob.addComponent<DragLog>();
  tr::EventSystem& es = f.engine.eventSystem();
  using K = tr::PointerEventKind;

  es.pointerDown(0, {1920, 1080});
  es.pointerMove(0, {1925, 1080});  // below the drag threshold
  es.pointerMove(0, {1960, 1080});
  es.pointerMove(0, {1990, 1080});
  es.pointerUp(0, {1990, 1080});
  es.pointerMove(0, {10, 10});
  // The press gives Enter and Down, and the 5 pixel move gives nothing. At 40 pixels the threshold
  // is passed, so BeginDrag and the first Drag come together, and the next move adds one Drag. The
  // release is still over the knob, hence a Click between Up and EndDrag. Exit waits for the move
  // away.
  EXPECT_EQ(log.kinds, (std::vector<K>{K::Enter, K::Down, K::BeginDrag, K::Drag, K::Drag, K::Up,
                                       K::Click, K::EndDrag, K::Exit}));
}

TEST_F(Ui, MouseAndTouchInputReachButtonsThroughTheFrame) {
  auto& target = f.scene().createObject("Manager");
  auto& h = target.addComponent<Handler>();
  // Anchored to the top left corner: 100 canvas units in and down are 200 pixels each way, which
  // is the point used below.
  button("Back", {0, 1}, {100, -100}, {150, 150}).bind(target, "Handler", "backBtnAction");
  tr::Input& in = f.engine.input();
  tr::Vec2 at{200, 2160 - 200};  // the button's centre, in pixels
  in.feedMousePosition(at);
  // Press and release each get a frame of their own, because fed input reaches the button only
  // when a frame runs.
  in.feedMouseButton(0, true);
  f.frames(1);
  in.feedMouseButton(0, false);
  f.frames(1);
  EXPECT_EQ(h.plain, 1);

  // The touch has a finger number other than 0, and must click the button just as the mouse did.
  in.feedTouch(7, tr::TouchPhase::Began, at);
  f.frames(1);
  in.feedTouch(7, tr::TouchPhase::Ended, at);
  f.frames(1);
  EXPECT_EQ(h.plain, 2);
}

TEST(Members, FieldsAndOperationsByNameWithArgumentChecks) {
  test::EngineFixture f;
  auto& h = f.scene().createObject("M").addComponent<Handler>();
  // The result is an optional error text: empty means that the operation was called.
  EXPECT_FALSE(tr::callOperation(h, "OpenLevel", 7).has_value());
  EXPECT_EQ(h.args, (std::vector<int>{7}));
  EXPECT_EQ(*tr::callOperation(h, "OpenLevel", std::nullopt),
            "Handler.OpenLevel needs an int argument");
  EXPECT_EQ(*tr::callOperation(h, "backBtnAction", 1), "Handler.backBtnAction takes no argument");
  EXPECT_EQ(*tr::callOperation(h, "nope", std::nullopt), "no operation Handler.nope");

  EXPECT_EQ(h.surface().operationNames(),
            (std::vector<std::string_view>{"OpenLevel", "backBtnAction"}));

  // Static because the registry is given its address and may hold it after this test has returned.
  static int counter = 4;
  tr::ClassFields::add("Handler::counter", &counter);
  // The slot found holds a pointer to the variable itself, so writing through it changes counter
  // directly.
  auto slot = tr::ClassFields::find("Handler::counter");
  ASSERT_TRUE(slot);
  *std::get<int*>(*slot) = 9;
  EXPECT_EQ(counter, 9);
  EXPECT_FALSE(tr::ClassFields::find("Handler::nothing"));
}

TEST_F(Ui, PedalsAndButtonsFeedTheirAxisWhilePressedAndAHiddenControlFeedsNothing) {
  auto& pedalObject = element("Accelerator", {0.5f, 0.5f}, {0, 0}, {200, 200});
  pedalObject.addComponent<tr::Image>();
  auto& pedal = pedalObject.addComponent<tr::AxisControl>();
  auto& left = element("Left", {0.1f, 0.5f}, {0, 0}, {200, 200});
  left.addComponent<tr::Image>();
  auto& steer = left.addComponent<tr::AxisControl>();
  steer.axis = "Horizontal";
  steer.value = -1.f;
  // The steering control moves towards its value at this rate, whereas the pedal, left at its
  // defaults, is at full value after one frame.
  steer.sensitivity = 3.f;
  tr::Input& in = f.engine.input();
  tr::EventSystem& es = f.engine.eventSystem();

  es.pointerDown(1, {1920, 1080});
  f.frames(1);
  EXPECT_EQ(in.axis("Vertical"), 1.f);
  // The anchor at a tenth of the width puts the control's centre at 384 pixels. Pointer 2 holds it
  // while pointer 1 stays on the pedal, and lifting one must not release the other.
  es.pointerDown(2, {384, 1080});
  f.frames(10);  // 3 units a second: a sixth of a second reaches -0.5
  EXPECT_NEAR(in.axis("Horizontal"), -0.5f, 0.02f);
  es.pointerUp(1, {1920, 1080});
  f.frames(1);
  EXPECT_EQ(in.axis("Vertical"), 0.f);

  pedal.value = -1.f;  // the throttle reversed
  es.pointerDown(1, {1920, 1080});
  f.frames(1);
  EXPECT_EQ(in.axis("Vertical"), -1.f);
  // Both pointers are still down when their controls are hidden. The axes must read 0 at once,
  // without a frame in between, or the car would keep driving on a control nobody can release.
  pedalObject.setActive(false);
  EXPECT_EQ(in.axis("Vertical"), 0.f) << "hidden, it lets go";
  left.setActive(false);
  EXPECT_EQ(in.axis("Horizontal"), 0.f);
}

TEST_F(Ui, TheSteeringWheelTurnsWithTheDragAndReturnsWhenReleased) {
  auto& wheelObject = element("SteeringWheel", {0.5f, 0.5f}, {0, 0}, {400, 400});
  wheelObject.addComponent<tr::Image>();
  auto& wheel = wheelObject.addComponent<tr::SteeringWheelControl>();
  wheel.maxAngle = 180.f;
  tr::EventSystem& es = f.engine.eventSystem();
  const tr::Vec2 c{1920, 1080};
  es.pointerDown(0, c + tr::Vec2(0, 300));  // top of the wheel
  es.pointerMove(0, c + tr::Vec2(300, 0));  // a quarter turn clockwise
  f.frames(1);
  EXPECT_NEAR(wheel.angle(), 90.f, 1.f);
  // The axis is the angle as a share of maxAngle: 90 of 180 degrees is 0.5.
  EXPECT_NEAR(f.engine.input().axis("Horizontal"), 0.5f, 0.01f);
  // The turn goes on in quarters, so each step has a clear direction. Together they make a full
  // 360 degrees, but the angle stops at maxAngle.
  es.pointerMove(0, c + tr::Vec2(0, -300));
  es.pointerMove(0, c + tr::Vec2(-300, 0));
  es.pointerMove(0, c + tr::Vec2(0, 300));
  f.frames(1);
  EXPECT_EQ(wheel.angle(), 180.f) << "held at its lock";
  es.pointerUp(0, c + tr::Vec2(0, 300));
  // One second is enough for the wheel to come back, and it must rest on exactly 0, not near it.
  f.frames(60);
  EXPECT_EQ(wheel.angle(), 0.f);
  EXPECT_EQ(f.engine.input().axis("Horizontal"), 0.f);
}

TEST_F(Ui, APressFromOutsideAFrameIsJournalledByTheObjectsPlaceAndFoundThereAgain) {
  tr::Button& first = button("Same", {0.5f, 0.5f}, {-300.f, 0.f}, {200.f, 100.f});
  tr::Button& second = button("Same", {0.5f, 0.5f}, {300.f, 0.f}, {200.f, 100.f});
  // A place is the scene's name, then the index at each level: canvas 0 in the scene, then its
  // child 1.
  EXPECT_EQ(tr::placePath(second.gameObject()), "Main/0/1") << "names repeat; places do not";
  EXPECT_EQ(tr::findByPlace(f.engine, "Main/0/1"), &second.gameObject());
  EXPECT_EQ(tr::findByPlace(f.engine, "Main/0"), canvas);
  // None of these names an object: the scene alone, an empty or non-numeric step, an index out of
  // range, another scene, and a number too large for 64 bits.
  for (const char* nowhere : {"Main", "Main/", "Main/0/9", "Main/x", "Main/0/-1", "Other/0",
                              "Main/0//1", "Main/99999999999999999999"}) {
    EXPECT_EQ(tr::findByPlace(f.engine, nowhere), nullptr) << nowhere;
  }

  // The journal has to be on before the click, as the click is what it should record.
  f.engine.input().setJournal(true);
  f.engine.eventSystem().click(first.gameObject());
  f.frames(1);
  std::vector<tr::InputEvent> journal = f.engine.input().journalled();
  ASSERT_EQ(journal.size(), 3u) << "down, up and click";
  EXPECT_EQ(journal[2].kind, tr::InputEvent::Kind::Pointer);
  EXPECT_EQ(journal[2].detail, static_cast<int>(tr::PointerEventKind::Click));
  // The entry carries the event's kind as a number in detail and the object's place in name, which
  // tells the two buttons called Same apart.
  EXPECT_EQ(journal[2].name, "Main/0/0");
}
