// SPDX-License-Identifier: MIT
#include "platform/ads/ad_overlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tr {

namespace {

// Builds and refreshes the advert canvas: a banner strip, an interstitial card and a rewarded
// video, all filled from a small table of house campaigns. The tree is built once and then only
// shown, hidden and rewritten from the Frame that the network passes to present. Each update ticks
// the network, which calls present in turn, and the buttons pass clicks back to the network. The
// link to the network is weak, so once it is gone the ticks and clicks do nothing.
struct HouseAd {
  const char* title;
  const char* body;
  const char* banner;
};

// Our own adverts: the network serves the game's house campaigns.
constexpr HouseAd kHouseAds[] = {
    {"THREE ROADS", "Five cars. Thirty levels. Three roads to master.",
     "THREE ROADS  -  thirty levels on the mountain, in the city and across the country"},
    {"NEW IN THE GARAGE", "Save your coins: the fastest car waits at the end of the strip.",
     "NEW IN THE GARAGE  -  four more cars to unlock with your coins"},
    {"FREE RIDE", "Drive the city, the mountain and the country at your own pace.",
     "FREE RIDE  -  no clock, no traffic rules to beat, just the road"},
};

// Wraps any number into the table, so callers can pass a counter that keeps growing. With three
// campaigns, 4 gives entry 1, and -1 gives entry 2 because the count is added before the second
// remainder.
const HouseAd& houseAd(int n) {
  constexpr int count = static_cast<int>(sizeof kHouseAds / sizeof kHouseAds[0]);
  return kHouseAds[((n % count) + count) % count];
}

const Vec4 kInk{0.05f, 0.05f, 0.06f, 1.f};
const Vec4 kWhite{1.f, 1.f, 1.f, 1.f};
const Vec4 kYellow{1.f, 0.78f, 0.12f, 1.f};

// Base of the two layout helpers below: equal anchors with a size make a fixed box, while anchors
// at opposite corners with zero size make a child that fills its parent.
GameObject& element(GameObject& parent, const char* name, Vec2 anchorMin, Vec2 anchorMax,
                    Vec2 position, Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
  GameObject& o = parent.scene().createObject(name, &parent);
  auto& rt = o.addComponent<RectTransform>();
  rt.anchorMin = anchorMin;
  rt.anchorMax = anchorMax;
  rt.anchoredPosition = position;
  rt.sizeDelta = size;
  rt.pivot = pivot;
  return o;
}

GameObject& at(GameObject& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size) {
  return element(parent, name, anchor, anchor, position, size);
}

GameObject& stretch(GameObject& parent, const char* name) {
  return element(parent, name, {0.f, 0.f}, {1.f, 1.f}, {0.f, 0.f}, {0.f, 0.f});
}

// Images do not take clicks unless asked to, so decoration does not get in the way of the buttons.
Image& image(GameObject& o, Vec4 colour, const char* sprite = "", bool blocks = false) {
  auto& img = o.addComponent<Image>();
  img.color = colour;
  img.sprite = sprite;
  img.raycastTarget = blocks;
  return img;
}

Text& text(GameObject& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size,
           const std::string& content, float fontSize, Vec4 colour,
           Text::Align align = Text::Align::Center) {
  GameObject& o = at(parent, name, anchor, position, size);
  auto& t = o.addComponent<Text>();
  t.text = content;
  t.fontSize = fontSize;
  t.color = colour;
  t.alignment = align;
  return t;
}

// The yellow "AD" mark every advert carries.
constexpr Vec2 kBadgeSize{84.f, 52.f};
constexpr float kBadgeFont = 34.f;

void badge(GameObject& parent, Vec2 anchor, Vec2 position) {
  GameObject& b = at(parent, "AdBadge", anchor, position, kBadgeSize);
  image(b, kYellow, "rounded");
  text(b, "AdBadgeText", {0.5f, 0.5f}, {0.f, 0.f}, kBadgeSize, "AD", kBadgeFont, kInk);
}

// The button calls closeAd on the AdOverlay component of the given object, so that must be the
// overlay's root and not the card the control sits on.
GameObject& closeControl(GameObject& parent, const char* name, GameObject& overlay) {
  GameObject& c = at(parent, name, {1.f, 1.f}, {-90.f, -80.f}, {96.f, 96.f});
  auto& img = image(c, {0.94f, 0.94f, 0.95f, 0.92f}, "circle");
  // The image helper leaves this off by default, and the button needs it to receive the click.
  img.raycastTarget = true;
  c.addComponent<Button>().bind(overlay, &AdOverlay::closeAd);
  text(c, "AdCloseMark", {0.5f, 0.5f}, {0.f, 0.f}, {96.f, 96.f}, "X", 50.f, kInk);
  return c;
}

// Writes only when the text differs, as present calls this every frame; a missing object or one
// without a Text is skipped.
void setText(const ObjectRef& ref, const std::string& value) {
  if (GameObject* o = ref.get()) {
    if (Text* t = o->getComponent<Text>(); t && t->text != value) t->text = value;
  }
}

void setVisible(const ObjectRef& ref, bool on) {
  if (GameObject* o = ref.get(); o && o->activeSelf() != on) o->setActive(on);
}

// The smart banner's height: 32, 50 or 90 density units by the screen's height.
float bannerPixels(const ScreenInfo& s) {
  // A density unit is one pixel at 160 dpi, and an unknown dpi counts as density 1. A screen 1080
  // pixels high at 480 dpi has density 3 and 360 units, so the strip is 32 units, or 96 pixels.
  const float density = s.dpi > 0.f ? s.dpi / 160.f : 1.f;
  const float heightDp = static_cast<float>(s.height) / density;
  const float dp = heightDp <= 400.f ? 32.f : heightDp <= 720.f ? 50.f : 90.f;
  return dp * density;
}

}  // namespace

// Call once, right after the component is added: it creates the whole tree and keeps references to
// the parts that present changes later.
void AdOverlay::build() {
  GameObject& root = gameObject();
  root.addComponent<Canvas>().sortOrder = kSortOrder;
  root.addComponent<RectTransform>();

  // The pivot on the top edge makes the strip hang from the top of the screen. The height of 100
  // is replaced by present while a banner is shown.
  GameObject& banner =
      element(root, "AdBanner", {0.f, 1.f}, {1.f, 1.f}, {0.f, 0.f}, {0.f, 100.f}, {0.5f, 1.f});
  image(banner, {0.06f, 0.10f, 0.16f, 0.96f}, "", true);
  badge(banner, {0.f, 0.5f}, {70.f, 0.f});
  // The line is 200 narrower than the strip and shifted right by 60, so it starts 160 from the
  // left edge and ends 40 from the right. That clears the mark, which ends at 70 + 42 = 112.
  GameObject& line =
      element(banner, "AdBannerText", {0.f, 0.f}, {1.f, 1.f}, {60.f, 0.f}, {-200.f, 0.f});
  auto& lineText = line.addComponent<Text>();
  lineText.fontSize = 34.f;
  lineText.alignment = Text::Align::Left;
  banner_ = &banner;
  bannerText_ = &line;

  GameObject& inter = stretch(root, "AdInterstitial");
  // The full-screen backdrop takes clicks, so they do not fall through to the game's screen below.
  image(inter, {0.f, 0.f, 0.f, 0.82f}, "", true);
  GameObject& card = at(inter, "AdCard", {0.5f, 0.5f}, {0.f, 0.f}, {1180.f, 680.f});
  image(card, {0.11f, 0.35f, 0.62f, 1.f}, "rounded", true);
  badge(card, {0.f, 1.f}, {76.f, -56.f});
  cardTitle_ = &text(card, "AdTitle", {0.5f, 1.f}, {0.f, -180.f}, {1040.f, 110.f}, "", 76.f, kWhite)
                    .gameObject();
  cardBody_ = &text(card, "AdBody", {0.5f, 0.5f}, {0.f, 10.f}, {1040.f, 120.f}, "", 40.f,
                    {0.88f, 0.93f, 1.f, 1.f})
                   .gameObject();
  GameObject& more = at(card, "AdLearnMore", {0.5f, 0.f}, {0.f, 120.f}, {440.f, 104.f});
  image(more, kYellow, "rounded", true);
  more.addComponent<Button>().bind(root, &AdOverlay::learnMore);
  text(more, "AdLearnMoreText", {0.5f, 0.5f}, {0.f, 0.f}, {440.f, 104.f}, "LEARN MORE", 42.f, kInk);
  closeButton_ = &closeControl(inter, "AdClose", root);
  // The countdown has the same place and size as the close button; present shows one or the other.
  closeCount_ =
      &text(inter, "AdCloseCount", {1.f, 1.f}, {-90.f, -80.f}, {96.f, 96.f}, "", 44.f, kWhite)
           .gameObject();
  interstitial_ = &inter;

  GameObject& video = stretch(root, "AdRewarded");
  image(video, {0.02f, 0.03f, 0.05f, 1.f}, "", true);
  badge(video, {0.f, 1.f}, {84.f, -64.f});
  videoTitle_ =
      &text(video, "AdVideoTitle", {0.5f, 0.5f}, {0.f, 300.f}, {1600.f, 120.f}, "", 84.f, kWhite)
           .gameObject();
  videoBody_ = &text(video, "AdVideoBody", {0.5f, 0.5f}, {0.f, 190.f}, {1600.f, 80.f}, "", 40.f,
                     {0.8f, 0.85f, 0.9f, 1.f})
                    .gameObject();
  GameObject& road = at(video, "AdRoad", {0.5f, 0.5f}, {0.f, -60.f}, {1600.f, 180.f});
  image(road, {0.17f, 0.18f, 0.2f, 1.f}, "rounded");
  // The count of eight must match the span in present, which also sets the dashes' positions.
  for (int i = 0; i < 8; ++i) {
    GameObject& dash = at(road, "AdRoadDash", {0.5f, 0.5f}, {0.f, 0.f}, {120.f, 16.f});
    image(dash, {0.95f, 0.95f, 0.9f, 1.f});
    dashes_.emplace_back(&dash);
  }
  GameObject& car = at(road, "AdCar", {0.5f, 0.5f}, {-320.f, 40.f}, {240.f, 84.f});
  image(car, {0.86f, 0.16f, 0.14f, 1.f}, "rounded");
  GameObject& cabin = at(car, "AdCarCabin", {0.5f, 1.f}, {10.f, 14.f}, {130.f, 44.f});
  image(cabin, {0.55f, 0.75f, 0.9f, 1.f}, "rounded");
  for (float x : {-70.f, 70.f}) {
    GameObject& wheel = at(car, "AdCarWheel", {0.5f, 0.f}, {x, 0.f}, {56.f, 56.f});
    image(wheel, {0.08f, 0.08f, 0.09f, 1.f}, "circle");
  }
  GameObject& bar = at(video, "AdProgress", {0.5f, 0.f}, {0.f, 130.f}, {1600.f, 22.f});
  image(bar, {0.25f, 0.26f, 0.3f, 1.f}, "rounded");
  GameObject& fill = stretch(bar, "AdProgressFill");
  auto& fillImage = image(fill, kYellow);
  fillImage.fillMethod = Image::FillMethod::Horizontal;
  fillImage.fillAmount = 0.f;
  videoProgress_ = &fill;
  videoCountdown_ = &text(video, "AdCountdown", {1.f, 1.f}, {-400.f, -80.f}, {420.f, 80.f}, "",
                          40.f, kWhite, Text::Align::Right)
                         .gameObject();
  // present does not toggle this control, so the video can be closed from its first frame.
  videoClose_ = &closeControl(video, "AdVideoClose", root);
  video_ = &video;

  // An empty frame hides all three parts until the network has something to show.
  present({});
}

// Draws one snapshot of the network's state. The contents of a part that is not in the frame are
// left as they were, since it is hidden anyway.
void AdOverlay::present(const Frame& f) {
  const ScreenInfo& screen = engine().screen();
  // A full-screen advert hides the strip even though the frame still reports a banner; the strip
  // returns when that advert ends.
  setVisible(banner_, f.banner && !f.interstitial && !f.video);
  if (GameObject* b = banner_.get(); b && f.banner) {
    const Canvas* canvas = gameObject().getComponent<Canvas>();
    const float scale = canvas ? canvas->scaleFactor(screen) : 1.f;
    // The layout is in canvas units, so pixels are divided by the canvas scale: 96 pixels at a
    // scale of 1.5 make a strip of 64.
    const float strip = bannerPixels(screen) / scale;
    b->getComponent<RectTransform>()->sizeDelta.y = strip;
    // On a large screen of low density the strip is thinner than the mark and its line of
    // text: both shrink to keep inside it.
    const float fit = std::min(1.f, strip * 0.8f / kBadgeSize.y);
    if (GameObject* mark = b->findChild("AdBadge")) {
      auto* rt = mark->getComponent<RectTransform>();
      rt->sizeDelta = kBadgeSize * fit;
      // Keeps the left margin at 28 while the mark shrinks. At full size the centre is 28 + 42 =
      // 70, as in build; at half size it is 28 + 21 = 49.
      rt->anchoredPosition.x = 28.f + kBadgeSize.x * fit / 2.f;
      if (GameObject* word = mark->findChild("AdBadgeText")) {
        word->getComponent<RectTransform>()->sizeDelta = kBadgeSize * fit;
        word->getComponent<Text>()->fontSize = kBadgeFont * fit;
      }
    }
    if (GameObject* line = bannerText_.get()) line->getComponent<Text>()->fontSize = 34.f * fit;
    // The strip's campaign changes every twelve seconds, as a banner's would.
    setText(bannerText_, houseAd(static_cast<int>(bannerClock_ / 12.f)).banner);
  }

  setVisible(interstitial_, f.interstitial);
  if (f.interstitial) {
    const HouseAd& ad = houseAd(f.houseAd);
    setText(cardTitle_, ad.title);
    setText(cardBody_, ad.body);
    setVisible(closeButton_, f.closeShown);
    setVisible(closeCount_, !f.closeShown);
    // Rounded up, so 2.1 seconds left reads 3, and the count does not reach 0 before the close
    // button replaces it.
    setText(closeCount_, std::to_string(static_cast<int>(std::ceil(f.closeIn))));
  }

  setVisible(video_, f.video);
  if (f.video) {
    const HouseAd& ad = houseAd(f.houseAd);
    setText(videoTitle_, f.rewardEarned ? "REWARD EARNED" : ad.title);
    setText(videoBody_, f.rewardEarned ? "Thanks for watching." : ad.body);
    // Elapsed time runs on past the length while the reward message shows, so the difference is
    // held at 0 before rounding up.
    const int left = static_cast<int>(std::ceil(std::max(0.0, f.videoLength - f.videoElapsed)));
    setText(videoCountdown_, f.rewardEarned ? "" : "Reward in " + std::to_string(left) + " s");
    // The bar stays full once the video has passed its length. The division relies on a length
    // above 0, which the network ensures by using at least one second.
    if (GameObject* p = videoProgress_.get()) {
      p->getComponent<Image>()->fillAmount =
          static_cast<float>(std::min(1.0, f.videoElapsed / f.videoLength));
    }
    // The road runs under the car: dashes slide left and wrap round.
    constexpr float spacing = 200.f, span = 8 * spacing, halfRoad = 800.f - 70.f;
    for (std::size_t i = 0; i < dashes_.size(); ++i) {
      if (GameObject* d = dashes_[i].get()) {
        float x = std::fmod(
            static_cast<float>(i) * spacing - static_cast<float>(f.videoElapsed) * 700.f, span);
        // fmod keeps the sign of its first operand, so negative results are moved up by one span.
        // Dash 0 after 1 second: -700 becomes 900, and centring on the road gives 100.
        if (x < 0.f) x += span;
        x -= span / 2.f;
        d->getComponent<RectTransform>()->anchoredPosition = {x, -40.f};
        // A dash is 120 wide, so a centre within 730 keeps its edge within 790 of the road's half
        // width of 800; the jump from left to right happens while it is hidden.
        setVisible(dashes_[i], std::abs(x) < halfRoad);
      }
    }
  }
}

// Uses unscaled time, so adverts keep loading and playing while the game is paused. The banner
// clock also runs while no strip is visible.
void AdOverlay::update() {
  const float dt = engine().time().unscaledDeltaTime;
  bannerClock_ += dt;
  if (auto core = core_.lock()) adOverlayAdvance(*core, dt);
}

void AdOverlay::closeAd() {
  // The locked pointer keeps the network's core alive until the handlers raised by the close have
  // returned.
  if (auto core = core_.lock()) adOverlayClose(*core);
}

void AdOverlay::learnMore() {
  if (auto core = core_.lock()) adOverlayLearnMore(*core);
}

}  // namespace tr
