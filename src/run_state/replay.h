// SPDX-License-Identifier: MIT
#pragma once
// A run of a level (or a free ride) as the inputs the game read, frame by frame, with what is
// needed to play it again exactly: the level, the car, the preference values the game scene reads,
// where the random numbers and the clocks stood, the screen, the build and its level data. It is
// kept as a small binary file; docs/replay-format.md describes the layout.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine.h"

struct ReplayFrame {
  std::uint32_t frame = 0;  // from the run's first frame, 0
  std::vector<tr::InputEvent> events;
};

struct ReplayOutcome {
  bool decided = false;  // the run completed or failed; otherwise it was left (or a free ride)
  bool completed = false;
  float seconds = 0.f;          // from the countdown's start to the outcome (or to the end)
  int countdown = 0;            // the level's countdown in seconds
  std::uint64_t worldHash = 0;  // of the game scene at the last frame
  std::uint32_t frames = 0;     // frames played
};

// Where the player's car was, for a ghost to drive the run again beside a later one.
struct GhostPose {
  tr::Vec3 position{0.f};  // kept to the centimetre
  tr::Quat rotation{1.f, 0.f, 0.f, 0.f};
};

struct Replay {
  static constexpr int kFormatVersion = 1;
  // Runs longer than this (two hours at 60 frames a second) keep their first two hours.
  static constexpr std::uint32_t kMaxFrames = 2u * 60u * 60u * 60u;

  std::string gameVersion;
  std::string levelData;  // the hash of the level data, 16 hex digits
  int level = 0;
  int mode = 2;
  int car = 0;
  bool music = true;  // the player's switches, which the scene reads as it starts
  bool sound = true;
  bool desktop = false;  // the desktop profile (the phone's otherwise)
  tr::RandomState random;
  tr::EngineClock clock;
  tr::ScreenInfo screen;
  std::vector<std::pair<std::string, int>> intPrefs;
  std::vector<std::pair<std::string, std::string>> textPrefs;
  ReplayOutcome outcome;
  std::vector<ReplayFrame> frames;  // only frames that had events, in order
  // The car's pose every kPoseInterval seconds of game time from the countdown's start (empty
  // for a free ride, or a run whose car never started).
  static constexpr float kPoseInterval = 1.f / 12.f;
  std::vector<GhostPose> poses;
};

std::string encodeReplay(const Replay& replay);

// The replay in `bytes`, or the reason it cannot be read ("truncated", "not a replay", ...).
struct DecodedReplay {
  std::optional<Replay> replay;
  std::string error;
};
DecodedReplay decodeReplay(std::string_view bytes);

// The world hash as 16 hex digits, as the drive protocol and the JSON lines print it.
std::string hexHash(std::uint64_t hash);

// The hash (16 hex digits) of the data a run of `environment` with car `car` is built from: the
// level table, the environment's track and levels, the car's tuning. A replay made over other
// data cannot play the same run; "" with *error when a file cannot be read.
std::string levelDataHash(const std::string& environment, int car, std::string* error);
