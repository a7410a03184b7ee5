// SPDX-License-Identifier: MIT
#include "app_shell/scene_fader.h"

#include <algorithm>

// Fades an overlay image to opaque, then loads a scene asynchronously behind a percentage counter.
// The overlay's enabled flag doubles as the busy flag: enabling this component clears it, and
// Transition sets it and refuses to start while it is set. FadeAndLoadScene runs Fade and then
// TypeSentence as separate routines, polling the scheduler for the end of each.
void SceneFader::onEnable() {
  if (tr::Image* img = fadeOutUIImage.get()) img->setEnabled(false);
}

bool SceneFader::transitionRunning() const {
  const tr::Image* img = fadeOutUIImage.get();
  return img && img->enabled();
}

void SceneFader::Transition(const std::string& sceneName) {
  tr::Image* img = fadeOutUIImage.get();
  if (!img || img->enabled()) return;  // a transition is running
  // Set before the routine starts, so a second call in the same frame is already refused.
  img->setEnabled(true);
  engine().setTimeScale(1.f);
  startRoutine(FadeAndLoadScene(FadeDirection::In, sceneName));
}

void SceneFader::SetColorImage(float& alpha, FadeDirection fadeDirection) {
  if (tr::Image* img = fadeOutUIImage.get()) {
    // The overlay never shows above full opacity, though the fade runs on past it.
    img->color.a = std::clamp(alpha, 0.f, 1.f);
  }
  const float step = engine().time().deltaTime / fadeSpeed;
  alpha += fadeDirection == FadeDirection::In ? step : -step;
}

tr::Routine SceneFader::FadeAndLoadScene(FadeDirection fadeDirection, std::string sceneToLoad) {
  // Each stage runs to its end before the next.
  tr::RoutineScheduler& routines = engine().routines();
  const tr::RoutineId fade = startRoutine(Fade(fadeDirection));
  co_await tr::wait_until([&routines, fade] { return !routines.running(fade); });
  const tr::RoutineId type = startRoutine(TypeSentence(std::move(sceneToLoad)));
  co_await tr::wait_until([&routines, type] { return !routines.running(type); });
}

tr::Routine SceneFader::Fade(FadeDirection fadeDirection) {
  float alpha = fadeDirection == FadeDirection::In ? 0.f : 1.f;
  if (fadeDirection == FadeDirection::In) {
    if (tr::Image* img = fadeOutUIImage.get()) img->setEnabled(true);
    // Running on to 1.5 holds the opaque overlay: with fadeSpeed 0.8 it is opaque after 0.8 s and
    // the fade ends after about 1.2 s.
    while (alpha <= 1.5f) {
      SetColorImage(alpha, fadeDirection);
      co_await tr::next_frame();
    }
  } else {
    while (alpha >= 0.f) {
      SetColorImage(alpha, fadeDirection);
      co_await tr::next_frame();
    }
    if (tr::Image* img = fadeOutUIImage.get()) img->setEnabled(false);
  }
}

tr::Routine SceneFader::TypeSentence(std::string sceneToLoad) {
  const bool game = sceneToLoad == "GameScene";
  async = engine().scenes().loadSceneAsync(sceneToLoad);
  if (!async) co_return;
  // Keeps the new scene from taking over while the counter is still running.
  async->allowSceneActivation = false;
  if (tr::Text* l = loading.get(); l && l->text.empty()) l->text = "Loading";
  for (int counter = 0; counter <= 100; counter += 2) {
    if (tr::Text* p = percentage.get()) p->text = std::to_string(counter) + "%";
    // The counter takes 51 steps, so the game scene's lasts at least 10.2 s however fast the load
    // is.
    co_await tr::wait_seconds(game ? 0.2 : 1e-4);
  }
  co_await tr::next_frame();
  while (!async->isDone()) {
    if (game) {
      if (tr::Text* l = loading.get()) l->text = "Please Wait";
      if (tr::Text* p = percentage.get()) p->text = "    ....";
    }
    // Activation is released only here, after the counter, once the load reports 0.9.
    if (async->progress() >= 0.9f) async->allowSceneActivation = true;
    co_await tr::next_frame();
  }
}
