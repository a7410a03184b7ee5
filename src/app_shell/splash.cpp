// SPDX-License-Identifier: MIT
#include "app_shell/splash.h"

#include <algorithm>

#include "platform/render.h"

namespace {

// A key, a click or a touch pressed this frame: the player asks to skip the launch screens.
bool anyPress(const tr::Input& in) {
  for (int k = 0; k < static_cast<int>(tr::Key::Count); ++k) {
    if (in.getKeyDown(static_cast<tr::Key>(k))) return true;
  }
  for (int b = 0; b < 3; ++b) {
    if (in.getMouseButtonDown(b)) return true;
  }
  for (const tr::Touch& t : in.touches()) {
    if (t.phase == tr::TouchPhase::Began) return true;
  }
  return false;
}

}  // namespace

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
  cycle_ = startRoutine(cycle());
}

void Splash::update() {
  if (skipped_ || !anyPress(engine().input())) return;
  // The launch work and the home screen do not wait for the logo: go on at once.
  skipped_ = skippedByPlayer_ = true;
  engine().routines().stop(cycle_);
  moveOn();
}

void Splash::moveOn() {
  tr::SceneManager& scenes = engine().scenes();
  scenes.loadScene(scenes.activeSceneBuildIndex() + 1);
  if (tr::Image* img = uiImage.get()) img->setEnabled(false);
}

tr::Routine Splash::cycle() {
  if (clickToProceed) co_return;
  for (std::size_t round = 0; round < images.size(); ++round) {
    tr::Image* img = uiImage.get();
    float counter = 0.f;
    if (img) img->color.a = 0.f;
    // The step that reaches 1 is not shown: the hold keeps the last opacity below 1, and the
    // logo turns fully opaque only as the hold ends.
    while (counter < 1.f) {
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
  skipped_ = true;  // moving on: a press now has nothing left to skip
  moveOn();
}

void SplashScreen::onEnable() {
  // A player who skipped the logo skips this fade too: one press is the whole way home.
  if (Splash* splash = engine().findObjectOfType<Splash>()) skipFade_ = splash->skippedByPlayer();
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

void SplashScreen::update() {
  // A press skips what is left of the fade into the next screen.
  if (fading_ && anyPress(engine().input())) skipFade_ = true;
}

tr::Routine SplashScreen::FadeAndLoadScene(FadeDirection fadeDirection, std::string scene) {
  tr::RoutineScheduler& routines = engine().routines();
  const tr::RoutineId fade = startRoutine(Fade(fadeDirection));
  fading_ = true;
  co_await tr::wait_until([this, &routines, fade] { return skipFade_ || !routines.running(fade); });
  fading_ = false;
  if (routines.running(fade)) routines.stop(fade);
  engine().scenes().loadScene(scene);
}
