// SPDX-License-Identifier: MIT
#pragma once
// The advert network this game ships with: our own house adverts, drawn by the game over every
// scene. Loads take `latencyMs` of real time and fill as often as `fill` says (never when the
// network is off, as on a phone without a connection); a banner strip marked "AD" at the top, a
// full-screen interstitial whose close control appears after a short delay, and a rewarded
// "video" with a countdown that pays at its end and can be closed early without reward.
// Scripts (the drive protocol, tests) can make the next load fill or fail and end a showing
// video with a reward, a close or a failure, so every path can be replayed.
#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "platform/ads.h"

namespace tr {

class Engine;

struct AdSimulationOptions {
  bool enabled = true;
  float fill = 1.f;
  int latencyMs = 500;
  int interstitialCloseDelayMs = 2500;
  int videoSeconds = 6;
  std::uint32_t seed = 1;
};

enum class AdKind { Banner, Interstitial, Rewarded };
enum class ScriptedLoad { AsConfigured, Fill, Fail };
enum class ScriptedEnding { AsWatched, Reward, Close, Fail };

struct AdKindState {
  int created = 0;  // banner views and interstitial objects (the video is one)
  bool loaded = false;
  bool loading = false;
  bool showing = false;  // on screen (the banner: shown and loaded)
  int loads = 0, fills = 0, failures = 0, shows = 0;
  int rewards = 0;  // the video's payouts
  ScriptedLoad nextLoad = ScriptedLoad::AsConfigured;
};

struct AdNetworkState {
  bool enabled = true;
  bool initialized = false;
  float fill = 1.f;
  int latencyMs = 0;
  bool appIdSet = false;  // whether the game gave an app id (the id itself is never shown)
  AdKindState banner, interstitial, rewarded;
  ScriptedEnding nextRewarded = ScriptedEnding::AsWatched;
  double videoSecondsLeft = 0.0;  // while the video shows
};

class SimulatedAdNetwork : public AdNetwork {
 public:
  SimulatedAdNetwork(Engine& engine, AdSimulationOptions options);
  ~SimulatedAdNetwork() override;
  SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
  SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

  void initialize(const std::string& appId) override;
  std::unique_ptr<BannerView> createBanner(const std::string& adUnitId, AdSize size,
                                           AdPosition position) override;
  std::unique_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) override;
  RewardBasedVideoAd& rewardBasedVideo() override;

  // Scripting.
  void setEnabled(bool enabled);
  void setFill(float fill);
  // What the next load of that kind does.
  void scriptNextLoad(AdKind kind, ScriptedLoad load);
  // Ready: loaded at once (raising loaded); not ready: what was loaded or loading is dropped.
  void setReady(AdKind kind, bool ready);
  // How the showing video ends, now; with none showing, how the next one shown ends.
  void scriptRewarded(ScriptedEnding ending);
  // Closes whatever full-screen advert shows, as the player's close control would.
  void closeShowing();
  AdNetworkState state() const;

  // Advances loads and the cards on screen by real (unscaled) time; the overlay calls it once a
  // frame. Every event is raised from here or from a call of the game, on the main thread.
  void advance(double seconds);

  struct Core;

 private:
  std::shared_ptr<Core> core_;
};

}  // namespace tr
