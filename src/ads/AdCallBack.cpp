/*
 * Binds each scene-facing ad call to one AdsController operation by handing forward() a pointer to
 * that member function. The controller is looked up afresh on every call and no pointer to it is
 * kept here, so the facade of a new scene reaches whichever controller is current. Nothing is
 * reported back: a caller cannot tell a forwarded call from a skipped one.
 */
#include "ads/AdCallBack.h"

#include "ads/AdsController.h"

namespace game {

namespace {
// Takes only operations without arguments or result; Banner(), for instance, ends as
// service->Show_SmallBanner().
void forward(void (AdsController::*operation)()) {
  if (AdsController* service = AdsController::Instance()) (service->*operation)();
}
}  // namespace

void AdCallBack::Banner() { forward(&AdsController::Show_SmallBanner); }
void AdCallBack::HideBanner() { forward(&AdsController::Hide_SmallBanner); }
void AdCallBack::LargeBanner() { forward(&AdsController::Show_LargeBanner); }
void AdCallBack::HideLargeBanner() { forward(&AdsController::Hide_LargeBanner); }
void AdCallBack::InterstitialAdMainmenu() { forward(&AdsController::Show_Admob_InterstitialMain); }
void AdCallBack::InterstitialAdGamePlay() { forward(&AdsController::Show_Admob_InterstitialGame); }
// Despite the Admob in their names, this and the next call go to the Unity_ operations.
void AdCallBack::VerivodOzeda_AdmobMain() { forward(&AdsController::Unity_InterstitialMain_Ad); }
void AdCallBack::VerivodOzeda_AdmobGame() { forward(&AdsController::Unity_InterstitialGame_Ad); }
void AdCallBack::AdmobRewardedAd() { forward(&AdsController::ShowAdmobRewardedVideo); }
void AdCallBack::AdmobRewardedInterstitialAd() { forward(&AdsController::Show_Admob_InterstitialRewarded); }
void AdCallBack::UnityRewardedAd() { forward(&AdsController::UnityRewarded); }
void AdCallBack::UnityVideo() { forward(&AdsController::UnityVideo_Ad); }
void AdCallBack::ShowRewardedVideoAd() { forward(&AdsController::ShowRewarded_VideoAd); }
void AdCallBack::ShowRewardedVideoInterstitialAd() { forward(&AdsController::ShowRewardedVideo_InterstitialAd); }

}  // namespace game
