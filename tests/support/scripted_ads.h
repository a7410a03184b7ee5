// SPDX-License-Identifier: MIT
#pragma once
// An advert network the test drives by hand: loads finish only when the test says, and a
// showing video ends with the outcome the test picks.
#include <memory>
#include <string>
#include <vector>

#include "platform/ads.h"

namespace test {

struct ScriptedAds : tr::AdNetwork {
  struct Banner : tr::BannerView {
    bool visible = true, loaded = false, destroyed = false;
    int loads = 0;
    void loadAd(const tr::AdRequest&) override { ++loads; }
    // Once destroyed, a banner stays hidden however often it is shown.
    void show() override { visible = !destroyed; }
    void hide() override { visible = false; }
    void destroy() override { destroyed = true, visible = false; }
    bool isVisible() const override { return visible; }
    bool isLoaded() const override { return loaded; }
  };
  struct Interstitial : tr::InterstitialAd {
    std::string unit;
    bool loaded = false, destroyed = false;
    int loads = 0, shows = 0;
    void loadAd(const tr::AdRequest&) override { ++loads; }
    bool isLoaded() const override { return loaded && !destroyed; }
    void show() override {
      if (!isLoaded()) return;
      ++shows;
      // One load pays for one showing. The flag drops before the event is raised, so a handler
      // that asks isLoaded() already gets false.
      loaded = false;
      onAdOpening.raise();
    }
    void destroy() override { destroyed = true; }
  };
  struct Video : tr::RewardBasedVideoAd {
    std::vector<std::string> loadUnits;
    bool loaded = false, showing = false;
    int shows = 0;
    // How often the game asked whether a video is ready: once per revive-or-game-over decision.
    mutable int asked = 0;
    void loadAd(const tr::AdRequest&, const std::string& unit) override {
      loadUnits.push_back(unit);
    }
    bool isLoaded() const override {
      ++asked;
      return loaded;
    }
    void show() override {
      if (!loaded) return;
      loaded = false;
      showing = true;
      ++shows;
    }
    // What the player does with the video on screen.
    void watchToTheEnd() {
      showing = false;
      onAdRewarded.raise(tr::AdReward{"coins", 1.0});
      onAdClosed.raise();
    }
    void closeEarly() {
      showing = false;
      onAdClosed.raise();
    }
  };

  std::vector<std::string> initializedWith;
  std::vector<Banner*> banners;
  std::vector<Interstitial*> interstitials;
  Video video;

  void initialize(const std::string& appId) override { initializedWith.push_back(appId); }
  std::unique_ptr<tr::BannerView> createBanner(const std::string&, tr::AdSize,
                                               tr::AdPosition) override {
    auto b = std::make_unique<Banner>();
    // Not an owner: the pointer is good only while the caller keeps the banner.
    banners.push_back(b.get());
    return b;
  }
  std::unique_ptr<tr::InterstitialAd> createInterstitial(const std::string& unit) override {
    auto i = std::make_unique<Interstitial>();
    i->unit = unit;
    interstitials.push_back(i.get());
    return i;
  }
  tr::RewardBasedVideoAd& rewardBasedVideo() override { return video; }

  // The delegate's current objects (the last created).
  Banner& banner() { return *banners.back(); }
  // At least one must have been created, as back() on an empty vector is undefined.
  Interstitial& interstitial() { return *interstitials.back(); }
};

}  // namespace test
