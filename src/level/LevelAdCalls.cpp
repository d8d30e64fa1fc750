/*
 * Turns a FacadeCall or ServiceCall value into the matching method call on its receiver, and
 * passes level events on to analytics, doing nothing when the receiver is absent.
 */
#include "level/LevelAdCalls.h"

#include "ads/AdCallBack.h"
#include "ads/AdsController.h"
#include "ads/Analyticsmanager.h"

namespace game::levelAds {

void call(const engine::Handle<AdCallBack>& facade, FacadeCall what) {
  if (!facade.present()) return;
  // There is no default case: a new enumerator does nothing until it gets its own line here.
  switch (what) {
    case FacadeCall::HideBanner: facade->HideBanner(); break;
    case FacadeCall::HideLargeBanner: facade->HideLargeBanner(); break;
    case FacadeCall::LargeBanner: facade->LargeBanner(); break;
    case FacadeCall::VerivodOzeda_AdmobGame: facade->VerivodOzeda_AdmobGame(); break;
  }
}

void call(ServiceCall what) {
  // Instance() is asked once, so the null test and the call below use the same result.
  auto service = AdsController::Instance();
  if (!service) return;
  switch (what) {
    case ServiceCall::Show_LargeBanner: service->Show_LargeBanner(); break;
    case ServiceCall::Hide_LargeBanner: service->Hide_LargeBanner(); break;
    case ServiceCall::Show_Admob_InterstitialGame: service->Show_Admob_InterstitialGame(); break;
    case ServiceCall::Show_Admob_InterstitialMain: service->Show_Admob_InterstitialMain(); break;
  }
}

void levelStartEvent(const std::string& level) {
  if (Analyticsmanager::instance.present()) Analyticsmanager::instance->LevelStartEvent(level);
}

void levelCompleteEvent(const std::string& level) {
  if (Analyticsmanager::instance.present()) Analyticsmanager::instance->LevelCompleteEvent(level);
}

}  // namespace game::levelAds
