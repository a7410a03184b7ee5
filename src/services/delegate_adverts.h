// SPDX-License-Identifier: MIT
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

  // The advert operations, for the delegate's describe(): `describeAdverts<D>(s);`. D calls
  // them through its own `forward<>` member, so the table holds members of D itself.
  template <class D>
  static void describeAdverts(auto& s) {
    s.op("initializeAds", &D::template forward<&AppDelegateAdverts::initializeAds>);
    s.op("RequestBanner", &D::template forward<&AppDelegateAdverts::RequestBanner>);
    s.op("RequestInterstitial", &D::template forward<&AppDelegateAdverts::RequestInterstitial>);
    s.op("RequestRewardBasedVideo",
         &D::template forward<&AppDelegateAdverts::RequestRewardBasedVideo>);
    s.op("loadBannerAd", &D::template forward<&AppDelegateAdverts::loadBannerAd>);
    s.op("loadInterstitialAds", &D::template forward<&AppDelegateAdverts::loadInterstitialAds>);
    s.op("showInterstitialAd", &D::template forward<&AppDelegateAdverts::showInterstitialAd>);
    s.op("loadRewardVideoAd", &D::template forward<&AppDelegateAdverts::loadRewardVideoAd>);
    s.op("showRewardedAd", &D::template forward<&AppDelegateAdverts::showRewardedAd>);
    s.op("FreeRideSuceessReviveAction",
         &D::template forward<&AppDelegateAdverts::FreeRideSuceessReviveAction>);
    s.op("showBanner", &D::template forward<&AppDelegateAdverts::showBanner>);
    s.op("hideBanner", &D::template forward<&AppDelegateAdverts::hideBanner>);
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
