// SPDX-License-Identifier: MIT
#include "menus/settings_scene_manager.h"

#include "platform/prefs.h"
#include "run_state/audio_switches.h"
#include "run_state/pref_keys.h"

// Runs the settings and credits screens and gives menu screens two helpers, one that lowers panels
// and one that joins the app delegate. When the settings screen starts, it finds the delegate's
// music source, reads both switches from the store and then shifts its panels below the banner. A
// toggle changes the shared switch, stores it and turns the old indicator off, and the next frame
// update turns the new one on. The credits screen shares the panel shift and the desktop Escape
// rule.
void moveDown(const tr::ObjectRef& object, int pixels) {
  if (tr::GameObject* o = object.get()) {
    o->transform().setLocalPosition(o->transform().localPosition() -
                                    tr::Vec3(0.f, static_cast<float>(pixels), 0.f));
  }
}

// When the "Appdelegate" object is missing, both output references keep what they held; when only
// the component is missing, audio is cleared.
int joinAppDelegate(tr::Engine& engine, tr::Ref<appDelegate>& appdel,
                    tr::Ref<tr::AudioSource>& audio) {
  tr::GameObject* a = engine.find("Appdelegate");
  if (!a) return 0;
  appdel = a->getComponent<appDelegate>();
  appDelegate* d = appdel.get();
  audio = d ? d->musicSource() : nullptr;
  int banner = 0;
  if (d && d->bannerView) {
    d->showBanner();
    banner = appDelegate::CalculateBannerHeight(engine.screen());
  }
  // Music is only started here, so with the switch off the source is left as it was.
  if (audio && audioSwitches().music) setMusicPlaying(audio.get(), true);
  return banner;
}

// getManagers must run first, because DefaultSettings applies the music switch to the source it
// finds. The moves are relative to the current position, so a second call would lower the panels
// again.
void SettingsSceneManager::start() {
  getManagers();
  DefaultSettings();
  const int banner = appDelegate::CalculateHeight(engine().screen());
  moveDown(topView, banner);
  moveDown(soundpanal, banner);
  for (const tr::ObjectRef& p : morePanels) moveDown(p, banner);
}

// Without the object, appdel and audio_comp keep the values they had, which may come from the
// fields bound in describe.
void SettingsSceneManager::getManagers() {
  tr::GameObject* a = engine().find("Appdelegate");
  if (!a) return;
  appdel = a->getComponent<appDelegate>();
  if (appDelegate* d = appdel.get()) audio_comp = d->musicSource();
}

void SettingsSceneManager::DefaultSettings() {
  AudioSwitches& sw = audioSwitches();
  // The store holds 0 for on and any other value reads as off, the inverse of the flag in memory;
  // the toggles write the same encoding.
  sw.sound = tr::Prefs::getInt(pref::kSound) == 0;
  sw.music = tr::Prefs::getInt(pref::kMusic) == 0;
  if (audio_comp) setMusicPlaying(audio_comp.get(), sw.music);
}

namespace {

// On a phone the two screens leave the back key alone; a desktop player expects Escape to go
// back from every screen.
bool desktopBackKey(tr::Engine& engine) {
  return !engine.application().isPhone() && engine.input().getKeyDown(tr::Key::Escape);
}

}  // namespace

void SettingsSceneManager::update() {
  const KeyBindingSettings* rows = keyRows.get();
  // Without key rows Escape always goes back; with them it does so only while none of them is
  // taking keys.
  if (desktopBackKey(engine()) && !(rows && rows->takesKeys())) {
    backBtnAction();
    return;
  }
  AudioSwitches& sw = audioSwitches();
  // This only turns indicators on; the one for the opposite state is turned off by the toggle
  // methods.
  tr::setActive(sw.music ? musicon : musicoff, true);
  tr::setActive(sw.sound ? soundon : soundoff, true);
}

void SettingsSceneManager::musicSettings() {
  AudioSwitches& sw = audioSwitches();
  sw.music = !sw.music;
  tr::Prefs::setInt(pref::kMusic, sw.music ? 0 : 1);
  // The indicator of the state left behind goes off; the frame update lights the new one.
  tr::setActive(sw.music ? musicoff : musicon, false);
  if (audio_comp) setMusicPlaying(audio_comp.get(), sw.music);
}

void SettingsSceneManager::soundSettings() {
  AudioSwitches& sw = audioSwitches();
  // No audio source is touched here, so the change acts only where the shared sound flag is read.
  sw.sound = !sw.sound;
  tr::Prefs::setInt(pref::kSound, sw.sound ? 0 : 1);
  tr::setActive(sw.sound ? soundoff : soundon, false);
}

// The stored screen number picks the scene to return to: 0 for the index, 1 for the levels. Any
// other value stays on this screen.
void SettingsSceneManager::backBtnAction() {
  switch (tr::Prefs::getInt(pref::kScreenNo)) {
    case 0:
      engine().scenes().loadScene("IndexScene");
      break;
    case 1:
      engine().scenes().loadScene("LevelScene");
      break;
    default:
      break;
  }
}

void SettingsSceneManager::loadCreditsScene() {
  engine().scenes().loadScene("CreditsScene");
}

void CreditsManager::start() {
  const int banner = appDelegate::CalculateHeight(engine().screen());
  moveDown(topView, banner);
  moveDown(imageview, banner);
  // A version of 1.2 is shown as "v 1.2"; without a text reference nothing is written.
  if (tr::Text* t = versionNo.get()) t->text = "v " + engine().application().version();
}

void CreditsManager::update() {
  if (desktopBackKey(engine())) loadSettingsScene();
}

void CreditsManager::loadSettingsScene() {
  engine().scenes().loadScene("SettingsScene");
}

void CreditsManager::OnClickTarvelLink() {
  engine().application().openURL(engine().application().makerSite());
}

void CreditsManager::OnClickPrivacyPolicyLink() {
  engine().application().openURL(engine().application().privacyPolicy());
}

void CreditsManager::OnClickZaplastptLink() {
  engine().application().openURL(engine().application().soundLibrary());
}
