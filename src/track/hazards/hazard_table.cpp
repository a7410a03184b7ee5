// SPDX-License-Identifier: MIT
#include "track/hazards/hazard_table.h"

#include "run_state/local_storage.h"
#include "track/hazards/bus.h"
#include "track/hazards/stone.h"
#include "track/hazards/tree.h"

namespace hazards {

namespace {

template <class Kind>
std::unique_ptr<Hazard> made() {
  return std::make_unique<Kind>();
}

// A kind's row: its name, its rules and its obstacle come from its own class, so they cannot
// be paired wrongly.
template <class Kind>
constexpr HazardKind row(Environment environment, std::string_view remoteKey,
                         std::string (*storedOdds)()) {
  return {Kind::kName, environment, remoteKey, storedOdds, Kind::kObstacle, &made<Kind>};
}

// The keys cross on purpose, as the remote configuration fills them: the tree (a country
// hazard) takes the odds stored from "city_prob", the bus (a city one) those from "country_prob".
const HazardKind kTable[] = {
    row<Stone>(Environment::Mountain, "mountain_prob", &LocalStorage::getMountainProb),
    row<Tree>(Environment::Country, "city_prob", &LocalStorage::getCityProb),
    row<Bus>(Environment::City, "country_prob", &LocalStorage::getCountryProb),
};

}  // namespace

std::span<const HazardKind> hazardTable() {
  return kTable;
}

const HazardKind* hazardNamed(std::string_view name) {
  for (const HazardKind& k : kTable) {
    if (k.name == name) return &k;
  }
  return nullptr;
}

}  // namespace hazards
