// SPDX-License-Identifier: MIT
#pragma once
// Behaviour of the small demo scene, a place to try the drive protocol end to end: a counter
// that buttons raise, a routine that counts seconds of game time, and a class-wide click count.
#include "platform/engine.h"
#include "platform/ui.h"

class DemoCounter : public tr::WithSurface<DemoCounter> {
 public:
  static constexpr const char* kType = "DemoCounter";

  static int clicks;  // class-wide: presses of any counter button

  tr::Ref<tr::Text> label;  // shows the count
  tr::ObjectRef lamp;       // blinks every second while the count is odd
  int count = 0;
  int seconds = 0;
  float speed = 1.f;

  void start() override;
  void increment();
  void add(int amount);
  void reset();
  static void describe(auto& s) {
    s.field("label", &DemoCounter::label);
    s.field("lamp", &DemoCounter::lamp);
    s.field("count", &DemoCounter::count);
    s.field("seconds", &DemoCounter::seconds);
    s.field("speed", &DemoCounter::speed);
    s.op("increment", &DemoCounter::increment);
    s.op("add", &DemoCounter::add);
    s.op("reset", &DemoCounter::reset);
    s.classField("clicks", &clicks);
  }

 private:
  tr::Routine countSeconds();
  void show();
};
