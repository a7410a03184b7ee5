// SPDX-License-Identifier: MIT
#include "app_shell/demo_counter.h"

// Changes and resets a displayed count while a routine ticks once a second; clicks tallies every
// add across all counters and survives a reset.
int DemoCounter::clicks = 0;

void DemoCounter::start() {
  show();
  startRoutine(countSeconds());
}

void DemoCounter::increment() {
  add(1);
}

void DemoCounter::add(int amount) {
  ++clicks;
  count += amount;
  show();
}

void DemoCounter::reset() {
  count = 0;
  show();
}

tr::Routine DemoCounter::countSeconds() {
  while (true) {
    co_await tr::wait_seconds(1.0);
    ++seconds;
    // An odd count toggles the lamp; an even one turns it off.
    if (tr::GameObject* l = lamp.get()) l->setActive(count % 2 == 1 && !l->activeSelf());
  }
}

void DemoCounter::show() {
  if (tr::Text* t = label.get()) t->text = "Count: " + std::to_string(count);
}
