/*
 * Runs two separate launch screens. Splash starts a routine that fades a logo in, holds it and
 * counts down, once per entry of images, then loads the next scene in build order. SplashScreen
 * fades an overlay in through a child routine and loads a named scene once that routine has ended.
 */
#include "app_shell/splash.h"

#include <algorithm>

#include "platform/render.h"

void Splash::start() {
  if (!parentCanvas) parentCanvas = gameObject().getComponent<tr::Canvas>();
  if (tr::Canvas* c = parentCanvas.get()) {
    tr::Camera* main = tr::Camera::main(engine());
    if (main && c->worldCamera.get() != &main->gameObject()) c->worldCamera = &main->gameObject();
  }
  engine().scenes().dontDestroyOnLoad(gameObject());
  for (const auto& child : gameObject().children()) {
    if (tr::Image* img = child->getComponentInChildren<tr::Image>(true)) {
      uiImage = img;
      break;
    }
  }
  startRoutine(cycle());
}

tr::Routine Splash::cycle() {
  // With clickToProceed set, nothing is faded and this routine does not load the next scene.
  if (clickToProceed) co_return;
  // Only the number of entries counts; each round shows the same uiImage. With no entries the next
  // scene is loaded without a wait.
  for (std::size_t round = 0; round < images.size(); ++round) {
    tr::Image* img = uiImage.get();
    float counter = 0.f;
    if (img) img->color.a = 0.f;
    // The step that reaches 1 is not shown: the hold keeps the last opacity below 1, and the
    // logo turns fully opaque only as the hold ends.
    while (counter < 1.f) {
      // The floor keeps a fadeTime of 0 from dividing by zero; at 0.5 s, a 0.02 s frame adds 0.04.
      counter += engine().time().deltaTime / std::max(fadeTime, 1e-4f);
      if (counter < 1.f && (img = uiImage.get())) img->color.a = counter;
      co_await tr::next_frame();
    }
    co_await tr::wait_seconds(displayTime);
    if ((img = uiImage.get())) img->color.a = 1.f;
    while (counter > 0.f) {
      counter -= engine().time().deltaTime / std::max(fadeOutTime1, 1e-4f);
      co_await tr::next_frame();
    }
  }
  tr::SceneManager& scenes = engine().scenes();
  scenes.loadScene(scenes.activeSceneBuildIndex() + 1);
  // This object is kept across scene loads, so the logo would stay over the next scene if it were
  // not hidden here.
  if (tr::Image* img = uiImage.get()) img->setEnabled(false);
}

void SplashScreen::onEnable() {
  startRoutine(FadeAndLoadScene(FadeDirection::In, "IndexScene"));
}

void SplashScreen::Transition(const std::string& sceneName) {
  engine().setTimeScale(1.f);
  startRoutine(FadeAndLoadScene(FadeDirection::In, sceneName));
}

void SplashScreen::SetColorImage(float& alpha, FadeDirection fadeDirection) {
  if (tr::Image* img = fadeOutUIImage.get()) img->color.a = std::clamp(alpha, 0.f, 1.f);
  const float step = engine().time().deltaTime / fadeSpeed;
  alpha += fadeDirection == FadeDirection::In ? step : -step;
}

tr::Routine SplashScreen::Fade(FadeDirection fadeDirection) {
  if (fadeDirection == FadeDirection::In) {
    // From 0.2 to 1 at 0.8 s per unit of opacity takes about 0.64 s.
    float alpha = 0.2f;
    if (tr::Image* img = fadeOutUIImage.get()) img->setEnabled(true);
    while (alpha <= 1.f) {
      SetColorImage(alpha, fadeDirection);
      co_await tr::next_frame();
    }
  } else {
    float alpha = 1.f;
    while (alpha >= 0.2f) {
      SetColorImage(alpha, fadeDirection);
      co_await tr::next_frame();
    }
  }
}

tr::Routine SplashScreen::FadeAndLoadScene(FadeDirection fadeDirection, std::string scene) {
  tr::RoutineScheduler& routines = engine().routines();
  const tr::RoutineId fade = startRoutine(Fade(fadeDirection));
  co_await tr::wait_until([&routines, fade] { return !routines.running(fade); });
  engine().scenes().loadScene(scene);
}
