// SPDX-License-Identifier: MIT
#include "app_shell/loading_screens.h"

void Sc::LoadScreenExample(int) {
  startRoutine(TypeSentence("..."));
}

tr::Routine Sc::TypeSentence(std::string sentence) {
  // Two passes over the sentence a character at a time; nothing is written, so the label
  // stays empty, as the loading screen has always shown it.
  for (int pass = 0; pass < 2; ++pass) {
    if (tr::Text* t = dialogText.get()) t->text.clear();
    for (std::size_t i = 0; i < sentence.size(); ++i) co_await tr::wait_seconds(0.2);
  }
  co_await tr::wait_seconds(0.2);
}

void Sc::update() {
  if (isPercentIncrease && percent < 100) ++percent;
}

void reloadCurrentScene::reload() {
  tr::SceneManager& scenes = engine().scenes();
  scenes.loadScene(scenes.activeSceneName());
}

void uiManager::reloadCurrentScene() {
  tr::SceneManager& scenes = engine().scenes();
  scenes.loadScene(scenes.activeSceneName());
}
