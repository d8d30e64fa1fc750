#pragma once
// What the SDKs put over the game, as a plain model the renderer reads every
// frame and draws on top of everything: banner strips at their positions, the
// full-screen ad card with its countdown and close button, and short notices
// such as "Link copied". It belongs to the platform, not to a scene, so it stays
// up across scene loads. Rectangles are in canvas units (origin bottom-left),
// laid out for the canvas size at the last update.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/AdTypes.h"
#include "platform/ui/RectTransform.h"

namespace engine {

struct SdkOverlay {
  struct Banner {
    std::string network;  // "BannerAdSdk"
    std::string unitId;
    AdSize size = AdSize::Banner;
    AdPosition position = AdPosition::Top;
    std::string advertiser;  // a fictional advertiser
    std::string headline;
    Rect rect;
  };

  struct FullScreen {
    std::string network;  // "BannerAdSdk" or "VideoAdSdk"
    std::string kind;     // "interstitial", "rewardedVideo", or the video placement id
    bool rewarded = false;
    std::string label = "Ad";
    std::string advertiser;
    std::string headline;
    double elapsed = 0;   // seconds of real time since it opened
    double duration = 0;  // length of the countdown
    int secondsLeft = 0;  // what the countdown shows
    bool closeAvailable = false;
    std::string status;  // the line under the countdown: "Reward in 3", "Close in 1", "Reward earned", ...
    Rect screen;         // the whole canvas: the ad takes all input
    Rect card;
    Rect closeButton;
    Rect statusLine;           // where the status line is drawn
    bool statusCloses = false;  // it reads "Close" or "Skip" and works as the close button
  };

  struct Notice {
    std::string text;
    double until = 0;  // realtimeSinceStartup at which it goes away
  };

  std::vector<Banner> banners;  // only those on screen, oldest first
  std::optional<FullScreen> fullScreen;
  std::optional<Notice> notice;

  // While a full-screen ad is up, pointer and key input belongs to it, not to the game.
  bool takesInput() const { return fullScreen.has_value(); }
  bool noticeVisible(double now) const { return notice && now < notice->until; }

  // The window's input calls these while takesInput(): a tap at a canvas point,
  // or the back key. True when the overlay used it.
  bool tap(Vec2 at) const { return tapHandler ? tapHandler(at) : false; }
  bool back() const { return backHandler ? backHandler() : false; }
  // A touch on a banner belongs to the banner, never to the control drawn under
  // it. True when a banner on screen took it.
  bool tapBanner(Vec2 at) const { return bannerTapHandler ? bannerTapHandler(at) : false; }
  std::function<bool(Vec2)> tapHandler;
  std::function<bool()> backHandler;
  std::function<bool(Vec2)> bannerTapHandler;

  // The current engine's overlay.
  static SdkOverlay& current();
  static void showNotice(std::string text, double seconds);
};

// Where a banner of that size sits at that position on a canvas.
Rect bannerRect(AdSize size, AdPosition position, const Rect& canvas);

}  // namespace engine
