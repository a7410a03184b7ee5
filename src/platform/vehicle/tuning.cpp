// SPDX-License-Identifier: MIT
#include <cmath>

#include "platform/assets.h"
#include "platform/json.h"
#include "platform/vehicle.h"

namespace tr {

namespace {

// The first member that makes the tuning unusable, or "". Each value must lie in a range a
// road car can have: a finite but absurd one (a mass of 3e38 kg, wheels 10 km across) makes the
// physics blow up or the car float.
std::string check(const CarTuning& t) {
  // One row of the table below. `high` itself is always allowed; only the lower bound can be
  // exclusive.
  struct Range {
    const char* name;
    float value;
    float low, high;
    bool lowIncluded;  // false: the value must be above `low`
    const char* unit;
  };
  // std::to_string writes six decimals, so the trailing zeros are cut: 0.1 comes as "0.100000" and
  // leaves as "0.1".
  auto text = [](float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    // The point stops the cut above from eating a whole number's own zeros: "20000.000000" becomes
    // "20000." and then "20000".
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  };
  // The order matters when several values are bad, since only the first failing row is reported.
  // Units start with a space because they are appended straight to the number.
  const Range ranges[] = {
      {"mass", t.mass, 100.f, 20000.f, true, " kg"},
      {"maxEngineTorque", t.maxEngineTorque, 0.f, 5000.f, false, " N·m"},
      {"peakTorqueRpm", t.peakTorqueRpm, 0.f, 20000.f, false, " rpm"},
      {"idleRpm", t.idleRpm, 0.f, 5000.f, false, " rpm"},
      {"maxRpm", t.maxRpm, 0.f, 20000.f, false, " rpm"},
      {"finalDrive", t.finalDrive, 0.f, 20.f, false, ""},
      {"reverseRatio", t.reverseRatio, 0.f, 20.f, false, ""},
      {"topSpeedKmh", t.topSpeedKmh, 0.f, 500.f, false, " km/h"},
      {"reverseTopSpeedKmh", t.reverseTopSpeedKmh, 0.f, 200.f, false, " km/h"},
      {"brakeForce", t.brakeForce, 0.f, 200000.f, true, " N"},
      {"handbrakeForce", t.handbrakeForce, 0.f, 200000.f, true, " N"},
      {"maxSteerAngle", t.maxSteerAngle, 0.f, 60.f, true, " degrees"},
      {"highSpeedSteerAngle", t.highSpeedSteerAngle, 0.f, 60.f, true, " degrees"},
      {"maxLateralAccel", t.maxLateralAccel, 0.f, 100.f, false, " m/s²"},
      {"steerSpeed", t.steerSpeed, 0.f, 2000.f, false, " degrees a second"},
      {"wheelRadius", t.wheelRadius, 0.1f, 1.5f, true, " m"},
      {"suspensionRest", t.suspensionRest, 0.f, 2.f, false, " m"},
      {"springStiffness", t.springStiffness, 0.f, 1e6f, false, " N/m"},
      {"damping", t.damping, 0.f, 1e6f, true, " N·s/m"},
      {"grip", t.grip, 0.f, 10.f, false, ""},
      {"handbrakeGrip", t.handbrakeGrip, 0.f, 1.f, true, ""},
      {"airDrag", t.airDrag, 0.f, 100.f, true, " N per (m/s)²"},
      {"rollingResistance", t.rollingResistance, 0.f, 10000.f, true, " N per m/s"},
      {"fuelCapacity", t.fuelCapacity, 0.f, 1000.f, false, ""},
      {"fuelPerSecond", t.fuelPerSecond, 0.f, 100.f, true, " a second"},
      {"idleFuelPerSecond", t.idleFuelPerSecond, 0.f, 100.f, true, " a second"},
      {"centerOfMassHeight", t.centerOfMassHeight, -1.f, 2.f, true, " m"},
      {"rollLimit", t.rollLimit, 0.f, 90.f, true, " degrees"},
      {"rollStiffness", t.rollStiffness, 0.f, 1e6f, true, " N·m per degree"},
      {"rollDamping", t.rollDamping, 0.f, 1e6f, true, " N·m per radian a second"},
      {"sound.cylinders", static_cast<float>(t.sound.cylinders), 1.f, 16.f, true, ""},
      {"sound.unevenness", t.sound.unevenness, 0.f, 1.f, true, ""},
      {"sound.exhaustHz", t.sound.exhaustHz, 20.f, 4000.f, true, " Hz"},
      {"sound.intakeHz", t.sound.intakeHz, 20.f, 8000.f, true, " Hz"},
      {"sound.brightness", t.sound.brightness, 0.f, 1.f, true, ""},
      {"sound.rumble", t.sound.rumble, 0.f, 1.f, true, ""},
      {"sound.turbo", t.sound.turbo, 0.f, 1.f, true, ""},
      {"sound.whine", t.sound.whine, 0.f, 1.f, true, ""},
      {"sound.roughness", t.sound.roughness, 0.f, 1.f, true, ""},
      {"sound.loudness", t.sound.loudness, 0.f, 2.f, true, ""},
  };
  for (const Range& r : ranges) {
    const bool above = r.lowIncluded ? r.value >= r.low : r.value > r.low;
    if (!(above && r.value <= r.high)) {  // also refuses NaN
      // A wheelRadius of 2 gives "wheelRadius must be from 0.1 to 1.5 m"; a grip of 0 gives "grip
      // must be above 0 and at most 10".
      return std::string(r.name) + " must be " + (r.lowIncluded ? "from " : "above ") +
             text(r.low) + (r.lowIncluded ? " to " : " and at most ") + text(r.high) + r.unit;
    }
  }
  if (t.gearRatios.empty() || t.gearRatios.size() > 10) {
    return "gearRatios must hold 1 to 10 gears";
  }
  for (std::size_t i = 0; i < t.gearRatios.size(); ++i) {
    // Negated like the range test, so a NaN ratio fails too. The index in the message counts from
    // 0, as in the JSON array.
    if (!(t.gearRatios[i] > 0.f && t.gearRatios[i] <= 20.f)) {
      return "gearRatios[" + std::to_string(i) + "] must be above 0 and at most 20";
    }
  }
  // The shift points have no row in the table; this chain bounds them through idleRpm and maxRpm,
  // which have passed by now. With idle 800 and max 6000, shifting down at 2000 and up at 6000
  // passes, but equal shift points fail.
  if (!(t.idleRpm < t.shiftDownRpm && t.shiftDownRpm < t.shiftUpRpm && t.shiftUpRpm <= t.maxRpm)) {
    return "shiftDownRpm and shiftUpRpm must lie between idleRpm and maxRpm, in that order";
  }
  return "";
}

}  // namespace

// All or nothing: a text that cannot be read or fails a check leaves `out.tuning` as LoadedTuning
// constructs it, with the reason in `error`. On success `error` is not touched.
LoadedTuning parseCarTuning(std::string_view text, const std::string& origin) {
  LoadedTuning out;
  // Filled apart from `out`, so a read that fails halfway cannot leave a mix of file and built-in
  // values in the result.
  CarTuning scratch;
  std::string error;
  if (!readJson(text, scratch, &error)) {
    out.error = origin + ": " + error + "; the built-in tuning is used";
    return out;
  }
  // Runs only after a successful read, and names just the first bad member, prefixed with
  // `origin`.
  if (std::string bad = check(scratch); !bad.empty()) {
    out.error = origin + ": " + bad + "; the built-in tuning is used";
    return out;
  }
  out.tuning = std::move(scratch);
  return out;
}

// Index 3 reads cars/car3.json. The index is not range-checked here; one without a readable file
// ends in the error branch with the built-in tuning.
LoadedTuning loadCarTuning(int index) {
  const std::string file = "cars/car" + std::to_string(index) + ".json";
  std::string error;
  auto text = readAsset(file, &error);
  if (!text) {
    LoadedTuning out;
    out.error = error + "; the built-in tuning is used";
    return out;
  }
  // The resolved path is passed as the origin, so a parse or range error names the file on disk.
  return parseCarTuning(*text, assetPath(file).string());
}

}  // namespace tr
