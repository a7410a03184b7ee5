// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <stdexcept>

#include "../../support/recorder.h"

using test::EngineFixture;

namespace {

// Runs coroutine routines and delayed calls on a component and checks in which frame each one
// resumes, ends or is dropped. A test calls the coroutine and hands the result to startRoutine,
// which runs it at once to its first wait; the frames that follow resume it. Waiter notes its
// progress in its own log and tick counter, so those may be read only while the component is
// alive. Game-time waits follow the time scale and real-time waits do not, and a routine ends with
// its object or scene.
struct Waiter : tr::WithSurface<Waiter> {
  static constexpr const char* kType = "Waiter";
  std::vector<std::string> log;
  int ticks = 0;

  tr::Routine waitTwoSeconds() {
    log.push_back("begin");
    co_await tr::wait_seconds(2.0);
    log.push_back("after 2s");
  }
  tr::Routine everyFrame() {
    while (true) {
      // Counted before the wait, so starting the routine already makes one tick.
      ++ticks;
      co_await tr::next_frame();
    }
  }
  tr::Routine realTime() {
    co_await tr::wait_realtime(0.5);
    log.push_back("after 0.5 real s");
  }
  // The flag is held by reference, so the caller's variable must live as long as the routine waits
  // on it.
  tr::Routine untilFlag(bool& flag) {
    co_await tr::wait_until([&flag] { return flag; });
    log.push_back("flag seen");
  }
  tr::Routine throwsOnItsSecondFrame() {
    co_await tr::next_frame();
    // Placed after a wait so that the exception leaves a resume made by a frame, not the call to
    // startRoutine.
    throw std::runtime_error("bad data");
  }
  void note() { log.push_back("invoked"); }
  // Lists note under the name that invoke, isInvoking and cancelInvoke are given as a string.
  static void describe(auto& s) { s.op("note", &Waiter::note); }
};

}  // namespace

TEST(Routines, GameTimeWaitsStandStillAtTimeScaleZero) {
  struct Case {
    float timeScale;
    int frames;
    bool finished;
  };
  // Two seconds are 120 frames at scale 1, so 119 fall short and 121 are enough; a frame either
  // side keeps rounding out of it. At scale 2, 61 frames make about 2.03 s of game time, and at
  // scale 0 even 600 make none.
  for (Case c :
       {Case{1.f, 119, false}, Case{1.f, 121, true}, Case{0.f, 600, false}, Case{2.f, 61, true}}) {
    EngineFixture f;
    auto& w = f.scene().createObject("W").addComponent<Waiter>();
    w.startRoutine(w.waitTwoSeconds());
    EXPECT_EQ(w.log, (std::vector<std::string>{"begin"})) << "runs at once to its first wait";
    // Set after the wait has begun: the wait follows the scale of the frames as they pass, not the
    // one it started under.
    f.engine.setTimeScale(c.timeScale);
    f.frames(c.frames);
    EXPECT_EQ(w.log.size() == 2, c.finished)
        << "scale " << c.timeScale << ", " << c.frames << " frames";
  }
}

TEST(Routines, RealTimeWaitsRunWhileTheGameIsFrozen) {
  EngineFixture f;
  auto& w = f.scene().createObject("W").addComponent<Waiter>();
  f.engine.setTimeScale(0.f);
  w.startRoutine(w.realTime());
  // Half a second is 30 frames: 29 are too few, and two more go past it.
  f.frames(29);
  EXPECT_TRUE(w.log.empty());
  f.frames(2);
  EXPECT_EQ(w.log, (std::vector<std::string>{"after 0.5 real s"}));
}

TEST(Routines, NextFrameResumesOncePerFrameAndNeverInTheFrameItStarted) {
  EngineFixture f;
  auto& w = f.scene().createObject("W").addComponent<Waiter>();
  w.startRoutine(w.everyFrame());
  EXPECT_EQ(w.ticks, 1);
  f.frames(5);
  // One tick from the start itself and one for each of the five frames.
  EXPECT_EQ(w.ticks, 6);
}

TEST(Routines, WaitUntilChecksEveryFrame) {
  EngineFixture f;
  auto& w = f.scene().createObject("W").addComponent<Waiter>();
  bool flag = false;
  w.startRoutine(w.untilFlag(flag));
  f.frames(10);
  EXPECT_TRUE(w.log.empty());
  flag = true;
  f.frames(1);
  EXPECT_EQ(w.log, (std::vector<std::string>{"flag seen"}));
}

TEST(Routines, EndWhenTheirObjectIsDeactivatedOrDestroyedOrStopped) {
  EngineFixture f;
  auto& a = f.scene().createObject("A");
  auto& wa = a.addComponent<Waiter>();
  auto& b = f.scene().createObject("B");
  auto& wb = b.addComponent<Waiter>();
  auto& c = f.scene().createObject("C");
  auto& wc = c.addComponent<Waiter>();
  wa.startRoutine(wa.everyFrame());
  wb.startRoutine(wb.everyFrame());
  tr::RoutineId id = wc.startRoutine(wc.everyFrame());
  EXPECT_EQ(f.engine.routines().count(), 3u);

  a.setActive(false);
  wc.stopRoutine(id);
  // wb lives in B and must not be read once B is destroyed, so its count is copied first.
  int ticksB = wb.ticks;
  f.engine.destroy(&b);
  f.frames(3);
  EXPECT_EQ(wa.ticks, 1);
  EXPECT_EQ(wc.ticks, 1);
  EXPECT_EQ(ticksB, 1);
  EXPECT_EQ(f.engine.routines().count(), 0u);

  // Reactivation does not bring a routine back.
  a.setActive(true);
  f.frames(2);
  EXPECT_EQ(wa.ticks, 1);
}

namespace {

struct SelfStopper : tr::WithSurface<SelfStopper> {
  static constexpr const char* kType = "SelfStopper";
  int after = 0;
  tr::Routine run() {
    co_await tr::next_frame();
    // This coroutine is the one running, so it has to stay whole until it next suspends; ending it
    // here would free it under its own feet.
    gameObject().setActive(false);
    ++after;  // still runs: the routine ends at its next wait
    co_await tr::next_frame();
    ++after;
  }
};

}  // namespace

TEST(Routines, ARoutineMayDeactivateItsOwnObject) {
  EngineFixture f;
  auto& s = f.scene().createObject("S").addComponent<SelfStopper>();
  s.startRoutine(s.run());
  f.frames(5);
  EXPECT_EQ(s.after, 1);
  EXPECT_EQ(f.engine.routines().count(), 0u);
}

TEST(Routines, EndWithTheirScene) {
  tr::Engine engine;
  engine.catalogue().add("One", [](tr::Scene& s) { s.createObject("W").addComponent<Waiter>(); });
  engine.catalogue().add("Two", [](tr::Scene&) {});
  engine.scenes().loadScene("One");
  auto* w = engine.findAny("W")->getComponent<Waiter>();
  w->startRoutine(w->everyFrame());
  // The load frees the Waiter, so w must not be used after this line.
  engine.scenes().loadScene("Two");
  EXPECT_EQ(engine.routines().count(), 0u);
  // A routine left behind would be resumed here on a component that is gone.
  engine.tick(1.f / 60.f);
}

TEST(DelayedCalls, InvokeOnceRepeatAndCancelByName) {
  EngineFixture f;
  auto& w = f.scene().createObject("W").addComponent<Waiter>();
  w.invoke("note", 1.0);
  f.frames(59);
  EXPECT_TRUE(w.log.empty());
  EXPECT_TRUE(w.isInvoking("note"));
  // 61 frames in all, just past the one second asked for. A single call then takes itself off the
  // list.
  f.frames(2);
  EXPECT_EQ(w.log.size(), 1u);
  EXPECT_FALSE(w.isInvoking("note"));

  w.log.clear();
  w.invokeRepeating("note", 0.0, 0.5);
  f.frames(121);  // 2 s: at 0, 0.5, 1, 1.5, 2
  EXPECT_EQ(w.log.size(), 5u);
  w.cancelInvoke("note");
  f.frames(120);
  EXPECT_EQ(w.log.size(), 5u);

  // Frozen time holds repeating calls too.
  w.invokeRepeating("note", 0.0, 0.5);
  // The scale drops before any frame has run, so even the first call, due after no delay, is held
  // and the count stays at 5.
  f.engine.setTimeScale(0.f);
  f.frames(120);
  EXPECT_EQ(w.log.size(), 5u);
}

TEST(DelayedCalls, AnUnknownOperationIsReportedAndDropped) {
  EngineFixture f;
  auto& w = f.scene().createObject("W").addComponent<Waiter>();
  w.invokeRepeating("missing", 0.0, 0.1);
  // Due at once, so the first frame already looks for the name. The call is dropped although it
  // was set to repeat.
  f.frames(2);
  EXPECT_FALSE(w.isInvoking("missing"));
}

TEST(RoutinesDeathTest, ARoutineThatThrowsStopsTheGameWithAMessageWhenResumed) {
  // In this style the child process runs the test binary afresh instead of carrying on from a
  // fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        EngineFixture f;
        auto& w = f.scene().createObject("W").addComponent<Waiter>();
        w.startRoutine(w.throwsOnItsSecondFrame());
        f.frames(3);
      },
      "a routine threw an exception");
}
