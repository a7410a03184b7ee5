// SPDX-License-Identifier: MIT
#include "services/delegate_adverts.h"

#include "platform/analytics.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "run_state/local_storage.h"
#include "services/constants.h"
#include "services/free_ride_reward.h"

namespace {

// Calls an operation of a component on a named scene object, when both exist. Looked up by
// name so the adverts need not know the screens' types.
bool callOn(tr::Engine& engine, const char* object, const char* component, const char* op) {
  // The object and component are looked up afresh on each call, so no pointer is kept across a
  // scene change.
  tr::GameObject* o = engine.find(object);
  tr::Component* c = o ? o->findComponent(component) : nullptr;
  if (!c) return false;
  if (auto error = tr::callOperation(*c, op, std::nullopt)) {
    tr::log::warn(std::string("adverts: ") + object + ": " + *error);
  }
  // True means that the component was found, even when the operation reported an error; callers
  // use it to tell whether the game scene is there.
  return true;
}

}  // namespace

AppDelegateAdverts::~AppDelegateAdverts() = default;

// Decides between real and empty identifiers below; where it is false, interstitials and rewarded
// videos are also never shown.
bool AppDelegateAdverts::android() const {
  return advertEngine().application().isPhone();
}

// Constants::Ad_ids() must have run before this, since the identifiers are read here and in the
// requests that follow. Without an ad network nothing is set up, and the show and load calls then
// find null pointers and return.
void AppDelegateAdverts::initializeAds() {
  tr::AdNetwork* network = advertEngine().adNetwork();
  if (!network) return;
  network->initialize(android() ? Constants::APP_ID : std::string());
  RequestBanner();
  RequestInterstitial();
  RequestRewardBasedVideo();
}

void AppDelegateAdverts::RequestBanner() {
  tr::AdNetwork* network = advertEngine().adNetwork();
  if (!network) return;
  // A repeated request destroys the old banner before its pointer is replaced.
  if (bannerView) bannerView->destroy();
  bannerView = network->createBanner(android() ? Constants::BANNER_ID : std::string(),
                                     tr::AdSize::SmartBanner, tr::AdPosition::Top);
  loadBannerAd();
}

void AppDelegateAdverts::loadBannerAd() {
  if (!bannerView) return;
  bannerView->loadAd(tr::AdRequest{});
  // Hidden straight after the load is asked for, so the banner stays off the screen until
  // showBanner().
  bannerView->hide();
}

void AppDelegateAdverts::RequestInterstitial() {
  tr::AdNetwork* network = advertEngine().adNetwork();
  if (!network) return;
  if (interstitial) interstitial->destroy();
  // The game runs as the Android build or as a desktop program; iOS units never apply.
  interstitial =
      network->createInterstitial(android() ? Constants::INTERSTITIAL_ID : std::string());
  // The handlers capture a bare `this`, so each subscription is kept in a member and destroyAds()
  // can drop them all.
  interstitialLoaded_ = interstitial->onAdLoaded.subscribe([this] { HandleOnAdLoaded(); });
  interstitialFailed_ = interstitial->onAdFailedToLoad.subscribe(
      [this](const tr::AdFailure& f) { HandleOnAdFailedToLoad(f); });
  interstitialOpened_ = interstitial->onAdOpening.subscribe([this] { HandleOnAdOpened(); });
  interstitialClosed_ = interstitial->onAdClosed.subscribe([this] { HandleOnAdClosed(); });
  interstitialLeaving_ =
      interstitial->onAdLeavingApplication.subscribe([this] { HandleOnAdLeavingApplication(); });
  loadInterstitialAds();
}

void AppDelegateAdverts::loadInterstitialAds() {
  if (interstitial) interstitial->loadAd(tr::AdRequest{});
}

void AppDelegateAdverts::showInterstitialAd() {
  if (!android() || !interstitial) return;
  if (interstitial->isLoaded()) {
    interstitial->show();
  } else {
    // Nothing is shown this time; the load started here lets a later call show an ad.
    loadInterstitialAds();
  }
}

void AppDelegateAdverts::RequestRewardBasedVideo() {
  tr::AdNetwork* network = advertEngine().adNetwork();
  if (!network) return;
  // The network owns the video and this is only a pointer to it, so destroyAds() clears it without
  // destroying anything.
  rewardBasedVideo = &network->rewardBasedVideo();
  // One set of handlers per delegate: a second set-up by the same delegate replaces its own.
  videoRewarded_ = rewardBasedVideo->onAdRewarded.subscribe(
      [this](const tr::AdReward& r) { RewardBasedVideo_OnAdRewarded(r); });
  videoFailed_ = rewardBasedVideo->onAdFailedToLoad.subscribe(
      [this](const tr::AdFailure& f) { RewardBasedVideo_OnAdFailedToLoad(f); });
  videoClosed_ = rewardBasedVideo->onAdClosed.subscribe([this] { RewardBasedVideo_OnAdClosed(); });
  loadRewardVideoAd();
}

void AppDelegateAdverts::loadRewardVideoAd() {
  if (!rewardBasedVideo) return;
  rewardBasedVideo->loadAd(tr::AdRequest{}, android() ? Constants::REWARD_AD_ID : std::string());
}

void AppDelegateAdverts::showRewardedAd() {
  if (!android()) return;
  // As with the interstitial, a video that is not ready is only loaded, and the player has to ask
  // again.
  if (!rewardBasedVideo || !rewardBasedVideo->isLoaded()) {
    loadRewardVideoAd();
    return;
  }
  rewardBasedVideo->show();
  logLevelEvent("StartAd", "level");
  // Cleared for each video shown, so that a reward from an earlier one does not count when this
  // one closes.
  ad_success = false;
}

void AppDelegateAdverts::logLevelEvent(const char* event, const char* parameter) {
  advertEngine().analytics().logEvent(event, parameter, levelLabel());
}

void AppDelegateAdverts::RewardBasedVideo_OnAdRewarded(const tr::AdReward&) {
  tr::Engine& engine = advertEngine();
  // Without a GameSceneManager in the scene nothing is revived or logged, and ad_success stays
  // false.
  if (callOn(engine, "GameSceneManager", "GameSceneManager", "successReviveAction")) {
    logLevelEvent("SuccessAd", "level");
    ad_success = true;
  }
  // Called in either case; it does nothing unless `obj` refers to an object with a FreeRideReward.
  FreeRideSuceessReviveAction();
}

void AppDelegateAdverts::FreeRideSuceessReviveAction() {
  tr::GameObject* screen = obj.get();
  if (FreeRideReward* ride = screen ? screen->getComponent<FreeRideReward>() : nullptr) {
    ride->successfreeTrialbtn();
  }
}

void AppDelegateAdverts::RewardBasedVideo_OnAdClosed() {
  // Closing without a reward fails the revive. After a free ride's reward ad_success is false too,
  // but with no GameSceneManager to find, callOn() returns false and "LeftAd" is not logged.
  if (!ad_success) {
    if (callOn(advertEngine(), "GameSceneManager", "GameSceneManager", "failedReviveAction")) {
      logLevelEvent("LeftAd", "Level");
    }
  }
  // Loads the next video now, so that the next showRewardedAd() can find one ready.
  loadRewardVideoAd();
}

void AppDelegateAdverts::RewardBasedVideo_OnAdFailedToLoad(const tr::AdFailure&) {
  // Stays unavailable until the next load; nothing retries on a timer.
}

void AppDelegateAdverts::HandleOnAdLoaded() {}
void AppDelegateAdverts::HandleOnAdFailedToLoad(const tr::AdFailure&) {}
void AppDelegateAdverts::HandleOnAdOpened() {}
void AppDelegateAdverts::HandleOnAdClosed() {
  // Loads the next interstitial as soon as this one is closed, ready for the next
  // showInterstitialAd().
  loadInterstitialAds();
}
void AppDelegateAdverts::HandleOnAdLeavingApplication() {}

void AppDelegateAdverts::showBanner() {
  if (bannerView) bannerView->show();
}

void AppDelegateAdverts::hideBanner() {
  if (bannerView) bannerView->hide();
}

bool AppDelegateAdverts::isInterstitialLoaded() const {
  return interstitial && interstitial->isLoaded();
}

bool AppDelegateAdverts::isRewardedVideoLoaded() const {
  return rewardBasedVideo && rewardBasedVideo->isLoaded();
}

void AppDelegateAdverts::destroyAds() {
  // Each destroy() has its own try block, so an exception from the banner stops neither the
  // interstitial's destruction nor the resets below.
  try {
    if (bannerView) bannerView->destroy();
  } catch (...) {
  }
  try {
    if (interstitial) interstitial->destroy();
  } catch (...) {
  }
  // The subscriptions go before the ads they belong to, so no handler is called on this delegate
  // while the ads are released.
  interstitialLoaded_.reset();
  interstitialFailed_.reset();
  interstitialOpened_.reset();
  interstitialClosed_.reset();
  interstitialLeaving_.reset();
  videoRewarded_.reset();
  videoFailed_.reset();
  videoClosed_.reset();
  bannerView.reset();
  interstitial.reset();
  // With all three pointers null, the show, hide and load methods do nothing until the ads are
  // requested again.
  rewardBasedVideo = nullptr;
}
