// SPDX-License-Identifier: MIT
#pragma once
// The fade-and-load screen the menus enter a level through: the overlay fades to opaque, then a
// counter runs to 100 % while the scene loads behind it, held back until the counter is done.
#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/ui.h"

class SceneFader : public tr::WithSurface<SceneFader> {
 public:
  static constexpr const char* kType = "SceneFader";

  enum class FadeDirection { In = 0, Out = 1 };

  tr::Ref<tr::Image> fadeOutUIImage;  // full-screen overlay; enabled while a transition runs
  float fadeSpeed = 0.8f;             // seconds for a change of opacity by 1
  tr::Ref<tr::Text> percentage;
  tr::Ref<tr::Text> loading;

  // Fades to opaque and loads `sceneName` behind the counter; ignored while one runs.
  void Transition(const std::string& sceneName);
  bool transitionRunning() const;

  tr::Routine FadeAndLoadScene(FadeDirection fadeDirection, std::string sceneToLoad);
  tr::Routine Fade(FadeDirection fadeDirection);
  tr::Routine TypeSentence(std::string sceneToLoad);
  void SetColorImage(float& alpha, FadeDirection fadeDirection);

  void onEnable() override;
  // The play controls' form: into the game scene.
  void TransitionToGameScene() { Transition("GameScene"); }
  static void describe(auto& s) {
    s.field("fadeOutUIImage", &SceneFader::fadeOutUIImage);
    s.field("fadeSpeed", &SceneFader::fadeSpeed);
    s.field("percentage", &SceneFader::percentage);
    s.field("loading", &SceneFader::loading);
    s.property("transitionRunning", &SceneFader::transitionRunning);
    s.op("TransitionToGameScene", &SceneFader::TransitionToGameScene);
  }

 private:
  std::shared_ptr<tr::AsyncOperation> async;
};
