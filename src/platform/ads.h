// SPDX-License-Identifier: MIT
#pragma once
// The advertising network as the game sees it: initialise with an app id, a banner view, an
// interstitial object per ad unit, and the network's single rewarded-video object. Loads take a
// new, empty request and finish later; every event reaches its handlers on the main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tr {

// Every load is given a new, empty request.
struct AdRequest {};

enum class AdSize { SmartBanner };  // full width, the network's standard height
enum class AdPosition { Top, Bottom };

struct AdFailure {
  std::string message;
};

struct AdReward {
  std::string type;
  double amount = 0.0;
};

// An event with any number of handlers. A handler stays subscribed while its Subscription
// lives; a handler may drop its own or another's subscription while the event is raised.
template <class... Args>
class AdEvent {
  struct Handlers {
    std::uint64_t next = 1;
    std::map<std::uint64_t, std::function<void(Args...)>> byId;
  };

 public:
  class Subscription {
   public:
    Subscription() = default;
    Subscription(std::weak_ptr<Handlers> h, std::uint64_t id) : handlers_(std::move(h)), id_(id) {}
    Subscription(Subscription&& o) noexcept
        : handlers_(std::move(o.handlers_)), id_(std::exchange(o.id_, 0)) {}
    Subscription& operator=(Subscription&& o) noexcept {
      if (this != &o) {
        reset();
        handlers_ = std::move(o.handlers_);
        id_ = std::exchange(o.id_, 0);
      }
      return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { reset(); }
    void reset() {
      if (auto h = handlers_.lock(); h && id_) h->byId.erase(id_);
      id_ = 0;
    }
    bool active() const {
      auto h = handlers_.lock();
      return h && id_ && h->byId.count(id_);
    }

   private:
    std::weak_ptr<Handlers> handlers_;
    std::uint64_t id_ = 0;
  };

  [[nodiscard]] Subscription subscribe(std::function<void(Args...)> handler) {
    const std::uint64_t id = handlers_->next++;
    handlers_->byId.emplace(id, std::move(handler));
    return Subscription(handlers_, id);
  }
  std::size_t handlerCount() const { return handlers_->byId.size(); }

  // Calls every handler subscribed when the raise began and still subscribed when its turn
  // comes.
  void raise(const Args&... args) const {
    auto keep = handlers_;
    std::vector<std::uint64_t> ids;
    ids.reserve(keep->byId.size());
    for (const auto& entry : keep->byId) ids.push_back(entry.first);
    for (std::uint64_t id : ids) {
      auto it = keep->byId.find(id);
      if (it == keep->byId.end()) continue;
      auto fn = it->second;  // the handler may unsubscribe itself
      fn(args...);
    }
  }

 private:
  std::shared_ptr<Handlers> handlers_ = std::make_shared<Handlers>();
};

// A banner strip, created hidden or shown as the network decides; the game hides it at once.
class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual void loadAd(const AdRequest& request) = 0;
  virtual void show() = 0;
  virtual void hide() = 0;
  virtual void destroy() = 0;  // gone from the screen for good; later calls do nothing
  virtual bool isVisible() const = 0;
  virtual bool isLoaded() const = 0;

  AdEvent<> onAdLoaded;
  AdEvent<AdFailure> onAdFailedToLoad;
};

// A full-screen advert shown at a pause in play.
class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  virtual void loadAd(const AdRequest& request) = 0;
  virtual bool isLoaded() const = 0;
  virtual void show() = 0;  // nothing unless loaded
  virtual void destroy() = 0;

  AdEvent<> onAdLoaded;
  AdEvent<AdFailure> onAdFailedToLoad;
  AdEvent<> onAdOpening;
  AdEvent<> onAdClosed;
  AdEvent<> onAdLeavingApplication;
};

// The network's one rewarded video. A showing ends with closed; rewarded comes before it when
// the player watched to the end.
class RewardBasedVideoAd {
 public:
  virtual ~RewardBasedVideoAd() = default;
  virtual void loadAd(const AdRequest& request, const std::string& adUnitId) = 0;
  virtual bool isLoaded() const = 0;
  virtual void show() = 0;  // nothing unless loaded

  AdEvent<> onAdLoaded;
  AdEvent<AdReward> onAdRewarded;
  AdEvent<AdFailure> onAdFailedToLoad;
  AdEvent<> onAdClosed;
};

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;
  virtual void initialize(const std::string& appId) = 0;
  virtual std::unique_ptr<BannerView> createBanner(const std::string& adUnitId, AdSize size,
                                                   AdPosition position) = 0;
  virtual std::unique_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) = 0;
  virtual RewardBasedVideoAd& rewardBasedVideo() = 0;
};

}  // namespace tr
