// SPDX-License-Identifier: MIT
#include "content/actors/actor_sounds.h"

#include "level_play/game_scene_manager.h"
#include "platform/audio.h"
#include "platform/vehicle.h"
#include "track/ambience_loop.h"
#include "track/motion_sound.h"
#include "track/water_splash.h"

namespace content {

namespace {

// Sets just the clip and the loop flag; volume, place, bus and ducking are for the caller to set
// on the returned source.
tr::AudioSource& source(tr::GameObject& o, const char* clip, bool loop) {
  auto& a = o.addComponent<tr::AudioSource>();
  a.clip = clip;
  a.loop = loop;
  return a;
}

// Gives the sound an object of its own under the parent, so one vehicle can carry many sources and
// each can be told apart by name.
tr::AudioSource& child(tr::Scene& s, tr::GameObject& parent, const char* name, const char* clip,
                       bool loop) {
  return source(s.createObject(name, &parent), clip, loop);
}

tr::SoundPlace placed(float near, float far) {
  return {.spatial = true, .minDistance = near, .maxDistance = far};
}

// A small petrol engine of the traffic's, a little different for each kind of car.
tr::EngineCharacter trafficEngine(int kind) {
  tr::EngineCharacter c;
  // Kinds 2 and 3 get six cylinders, the others four. The exhaust pitch climbs 30 Hz per kind,
  // from 160 Hz for kind 0 to 250 Hz for kind 3.
  c.cylinders = kind == 2 || kind == 3 ? 6 : 4;
  c.exhaustHz = 160.f + 30.f * static_cast<float>(kind);
  c.brightness = 0.4f;
  c.loudness = 0.8f;
  return c;
}

}  // namespace

// Builds each sound as a child of the car and hands the controller pointers to them. Sounds that
// last as long as their cause loop; single events such as the bump, the knock or the handbrake do
// not.
void playerCarSounds(tr::Scene& s, tr::GameObject& car, tr::CarController& controller) {
  auto& road = controller.sounds;
  // Row i serves ground kind i, so the rows must keep the order of the ground kinds, and a new
  // kind needs a row here or the loop below reads past the end.
  const char* rolls[][2] = {{"RollAsphalt", "RollAsphalt"},
                            {"RollGrass", "RollGrass"},
                            {"RollGravel", "RollGravel"},
                            {"RollDeck", "RollDeck"},
                            {"RollKerb", "RollKerb"}};
  for (std::size_t i = 0; i < tr::kGroundKinds; ++i) {
    road.roll[i] = &child(s, car, rolls[i][0], rolls[i][1], true);
  }
  road.squeal = &child(s, car, "TyreSqueal", "TyreSqueal", true);
  road.wind = &child(s, car, "Wind", "Wind", true);
  road.brake = &child(s, car, "BrakeSqueal", "BrakeSqueal", true);
  road.handbrake = &child(s, car, "Handbrake", "Handbrake", false);
  road.scrape = &child(s, car, "Scrape", "Scrape", true);
  road.bump = &child(s, car, "Bump", "Bump", false);
  road.knock = &child(s, car, "Knock", "ImpactWall", false);
  // The splash is driven by its own component on the car, not by the controller's set of road
  // sounds.
  auto& splash = car.addComponent<WaterSplash>();
  splash.splash = &child(s, car, "Splash", "Splash", false);
  splash.splash->ducksMusic = true;
}

namespace {

// A placed engine and rolling tyres on a vehicle, following the speed it moves at.
MotionSound& motionSounds(tr::Scene& s, tr::GameObject& vehicle,
                          const tr::EngineCharacter& character, float idleRpm, float limiterRpm,
                          tr::SoundPlace enginePlace, tr::SoundPlace rollPlace) {
  // The engine and the tyres sit on child objects, while the MotionSound that drives both is added
  // to the vehicle itself and points to them.
  tr::GameObject& engineObject = s.createObject("Engine", &vehicle);
  auto& engine = engineObject.addComponent<tr::EngineSound>();
  engine.character = character;
  engine.idleRpm = idleRpm;
  engine.limiterRpm = limiterRpm;
  engine.volume = 0.f;  // until it is seen to move
  engine.place = enginePlace;
  tr::AudioSource& roll = child(s, vehicle, "Tyres", "RollAsphalt", true);
  roll.place = rollPlace;
  auto& motion = vehicle.addComponent<MotionSound>();
  motion.engineSound = &engine;
  motion.roll = &roll;
  return motion;
}

}  // namespace

// The engine carries to 120 m and the tyres to 60 m, so from afar only the engine is left.
void trafficCarSounds(tr::Scene& s, tr::GameObject& car, int kind) {
  motionSounds(s, car, trafficEngine(kind), 800.f, 5500.f, placed(6.f, 120.f), placed(4.f, 60.f));
}

void busSounds(tr::Scene& s, tr::GameObject& bus) {
  // The horn is the bus's own source: the hazard that sends the bus sounds it.
  tr::AudioSource& horn = source(bus, "BusHorn", false);
  horn.place = placed(20.f, 400.f);
  horn.ducksMusic = true;
  // Designated initialisers must follow the order in which the fields are declared, and a field
  // not named here keeps its default.
  const tr::EngineCharacter busEngine{.cylinders = 6,
                                      .unevenness = 0.2f,
                                      .exhaustHz = 90.f,
                                      .intakeHz = 600.f,
                                      .brightness = 0.3f,
                                      .rumble = 0.9f,
                                      .turbo = 0.4f,
                                      .whine = 0.f,
                                      .roughness = 0.6f,
                                      .loudness = 1.2f};
  // The bus shares the traffic cars' setup but turns more slowly, 600 to 2800 rpm against their
  // 800 to 5500, and is heard from farther away.
  MotionSound& motion =
      motionSounds(s, bus, busEngine, 600.f, 2800.f, placed(10.f, 200.f), placed(6.f, 80.f));
  // Set on the returned component because the shared helper has no parameter for it; traffic cars
  // keep the default.
  motion.gearSpeed = 6.f;
}

// A stone has no engine, so only the roll is connected. The source sits on the stone itself, not
// on a child.
void stoneSounds(tr::GameObject& stone) {
  tr::AudioSource& roll = source(stone, "StoneRoll", true);
  roll.place = placed(8.f, 150.f);
  auto& motion = stone.addComponent<MotionSound>();
  motion.roll = &roll;
  motion.rollSpeed = 8.f;
}

void fallingTreeSounds(tr::GameObject& tree) {
  // The hazard plays its creak as it starts to fall and its crash as it lands.
  tr::AudioSource& fall = source(tree, "TreeCreak", false);
  // Place and ducking belong to the source, not to the clip, so they hold for the creak and the
  // crash alike.
  fall.place = placed(10.f, 200.f);
  fall.ducksMusic = true;
}

// Creates three scene-level objects: music and game-over sound, which the manager gets pointers
// to, and the ambience, which is left to its own loop component. A place that is neither city nor
// country gets the mountain sounds.
void placeSounds(tr::Scene& s, GameSceneManager& m, Environment place) {
  const char* music = place == Environment::City      ? "MusicCity"
                      : place == Environment::Country ? "MusicCountry"
                                                      : "MusicMountain";
  const char* ambience = place == Environment::City      ? "AmbienceCity"
                         : place == Environment::Country ? "AmbienceCountry"
                                                         : "AmbienceMountain";
  tr::GameObject& musicObject = s.createObject("GameMusic");
  tr::AudioSource& musicSource = source(musicObject, music, true);
  musicSource.bus = tr::AudioBus::Music;
  musicSource.volume = 0.6f;
  musicSource.playOnAwake = true;
  // The object is left inactive with playOnAwake set, so the music waits until the object is
  // switched on. The game-over sound below works the same way.
  musicObject.setActive(false);
  m.bg_music = &musicObject;
  tr::GameObject& over = s.createObject("GameOverSound");
  tr::AudioSource& overSource = source(over, "GameOver", false);
  overSource.playOnAwake = true;
  overSource.ducksMusic = true;
  over.setActive(false);
  m.game_over_sound_obj = &over;
  tr::GameObject& air = s.createObject("Ambience");
  // The right-hand side is evaluated first, so the AudioSource is already on the object when
  // AmbienceLoop is added.
  air.addComponent<AmbienceLoop>().source = &source(air, ambience, true);
  // This finds the source made on the line before, the only one on this object.
  air.getComponent<tr::AudioSource>()->volume = 0.5f;
}

}  // namespace content
