#pragma once
// The advertising network as the game sees it: a banner, interstitials and rewarded videos.
#include <functional>

namespace tr {

enum class RewardOutcome { Rewarded, Closed, Failed };

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;
  virtual void showBanner() = 0;
  virtual void hideBanner() = 0;
  virtual bool bannerVisible() const = 0;
  virtual void loadInterstitial() = 0;
  virtual bool interstitialLoaded() const = 0;
  virtual void showInterstitial() = 0;
  virtual void loadRewarded() = 0;
  virtual bool rewardedLoaded() const = 0;
  // The outcome arrives later, on the main thread; a video that cannot be shown reports Failed.
  virtual void showRewarded(std::function<void(RewardOutcome)> done) = 0;
};

}  // namespace tr
