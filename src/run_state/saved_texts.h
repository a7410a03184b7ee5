// SPDX-License-Identifier: MIT
#pragma once
// The text forms of saved values: car placements and countdowns.
//
// Placement: x ":" y ":" z "," qx ":" qy ":" qz ":" qw, each number the shortest form of a
// 32-bit float that reads back exactly, with "." as the decimal point whatever the locale.
// Countdown: minutes ":" seconds, each with a leading "0" below 10; seconds may exceed 59 on
// reading ("00:75" is 75 seconds). Either beyond ±1,000,000 does not read.
#include <optional>
#include <string>
#include <string_view>

#include "platform/math.h"

struct Placement {
  tr::Vec3 position{0.f};
  tr::Quat rotation{1.f, 0.f, 0.f, 0.f};
};

std::string formatFloat(float value);
std::optional<float> parseFloat(std::string_view text);

std::string writePlacement(const Placement& p);
// nullopt when the text does not parse (too few pieces, a piece that is not a number).
std::optional<Placement> readPlacement(std::string_view text);

struct Countdown {
  int minutes = 0;
  int seconds = 0;
  int totalSeconds() const { return minutes * 60 + seconds; }
};

std::string writeCountdown(int minutes, int seconds);
std::string writeCountdown(int totalSeconds);  // split into whole minutes and the rest
std::optional<Countdown> readCountdown(std::string_view text);
