// SPDX-License-Identifier: MIT
#pragma once
// The retention days: "D1", "D7", "D15" and "D30" are each logged once per installation, on a
// launch that falls on that whole day of elapsed time since the first launch.
#include "platform/analytics.h"
#include "platform/clock.h"

// What a launch logged, for the caller and the tests.
enum class RetentionOutcome { FirstLaunch, Logged, Nothing };

// Reads and writes "STARTDT" and the day flags of the preference store. A start date that does
// not parse back counts as a first launch (said once on stderr, as it is written again).
RetentionOutcome logRetentionDays(const tr::LocalDateTime& now, tr::Analytics& analytics);
