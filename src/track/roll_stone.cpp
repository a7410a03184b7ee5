// SPDX-License-Identifier: MIT
#include "track/roll_stone.h"

#include "platform/log.h"
#include "platform/physics.h"
#include "run_state/run_state.h"
#include "track/hazards/hazard_table.h"

// Picks the level's hidden hazard and runs it. The constructor makes one object per table row, in
// table order, so a row's offset in the table indexes both hazards_ and armed_. start() finds the
// hazard the level names, draws against its odds and tries to arm it. Trigger contacts and frame
// ticks then go to the whole list, and the getters read their answers from the same objects.
RollStone::RollStone() {
  for (const hazards::HazardKind& k : hazards::hazardTable()) hazards_.push_back(k.make());
  armed_.assign(hazards_.size(), false);
}

bool RollStone::arms(const std::string& probability, tr::Random& random) {
  if (probability == "0") return false;
  if (probability == "0.5") return random.range(0, 2) == 1;
  return true;
}

bool RollStone::armed(std::string_view kind) const {
  const hazards::HazardKind* k = hazards::hazardNamed(kind);
  // The index is the pointer's distance from the first row, so hazardNamed must return a row of
  // this very table.
  return k && armed_[static_cast<std::size_t>(k - hazards::hazardTable().data())];
}

template <class Kind>
const Kind& RollStone::kind() const {
  // The table makes each row's rules from the class that gives the row its name.
  if (const hazards::HazardKind* k = hazards::hazardNamed(Kind::kName)) {
    return static_cast<const Kind&>(
        *hazards_[static_cast<std::size_t>(k - hazards::hazardTable().data())]);
  }
  static const Kind none;  // a kind the table does not hold: never armed
  return none;
}

bool RollStone::busCollided() const {
  return kind<hazards::Bus>().collided();
}

bool RollStone::buscollisionStart() const {
  return kind<hazards::Bus>().driving();
}

bool RollStone::startfallingtree() const {
  return kind<hazards::Tree>().falling();
}

float RollStone::fallFrames() const {
  return kind<hazards::Tree>().frames();
}

void RollStone::start() {
  // The level's row names the surprise it hides; the table, what arms it.
  const std::string& name = runState().level.hazard;
  if (name.empty()) return;
  const hazards::HazardKind* kind = hazards::hazardNamed(name);
  if (!kind) {
    tr::log::error("RollStone: level " + std::to_string(runState().level.level) + " hides \"" +
                   name + "\", which is no hazard of the game; nothing is armed");
    return;
  }
  // Stored text replaces these odds unless it is empty. A stored "0.50" matches neither text in
  // arms(), so it arms without a toss.
  std::string odds = "0.5";
  if (std::string stored = kind->storedOdds(); !stored.empty()) odds = stored;
  tr::Random& random = engine().random();
  if (!arms(odds, random)) return;
  randomno_ = random.range(0, 3);
  const auto i = static_cast<std::size_t>(kind - hazards::hazardTable().data());
  // Winning the draw is not enough: what arm() returns decides whether the row counts as armed.
  armed_[i] = hazards_[i]->arm(*this, randomno_);
}

void RollStone::onTriggerEnter(tr::Collider& other) {
  // armed_ is not consulted here, so hazards that are not armed get the contact too.
  for (const auto& h : hazards_) h->meet(*this, other.gameObject());
}

void RollStone::update() {
  for (const auto& h : hazards_) h->move(*this);
}
