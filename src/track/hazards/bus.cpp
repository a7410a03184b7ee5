// SPDX-License-Identifier: MIT
#include "track/hazards/bus.h"

#include <cmath>

#include "track/arrival.h"
#include "track/roll_stone.h"

namespace hazards {

// Runs the bus from waiting to put away, and animates it while it stands. Meeting a volume only
// sets flags, which the per-frame move reads to drive, sound the horn and hide the bus. The engine
// effect shares no state with this: it tells standing from driving by its own object's position
// between frames.
bool Bus::arm(RollStone& car, int) {
  tr::GameObject* volume = childOf(childOf(car.surprizeTriggerPositionBus.get(), kGroup), 0);
  // Nothing is switched on until every piece is found.
  if (!car.rollingBus || !car.busdestPoint || !volume) {
    missing("the level has no bus, no bus destination or no \"Bus\" volume");
    return false;
  }
  car.rollingBus->setActive(true);
  volume->setActive(true);
  return true;
}

void Bus::meet(RollStone&, const tr::GameObject& volume) {
  if (volume.compareTag(kTrigger)) driving_ = true;
  if (volume.compareTag(kObstacle)) collided_ = true;
}

void Bus::move(RollStone& car) {
  if (!driving_ || collided_) return;
  tr::GameObject* bus = car.rollingBus.get();
  tr::GameObject* dest = car.busdestPoint.get();
  if (!bus || !dest || !bus->activeSelf()) return;
  tr::Transform& t = bus->transform();
  const tr::Vec3 goal = dest->transform().position();
  const float left = glm::length(goal - t.position());
  // The full distance is taken on the first driving frame, before any movement. With 60 units to
  // go, the horn sounds at once and again when fewer than 30 are left.
  if (horns_ == 0) run_ = left;
  if (horns_ == 0 || (horns_ == 1 && left < 0.5f * run_)) {
    ++horns_;
    sound(bus);
  }
  t.setPosition(tr::math::moveTowards(t.position(), goal, speed_ * car.engine().time().deltaTime));
  // Hiding the bus also ends the drive: driving_ stays true, but the activeSelf test above then
  // returns early.
  if (track::sameCell(t.position(), goal)) bus->setActive(false);
}

}  // namespace hazards

namespace {

constexpr float kTwoPi = 6.2831853f;
constexpr float kTremble = 0.012f;                // m up and down, at the engine's beat
constexpr float kBeat = 11.f;                     // Hz
constexpr float kSway = 0.3f;                     // degrees of roll, slower
constexpr float kSwayRate = 3.5f;                 // Hz
constexpr tr::Vec3 kPuffDrift{0.f, 0.8f, -0.6f};  // m a puff rises and trails over its life
constexpr float kPuffSize = 0.55f;                // its largest scale

}  // namespace

void BusEngine::start() {
  // idle() offsets from this saved position, not the current one, so the tremble never builds up.
  if (tr::GameObject* b = body.get()) bodyAt_ = b->transform().localPosition();
  last_ = transform().position();
}

void BusEngine::update() {
  // Standing where it stood last frame: the engine idles. Once it drives, the body rides still.
  const tr::Vec3 at = transform().position();
  const bool standing = glm::distance(at, last_) < 1e-3f;
  last_ = at;
  if (standing) {
    idle(static_cast<float>(engine().time().time));
  } else if (running_) {
    // Reached only on the first moving frame after standing; later frames leave the body alone.
    rest();
  }
  running_ = standing;
}

void BusEngine::idle(float t) {
  if (tr::GameObject* b = body.get()) {
    b->transform().setLocalPosition(bodyAt_ +
                                    tr::Vec3(0.f, kTremble * std::sin(kTwoPi * kBeat * t), 0.f));
    b->transform().setLocalEulerAngles({0.f, 0.f, kSway * std::sin(kTwoPi * kSwayRate * t)});
  }
  // The puffs leave the tailpipe in turn, grow as they rise, and shrink away.
  const float n = static_cast<float>(puffs.size());
  for (std::size_t i = 0; i < puffs.size(); ++i) {
    tr::GameObject* p = puffs[i].get();
    if (!p) continue;
    // Spaces the puffs evenly over one life: with three at t = 0, life is 0, 1/3 and 2/3.
    const float life = std::fmod(t + kPuffLife * static_cast<float>(i) / n, kPuffLife) / kPuffLife;
    p->setActive(true);
    p->transform().setLocalPosition(tailpipe + kPuffDrift * life);
    // Scale goes from 0.05 to 0.6 at mid-life and back, so the jump to the tailpipe comes at the
    // smallest size.
    p->transform().setLocalScale(tr::Vec3(kPuffSize * std::sin(3.14159265f * life) + 0.05f));
  }
}

void BusEngine::rest() {
  if (tr::GameObject* b = body.get()) {
    b->transform().setLocalPosition(bodyAt_);
    b->transform().setLocalEulerAngles(tr::Vec3(0.f));
  }
  for (const tr::ObjectRef& p : puffs) tr::setActive(p, false);
}
