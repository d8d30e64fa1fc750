// The ad service's show and hide operations, the choice between the two networks
// for full-screen ads, and the payment of rewards.
#include "ads/AdsController.h"

#include "platform/core/Debug.h"

namespace game {

using engine::BannerAdSdk;
using engine::VideoAdSdk;

// ---------------------------------------------------------------- banners

void AdsController::Show_SmallBanner() {
  if (!networkReachable() || !adsAllowed()) return;
  if (_isAdmobBannerAdAvailable && _bannerView) _bannerView->show();
  debug(std::string("<color=green>Calling :- ShowAdMobBanner </color>") + engine::adPositionName(ids().bannerPosition));
}

void AdsController::Hide_SmallBanner() {
  if (!adsAllowed()) return;
  try {
    if (_isAdmobBannerAdAvailable && _bannerView) {
      _bannerView->hide();
      debug("<color=green>Calling :- HideAdMobBanner </color>");
    }
  } catch (const std::exception&) {
  }
}

void AdsController::Show_LargeBanner() {
  if (!networkReachable() || !adsAllowed()) return;
  if (_isAdmobBannerAdAvailable && _largebannerView) _largebannerView->show();
  debug(std::string("<color=green> ShowAdMobLargeBanners </color>") +
        engine::adPositionName(ids().largeBannerPosition));
}

void AdsController::Hide_LargeBanner() {
  // Works with ads switched off and without network, so a banner never stays stuck.
  try {
    if (_isAdmobBannerAdAvailable && _largebannerView) {
      _largebannerView->hide();
      debug("<color=green>Calling :- HideAdMobBannerLarge </color>");
    }
  } catch (const std::exception&) {
  }
}

void AdsController::Show_LargeBannerCustom(engine::AdPosition pos) {
  if (!networkReachable() || !adsAllowed()) return;
  try {
    if (_largebannerView) {
      _largebannerView->setPosition(pos);
      ShowRelatedToScreenSizeBanner();
    } else {
      _bigBanner = true;
      auto& sdk = BannerAdSdk::current();
      _largebannerView =
          sdk.createBannerView(ids().admobLargeBannerId, engine::AdSize::MediumRectangle, ids().largeBannerPosition);
      _largebannerView->loadAd(sdk.buildRequest());
    }
  } catch (const std::exception&) {
  }
}

void AdsController::ShowRelatedToScreenSizeBanner() {
  if (!networkReachable() || !adsAllowed()) return;
  try {
    if (_isAdmobBannerAdAvailable && _largebannerView) {
      _bigBanner = true;
      _largebannerView->show();
    }
  } catch (const std::exception&) {
  }
}

void AdsController::Hide_LargeBannerCustom() {
  if (!networkReachable() || !adsAllowed()) return;
  try {
    if (_bigBanner && _isAdmobBannerAdAvailable) {
      _bigBanner = false;
      if (_largebannerView) _largebannerView->hide();
    }
  } catch (const std::exception&) {
  }
}

// ---------------------------------------------------------------- the banner network's full-screen ads

// Every show attempt also starts a new load, which replaces the handle just shown.
void AdsController::showInterstitial(std::unique_ptr<engine::InterstitialAd>& slot, bool available,
                                     void (AdsController::*request)()) {
  try {
    if (!slot) return;  // never initialised: nothing to show and nothing to reload
    if (slot->isLoaded() && available) slot->show();
    (this->*request)();
    debug("<color=green>Calling :- ShowAdMobInterstial </color>");
  } catch (const std::exception&) {
  }
}

void AdsController::Show_Admob_InterstitialMain() {
  if (!networkReachable() || !adsAllowed()) return;
  showInterstitial(_interstitialMain, _isInterstialMainAdAvailable, &AdsController::RequestInterstitialMain);
}

void AdsController::Show_Admob_InterstitialGame() {
  if (!networkReachable() || !adsAllowed()) return;
  showInterstitial(_interstitialGame, _isInterstialGameAdAvailable, &AdsController::RequestInterstitialGame);
}

void AdsController::Show_Admob_InterstitialRewarded() {
  if (!networkReachable()) return;
  showInterstitial(_interstitialRewarded, _isInterstialRewardedAdAvailable,
                   &AdsController::RequestInterstitialRewarded);
}

void AdsController::ShowAdmobRewardedVideo() {
  if (!networkReachable()) return;
  try {
    if (rewardBasedVideo && rewardBasedVideo->isLoaded() && _isAdmobRewardedAdAvailable) {
      rewardBasedVideo->show();
      RequestRewardBasedVideo();
    }
  } catch (const std::exception&) {
  }
}

// ---------------------------------------------------------------- the video network

void AdsController::showUnityRewarded() {
  // The callback may come after this service is gone (the end of a run).
  engine::Handle<AdsController> self(this);
  VideoAdSdk::current().show(myPlacementId, engine::ShowOptions{[self](engine::ShowResult result) {
                               if (self) self->OnUnityAdsDidFinish(result);
                             }});
}

void AdsController::UnityVideo_Ad() {
  if (!networkReachable() || !adsAllowed()) return;
  try {
    auto& video = VideoAdSdk::current();
    if (video.isReady(normalplacementId)) video.show(normalplacementId);
    debug("<color=green> Unity-Video </color>");
  } catch (const std::exception&) {
  }
}

void AdsController::UnityRewarded() {
  if (!networkReachable() || !adsAllowed()) return;
  try {
    if (VideoAdSdk::current().isReady(myPlacementId) && _isUnityAds) showUnityRewarded();
    debug("<color=green> Unity Rewarded </color>");
  } catch (const std::exception&) {
  }
}

bool AdsController::IsUnityRewardedVideoReady() { return VideoAdSdk::current().isReady("rewardedVideo"); }

// ---------------------------------------------------------------- alternation between the networks

// The state flips on every call that passes the conditions, shown or not. The
// tests here are looser than those of the operations called, which may then
// show nothing.
void AdsController::alternate(int& state, std::unique_ptr<engine::InterstitialAd>& interstitial,
                              void (AdsController::*show)()) {
  if (!networkReachable() || !adsAllowed()) return;
  auto videoReady = [] { return VideoAdSdk::current().isReady(); };
  // A missing handle counts as not loaded, so the other network still gets its turn.
  auto interstitialLoaded = [&] { return interstitial && interstitial->isLoaded(); };
  if (state == 1) {
    state = 0;
    if (interstitialLoaded()) {
      (this->*show)();
    } else if (videoReady()) {
      UnityVideo_Ad();
    }
  } else if (state == 0) {
    state = 1;
    if (videoReady()) {
      UnityVideo_Ad();
    } else if (interstitialLoaded()) {
      (this->*show)();
    }
  }
}

void AdsController::Unity_InterstitialGame_Ad() {
  alternate(_y, _interstitialGame, &AdsController::Show_Admob_InterstitialGame);
}

void AdsController::Unity_InterstitialMain_Ad() {
  alternate(_z, _interstitialMain, &AdsController::Show_Admob_InterstitialMain);
}

// ---------------------------------------------------------------- rewarded flows

void AdsController::ShowRewarded_VideoAd() {
  if (!networkReachable() || !adsAllowed()) return;
  try {
    if (!rewardBasedVideo) return;  // never initialised
    if (rewardBasedVideo->isLoaded() && _isAdmobRewardedAdAvailable) {
      rewardBasedVideo->show();
      RequestRewardBasedVideo();
    } else if (VideoAdSdk::current().isReady(myPlacementId) && _isUnityAds) {
      showUnityRewarded();
    }
    debug("<color=green> Unity Game + Admob Rewarded </color>");
  } catch (const std::exception&) {
  }
}

void AdsController::ShowRewardedVideo_InterstitialAd() {
  if (!networkReachable() || !adsAllowed()) return;
  try {
    if (!rewardBasedVideo) return;  // never initialised
    if (rewardBasedVideo->isLoaded() && _isAdmobRewardedAdAvailable) {
      rewardBasedVideo->show();
      RequestRewardBasedVideo();
    } else if (VideoAdSdk::current().isReady(myPlacementId) && _isUnityAds) {
      showUnityRewarded();
    } else {
      Show_Admob_InterstitialRewarded();
    }
    debug("<color=green> Unity Game + Admob Rewarded </color>");
  } catch (const std::exception&) {
  }
}

void AdsController::OnUnityAdsDidFinish(engine::ShowResult result) {
  if (result != engine::ShowResult::Finished) return;
  try {
    OncompleteRewarded();
  } catch (const std::exception&) {
  }
}

void AdsController::update() {
  // At most one payment per frame comes from here; a second event before it pays once.
  if (_Complete) {
    _Complete = false;
    OncompleteRewarded();
  }
  if (_Skip) _Skip = false;
}

void AdsController::OncompleteRewarded() {
  const MenuRewardHooks menu = menuRewards.get();  // a handler may install the hooks anew
  if (!menu.menuPresent || !menu.menuPresent()) return;
  // Each handler clears its own flag; several set flags are all paid, in this order.
  auto pay = [](const std::function<bool()>& pending, const std::function<void()>& handler) {
    if (pending && pending() && handler) handler();
  };
  pay(menu.carUpgradeVideo, menu.onCarUpgraded);
  pay(menu.carUnlockVideo, menu.CarUnlockRewarded);
  pay(menu.levelUnlockVideo, menu.onLevelUnlockedVideo);
}

void AdsController::OnSkipRewarded() {}

}  // namespace game
