#include "menu/MenuAdCalls.h"

#include "menu/MenuButtonsManager.h"

#if __has_include("ads/AdCallBack.h")
#include "ads/AdCallBack.h"
#define STUNTWAY_MENU_HAS_AD_FACADE 1
#endif
#if __has_include("ads/AdsController.h")
#include "ads/AdsController.h"
#define STUNTWAY_MENU_HAS_AD_SERVICE 1
#endif
#if __has_include("ads/Analyticsmanager.h")
#include "ads/Analyticsmanager.h"
#define STUNTWAY_MENU_HAS_ANALYTICS 1
#endif

namespace game::menuAds {

engine::Handle<AdCallBack> sceneFacade() {
#ifdef STUNTWAY_MENU_HAS_AD_FACADE
  if (AdCallBack::instance.present()) return engine::Handle<AdCallBack>(AdCallBack::instance.get());
#endif
  return {};
}

void call(const engine::Handle<AdCallBack>& facade, FacadeCall what) {
  if (!facade.present()) return;
#ifdef STUNTWAY_MENU_HAS_AD_FACADE
  switch (what) {
    case FacadeCall::Banner: facade->Banner(); break;
    case FacadeCall::HideBanner: facade->HideBanner(); break;
    case FacadeCall::LargeBanner: facade->LargeBanner(); break;
    case FacadeCall::HideLargeBanner: facade->HideLargeBanner(); break;
    case FacadeCall::InterstitialAdMainmenu: facade->InterstitialAdMainmenu(); break;
  }
#else
  (void)what;
#endif
}

void showRewardedVideo() {
#ifdef STUNTWAY_MENU_HAS_AD_SERVICE
  if (auto service = AdsController::Instance()) service->ShowRewardedVideo_InterstitialAd();
#endif
}

void showGameInterstitial() {
#ifdef STUNTWAY_MENU_HAS_AD_SERVICE
  if (auto service = AdsController::Instance()) service->Show_Admob_InterstitialGame();
#endif
}

void customEvent(const std::string& name) {
#ifdef STUNTWAY_MENU_HAS_ANALYTICS
  if (Analyticsmanager::instance.present()) Analyticsmanager::instance->CustomEvent(name);
#else
  (void)name;
#endif
}

void installRewardHooks() {
#ifdef STUNTWAY_MENU_HAS_AD_SERVICE
  using Menu = MenuButtonsManager;
  AdsController::menuRewards = MenuRewardHooks{
      [] { return Menu::instance.present(); },
      [] { return static_cast<bool>(Menu::carUpgradeVideo); },
      [] { return static_cast<bool>(Menu::carUnlockVideo); },
      [] { return static_cast<bool>(Menu::levelUnlockVideo); },
      [] { if (Menu::instance) Menu::instance->onCarUpgraded(); },
      [] { if (Menu::instance) Menu::instance->CarUnlockRewarded(); },
      [] { if (Menu::instance) Menu::instance->onLevelUnlockedVideo(); },
  };
#endif
}

}  // namespace game::menuAds
