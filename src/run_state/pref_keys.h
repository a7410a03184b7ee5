// SPDX-License-Identifier: MIT
#pragma once
// The preference keys the game stores its progress and choices under. The texts are the saved
// data's own: changing one loses what players have saved under it.
#include <string>
#include <string_view>

namespace pref {

// The level being played, its mode and what the player chose for it.
inline constexpr std::string_view kLevelNo = "LevelNo";  // 1 … 30 (free rides: 1, 4, 9)
inline constexpr std::string_view kMode = "Mode";        // 1 free ride, 2 timed level
inline constexpr std::string_view kCarSpawnIndex = "carSpawnIndex";  // the garage's car
inline constexpr std::string_view kLastLevel = "LastLevel";          // the last timed level started
inline constexpr std::string_view kLevelOn = "LevelOn";              // the highest level unlocked
inline constexpr std::string_view kCoins = "COINS";
inline constexpr std::string_view kFirstRate = "FirstRate";  // 1 once the rate prompt showed
inline constexpr std::string_view kStageOn = "StageOn";      // the level page last played from

// The garage.
inline constexpr std::string_view kFirstCoin = "FIRSTCOIN";  // 1 once the starting coins were given
// 10 when car `index` of the garage is unlocked (car 0 always is).
inline constexpr std::string_view kCarUnlockedPrefix = "CAR_UNLOCKED_";
inline std::string carUnlocked(int index) {
  return std::string(kCarUnlockedPrefix) + std::to_string(index);
}

// First launch and the store build.
inline constexpr std::string_view kFirstLaunch = "isFirstLaunch";  // 1 from the first launch on
inline constexpr std::string_view kBuildType = "BUILD_TYPE";  // the store build ("google", ...)

// Menus and settings.
inline constexpr std::string_view kScreenNo = "Screen_no";  // 0 garage, 1 level selection
inline constexpr std::string_view kSound = "Sound";         // 0 on, 1 off
inline constexpr std::string_view kMusic = "Music";         // 0 on, 1 off
// Tenths each volume is turned down from full: 0 (and absent) full, 10 silent.
inline constexpr std::string_view kMasterVolumeDown = "MasterVolumeDown";
inline constexpr std::string_view kMusicVolumeDown = "MusicVolumeDown";
inline constexpr std::string_view kEffectsVolumeDown = "EffectsVolumeDown";

// Driving controls.
inline constexpr std::string_view kDefault = "Default";  // 0 buttons, 1 steering wheel
inline constexpr std::string_view kToggleSteeringOptions = "toggleSteeringOptions";
inline constexpr std::string_view kKeyHintsSeen =
    "KeyHintsSeen";  // 1 once a desktop run showed them
// The keys of each driving action: "Key" and the action's name ("KeySteerLeft"), a text of
// the keys' names ("left,a"; absent: the default keys).
inline constexpr std::string_view kKeyBindingPrefix = "Key";

// The display, as the settings screen chose it (texts; absent: the settings file's).
inline constexpr std::string_view kFrameRate = "FrameRate";      // "vsync", "30", "60", "uncapped"
inline constexpr std::string_view kRenderScale = "RenderScale";  // "auto" or a percentage

// Saved car placements (texts in the placement form of saved_texts.h).
inline constexpr std::string_view kCheckPoint = "CheckPoint";    // the last checkpoint passed
inline constexpr std::string_view kCheckPoint1 = "CheckPoint1";  // kept for a revive
inline constexpr std::string_view kCheckPoint2 = "CheckPoint2";  // kept on game over
inline constexpr std::string_view kWrong = "WRONG";  // 1 where the level checks for wrong turns

// Level tables and remote configuration (JSON texts).
inline constexpr std::string_view kTimeValue = "TIMEVALUE";
inline constexpr std::string_view kScoreValue = "SCOREVALUE";
inline constexpr std::string_view kConfigValue = "CONFIGVALUE";
inline constexpr std::string_view kMountain = "MOUNTAIN";
inline constexpr std::string_view kCity = "CITY";
inline constexpr std::string_view kCountry = "COUNTRY";

// Each level's best completion: its time in hundredths of a second (0: never completed) and its
// medal (0 none, 1 bronze, 2 silver, 3 gold), under "BestTime_<n>" and "Medal_<n>".
inline constexpr std::string_view kBestTimePrefix = "BestTime_";
inline constexpr std::string_view kMedalPrefix = "Medal_";
inline std::string bestTime(int level) {
  return std::string(kBestTimePrefix) + std::to_string(level);
}
inline std::string medal(int level) {
  return std::string(kMedalPrefix) + std::to_string(level);
}

// The ghost of a level's best run: 0 shown (as a fresh install has it), 1 hidden.
inline constexpr std::string_view kGhostCar = "GhostCar";

// Retention analytics.
inline constexpr std::string_view kStartDateTime = "STARTDT";
inline constexpr std::string_view kDay1 = "DAY1";
inline constexpr std::string_view kDay7 = "DAY7";
inline constexpr std::string_view kDay15 = "DAY15";
inline constexpr std::string_view kDay30 = "DAY30";

}  // namespace pref
