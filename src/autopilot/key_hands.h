// SPDX-License-Identifier: MIT
#pragma once
// The autopilot's hands on the keyboard: the steering and pedal the driver wants become arrow
// keys held and let go, decided no more often than every 0.1 s and acted on 0.25 s later, as a
// person reacts. The hands know how the keys feel (the input's rise and fall): each decision
// holds the keys whose axis, over the tenth of a second it lasts, comes nearest to what is
// wanted, so a wanted half lock becomes a key held about half the time.
#include <deque>

#include "platform/engine.h"

namespace autopilot {

class KeyHands {
 public:
  static constexpr float kDecideEvery = 0.1f;  // seconds between decisions
  static constexpr float kReaction = 0.25f;    // seconds from a decision to the keys

  explicit KeyHands(tr::Engine& engine) : engine_(engine) {}

  // A decision is due before this frame.
  bool due() const;
  // What the driver wants (−1 … 1 each) for when this decision acts.
  void decide(float steer, float pedal);
  // Lets every key go at once and forgets what was decided (no car to drive yet, say).
  void letGo();
  // Before each frame: holds and lets go the keys of the decision that acts now.
  void press();

 private:
  struct Decision {
    double at;  // when it acts
    int steer;  // −1 Left, 0, 1 Right
    int pedal;  // −1 Down, 0, 1 Up
  };
  double now() const;
  // The axis `value` moves to under `keys` for `seconds`, and its mean over them.
  float meanUnder(float& value, int keys, tr::AxisRates rates, float seconds) const;
  // Where the axis will be when the next decision acts, from the decisions waiting before it.
  float axisAt(const char* axis, int Decision::*keys, tr::AxisRates rates, double at) const;
  int choose(float from, float want, tr::AxisRates rates) const;
  void hold(tr::Action minus, tr::Action plus, int was, int now);

  tr::Engine& engine_;
  std::deque<Decision> waiting_;
  int steer_ = 0, pedal_ = 0;  // what the keys hold now
  double nextDecision_ = -1.0;
};

}  // namespace autopilot
