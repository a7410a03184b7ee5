// SPDX-License-Identifier: MIT
#pragma once
// The failure panels' line that tells the player why the run ended.
#include "run_state/fail_cause.h"

const char* failCauseLine(FailCause cause);
