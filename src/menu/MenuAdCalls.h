#pragma once
// The menu's calls into the ad facade, the ad service and analytics, in one
// place. Each call is skipped when its receiver is absent, as every caller in
// the menu expects.
#include <string>

#include "ads/AdReceivers.h"
#include "platform/core/Handle.h"

namespace game {

class AdCallBack;

namespace menuAds {

enum class FacadeCall { Banner, HideBanner, LargeBanner, HideLargeBanner, InterstitialAdMainmenu };

using adReceivers::sceneFacade;
// One facade operation, when the facade is present.
void call(const engine::Handle<AdCallBack>& facade, FacadeCall what);
// AdsController::Instance() -> ShowRewardedVideo_InterstitialAd(), when present.
void showRewardedVideo();
// AdsController::Instance() -> Show_Admob_InterstitialGame(), when present.
void showGameInterstitial();
using adReceivers::customEvent;
// Tells the ad service how a completed rewarded video reaches the menu: the
// controller's presence, its three pending-reward flags and their handlers.
void installRewardHooks();

}  // namespace menuAds
}  // namespace game
