// SPDX-License-Identifier: MIT
#pragma once
// The settings screen's display page (full screen, frame rate, render scale) and controls page
// (a row of two keys per driving action, the reset, the status line).
#include "platform/engine.h"

namespace content {

// Inside `page`, driving a DisplaySettings added to `managerObject`.
void buildDisplayRows(tr::Scene& s, tr::GameObject& page, tr::GameObject& managerObject);
// Inside `page`, driving a KeyBindingSettings added to `managerObject`.
void buildKeyRows(tr::Scene& s, tr::GameObject& page, tr::GameObject& managerObject);

}  // namespace content
