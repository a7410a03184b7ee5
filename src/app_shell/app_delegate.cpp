#include "app_shell/app_delegate.h"

appDelegate* appDelegate::Instance = nullptr;

void appDelegate::awake() {
  if (!Instance) Instance = this;
}

void appDelegate::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

void appDelegate::hideBanner() {
  if (ads) ads->hideBanner();
}

bool appDelegate::isInterstitialLoaded() const {
  return ads && ads->interstitialLoaded();
}

void appDelegate::showInterstitial() {
  if (ads && ads->interstitialLoaded()) ads->showInterstitial();
}

bool appDelegate::isRewardedVideoLoaded() const {
  return ads && ads->rewardedLoaded();
}

void appDelegate::requestRewardedVideo() {
  if (ads) ads->loadRewarded();
}

void appDelegate::showRewardedVideo(std::function<void(tr::RewardOutcome)> done) {
  if (!ads || !ads->rewardedLoaded()) {
    if (done) done(tr::RewardOutcome::Failed);
    return;
  }
  ads->showRewarded(std::move(done));
}
