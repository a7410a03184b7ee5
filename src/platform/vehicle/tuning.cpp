#include <cmath>

#include "platform/assets.h"
#include "platform/json.h"
#include "platform/vehicle.h"

namespace tr {

namespace {

// The first member that makes the tuning unusable, or "".
std::string check(const CarTuning& t) {
  struct Positive {
    const char* name;
    float value;
  };
  for (Positive p :
       {Positive{"mass", t.mass}, Positive{"maxEngineTorque", t.maxEngineTorque},
        Positive{"peakTorqueRpm", t.peakTorqueRpm}, Positive{"idleRpm", t.idleRpm},
        Positive{"maxRpm", t.maxRpm}, Positive{"finalDrive", t.finalDrive},
        Positive{"reverseRatio", t.reverseRatio}, Positive{"topSpeedKmh", t.topSpeedKmh},
        Positive{"reverseTopSpeedKmh", t.reverseTopSpeedKmh},
        Positive{"wheelRadius", t.wheelRadius}, Positive{"suspensionRest", t.suspensionRest},
        Positive{"springStiffness", t.springStiffness}, Positive{"grip", t.grip},
        Positive{"steerSpeed", t.steerSpeed}, Positive{"fuelCapacity", t.fuelCapacity}}) {
    if (!(p.value > 0.f) || !std::isfinite(p.value)) {
      return std::string(p.name) + " must be a positive number";
    }
  }
  struct NonNegative {
    const char* name;
    float value;
  };
  for (NonNegative n :
       {NonNegative{"brakeForce", t.brakeForce}, NonNegative{"handbrakeForce", t.handbrakeForce},
        NonNegative{"maxSteerAngle", t.maxSteerAngle},
        NonNegative{"highSpeedSteerAngle", t.highSpeedSteerAngle},
        NonNegative{"damping", t.damping}, NonNegative{"handbrakeGrip", t.handbrakeGrip},
        NonNegative{"airDrag", t.airDrag}, NonNegative{"rollingResistance", t.rollingResistance},
        NonNegative{"fuelPerSecond", t.fuelPerSecond},
        NonNegative{"idleFuelPerSecond", t.idleFuelPerSecond}}) {
    if (!(n.value >= 0.f) || !std::isfinite(n.value)) {
      return std::string(n.name) + " must not be negative";
    }
  }
  if (t.gearRatios.empty()) return "gearRatios must hold at least one gear";
  for (std::size_t i = 0; i < t.gearRatios.size(); ++i) {
    if (!(t.gearRatios[i] > 0.f)) {
      return "gearRatios[" + std::to_string(i) + "] must be a positive number";
    }
  }
  if (!(t.idleRpm < t.shiftDownRpm && t.shiftDownRpm < t.shiftUpRpm && t.shiftUpRpm <= t.maxRpm)) {
    return "shiftDownRpm and shiftUpRpm must lie between idleRpm and maxRpm, in that order";
  }
  if (t.maxSteerAngle > 60.f) return "maxSteerAngle must be at most 60 degrees";
  return "";
}

}  // namespace

LoadedTuning parseCarTuning(std::string_view text, const std::string& origin) {
  LoadedTuning out;
  CarTuning scratch;
  std::string error;
  if (!readJson(text, scratch, &error)) {
    out.error = origin + ": " + error + "; the built-in tuning is used";
    return out;
  }
  if (std::string bad = check(scratch); !bad.empty()) {
    out.error = origin + ": " + bad + "; the built-in tuning is used";
    return out;
  }
  out.tuning = std::move(scratch);
  return out;
}

LoadedTuning loadCarTuning(int index) {
  const std::string file = "cars/car" + std::to_string(index) + ".json";
  std::string error;
  auto text = readAsset(file, &error);
  if (!text) {
    LoadedTuning out;
    out.error = error + "; the built-in tuning is used";
    return out;
  }
  return parseCarTuning(*text, assetPath(file).string());
}

}  // namespace tr
