// SPDX-License-Identifier: MIT
#include "app_shell/app_delegate.h"
#include "app_shell/scene_fader.h"
#include "app_shell/splash.h"
#include "content/menus/menu_scenes.h"
#include "content/menus/menu_style.h"
#include "content/menus/ui_builder.h"
#include "platform/audio.h"
#include "services/remote_config_loader.h"

namespace content {

namespace {

using namespace menu;

// The logo: three roads meeting in a badge, and the name. Drawn as one group, so it fades as
// one piece.
tr::GameObject& logo(tr::Scene& s, tr::GameObject& parent, float scale) {
  tr::GameObject& group = element(s, parent, "Logo", {0.5f, 0.5f}, {0.f, 40.f * scale},
                                  {1100.f * scale, 640.f * scale});
  auto& g = group.addComponent<tr::Image>();
  g.group = true;
  g.color = {0.f, 0.f, 0.f, 1.f};  // the backdrop's colour: only what it holds shows
  g.raycastTarget = false;
  tr::GameObject& badge = element(s, group, "Badge", {0.5f, 0.5f}, {0.f, 110.f * scale},
                                  {360.f * scale, 360.f * scale});
  auto& disc = badge.addComponent<tr::Image>();
  disc.sprite = "circle";
  disc.color = palette::kGold;
  tr::GameObject& inner =
      element(s, badge, "Field", {0.5f, 0.5f}, {0.f, 0.f}, {316.f * scale, 316.f * scale});
  auto& field = inner.addComponent<tr::Image>();
  field.sprite = "circle";
  field.color = {0.16f, 0.42f, 0.26f, 1.f};
  // Three roads running up to the horizon, the middle one in front; each base's corners lie
  // inside the field (radius 158), so no road runs out over the ring.
  struct Road {
    float x, base, width, height;
  };
  for (int k = 0; k < 3; ++k) {
    const Road r =
        k == 2 ? Road{0.f, -140.f, 100.f, 240.f} : Road{k == 0 ? -66.f : 66.f, -108.f, 64.f, 150.f};
    tr::GameObject& road =
        element(s, inner, "Road", {0.5f, 0.5f}, {r.x * scale, (r.base + r.height / 2.f) * scale},
                {r.width * scale, r.height * scale});
    auto& image = road.addComponent<tr::Image>();
    image.sprite = "triangle-up";
    image.color = k == 2 ? tr::Vec4{0.24f, 0.25f, 0.28f, 1.f} : tr::Vec4{0.34f, 0.35f, 0.38f, 1.f};
  }
  for (float y : {-120.f, -70.f, -28.f}) {
    tr::GameObject& dash =
        element(s, inner, "Dash", {0.5f, 0.5f}, {0.f, y * scale}, {10.f * scale, 26.f * scale});
    dash.addComponent<tr::Image>().color = palette::kText;
  }
  tr::GameObject& sun =
      element(s, inner, "Sun", {0.5f, 0.5f}, {0.f, 95.f * scale}, {70.f * scale, 70.f * scale});
  auto& sunImage = sun.addComponent<tr::Image>();
  sunImage.sprite = "circle";
  sunImage.color = {1.f, 0.86f, 0.4f, 1.f};
  text(s, group, "Name", {0.5f, 0.5f}, {0.f, -150.f * scale}, {1100.f * scale, 150.f * scale},
       "THREE ROADS", 132.f * scale, palette::kText);
  text(s, group, "Motto", {0.5f, 0.5f}, {0.f, -250.f * scale}, {1100.f * scale, 60.f * scale},
       "DRIVE  -  PARK  -  DELIVER", 40.f * scale, palette::kGold);
  return group;
}

}  // namespace

void buildSplashScene(tr::Scene& scene) {
  tr::GameObject& back = screenCanvas(scene, "SplashBackdrop", -1);
  fill(scene, back, "Black", {0.f, 0.f, 0.f, 1.f}).getComponent<tr::Image>()->raycastTarget = false;
  tr::GameObject& ui = screenCanvas(scene, "SplashCanvas", 50);
  auto& splash = ui.addComponent<Splash>();
  logo(scene, ui, 1.f);
  splash.images.emplace_back(ui.findChild("Logo"));  // one round, of the logo
  splash.fadeTime = 0.45f;
  splash.displayTime = 0.9f;
  splash.fadeOutTime1 = 0.25f;
}

void buildLaunchScene(tr::Scene& scene) {
  // The delegate first: its launch work runs before anything else of the game starts.
  tr::GameObject& delegateObject = scene.createObject("Appdelegate");
  auto& delegate = delegateObject.addComponent<appDelegate>();
  // The loader lives with the delegate's object, which outlives every scene: one fetch a launch,
  // after the launch has written the defaults it may replace.
  delegateObject.addComponent<RemoteConfigLoader>();
  tr::GameObject& music = scene.createObject("MenuMusic", &delegateObject);
  auto& source = music.addComponent<tr::AudioSource>();
  source.clip = "MenuMusic";
  source.loop = true;
  source.bus = tr::AudioBus::Music;
  source.volume = 0.5f;
  source.setEnabled(false);  // the menus switch it on when the music setting says so
  delegate.audio_obj = &music;

  tr::GameObject& ui = screenCanvas(scene, "LaunchCanvas");
  fill(scene, ui, "Black", {0.f, 0.f, 0.f, 1.f});
  logo(scene, ui, 0.6f);
  text(scene, ui, "Starting", {0.5f, 0.f}, {0.f, 120.f}, {800.f, 60.f}, "LOADING", 36.f,
       palette::kMuted);
  tr::GameObject& overlay = fill(scene, ui, "FadeImage", {0.f, 0.f, 0.f, 0.2f});
  auto& fade = ui.addComponent<SplashScreen>();
  fade.fadeOutUIImage = overlay.getComponent<tr::Image>();
}

void buildSceneFader(tr::Scene& scene) {
  tr::GameObject& ui = screenCanvas(scene, "SceneFaderCanvas", 100);
  tr::GameObject& faderObject =
      element(scene, ui, "SceneFader", {0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f});
  auto* rt = faderObject.getComponent<tr::RectTransform>();
  rt->anchorMin = {0.f, 0.f};
  rt->anchorMax = {1.f, 1.f};
  auto& fader = faderObject.addComponent<SceneFader>();
  tr::GameObject& overlay = fill(scene, faderObject, "FadeImage", {0.02f, 0.03f, 0.06f, 0.f});
  auto& image = *overlay.getComponent<tr::Image>();
  image.setEnabled(false);
  fader.fadeOutUIImage = &image;
  fader.loading = &text(scene, faderObject, "LoadingText", {0.5f, 0.5f}, {0.f, 40.f}, {900.f, 90.f},
                        "", 56.f, palette::kText);
  fader.percentage = &text(scene, faderObject, "PercentageText", {0.5f, 0.5f}, {0.f, -50.f},
                           {900.f, 90.f}, "", 72.f, palette::kGold);
}

}  // namespace content
