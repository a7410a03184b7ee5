#pragma once
// The application delegate's advertising: it owns the banner, the interstitial and its hold on
// the network's rewarded video, loads and shows them, and turns a rewarded video's outcome into
// a revive in the game scene or an opened free ride. The delegate mixes this in; its scene
// object's engine is the one the adverts run on.
#include <memory>
#include <string>

#include "platform/ads.h"
#include "platform/engine.h"

class AppDelegateAdverts {
 public:
  virtual ~AppDelegateAdverts();

  std::unique_ptr<tr::BannerView> bannerView;
  std::unique_ptr<tr::InterstitialAd> interstitial;
  tr::RewardBasedVideoAd* rewardBasedVideo = nullptr;

  // The free-ride environment screen's object, registered by that screen when it starts.
  tr::GameObject* FreeRideManager() const { return obj.get(); }
  void FreeRideManager(tr::GameObject* screen) { obj = screen; }

  void initializeAds();
  void RequestBanner();
  void RequestInterstitial();
  void RequestRewardBasedVideo();
  void loadBannerAd();
  void loadInterstitialAds();
  void showInterstitialAd();
  void loadRewardVideoAd();
  void showRewardedAd();
  void FreeRideSuceessReviveAction();

  void RewardBasedVideo_OnAdRewarded(const tr::AdReward& reward);
  void RewardBasedVideo_OnAdClosed();
  void RewardBasedVideo_OnAdFailedToLoad(const tr::AdFailure& failure);
  void HandleOnAdLoaded();
  void HandleOnAdFailedToLoad(const tr::AdFailure& failure);
  void HandleOnAdOpened();
  void HandleOnAdClosed();
  void HandleOnAdLeavingApplication();

  // Null-safe conveniences for the screens.
  void showBanner();
  void hideBanner();
  bool isInterstitialLoaded() const;
  bool isRewardedVideoLoaded() const;

  // Destroys the banner, then the interstitial; never fails.
  void destroyAds();

  bool adSuccess() const { return ad_success; }

  // The advert operations, for the delegate's describe(): `describeAdverts(s);`.
  static void describeAdverts(auto& s) {
    s.op("initializeAds", &AppDelegateAdverts::initializeAds);
    s.op("RequestBanner", &AppDelegateAdverts::RequestBanner);
    s.op("RequestInterstitial", &AppDelegateAdverts::RequestInterstitial);
    s.op("RequestRewardBasedVideo", &AppDelegateAdverts::RequestRewardBasedVideo);
    s.op("loadBannerAd", &AppDelegateAdverts::loadBannerAd);
    s.op("loadInterstitialAds", &AppDelegateAdverts::loadInterstitialAds);
    s.op("showInterstitialAd", &AppDelegateAdverts::showInterstitialAd);
    s.op("loadRewardVideoAd", &AppDelegateAdverts::loadRewardVideoAd);
    s.op("showRewardedAd", &AppDelegateAdverts::showRewardedAd);
    s.op("FreeRideSuceessReviveAction", &AppDelegateAdverts::FreeRideSuceessReviveAction);
    s.op("showBanner", &AppDelegateAdverts::showBanner);
    s.op("hideBanner", &AppDelegateAdverts::hideBanner);
    s.property("ad_success", &AppDelegateAdverts::adSuccess);
    s.property("rewardedVideoLoaded", &AppDelegateAdverts::isRewardedVideoLoaded);
    s.property("interstitialLoaded", &AppDelegateAdverts::isInterstitialLoaded);
  }

 protected:
  // The engine of the delegate's scene object.
  virtual tr::Engine& advertEngine() const = 0;

 private:
  bool android() const;
  void logLevelEvent(const char* event, const char* parameter);

  bool ad_success = false;
  tr::ObjectRef obj;
  // Dropped with the interstitial they belong to, and with the delegate.
  tr::AdEvent<>::Subscription interstitialLoaded_, interstitialOpened_, interstitialClosed_,
      interstitialLeaving_;
  tr::AdEvent<tr::AdFailure>::Subscription interstitialFailed_;
  tr::AdEvent<tr::AdReward>::Subscription videoRewarded_;
  tr::AdEvent<tr::AdFailure>::Subscription videoFailed_;
  tr::AdEvent<>::Subscription videoClosed_;
};
