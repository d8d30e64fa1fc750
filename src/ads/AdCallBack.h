#pragma once
// The ad facade placed in each scene: every operation forwards to the ad service
// and does nothing when there is none. Callers keep it as `adCallBackInstance`
// and test it for presence first.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace game {

class AdCallBack : public engine::Component {
 public:
  static inline engine::StaticHandle<AdCallBack> instance;

  void awake() override { instance = this; }

  void Banner();
  void HideBanner();
  void LargeBanner();
  void HideLargeBanner();
  void InterstitialAdMainmenu();
  void InterstitialAdGamePlay();
  void VerivodOzeda_AdmobMain();
  void VerivodOzeda_AdmobGame();
  void AdmobRewardedAd();
  void AdmobRewardedInterstitialAd();
  void UnityRewardedAd();
  void UnityVideo();
  void ShowRewardedVideoAd();
  void ShowRewardedVideoInterstitialAd();
};

}  // namespace game
