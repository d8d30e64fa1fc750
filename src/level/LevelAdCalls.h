#pragma once
// The level's calls into the ad facade, the ad service and analytics, in one
// place. Each call is skipped when its receiver is absent, as every caller in
// the level expects.
#include <string>

#include "ads/AdReceivers.h"
#include "platform/core/Handle.h"

namespace game {

class AdCallBack;

namespace levelAds {

enum class FacadeCall { HideBanner, HideLargeBanner, LargeBanner, VerivodOzeda_AdmobGame };
enum class ServiceCall { Show_LargeBanner, Hide_LargeBanner, Show_Admob_InterstitialGame, Show_Admob_InterstitialMain };

using adReceivers::sceneFacade;
// One facade operation, when the facade is present.
void call(const engine::Handle<AdCallBack>& facade, FacadeCall what);
// One ad-service operation through AdsController::Instance(), when it gives a live service.
void call(ServiceCall what);
// Analyticsmanager::instance -> LevelStartEvent / LevelCompleteEvent, when present.
void levelStartEvent(const std::string& level);
void levelCompleteEvent(const std::string& level);
using adReceivers::customEvent;

}  // namespace levelAds
}  // namespace game
