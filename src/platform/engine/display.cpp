// SPDX-License-Identifier: MIT
#include "platform/engine/display.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace tr {

namespace {
// Steps the display settings through their choices, converts them to and from their stored text,
// and turns a frame-rate choice into a cap. This order drives both stepping and parsing, so a rate
// left out of it could be neither reached nor read back. Display keeps the current choices and
// hands requests to the applier when one is set.
constexpr FrameRate kRateOrder[] = {FrameRate::Vsync, FrameRate::Fps30, FrameRate::Fps60,
                                    FrameRate::Uncapped};
}  // namespace

// `percent` need not be a step itself: from 75, up gives 80 and down gives 70; from 50, down gives
// 0, automatic.
int stepRenderScale(int percent, int direction) {
  if (direction > 0) {
    for (int s : kRenderScaleSteps) {
      if (s > percent) return s;
    }
    return percent;
  }
  if (direction < 0) {
    for (auto it = std::rbegin(kRenderScaleSteps); it != std::rend(kRenderScaleSteps); ++it) {
      if (*it < percent) return *it;
    }
    return 0;
  }
  return percent;
}

FrameRate stepFrameRate(FrameRate rate, int direction) {
  const auto* at = std::find(std::begin(kRateOrder), std::end(kRateOrder), rate);
  const auto i = static_cast<int>(at - std::begin(kRateOrder));
  const int n = static_cast<int>(std::size(kRateOrder));
  const int next = std::clamp(i + (direction > 0 ? 1 : direction < 0 ? -1 : 0), 0, n - 1);
  return kRateOrder[next];
}

std::string_view frameRateText(FrameRate rate) {
  switch (rate) {
    case FrameRate::Fps30:
      return "30";
    case FrameRate::Fps60:
      return "60";
    case FrameRate::Uncapped:
      return "uncapped";
    case FrameRate::Vsync:
      break;
  }
  return "vsync";
}

std::optional<FrameRate> parseFrameRate(std::string_view text) {
  for (FrameRate r : kRateOrder) {
    if (frameRateText(r) == text) return r;
  }
  return std::nullopt;
}

std::string renderScaleText(int percent) {
  return percent == 0 ? "auto" : std::to_string(percent);
}

std::optional<int> parseRenderScale(std::string_view text) {
  if (text == "auto") return 0;
  int percent = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), percent);
  // The whole text must be used up, so "80%" is refused, as are empty text and numbers too large
  // for an int.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (percent < 25 || percent > 100) return std::nullopt;
  return percent;
}

int frameCap(FrameRate rate, int screenRate) {
  const int cap = rate == FrameRate::Fps30 ? 30 : rate == FrameRate::Uncapped ? 0 : 60;
  // The screen's rate only lowers the cap: 10 turns 60 or uncapped into 10, while 50 leaves a cap
  // of 30 alone.
  if (screenRate > 0 && screenRate < 60) return cap == 0 ? screenRate : std::min(cap, screenRate);
  return cap;
}

void Display::choose(const DisplayChoices& c) {
  choices_ = c;
  if (apply_) apply_(c);
}

}  // namespace tr
