// SPDX-License-Identifier: MIT
#pragma once
// The settings screen (the music and sound switches of run_state/audio_switches.h, kept in the
// store, beside the display and key rows of display_settings.h and key_binding_settings.h) and
// the credits screen (version and three links).
#include <vector>

#include "app_shell/app_delegate.h"
#include "menus/key_binding_settings.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/ui.h"

class SettingsSceneManager : public tr::WithSurface<SettingsSceneManager> {
 public:
  static constexpr const char* kType = "SettingsSceneManager";

  tr::ObjectRef musicon;
  tr::ObjectRef musicoff;
  tr::ObjectRef soundoff;
  tr::ObjectRef soundon;
  tr::Ref<tr::AudioSource> audio_comp;
  tr::ObjectRef topView;
  tr::ObjectRef soundpanal;
  tr::Ref<appDelegate> appdel;
  // The screen's other pages and its tabs, moved below the banner with the sound panel.
  std::vector<tr::ObjectRef> morePanels;
  // The key rows: while one waits for a key, Escape is theirs.
  tr::Ref<KeyBindingSettings> keyRows;

  void start() override;
  void update() override;
  void musicSettings();
  void soundSettings();
  void backBtnAction();
  void loadCreditsScene();
  void getManagers();
  void DefaultSettings();

  static void describe(auto& s) {
    s.field("musicon", &SettingsSceneManager::musicon);
    s.field("musicoff", &SettingsSceneManager::musicoff);
    s.field("soundoff", &SettingsSceneManager::soundoff);
    s.field("soundon", &SettingsSceneManager::soundon);
    s.field("audio_comp", &SettingsSceneManager::audio_comp);
    s.field("topView", &SettingsSceneManager::topView);
    s.field("soundpanal", &SettingsSceneManager::soundpanal);
    s.field("appdel", &SettingsSceneManager::appdel);
    s.field("morePanels", &SettingsSceneManager::morePanels);
    s.field("keyRows", &SettingsSceneManager::keyRows);
    s.op("musicSettings", &SettingsSceneManager::musicSettings);
    s.op("soundSettings", &SettingsSceneManager::soundSettings);
    s.op("backBtnAction", &SettingsSceneManager::backBtnAction);
    s.op("loadCreditsScene", &SettingsSceneManager::loadCreditsScene);
  }
};

class CreditsManager : public tr::WithSurface<CreditsManager> {
 public:
  static constexpr const char* kType = "CreditsManager";

  tr::ObjectRef topView;
  tr::ObjectRef imageview;
  tr::Ref<tr::Text> versionNo;

  void start() override;
  void update() override;
  void loadSettingsScene();
  void OnClickTarvelLink();
  void OnClickPrivacyPolicyLink();
  void OnClickZaplastptLink();
  static void describe(auto& s) {
    s.field("topView", &CreditsManager::topView);
    s.field("imageview", &CreditsManager::imageview);
    s.field("versionNo", &CreditsManager::versionNo);
    s.op("loadSettingsScene", &CreditsManager::loadSettingsScene);
    s.op("OnClickTarvelLink", &CreditsManager::OnClickTarvelLink);
    s.op("OnClickPrivacyPolicyLink", &CreditsManager::OnClickPrivacyPolicyLink);
    s.op("OnClickZaplastptLink", &CreditsManager::OnClickZaplastptLink);
  }
};

// Moves a top bar or panel down by `pixels` (its local y decreases).
void moveDown(const tr::ObjectRef& object, int pixels);

// How a menu screen joins the app delegate: finds it and its music source (either may be absent),
// shows its banner when it has one and starts the music when music is on. Returns the banner's
// height, 0 without one: the screen's top bar moves below it, or the player could not reach it.
int joinAppDelegate(tr::Engine& engine, tr::Ref<appDelegate>& appdel,
                    tr::Ref<tr::AudioSource>& audio);
