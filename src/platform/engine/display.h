// SPDX-License-Identifier: MIT
#pragma once
// How the window shows the game, as the player chose it: full screen, the frame rate and the 3D
// view's resolution. The settings screen asks for a change; the window (when there is one)
// applies it and reports what it shows, full screen toggled by F11 included.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tr {

// Vertical sync (60 frames a second where the driver cannot sync), or a cap of the game's own.
enum class FrameRate { Vsync, Fps30, Fps60, Uncapped };

struct DisplayChoices {
  bool fullscreen = false;
  FrameRate frameRate = FrameRate::Vsync;
  int renderScale = 0;  // the 3D view's share of the window in percent; 0 automatic
  bool operator==(const DisplayChoices&) const = default;
};

// Percentages the settings screen steps through, after automatic (0).
inline constexpr int kRenderScaleSteps[] = {50, 60, 70, 80, 90, 100};
// The next step above or below `percent` (automatic lies below 50); `percent` itself at the ends.
int stepRenderScale(int percent, int direction);
// The frame rate after or before `rate` in the order the settings screen shows them.
FrameRate stepFrameRate(FrameRate rate, int direction);

// The stored forms: "vsync", "30", "60", "uncapped"; "auto" or a percentage.
std::string_view frameRateText(FrameRate rate);
std::optional<FrameRate> parseFrameRate(std::string_view text);
std::string renderScaleText(int percent);
// A whole percentage from 25 to 100, or "auto".
std::optional<int> parseRenderScale(std::string_view text);

// The rate a windowed loop waits out a frame to: the player's cap, unless the screen asks for
// fewer frames (a still menu); 0 waits for nothing. With vertical sync it is 60, which the wait
// skips when the swap has already waited.
int frameCap(FrameRate rate, int screenRate);

class Display {
 public:
  const DisplayChoices& choices() const { return choices_; }
  // Asks for `c`: kept, and handed to the window when one is open.
  void choose(const DisplayChoices& c);
  // What the window shows now.
  void shown(const DisplayChoices& c) { choices_ = c; }
  void setApplier(std::function<void(const DisplayChoices&)> apply) { apply_ = std::move(apply); }

 private:
  DisplayChoices choices_;
  std::function<void(const DisplayChoices&)> apply_;
};

}  // namespace tr
