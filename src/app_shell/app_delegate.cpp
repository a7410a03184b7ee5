// SPDX-License-Identifier: MIT
#include "app_shell/app_delegate.h"

#include <cmath>

#include "platform/analytics.h"
#include "platform/prefs.h"
#include "run_state/pref_keys.h"
#include "services/constants.h"
#include "services/level_tables.h"

// Runs the launch sequence for the delegate and works out banner sizes from screen metrics. The
// first delegate to wake claims Instance, persists across scene loads and settles the build type
// and ad identifiers; starting the adverts, logging the launch and storing the run defaults then
// follow for every delegate that wakes. The banner functions keep no state and measure in units of
// 1/160 inch.
appDelegate* appDelegate::Instance = nullptr;

void appDelegate::awake() {
  if (!Instance) {
    engine().scenes().dontDestroyOnLoad(gameObject());
    Instance = this;
    // The default must be stored before Ad_ids reads the key back below; a build type already
    // stored is kept.
    if (tr::Prefs::getString(pref::kBuildType).empty()) {
      tr::Prefs::setString(pref::kBuildType, Constants::BUILD_TYPE);
    }
    Constants::Ad_ids(tr::Prefs::getString(pref::kBuildType));
    initDefaults();
    initializeSecondaryAnalytics();
  }
  initializeAds();
  logLaunchProgress();  // "percent" carries the single-precision 0.4, widened
  logDaysEvent();
  tr::Prefs::setString(pref::kConfigValue, "1");
  tr::Prefs::setString(pref::kTimeValue, VarValue::leveltime_);
  tr::Prefs::setString(pref::kScoreValue, VarValue::levelscore);
}

void appDelegate::onDestroy() {
  destroyAds();
  // A later delegate going away must not clear the pointer to the survivor.
  if (Instance == this) Instance = nullptr;
}

void appDelegate::initDefaults() {
  const int firstLaunch = tr::Prefs::getInt(pref::kFirstLaunch);
  tr::Prefs::setInt(pref::carUnlocked(0), 10);
  if (firstLaunch == 0) {
    tr::Prefs::setInt(pref::kFirstLaunch, 1);
    tr::Prefs::setInt(pref::carUnlocked(0), 10);
    tr::Prefs::setInt(pref::carUnlocked(1), 0);
  }
}

namespace {

float density(const tr::ScreenInfo& s) {
  return s.dpi / 160.f;
}

// Height in density units, truncated; a screen without a density counts as 0 units high.
int densityHeight(const tr::ScreenInfo& s) {
  const float d = density(s);
  return d > 0.f ? static_cast<int>(static_cast<float>(s.height) / d) : 0;
}

int roundedUnits(const tr::ScreenInfo& s, float units) {
  return static_cast<int>(std::nearbyint(s.dpi * units / 160.f));  // halves to even
}

}  // namespace

float appDelegate::DeviceDiagonalSizeInInches(const tr::ScreenInfo& s) {
  if (s.dpi <= 0.f) return 0.f;
  // The pixel diagonal first: a screen of exactly 6.5 inches reads exactly 6.5.
  const double w = s.width, h = s.height;
  return static_cast<float>(std::sqrt(w * w + h * h) / s.dpi);
}

int appDelegate::CalculateHeight(const tr::ScreenInfo& s) {
  if (densityHeight(s) <= 720) return roundedUnits(s, 32.f);
  // A screen 2400 pixels high and 1080 wide at 440 dpi is 872 units high but about 5.98 inches
  // across, so it still gets 32 units, 88 pixels.
  if (DeviceDiagonalSizeInInches(s) < 6.5f) return roundedUnits(s, 32.f);
  return roundedUnits(s, 90.f);
}

int appDelegate::CalculateBannerHeight(const tr::ScreenInfo& s) {
  const float h = static_cast<float>(s.height);
  // Compares in pixels, without truncating: at 320 dpi the limits are 800 and 1440 pixels, so a
  // height of 1280 gives 50 units, 100 pixels.
  if (s.dpi * 400.f / 160.f >= h) return roundedUnits(s, 32.f);
  if (s.dpi * 720.f / 160.f >= h) return roundedUnits(s, 50.f);
  return roundedUnits(s, 90.f);
}

std::string appDelegate::Line(const tr::ScreenInfo& s) {
  const int h = densityHeight(s);
  return h <= 400 ? "one" : h <= 720 ? "two" : "Three";
}

tr::AudioSource* appDelegate::musicSource() const {
  tr::GameObject* o = audio_obj.get();
  return o ? o->getComponent<tr::AudioSource>() : nullptr;
}

void setMusicPlaying(tr::AudioSource* source, bool on) {
  if (!source) return;
  if (on) {
    source->gameObject().setActive(true);
    source->setEnabled(true);
    // Music that is already playing is not started again.
    if (!source->isPlaying()) source->play();
  } else {
    source->setEnabled(false);
  }
}
