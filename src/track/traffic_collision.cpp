// SPDX-License-Identifier: MIT
#include "track/traffic_collision.h"

#include "platform/vehicle.h"
#include "run_state/audio_switches.h"
#include "run_state/run_state.h"
#include "track/failure_sequence.h"

using Part = GameScenePort::Part;

void TrafficCollision::start() {
  // The source is made in code, with playOnAwake off so that the crash is not heard as the scene
  // opens.
  auto& source = gameObject().addComponent<tr::AudioSource>();
  source.clip = "CrashTraffic";
  source.volume = 1.f;
  source.ducksMusic = true;
  source.playOnAwake = false;
  audioSource_ = &source;
}

void TrafficCollision::onTriggerEnter(tr::Collider& other) {
  tr::GameObject& o = other.gameObject();
  RunState& run = runState();
  if (o.compareTag("CarCollision") || o.compareTag("CarCollision1")) {
    // This stands outside the one-crash test, so a further contact turns the controls off again.
    if (GameScenePort* g = game()) g->setDrivingControls(false);
    // One crash at a time: a second car touched inside the window starts nothing more.
    if (!run.istrafficCarCollide) {
      // The tag picks the cause: "CarCollision1" fails the run as a bus, "CarCollision" as
      // traffic.
      startRoutine(
          Collide(&o, o.compareTag("CarCollision1") ? FailCause::Bus : FailCause::Traffic));
    }
    // The sound needs the old value of istrafficCarCollide, as the routine above does, so the flag
    // may be set only after both. Set earlier, it would silence the first crash and start no
    // failure.
    if (tr::AudioSource* s = audioSource_.get();
        s && audioSwitches().sound && !run.istrafficCarCollide) {
      s->play();
    }
    run.istrafficCarCollide = true;
    track::completedGuard(game());
  } else if (o.compareTag("DestinationTriggerLayer")) {
    // The marker is removed on first contact, so the drop-off is not reported again from it.
    engine().destroy(&o);
    if (GameScenePort* g = game()) g->setPassengerReachedDestination();
  }
}

tr::Routine TrafficCollision::Collide(tr::ObjectRef traffic, FailCause cause) {
  co_await tr::wait_seconds(kCrashDelay);
  // The scene port is fetched after the wait, not before, since it may be gone by then. The hit
  // car is held as an ObjectRef and tested for the same reason.
  GameScenePort* g = game();
  if (!track::failurePrologue(g)) co_return;
  g->saveLastCheckPointOnGameOver();
  // The car that was hit goes, so the revived car does not meet it again.
  if (tr::GameObject* t = traffic.get()) engine().destroy(t);
  g->GettingDefaults();
  g->showThrottleSetup();
  track::failureEpilogue(*g, engine(), cause);
}

void TrafficCollision::onCollisionEnter(const tr::Collision& c) {
  tr::GameObject* o = c.gameObject;
  // A tree that has finished falling no longer fails the run, and oneTime_ keeps repeated contacts
  // from starting a second routine.
  if (!o || !o->compareTag("TreeCollide") || runState().isTreeCompletelyfall || oneTime_) return;
  oneTime_ = true;
  startRoutine(Treefall(o));
}

tr::Routine TrafficCollision::Treefall(tr::ObjectRef /*tree*/) {
  co_await tr::wait_seconds(kTreeDelay);
  GameScenePort* g = game();
  if (!g) co_return;
  if (tr::CarController* v = g->vehicle()) v->setForwardVelocity(0.f);
  runState().progressbutton = true;
  if (tr::activeInHierarchy(g->part(Part::CountryEnvironment))) g->saveLastCheckPointOnGameOver();
  // The run is failed only if no terminal menu, revive button or game-over panel is up, so another
  // failure already on screen is not doubled.
  if (!g->terminalMenuUp() && !tr::activeInHierarchy(g->part(Part::ReviveButton)) &&
      !tr::activeInHierarchy(g->part(Part::GameOverPanel))) {
    g->failRun(FailCause::Tree);
  }
}
