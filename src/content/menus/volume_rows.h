// SPDX-License-Identifier: MIT
#pragma once
// The settings screen's three volume rows: a name, a turn-down button, a bar filled to the
// volume with its percentage, and a turn-up button.
#include "platform/engine.h"

namespace content {

// Rows from `topY` down inside `panel`, `gap` apart, driving a VolumeSettings on `managerObject`.
void buildVolumeRows(tr::Scene& s, tr::GameObject& panel, tr::GameObject& managerObject, float topY,
                     float gap);

}  // namespace content
