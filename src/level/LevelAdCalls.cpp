#include "level/LevelAdCalls.h"

#if __has_include("ads/AdCallBack.h")
#include "ads/AdCallBack.h"
#define STUNTWAY_LEVEL_HAS_AD_FACADE 1
#endif
#if __has_include("ads/AdsController.h")
#include "ads/AdsController.h"
#define STUNTWAY_LEVEL_HAS_AD_SERVICE 1
#endif
#if __has_include("ads/Analyticsmanager.h")
#include "ads/Analyticsmanager.h"
#define STUNTWAY_LEVEL_HAS_ANALYTICS 1
#endif

namespace game::levelAds {

engine::Handle<AdCallBack> sceneFacade() {
#ifdef STUNTWAY_LEVEL_HAS_AD_FACADE
  if (AdCallBack::instance.present()) return engine::Handle<AdCallBack>(AdCallBack::instance.get());
#endif
  return {};
}

void call(const engine::Handle<AdCallBack>& facade, FacadeCall what) {
  if (!facade.present()) return;
#ifdef STUNTWAY_LEVEL_HAS_AD_FACADE
  switch (what) {
    case FacadeCall::HideBanner: facade->HideBanner(); break;
    case FacadeCall::HideLargeBanner: facade->HideLargeBanner(); break;
    case FacadeCall::LargeBanner: facade->LargeBanner(); break;
    case FacadeCall::VerivodOzeda_AdmobGame: facade->VerivodOzeda_AdmobGame(); break;
  }
#else
  (void)what;
#endif
}

void call(ServiceCall what) {
#ifdef STUNTWAY_LEVEL_HAS_AD_SERVICE
  auto service = AdsController::Instance();
  if (!service) return;
  switch (what) {
    case ServiceCall::Show_LargeBanner: service->Show_LargeBanner(); break;
    case ServiceCall::Hide_LargeBanner: service->Hide_LargeBanner(); break;
    case ServiceCall::Show_Admob_InterstitialGame: service->Show_Admob_InterstitialGame(); break;
    case ServiceCall::Show_Admob_InterstitialMain: service->Show_Admob_InterstitialMain(); break;
  }
#else
  (void)what;
#endif
}

void levelStartEvent(const std::string& level) {
#ifdef STUNTWAY_LEVEL_HAS_ANALYTICS
  if (Analyticsmanager::instance.present()) Analyticsmanager::instance->LevelStartEvent(level);
#else
  (void)level;
#endif
}

void levelCompleteEvent(const std::string& level) {
#ifdef STUNTWAY_LEVEL_HAS_ANALYTICS
  if (Analyticsmanager::instance.present()) Analyticsmanager::instance->LevelCompleteEvent(level);
#else
  (void)level;
#endif
}

void customEvent(const std::string& name) {
#ifdef STUNTWAY_LEVEL_HAS_ANALYTICS
  if (Analyticsmanager::instance.present()) Analyticsmanager::instance->CustomEvent(name);
#else
  (void)name;
#endif
}

}  // namespace game::levelAds
