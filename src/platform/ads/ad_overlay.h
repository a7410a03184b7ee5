// SPDX-License-Identifier: MIT
#pragma once
// What the simulated advert network draws: the banner strip, the interstitial card and the
// rewarded video, on a canvas above every scene. It also ticks the network once a frame in real
// time, so adverts load and play while the game's time stands still.
#include <memory>

#include "platform/ads/simulated_network.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace tr {

class AdOverlay : public WithSurface<AdOverlay> {
 public:
  static constexpr const char* kType = "AdOverlay";
  static constexpr int kSortOrder = 1000;  // above every screen of the game

  // What is on screen this frame.
  struct Frame {
    bool banner = false;
    bool interstitial = false;
    bool closeShown = false;
    double closeIn = 0.0;
    bool video = false;
    double videoElapsed = 0.0, videoLength = 1.0;
    bool rewardEarned = false;
    int houseAd = 0;
  };

  void build();
  void attach(std::weak_ptr<SimulatedAdNetwork::Core> core) { core_ = std::move(core); }
  void detach() { core_.reset(); }
  void present(const Frame& f);

  // The player's controls on the cards.
  void closeAd();
  void learnMore();

  void update() override;
  static void describe(auto& s) {
    s.op("closeAd", &AdOverlay::closeAd);
    s.op("learnMore", &AdOverlay::learnMore);
  }

 private:
  std::weak_ptr<SimulatedAdNetwork::Core> core_;
  ObjectRef banner_, bannerText_, interstitial_, cardTitle_, cardBody_, closeButton_, closeCount_,
      video_, videoTitle_, videoBody_, videoCountdown_, videoProgress_, videoClose_;
  std::vector<ObjectRef> dashes_;
  float bannerClock_ = 0.f;
};

// The network's side of the controls (simulated_network.cpp).
void adOverlayClose(SimulatedAdNetwork::Core& core);
void adOverlayLearnMore(SimulatedAdNetwork::Core& core);
void adOverlayAdvance(SimulatedAdNetwork::Core& core, double seconds);

}  // namespace tr
