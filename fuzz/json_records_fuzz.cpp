// SPDX-License-Identifier: MIT
// JSON records read from outside: the level time and score tables (the preference store and
// remote configuration hold them), car tunings, a level file, a track file and the level table.
// The first byte picks the record; whatever the text, reading fails cleanly or gives values the
// game can use.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "content/level_content.h"
#include "content/road/road_data.h"
#include "platform/assets.h"
#include "fuzz_support.h"
#include "platform/vehicle.h"
#include "run_state/level_rules.h"
#include "run_state/saved_texts.h"
#include "services/level_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quietLog();
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 6) {
    case 0:
      for (int index : {-1, 0, 1, 29, 30}) {
        if (auto score = levelScore(text, index); score && *score < 0) {
          fuzz::broken("a negative award");
        }
      }
      break;
    case 1:
      for (int index : {0, 7, 29}) {
        if (auto time = levelTime(text, index)) (void)readCountdown(*time);
      }
      break;
    case 2: {
      tr::LoadedTuning t = tr::parseCarTuning(text, "car.json");
      if (t.error.empty() && !(t.tuning.mass >= 100.f && t.tuning.mass <= 20000.f &&
                               t.tuning.wheelRadius >= 0.1f && t.tuning.wheelRadius <= 1.5f)) {
        fuzz::broken("a tuning out of range was used");
      }
      break;
    }
    case 3: {
      // A level file in place of the city's; the other files are the game's own.
      content::LevelCatalogue levels = content::LevelCatalogue::load(
          [&](const std::string& relative, std::string* error) -> std::optional<std::string> {
            if (relative == "levels/city_levels.json") return text;
            return tr::readAsset(relative, error);
          });
      (void)levels;
      break;
    }
    case 4: {
      std::string error;
      auto track = content::parseTrack(Environment::City, text, "tracks/city.json", &error);
      if (!track && error.empty()) fuzz::broken("a track refused without a reason");
      break;
    }
    default: {
      std::string error;
      LevelTable t = parseLevelTable(text, "level_table.json", &error);
      (void)t.level(1);
      (void)t.forRun(4, 1);
      break;
    }
  }
  return 0;
}
