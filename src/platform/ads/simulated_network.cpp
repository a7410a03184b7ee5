// SPDX-License-Identifier: MIT
#include "platform/ads/simulated_network.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/ads/ad_overlay.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace tr {

namespace {

// Simulates an advert network with timed loads, random or scripted outcomes, and counts for each
// kind of advert. A shared Core holds the state; banners and interstitials belong to the caller,
// register a raw pointer there and remove it when destroyed, while the Core owns the single video.
// Each tick advances the loads and the showings, raises their events and then hands the overlay
// one frame to draw. The overlay's buttons come back through the free functions at the end.
// Handlers may start loads, show adverts or drop them, so state is changed before an event is
// raised.
constexpr double kRewardShownSeconds = 1.2;  // "Reward earned" stays this long before closing

// The enum value is the index into the array of three counts, so the kinds must stay numbered 0 to
// 2.
std::size_t slot(AdKind k) {
  return static_cast<std::size_t>(k);
}

// The outcome is fixed when the load begins and revealed when the time runs out. Zero seconds left
// still counts as loading, so a load without latency ends on the next tick and not inside loadAd.
struct PendingLoad {
  double left = -1.0;  // seconds; below 0: nothing loading
  bool fill = false;
  bool active() const { return left >= 0.0; }
};

}  // namespace

struct SimBanner;
struct SimInterstitial;
struct SimVideo;

// The network holds this by shared pointer, and adverts and the overlay keep weak ones, so they
// can outlive the network and find it gone.
struct SimulatedAdNetwork::Core : std::enable_shared_from_this<SimulatedAdNetwork::Core> {
  Engine& engine;
  AdSimulationOptions options;
  std::mt19937 rng;
  bool initialized = false;
  bool appIdSet = false;
  std::array<AdKindState, 3> counts{};
  ScriptedEnding nextRewarded = ScriptedEnding::AsWatched;
  // These pointers do not own the adverts; each advert's destructor takes its entry out.
  std::vector<SimBanner*> banners;
  std::vector<SimInterstitial*> interstitials;
  std::unique_ptr<SimVideo> video;
  ObjectRef overlay;
  int houseAd = 0;  // which of our adverts the next card shows

  // The generator is seeded from the options, so the same seed with the same order of loads gives
  // the same outcomes.
  Core(Engine& e, AdSimulationOptions o) : engine(e), options(o), rng(o.seed ^ 0xad5eedu) {}

  // Counts the load and decides its result. A scripted result wins even when the network is
  // disabled; otherwise a disabled network always fails, and an enabled one fills when a draw
  // between 0 and 1 is below the fill rate, so a rate of 0 never fills.
  PendingLoad beginLoad(AdKind kind) {
    AdKindState& c = counts[slot(kind)];
    ++c.loads;
    bool fill = false;
    if (c.nextLoad == ScriptedLoad::Fill) {
      fill = true;
    } else if (c.nextLoad == ScriptedLoad::Fail) {
      fill = false;
    } else {
      fill = options.enabled && std::uniform_real_distribution<float>(0.f, 1.f)(rng) < options.fill;
    }
    // A script covers one load only; the next one follows the options again.
    c.nextLoad = ScriptedLoad::AsConfigured;
    ensureOverlay();
    return {std::max(0, options.latencyMs) / 1000.0, fill};
  }
  std::string failureMessage() const {
    // The text follows the enabled flag at the moment of failure, not at the start of the load.
    return options.enabled ? "No fill" : "Network error: no connection";
  }
  void ensureOverlay();
  void advance(double seconds);
  AdOverlay* overlayComponent() const {
    GameObject* o = overlay.get();
    return o ? o->getComponent<AdOverlay>() : nullptr;
  }
};

namespace {
// Counts a load in flight down; when it ends, the advert is loaded or says why it is not.
template <class Ad>
void settleLoad(Ad& ad, SimulatedAdNetwork::Core& c, AdKind kind, double dt) {
  if (!ad.pending.active()) return;
  // With 0.5 seconds of latency and ticks of 0.3, the first tick leaves 0.2 and the second goes
  // below 0 and settles the load.
  ad.pending.left -= dt;
  if (ad.pending.left > 0.0) return;
  const bool fill = ad.pending.fill;
  // Cleared before the event, because a handler may start the next load at once and its pending
  // state must not be wiped afterwards. Nothing may touch the advert after the raise, as a handler
  // can also destroy it.
  ad.pending = {};
  if (fill) {
    ad.loaded = true;
    ++c.counts[slot(kind)].fills;
    ad.onAdLoaded.raise();
  } else {
    ++c.counts[slot(kind)].failures;
    ad.onAdFailedToLoad.raise(AdFailure{c.failureMessage()});
  }
}
}  // namespace

struct SimBanner : BannerView {
  std::weak_ptr<SimulatedAdNetwork::Core> core;
  PendingLoad pending;
  bool visible = true;  // a new banner is shown; the game hides it at once
  bool loaded = false;
  bool destroyed = false;

  explicit SimBanner(std::weak_ptr<SimulatedAdNetwork::Core> c) : core(std::move(c)) {}
  ~SimBanner() override {
    if (auto c = core.lock()) std::erase(c->banners, this);
  }
  void loadAd(const AdRequest&) override {
    auto c = core.lock();
    if (!c || destroyed) return;
    // A new request replaces one in flight, and a banner that is already loaded stays loaded
    // whatever the new result is.
    pending = c->beginLoad(AdKind::Banner);
  }
  // A destroyed banner stays hidden.
  void show() override { visible = !destroyed; }
  void hide() override { visible = false; }
  void destroy() override {
    destroyed = true;
    visible = false;
    loaded = false;
    pending = {};
  }
  // Showing may come before the load ends: the banner then appears as soon as it is loaded, unless
  // it was hidden in between.
  bool isVisible() const override { return visible && loaded; }
  bool isLoaded() const override { return loaded; }

  void advance(SimulatedAdNetwork::Core& c, double dt) { settleLoad(*this, c, AdKind::Banner, dt); }
};

struct SimInterstitial : InterstitialAd {
  std::weak_ptr<SimulatedAdNetwork::Core> core;
  PendingLoad pending;
  bool loaded = false;
  bool showing = false;
  bool destroyed = false;
  double shownFor = 0.0;
  int houseAd = 0;

  explicit SimInterstitial(std::weak_ptr<SimulatedAdNetwork::Core> c) : core(std::move(c)) {}
  ~SimInterstitial() override {
    if (auto c = core.lock()) std::erase(c->interstitials, this);
  }
  void loadAd(const AdRequest&) override {
    auto c = core.lock();
    // Requests are ignored while one is loaded or in flight. One on screen no longer counts as
    // loaded, so its successor can load during the showing.
    if (!c || destroyed || loaded || pending.active()) return;
    pending = c->beginLoad(AdKind::Interstitial);
  }
  bool isLoaded() const override { return loaded && !destroyed; }
  void show() override;
  // Takes a showing advert off the screen without raising onAdClosed.
  void destroy() override {
    destroyed = true;
    loaded = false;
    pending = {};
    showing = false;
  }
  // With a delay of 2000 ms, 1.5 seconds on screen gives 1500 and the control stays hidden.
  bool closeControlShown(const SimulatedAdNetwork::Core& c) const {
    return shownFor * 1000.0 >= c.options.interstitialCloseDelayMs;
  }
  void close() {
    if (!showing) return;
    // Reset before the event, so a handler can show another advert, and a repeated close raises
    // nothing.
    showing = false;
    onAdClosed.raise();
  }
  void advance(SimulatedAdNetwork::Core& c, double dt) {
    if (showing) shownFor += dt;
    settleLoad(*this, c, AdKind::Interstitial, dt);
  }
};

struct SimVideo : RewardBasedVideoAd {
  // A plain reference is enough here, because the Core owns the video.
  SimulatedAdNetwork::Core& core;
  PendingLoad pending;
  bool loaded = false;
  bool showing = false;
  bool paid = false;
  double elapsed = 0.0;
  double closeAt = 0.0;
  ScriptedEnding ending = ScriptedEnding::AsWatched;  // for the video on screen
  int houseAd = 0;

  explicit SimVideo(SimulatedAdNetwork::Core& c) : core(c) {}
  void loadAd(const AdRequest&, const std::string&) override {
    if (loaded || pending.active()) return;
    pending = core.beginLoad(AdKind::Rewarded);
  }
  bool isLoaded() const override { return loaded; }
  void show() override;

  // At least one second, even if the options ask for less; the overlay divides by this.
  double length() const { return std::max(1, core.options.videoSeconds); }
  // The flag allows one reward per showing, so a scripted reward during the closing message does
  // not pay twice.
  void pay() {
    if (paid) return;
    paid = true;
    ++core.counts[slot(AdKind::Rewarded)].rewards;
    onAdRewarded.raise(AdReward{"coins", 1.0});
  }
  void finish() {
    if (!showing) return;
    showing = false;
    onAdClosed.raise();
  }
  // The player's close control: early, it forfeits the reward.
  void close() { finish(); }
  // Ends the showing at once, without the pause for the reward message. A failure counts and
  // raises only the closed event, and AsWatched lets the video run on.
  void end(ScriptedEnding how) {
    switch (how) {
      case ScriptedEnding::Reward:
        pay();
        finish();
        break;
      case ScriptedEnding::Fail:
        log::info("adverts: the rewarded video stopped with a playback error");
        ++core.counts[slot(AdKind::Rewarded)].failures;
        finish();
        break;
      case ScriptedEnding::Close:
        finish();
        break;
      case ScriptedEnding::AsWatched:
        break;
    }
  }
  void advance(double dt) {
    if (showing) {
      if (ending != ScriptedEnding::AsWatched) {
        // The script is taken out before it runs, because the closed handler may show another
        // video, which sets its own ending.
        const ScriptedEnding how = std::exchange(ending, ScriptedEnding::AsWatched);
        end(how);
      } else {
        // With a length of 15 and a tick that reaches 15.1, the reward is paid there and the video
        // closes on the first tick at or after 16.3.
        elapsed += dt;
        if (!paid && elapsed >= length()) {
          pay();
          closeAt = elapsed + kRewardShownSeconds;
        } else if (paid && elapsed >= closeAt) {
          finish();
        }
      }
    }
    settleLoad(*this, core, AdKind::Rewarded, dt);
  }
};

namespace {
// Both show methods ask this, so an interstitial and a video cannot be on screen together.
bool fullScreenShowing(const SimulatedAdNetwork::Core& c) {
  if (c.video && c.video->showing) return true;
  return std::any_of(c.interstitials.begin(), c.interstitials.end(),
                     [](const SimInterstitial* i) { return i->showing; });
}
}  // namespace

void SimInterstitial::show() {
  auto c = core.lock();
  if (!c || !isLoaded() || fullScreenShowing(*c)) return;
  // A showing uses up the load; another needs a new loadAd.
  loaded = false;
  showing = true;
  shownFor = 0.0;
  // Interstitials and videos share this counter, so each showing moves on to the next campaign.
  houseAd = c->houseAd++;
  ++c->counts[slot(AdKind::Interstitial)].shows;
  c->ensureOverlay();
  onAdOpening.raise();
}

void SimVideo::show() {
  if (!loaded || fullScreenShowing(core)) return;
  loaded = false;
  showing = true;
  paid = false;
  elapsed = 0.0;
  houseAd = core.houseAd++;
  ++core.counts[slot(AdKind::Rewarded)].shows;
  // The scripted ending is claimed by this showing and reset for later ones. It takes effect on
  // the next tick, not inside show.
  ending = std::exchange(core.nextRewarded, ScriptedEnding::AsWatched);
  core.ensureOverlay();
}

void SimulatedAdNetwork::Core::ensureOverlay() {
  // Makes repeated calls cheap and builds a new overlay if the old object is gone.
  if (overlay.get()) return;
  SceneManager& scenes = engine.scenes();
  Scene* keep = scenes.liveScenes().back();  // the scene that survives every load
  GameObject& o = keep->createObject("AdOverlay");
  scenes.dontDestroyOnLoad(o);
  AdOverlay& view = o.addComponent<AdOverlay>();
  view.build();
  // Needs a shared pointer that already owns the Core, so this cannot be called from the Core's
  // constructor.
  view.attach(weak_from_this());
  overlay = &o;
}

void SimulatedAdNetwork::Core::advance(double seconds) {
  // A handler may create or drop adverts: walk copies and skip what went away.
  const std::vector<SimBanner*> bs = banners;
  for (SimBanner* b : bs) {
    // The search compares addresses only, so a pointer to an advert destroyed by an earlier
    // handler is skipped without being read.
    if (std::find(banners.begin(), banners.end(), b) != banners.end()) b->advance(*this, seconds);
  }
  const std::vector<SimInterstitial*> is = interstitials;
  for (SimInterstitial* i : is) {
    if (std::find(interstitials.begin(), interstitials.end(), i) != interstitials.end()) {
      i->advance(*this, seconds);
    }
  }
  if (video) video->advance(seconds);
  // The frame is gathered after the ticks, so an advert that closed in this tick is no longer
  // drawn.
  if (AdOverlay* view = overlayComponent()) {
    AdOverlay::Frame f;
    for (const SimBanner* b : banners) {
      if (b->isVisible()) f.banner = true;
    }
    for (const SimInterstitial* i : interstitials) {
      if (i->showing) {
        f.interstitial = true;
        f.closeShown = i->closeControlShown(*this);
        f.closeIn = std::max(0.0, options.interstitialCloseDelayMs / 1000.0 - i->shownFor);
        f.houseAd = i->houseAd;
      }
    }
    if (video && video->showing) {
      f.video = true;
      f.videoElapsed = video->elapsed;
      f.videoLength = video->length();
      f.rewardEarned = video->paid;
      f.houseAd = video->houseAd;
    }
    view->present(f);
  }
}

SimulatedAdNetwork::SimulatedAdNetwork(Engine& engine, AdSimulationOptions options)
    : core_(std::make_shared<Core>(engine, options)) {
  // Made after the Core, because the video keeps a reference to it.
  core_->video = std::make_unique<SimVideo>(*core_);
}

SimulatedAdNetwork::~SimulatedAdNetwork() {
  // The overlay object survives scene loads and may outlive the network, so its link is dropped
  // here.
  if (AdOverlay* view = core_->overlayComponent()) view->detach();
}

void SimulatedAdNetwork::initialize(const std::string& appId) {
  // Loads do not check this flag; it and the app id flag are only reported by state.
  core_->initialized = true;
  core_->appIdSet = !appId.empty();
  core_->ensureOverlay();
}

std::unique_ptr<BannerView> SimulatedAdNetwork::createBanner(const std::string&, AdSize,
                                                             AdPosition) {
  auto b = std::make_unique<SimBanner>(core_);
  // The caller owns the banner; the list only lets the network tick it. The unit id, size and
  // position have no effect here.
  core_->banners.push_back(b.get());
  ++core_->counts[slot(AdKind::Banner)].created;
  return b;
}

std::unique_ptr<InterstitialAd> SimulatedAdNetwork::createInterstitial(const std::string&) {
  auto i = std::make_unique<SimInterstitial>(core_);
  core_->interstitials.push_back(i.get());
  ++core_->counts[slot(AdKind::Interstitial)].created;
  return i;
}

RewardBasedVideoAd& SimulatedAdNetwork::rewardBasedVideo() {
  return *core_->video;
}

void SimulatedAdNetwork::setEnabled(bool enabled) {
  // Affects loads begun from now on: those in flight keep their outcome, and loaded adverts stay
  // loaded.
  core_->options.enabled = enabled;
}

void SimulatedAdNetwork::setFill(float fill) {
  core_->options.fill = std::clamp(fill, 0.f, 1.f);
}

void SimulatedAdNetwork::scriptNextLoad(AdKind kind, ScriptedLoad load) {
  core_->counts[slot(kind)].nextLoad = load;
}

void SimulatedAdNetwork::setReady(AdKind kind, bool ready) {
  Core& c = *core_;
  // Cancels a load in flight and sets the result at once. Becoming ready counts a fill and raises
  // the loaded event, unless the advert was loaded already; becoming unready raises nothing and
  // counts no failure.
  auto settle = [&](auto& ad, AdKind k) {
    ad.pending = {};
    if (ready && !ad.loaded) {
      ad.loaded = true;
      ++c.counts[slot(k)].fills;
      ad.onAdLoaded.raise();
    } else if (!ready) {
      ad.loaded = false;
    }
  };
  switch (kind) {
    case AdKind::Banner:
      for (SimBanner* b : std::vector<SimBanner*>(c.banners)) {
        if (!b->destroyed) settle(*b, kind);
      }
      break;
    case AdKind::Interstitial:
      for (SimInterstitial* i : std::vector<SimInterstitial*>(c.interstitials)) {
        if (!i->destroyed) settle(*i, kind);
      }
      break;
    case AdKind::Rewarded:
      settle(*c.video, kind);
      break;
  }
}

// Acts at once on a video that is showing; otherwise the ending waits for the next one shown.
void SimulatedAdNetwork::scriptRewarded(ScriptedEnding ending) {
  if (core_->video->showing) {
    core_->video->end(ending);
  } else {
    core_->nextRewarded = ending;
  }
}

void SimulatedAdNetwork::closeShowing() {
  // Unlike the player's close button, this ignores the close delay.
  for (SimInterstitial* i : std::vector<SimInterstitial*>(core_->interstitials)) i->close();
  core_->video->close();
}

AdNetworkState SimulatedAdNetwork::state() const {
  const Core& c = *core_;
  AdNetworkState s;
  s.enabled = c.options.enabled;
  s.initialized = c.initialized;
  s.fill = c.options.fill;
  s.latencyMs = c.options.latencyMs;
  s.appIdSet = c.appIdSet;
  s.banner = c.counts[slot(AdKind::Banner)];
  s.interstitial = c.counts[slot(AdKind::Interstitial)];
  s.rewarded = c.counts[slot(AdKind::Rewarded)];
  // There may be several adverts of a kind, so each flag is true if it holds for at least one of
  // them.
  for (const SimBanner* b : c.banners) {
    s.banner.loaded = s.banner.loaded || b->loaded;
    s.banner.loading = s.banner.loading || b->pending.active();
    s.banner.showing = s.banner.showing || b->isVisible();
  }
  for (const SimInterstitial* i : c.interstitials) {
    s.interstitial.loaded = s.interstitial.loaded || i->isLoaded();
    s.interstitial.loading = s.interstitial.loading || i->pending.active();
    s.interstitial.showing = s.interstitial.showing || i->showing;
  }
  s.rewarded.loaded = c.video->loaded;
  s.rewarded.loading = c.video->pending.active();
  s.rewarded.showing = c.video->showing;
  s.nextRewarded = c.nextRewarded;
  s.videoSecondsLeft = c.video->showing ? std::max(0.0, c.video->length() - c.video->elapsed) : 0.0;
  return s;
}

void SimulatedAdNetwork::advance(double seconds) {
  core_->advance(seconds);
}

// The overlay's controls reach the network through these.
void adOverlayClose(SimulatedAdNetwork::Core& c) {
  for (SimInterstitial* i : std::vector<SimInterstitial*>(c.interstitials)) {
    // A close that arrives before the delay has passed leaves the interstitial open.
    if (i->showing && i->closeControlShown(c)) i->close();
  }
  // The video has no such delay. Closed before its full length, it raises the closed event without
  // a reward.
  if (c.video) c.video->close();
}

void adOverlayLearnMore(SimulatedAdNetwork::Core& c) {
  for (SimInterstitial* i : std::vector<SimInterstitial*>(c.interstitials)) {
    if (!i->showing) continue;
    // Handlers hear of the leaving first, then the store page opens, and the closed event comes
    // last. The close delay does not apply here.
    i->onAdLeavingApplication.raise();
    c.engine.application().openURL(c.engine.application().storePage());
    i->close();
  }
}

void adOverlayAdvance(SimulatedAdNetwork::Core& c, double seconds) {
  c.advance(seconds);
}

}  // namespace tr
