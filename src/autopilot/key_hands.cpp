// SPDX-License-Identifier: MIT
#include "autopilot/key_hands.h"

#include <algorithm>
#include <cmath>

namespace autopilot {

namespace {
// Turns a wanted steer and pedal into keys held or let go. Each decision first replays the
// decisions still waiting to predict the axes at the moment it will act, then tries each key state
// from there and queues the one that comes closest. Before a frame, the queued decisions whose
// time has come reach the input. The held keys kept here must match what was fed to the input,
// since both the prediction and the releases start from them.
constexpr float kFrame = 1.f / 60.f;

int frames(double seconds) {
  return std::max(0, static_cast<int>(std::lround(seconds / kFrame)));
}
}  // namespace

double KeyHands::now() const {
  return engine_.time().unscaledTime;
}

bool KeyHands::due() const {
  return now() + 1e-6 >= nextDecision_;
}

float KeyHands::meanUnder(float& value, int keys, tr::AxisRates rates, float seconds) const {
  // At least one frame is stepped, so the mean never divides by zero; 0.1 s gives 6 steps.
  const int n = std::max(1, frames(seconds));
  float sum = 0.f;
  for (int i = 0; i < n; ++i) {
    value = tr::easeAxis(value, static_cast<float>(keys), rates, kFrame);
    sum += value;
  }
  return sum / static_cast<float>(n);
}

float KeyHands::axisAt(const char* axis, int Decision::*keys, tr::AxisRates rates,
                       double at) const {
  float value = engine_.input().axis(axis);
  int held = keys == &Decision::steer ? steer_ : pedal_;
  double t = now();
  // Deciding at 0.2 s with decisions waiting for 0.25 and 0.35, the present keys run to 0.25, the
  // first to 0.35 and the second to 0.45.
  for (const Decision& d : waiting_) {
    meanUnder(value, held, rates, static_cast<float>(d.at - t));
    held = d.*keys;
    t = d.at;
  }
  meanUnder(value, held, rates, static_cast<float>(at - t));
  return value;
}

int KeyHands::choose(float from, float want, tr::AxisRates rates) const {
  int best = 0;
  float bestError = 1e9f;
  // No key is tried first and only a smaller error replaces it, so a tie leaves the keys up.
  for (int keys : {0, 1, -1}) {
    float value = from;
    const float error = std::abs(meanUnder(value, keys, rates, kDecideEvery) - want);
    if (error < bestError) {
      bestError = error;
      best = keys;
    }
  }
  return best;
}

void KeyHands::decide(float steer, float pedal) {
  const tr::InputFeel& feel = engine_.input().feel();
  const double at = now() + kReaction;
  const float steerFrom = axisAt("Horizontal", &Decision::steer, feel.steering, at);
  const float pedalFrom = axisAt("Vertical", &Decision::pedal, feel.throttle, at);
  waiting_.push_back(
      {at, choose(steerFrom, steer, feel.steering), choose(pedalFrom, pedal, feel.throttle)});
  nextDecision_ = now() + kDecideEvery;
}

void KeyHands::hold(tr::Action minus, tr::Action plus, int was, int now) {
  if (was == now) return;
  tr::Input& in = engine_.input();
  // The first key bound to each, as a player reaches for it; an action left without a key
  // cannot be worked.
  auto key = [&in](tr::Action a) {
    const auto& keys = in.bindings().keys(a);
    return keys[0] ? keys[0] : keys[1];
  };
  if (was != 0) {
    if (auto k = key(was > 0 ? plus : minus)) in.feedKey(*k, false);
  }
  if (now != 0) {
    if (auto k = key(now > 0 ? plus : minus)) in.feedKey(*k, true);
  }
}

void KeyHands::press() {
  int steer = steer_, pedal = pedal_;
  // When several are due at once, only the last one reaches the keys.
  while (!waiting_.empty() && waiting_.front().at <= now() + 1e-6) {
    steer = waiting_.front().steer;
    pedal = waiting_.front().pedal;
    waiting_.pop_front();
  }
  hold(tr::Action::SteerLeft, tr::Action::SteerRight, steer_, steer);
  hold(tr::Action::Brake, tr::Action::Throttle, pedal_, pedal);
  steer_ = steer;
  pedal_ = pedal;
}

void KeyHands::letGo() {
  waiting_.clear();
  // Must come before the fields are zeroed, as the old value tells which key to release.
  hold(tr::Action::SteerLeft, tr::Action::SteerRight, steer_, 0);
  hold(tr::Action::Brake, tr::Action::Throttle, pedal_, 0);
  steer_ = pedal_ = 0;
}

}  // namespace autopilot
