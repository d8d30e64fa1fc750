/*
 * Carries the menu's ad requests outwards and the ad service's rewards back in. Outgoing calls
 * test their receiver and forward a single operation; the way back is a set of functions handed to
 * AdsController, which read the menu's pending flags and run its reward handlers.
 */
#include "menu/MenuAdCalls.h"

#include "menu/MenuButtonsManager.h"

#include "ads/AdCallBack.h"
#include "ads/AdsController.h"
#include "ads/Analyticsmanager.h"

namespace game::menuAds {

void call(const engine::Handle<AdCallBack>& facade, FacadeCall what) {
  if (!facade.present()) return;
  switch (what) {
    case FacadeCall::Banner: facade->Banner(); break;
    case FacadeCall::HideBanner: facade->HideBanner(); break;
    case FacadeCall::LargeBanner: facade->LargeBanner(); break;
    case FacadeCall::HideLargeBanner: facade->HideLargeBanner(); break;
    case FacadeCall::InterstitialAdMainmenu: facade->InterstitialAdMainmenu(); break;
  }
}

void showRewardedVideo() {
  if (auto service = AdsController::Instance()) service->ShowRewardedVideo_InterstitialAd();
}

void showGameInterstitial() {
  if (auto service = AdsController::Instance()) service->Show_Admob_InterstitialGame();
}

void installRewardHooks() {
  using Menu = MenuButtonsManager;
  // The functions are matched by position, so their order must follow the fields of
  // MenuRewardHooks. They look up `Menu::instance` at each call instead of holding a pointer, and
  // a handler does nothing while no menu is present.
  AdsController::menuRewards = MenuRewardHooks{
      [] { return Menu::instance.present(); },
      [] { return static_cast<bool>(Menu::carUpgradeVideo); },
      [] { return static_cast<bool>(Menu::carUnlockVideo); },
      [] { return static_cast<bool>(Menu::levelUnlockVideo); },
      [] { if (Menu::instance) Menu::instance->onCarUpgraded(); },
      [] { if (Menu::instance) Menu::instance->CarUnlockRewarded(); },
      [] { if (Menu::instance) Menu::instance->onLevelUnlockedVideo(); },
  };
}

}  // namespace game::menuAds
