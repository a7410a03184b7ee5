// SPDX-License-Identifier: MIT
#pragma once
// The launch path's screens: `Splash` shows the game's logo and moves on to the next scene in
// build order; `SplashScreen` fades its overlay in and then loads a scene (the home screen when
// it is enabled).
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

class Splash : public tr::WithSurface<Splash> {
 public:
  static constexpr const char* kType = "Splash";

  tr::Ref<tr::Image> uiImage;  // the first image among the children
  tr::Ref<tr::Canvas> parentCanvas;
  std::vector<tr::ObjectRef> images;  // one round of the cycle per entry
  bool clickToProceed = false;
  float fadeTime = 0.5f;
  float fadeOutTime1 = 0.3f;
  float displayTime = 1.f;

  void start() override;
  void update() override;  // a key, click or tap skips the logo
  tr::Routine cycle();
  bool skippedByPlayer() const { return skippedByPlayer_; }
  static void describe(auto& s) {
    s.field("uiImage", &Splash::uiImage);
    s.field("parentCanvas", &Splash::parentCanvas);
    s.field("images", &Splash::images);
    s.field("clickToProceed", &Splash::clickToProceed);
    s.field("fadeTime", &Splash::fadeTime);
    s.field("fadeOutTime1", &Splash::fadeOutTime1);
    s.field("displayTime", &Splash::displayTime);
  }

 private:
  void moveOn();  // the next scene in build order, the logo hidden
  tr::RoutineId cycle_{};
  bool skipped_ = false;          // moved on, by the player or at the end of the cycle
  bool skippedByPlayer_ = false;  // the launch fade that follows is skipped too
};

class SplashScreen : public tr::WithSurface<SplashScreen> {
 public:
  static constexpr const char* kType = "SplashScreen";

  enum class FadeDirection { In = 0, Out = 1 };

  tr::Ref<tr::Image> fadeOutUIImage;
  float fadeSpeed = 0.8f;

  void onEnable() override;
  void update() override;  // a key, click or tap skips the rest of the fade
  void Transition(const std::string& sceneName);
  tr::Routine FadeAndLoadScene(FadeDirection fadeDirection, std::string scene);
  tr::Routine Fade(FadeDirection fadeDirection);
  void SetColorImage(float& alpha, FadeDirection fadeDirection);
  void TransitionToIndexScene() { Transition("IndexScene"); }
  static void describe(auto& s) {
    s.field("fadeOutUIImage", &SplashScreen::fadeOutUIImage);
    s.field("fadeSpeed", &SplashScreen::fadeSpeed);
    s.op("TransitionToIndexScene", &SplashScreen::TransitionToIndexScene);
  }

 private:
  bool fading_ = false;
  bool skipFade_ = false;
};
