// SPDX-License-Identifier: MIT
#include "run_state/replay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>

namespace {

using Kind = tr::InputEvent::Kind;

// Builds one input event with defaults for whatever a case does not care about. The tests below
// encode replays made of such events, then decode the bytes as they are or after damaging them.
// Where damage should be caught by something other than the checksum, the bytes are sealed again
// first.
tr::InputEvent event(Kind kind, int code = 0, int detail = 0, tr::Vec3 value = tr::Vec3(0.f),
                     std::string name = {}) {
  return tr::InputEvent::of(kind, code, detail, value, std::move(name));
}

// A replay with every kind of input, more names than fit the short form, a frame with more
// events than fit it, and gaps between frames of every size.
Replay everything() {
  Replay r;
  r.gameVersion = "1.2.3";
  r.levelData = "00112233aabbccdd";
  r.level = 17;
  r.mode = 2;
  r.car = 3;
  r.sound = false;
  r.desktop = true;
  r.random = {42u, 123456789ull};
  r.clock = {123.25, 130.5, 122.0, 7400, 1.f, 0.0125f};
  r.screen = {1280, 720, 96.f};
  r.intPrefs = {{"LevelNo", 17}, {"COINS", -5}};
  r.textPrefs = {{"TIMEVALUE", "[{\"level\":\"l1\",\"time\":\"01:20\"}]"}, {"CITY", ""}};
  r.outcome = {true, true, 88.55f, 120, 0xfedcba9876543210ull, 300000};
  // Only some fields are set, so untouched ones are written and read at their defaults too.
  tr::PadState pad;
  pad.connected = true;
  pad.handbrake = true;
  pad.stickX = -0.25f;
  pad.accelerator = 0.75f;
  tr::InputEvent padEvent = event(Kind::Pad);
  padEvent.pad = pad;
  r.frames.push_back({0,
                      {event(Kind::Key, 52, 1), event(Kind::MouseButton, 2, 0),
                       event(Kind::MousePosition, 0, 0, {12.5f, -3.f, 0.f}),
                       event(Kind::Touch, -7, 3, {1e9f, 2.f, 0.f}),
                       event(Kind::Acceleration, 0, 0, {0.1f, -9.81f, 1e-30f}), padEvent,
                       event(Kind::AppPause, 0, 1), event(Kind::FrameTime, 0, 0, {0.05f, 0, 0})}});
  // Twenty axis events, each with a name of its own, plus a pointer event make 21 events in one
  // frame.
  ReplayFrame many{1, {}};
  for (int i = 0; i < 20; ++i) {
    many.events.push_back(event(Kind::Axis, 0, 0, {0.01f * static_cast<float>(i) - 0.1f, 0, 0},
                                "Axis" + std::to_string(i)));
  }
  many.events.push_back(event(Kind::Pointer, 1, 4, {640.f, 360.f, 0.f}, "GameScene/17/0/2"));
  r.frames.push_back(many);
  // Jumps 129 frames ahead and uses a name already seen in frame 1, so a repeated name is covered
  // as well.
  r.frames.push_back({130, {event(Kind::Axis, 0, 0, {-1.f, 0, 0}, "Axis3")}});
  // The largest gap, ending at the last frame the outcome's count of 300000 allows.
  r.frames.push_back({299999, {event(Kind::Axis, 0, 0, {-1.f, 0, 0}, "Axis3")}});
  for (int i = 0; i < 40; ++i) {
    const float t = static_cast<float>(i);
    // Each pose moves on by 1.5 in x and turns about the y axis. The quaternion takes half the
    // angle, so 0.05 per step is a turn of 0.1 radians.
    r.poses.push_back(
        {{812.34f + 1.5f * t, -3.21f, -40.f - t},
         glm::normalize(tr::Quat(std::cos(0.05f * t), 0.f, std::sin(0.05f * t), 0.f))});
  }
  return r;
}

// FNV-1a 64, as the file's checksum.
std::uint64_t checksum(std::string_view bytes) {
  std::uint64_t h = 14695981039346656037ull;
  // Bytes are read as unsigned, since a negative char would be sign-extended and change the upper
  // bits of the hash. The xor comes before the multiply, as FNV-1a requires.
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// `bytes` with its checksum made right again after a change.
std::string resealed(std::string bytes) {
  // The last eight bytes are the stored checksum. They are cut off, the rest is hashed, and the
  // result goes back on with its lowest byte first. The input must hold at least eight bytes.
  bytes.resize(bytes.size() - 8);
  std::uint64_t h = checksum(bytes);
  for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<char>((h >> (8 * i)) & 0xffu));
  return bytes;
}

}  // namespace

// Inputs must come back exactly, since a run played again from them depends on every value. Poses
// are stored less precisely and are compared within a tolerance.
TEST(Replay, EveryInputAndEveryHeaderFieldReadsBackAsItWasWritten) {
  const Replay r = everything();
  const std::string bytes = encodeReplay(r);
  DecodedReplay d = decodeReplay(bytes);
  ASSERT_TRUE(d.replay) << d.error;
  const Replay& back = *d.replay;
  EXPECT_EQ(back.gameVersion, r.gameVersion);
  EXPECT_EQ(back.levelData, r.levelData);
  EXPECT_EQ(std::tie(back.level, back.mode, back.car), std::tie(r.level, r.mode, r.car));
  EXPECT_EQ(std::tie(back.music, back.sound, back.desktop), std::tie(r.music, r.sound, r.desktop));
  EXPECT_EQ(back.random.seed, r.random.seed);
  EXPECT_EQ(back.random.draws, r.random.draws);
  EXPECT_EQ(back.clock.time, r.clock.time);
  EXPECT_EQ(back.clock.unscaledTime, r.clock.unscaledTime);
  EXPECT_EQ(back.clock.fixedTime, r.clock.fixedTime);
  EXPECT_EQ(back.clock.frameCount, r.clock.frameCount);
  EXPECT_EQ(back.clock.fixedAccumulator, r.clock.fixedAccumulator);
  EXPECT_EQ(std::tie(back.screen.width, back.screen.height, back.screen.dpi),
            std::tie(r.screen.width, r.screen.height, r.screen.dpi));
  EXPECT_EQ(back.intPrefs, r.intPrefs);
  EXPECT_EQ(back.textPrefs, r.textPrefs);
  EXPECT_EQ(back.outcome.completed, r.outcome.completed);
  EXPECT_EQ(back.outcome.seconds, r.outcome.seconds);
  EXPECT_EQ(back.outcome.countdown, r.outcome.countdown);
  EXPECT_EQ(back.outcome.worldHash, r.outcome.worldHash);
  EXPECT_EQ(back.outcome.frames, r.outcome.frames);
  ASSERT_EQ(back.frames.size(), r.frames.size());
  for (std::size_t i = 0; i < r.frames.size(); ++i) {
    EXPECT_EQ(back.frames[i].frame, r.frames[i].frame);
    EXPECT_EQ(back.frames[i].events, r.frames[i].events) << "frame record " << i;
  }
  ASSERT_EQ(back.poses.size(), r.poses.size());
  for (std::size_t i = 0; i < r.poses.size(); ++i) {
    EXPECT_LT(glm::length(back.poses[i].position - r.poses[i].position), 0.01f) << "pose " << i;
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // ignored.
    EXPECT_GT(std::abs(glm::dot(back.poses[i].rotation, r.poses[i].rotation)), 0.9999f) << i;
  }
  // Encoding the decoded replay again must give the same bytes, which also covers fields not
  // compared one by one above.
  EXPECT_EQ(encodeReplay(back), bytes);
}

TEST(Replay, AnAxisMovingALittleEachFrameTakesAFewBytesAFrame) {
  Replay r = everything();
  r.frames.clear();
  r.outcome.frames = 7200;  // two minutes
  for (std::uint32_t f = 0; f < 7200; ++f) {
    // The steering changes by at most 0.005 from one frame to the next.
    const float steer = 0.5f * std::sin(static_cast<float>(f) * 0.01f);
    r.frames.push_back({f, {event(Kind::Axis, 0, 0, {steer, 0, 0}, "Horizontal")}});
  }
  // The limit is 43200 bytes for the whole file, header, preferences and poses included. The name
  // "Horizontal" alone is ten characters, so it can't be spelled out in every frame.
  EXPECT_LT(encodeReplay(r).size(), 7200u * 6u);
}

TEST(Replay, WhatIsNotAWholeReplayOfThisFormatIsRefusedWithTheReason) {
  const std::string good = encodeReplay(everything());
  std::string otherFormat = good;
  // The format's version follows the eight characters of the magic.
  otherFormat[8] = 2;
  std::string flipped = good;
  // Flips one bit in the middle and leaves the old checksum in place, so the two no longer match.
  flipped[good.size() / 2] ^= 0x10;
  std::string inconsistent = good;
  inconsistent.insert(inconsistent.size() - 8, "x");  // a byte the layout has no place for
  const struct {
    const char* what;
    std::string bytes;
    const char* says;
  } cases[] = {
      {"empty", "", "not a replay"},
      {"text", "{\"level\":4}", "not a replay"},
      {"the magic alone", "TRREPLAY", "truncated"},
      {"another format", resealed(otherFormat), "format is version 2"},
      {"a flipped bit", flipped, "checksum"},
      {"cut short", good.substr(0, good.size() - 20), "checksum"},
      {"an extra byte", resealed(inconsistent), "do not add up"},
  };
  for (const auto& c : cases) {
    DecodedReplay d = decodeReplay(c.bytes);
    EXPECT_FALSE(d.replay) << c.what;
    EXPECT_NE(d.error.find(c.says), std::string::npos) << c.what << ": " << d.error;
  }
}

TEST(Replay, NoPrefixOrDamageWithAGoodChecksumReadsAsAReplayOrCrashes) {
  const std::string good = encodeReplay(everything());
  // Stops one byte short of the full contents, since the uncut replay would rightly be accepted.
  for (std::size_t n = 0; n + 8 < good.size(); ++n) {
    // Cut after n bytes of contents, sealed again: only the layout can tell it is short.
    std::string cut = good.substr(0, n) + std::string(8, '\0');
    // The eight zero bytes only make room: resealing cuts them off and puts the checksum of the
    // shortened contents there.
    EXPECT_FALSE(decodeReplay(resealed(cut)).replay) << "cut at " << n;
  }
  // Begins past the magic and the version byte, so that the damage lands in the fields behind
  // them, and stops before the checksum. Every third byte is tried, one at a time on a fresh copy.
  for (std::size_t at = 10; at + 8 < good.size(); at += 3) {
    std::string damaged = good;
    damaged[at] = static_cast<char>(0xff);
    (void)decodeReplay(resealed(damaged));  // reads or not, but ends, within its bytes
  }
}

TEST(Replay, TheLevelDataHashFollowsTheEnvironmentAndTheCar) {
  std::string error;
  // The hash is text of 16 characters. The same inputs must give the same text again, and changing
  // either the environment or the car must change it.
  const std::string city0 = levelDataHash("city", 0, &error);
  ASSERT_EQ(city0.size(), 16u) << error;
  EXPECT_EQ(levelDataHash("city", 0, &error), city0);
  EXPECT_NE(levelDataHash("city", 1, &error), city0);
  EXPECT_NE(levelDataHash("country", 0, &error), city0);
  // An unknown environment gives an empty hash and an error that names it.
  EXPECT_EQ(levelDataHash("moon", 0, &error), "");
  EXPECT_NE(error.find("moon"), std::string::npos) << error;
}
