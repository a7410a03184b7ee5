// SPDX-License-Identifier: MIT
#pragma once
// `threeroads --events`: the analytics log as a table, then the count of each event.
#include <ostream>

#include "platform/analytics.h"

namespace app {

void printEventTable(const tr::EventLogReading& reading, std::ostream& out);

}  // namespace app
