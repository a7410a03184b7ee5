// JSON records read from outside: the level time and score tables (the preference store and
// remote configuration hold them), car tunings and level marker files. The first byte picks
// the record; whatever the text, reading fails cleanly or gives values the game can use.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "content/level_markers.h"
#include "fuzz_support.h"
#include "platform/vehicle.h"
#include "run_state/saved_texts.h"
#include "services/level_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quietLog();
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 4) {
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
      if (t.error.empty() != t.tuning.has_value()) fuzz::broken("a tuning both used and refused");
      break;
    }
    default: {
      content::LevelMarkerFile m = content::parseLevelMarkers(text, "game_scene.json");
      for (const auto& level : m.levels) {
        for (const tr::Vec3* p : {&level.start, &level.restart, &level.destination}) {
          if (!std::isfinite((*p).x) || !std::isfinite((*p).y) || !std::isfinite((*p).z)) {
            fuzz::broken("a marker that is not finite");
          }
        }
      }
      break;
    }
  }
  return 0;
}
