#pragma once
// The application delegate on "Appdelegate": lives across scenes and is the one place the game
// reaches the advertising network through.
#include "platform/ads.h"
#include "platform/engine.h"

class appDelegate : public tr::Component {
 public:
  static constexpr const char* kType = "appDelegate";
  std::string_view typeName() const override { return kType; }

  static appDelegate* Instance;  // the surviving delegate

  tr::AdNetwork* ads = nullptr;  // none: no adverts are shown
  tr::ObjectRef audio_obj;       // the menu music player

  bool hasBannerView() const { return ads != nullptr; }
  void hideBanner();
  bool isInterstitialLoaded() const;
  void showInterstitial();
  bool isRewardedVideoLoaded() const;
  void requestRewardedVideo();
  // The outcome reaches `done` on the main thread; with no network it is Failed at once.
  void showRewardedVideo(std::function<void(tr::RewardOutcome)> done);

  void awake() override;
  void onDestroy() override;
};
