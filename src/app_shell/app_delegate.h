// SPDX-License-Identifier: MIT
#pragma once
// The application delegate on "Appdelegate": lives across scenes and is the one place the game
// reaches the advertising network and the analytics services through. Its scene object carries
// the menu music player.
#include "platform/audio.h"
#include "platform/engine.h"
#include "services/delegate_adverts.h"
#include "services/delegate_analytics.h"

class appDelegate : public tr::WithSurface<appDelegate>,
                    public AppDelegateAdverts,
                    public AppDelegateAnalytics {
 public:
  static constexpr const char* kType = "appDelegate";

  static appDelegate* Instance;  // the surviving delegate

  tr::ObjectRef audio_obj;  // the menu music player

  // The launch sequence: the first delegate survives loads and does the first-launch work;
  // every delegate starts the adverts, logs the launch and writes the tunable defaults.
  void awake() override;
  void onDestroy() override;
  void initDefaults();

  // Screen metrics, in pixels of `screen`.
  static int CalculateHeight(const tr::ScreenInfo& screen);  // the banner's height
  static float DeviceDiagonalSizeInInches(const tr::ScreenInfo& screen);
  static int CalculateBannerHeight(const tr::ScreenInfo& screen);
  static std::string Line(const tr::ScreenInfo& screen);

  // The music player's source, or none.
  tr::AudioSource* musicSource() const;

  static void describe(auto& s) {
    s.field("audio_obj", &appDelegate::audio_obj);
    s.op("initDefaults", &appDelegate::initDefaults);
    describeAdverts<appDelegate>(s);  // showBanner, hideBanner, showRewardedAd, ...
    describeAnalytics<appDelegate>(s);
  }
  // Runs an operation of a service mix-in as a member of this class, for the surface table.
  template <auto Fn>
  void forward() {
    (this->*Fn)();
  }

 protected:
  tr::Engine& advertEngine() const override { return engine(); }
  tr::Engine& analyticsEngine() const override { return engine(); }
};

// Switches the menu music on (its object active, the source enabled and playing) or off.
void setMusicPlaying(tr::AudioSource* source, bool on);
