// SPDX-License-Identifier: MIT
#pragma once
// Small loading-screen and reload components for buttons.
#include "platform/engine.h"
#include "platform/ui.h"

// A loading label that types a sentence of dots (which writes nothing) and a percentage that
// climbs once a frame while asked to.
class Sc : public tr::WithSurface<Sc> {
 public:
  static constexpr const char* kType = "Sc";

  tr::Ref<tr::Text> dialogText;
  bool isPercentIncrease = false;
  int percent = 0;

  void LoadScreenExample(int lvl);
  tr::Routine TypeSentence(std::string sentence);
  void update() override;
  static void describe(auto& s) {
    s.field("dialogText", &Sc::dialogText);
    s.field("isPercentIncrease", &Sc::isPercentIncrease);
    s.field("percent", &Sc::percent);
    s.op("LoadScreenExample", &Sc::LoadScreenExample);
  }
};

// Loads the active scene again. Needs no frame update, so it switches that off at start.
class reloadCurrentScene : public tr::WithSurface<reloadCurrentScene> {
 public:
  static constexpr const char* kType = "reloadCurrentScene";
  void start() override { setEnabled(false); }
  void reload();
  static void describe(auto& s) { s.op("reload", &reloadCurrentScene::reload); }
};

class uiManager : public tr::WithSurface<uiManager> {
 public:
  static constexpr const char* kType = "uiManager";
  void reloadCurrentScene();
  static void describe(auto& s) { s.op("reloadCurrentScene", &uiManager::reloadCurrentScene); }
};
