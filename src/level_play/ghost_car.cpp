// SPDX-License-Identifier: MIT
#include "level_play/ghost_car.h"

#include <algorithm>
#include <cmath>

#include "run_state/ghost_switch.h"
#include "run_state/run_state.h"
#include "services/replay_shelf.h"

// Moves the ghost along the stored poses of a level's best run. At start the replay is looked up
// and passed to race, which resets the clock and picks the look; update then turns the time since
// the countdown showed into a blended pose. Without a usable replay, racing stays false and update
// does nothing.
GhostPose GhostCar::poseAt(const std::vector<GhostPose>& poses, float seconds) {
  if (poses.empty()) return {};
  const float at = std::max(0.f, seconds) / Replay::kPoseInterval;
  const auto i = static_cast<std::size_t>(std::floor(at));
  // Also covers a single pose, and keeps the i + 1 reads below in range.
  if (i + 1 >= poses.size()) return poses.back();
  // At 2.25 intervals, i is 2 and f is 0.25: a quarter of the way from pose 2 to pose 3.
  const float f = at - static_cast<float>(i);
  GhostPose p;
  p.position = glm::mix(poses[i].position, poses[i + 1].position, f);
  p.rotation =
      glm::slerp(glm::normalize(poses[i].rotation), glm::normalize(poses[i + 1].rotation), f);
  return p;
}

void GhostCar::race(std::vector<GhostPose> poses, int carIndex) {
  poses_ = std::move(poses);
  car = carIndex;
  racing = !poses_.empty() && carIndex >= 0 && carIndex < static_cast<int>(looks.size());
  // Negative means the countdown has not shown yet; update sets the time once and holds the first
  // pose until then.
  from_ = -1.0;
  show();
}

void GhostCar::start() {
  const RunState& run = runState();
  const std::optional<ReplayShelf>& shelf = ReplayShelf::session();
  std::optional<Replay> best;
  if (run.mode == 2 && shelf) best = shelf->best(run.levelNo);
  if (best && best->level == run.levelNo && best->mode == 2) {
    race(std::move(best->poses), best->car);
  } else {
    race({}, -1);
  }
}

void GhostCar::show() {
  const bool on = racing && ghostShown();
  for (std::size_t i = 0; i < looks.size(); ++i) {
    tr::setActive(looks[i], on && static_cast<int>(i) == car);
  }
  if (tr::Text* t = switchText.get()) t->text = ghostSwitchText();
}

void GhostCar::toggleGhost() {
  setGhostShown(!ghostShown());
  show();
}

void GhostCar::update() {
  if (!racing) return;
  const tr::GameObject* t = timer.get();
  const double now = engine().time().time;
  if (from_ < 0.0 && t && t->activeSelf()) from_ = now;
  const GhostPose p = poseAt(poses_, from_ < 0.0 ? 0.f : static_cast<float>(now - from_));
  transform().setPosition(p.position);
  transform().setRotation(p.rotation);
}
