#pragma once
// The game's one ad service. It drives the banner network (banners,
// interstitials, rewarded videos) and the video network (full-screen
// placements), keeps a flag per ad kind saying whether it may be shown, and turns
// a watched rewarded ad into the menu's pending rewards. It lives in the loading
// scene and survives every load; a second copy removes itself.
//
// The banner network's events only set flags; the reward is paid from update().
// The video network's result callback pays at once.
#include <functional>
#include <memory>
#include <string>

#include "ads/Ad_Ids.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Statics.h"
#include "platform/sdk/BannerAdSdk.h"
#include "platform/sdk/VideoAdSdk.h"

namespace game {

// What the ad service needs from the menu to pay a rewarded ad: whether the menu
// controller is present, its three pending-reward flags and the handler for each.
// The menu installs it (once per engine); an empty slot counts as a clear flag.
struct MenuRewardHooks {
  std::function<bool()> menuPresent;
  std::function<bool()> carUpgradeVideo;
  std::function<bool()> carUnlockVideo;
  std::function<bool()> levelUnlockVideo;
  std::function<void()> onCarUpgraded;
  std::function<void()> CarUnlockRewarded;
  std::function<void()> onLevelUnlockedVideo;
};

class AdsController : public engine::Component {
 public:
  static inline engine::Static<MenuRewardHooks> menuRewards;

  // The registered service; failing that, an active one in the loaded scenes
  // (registered and kept across loads); else null.
  static AdsController* Instance();

  std::shared_ptr<Ad_Ids> adIds;  // set in the scene
  bool _isUnityAds = true;
  std::string myPlacementId = "Rewarded_Android";
  std::string normalplacementId = "Interstitial_Android";
  std::unique_ptr<engine::BannerView> _bannerView;
  std::unique_ptr<engine::BannerView> _largebannerView;
  std::unique_ptr<engine::InterstitialAd> _interstitialMain;
  std::unique_ptr<engine::InterstitialAd> _interstitialGame;
  std::unique_ptr<engine::InterstitialAd> _interstitialRewarded;
  std::unique_ptr<engine::RewardBasedVideoAd> rewardBasedVideo;
  bool _isAdmobBannerAdAvailable = true;
  bool _isInterstialMainAdAvailable = true;
  bool _isInterstialGameAdAvailable = true;
  bool _isInterstialRewardedAdAvailable = true;
  bool _isAdmobRewardedAdAvailable = true;
  bool _bigBanner = false;
  bool showDebugs = false;  // set in the scene
  bool _Gameplay = false;   // set in the scene; nothing reads it
  bool _Complete = false;   // a reward is due on the next update
  bool _Skip = false;       // a rewarded interstitial was closed
  int _y = 0;               // which network the next gameplay full-screen ad prefers
  int _z = 0;               // the same for menu full-screen ads

  void awake() override;
  void start() override;
  void describe(engine::Json& out) const override;

  void OnUnityAdsReady(const std::string& placementId);
  void OnUnityAdsDidError(const std::string& message);
  void HandleRewardBasedVideoFailedToLoad(const engine::AdSender& sender, const engine::AdFailedToLoadEventArgs& args);
  void HandleRewardBasedVideoOpened(const engine::AdSender& sender, const engine::AdEventArgs& args);
  void HandleRewardBasedVideoRewarded(const engine::AdSender& sender, const engine::Reward& reward);
  void HandleRewardBasedVideoClosed(const engine::AdSender& sender, const engine::AdEventArgs& args);

  // --- showing and hiding (AdsControllerShows.cpp)
  void Show_SmallBanner();
  void Hide_SmallBanner();
  void Show_LargeBanner();
  void Hide_LargeBanner();
  void Show_LargeBannerCustom(engine::AdPosition pos);
  void Hide_LargeBannerCustom();
  void Show_Admob_InterstitialMain();
  void Show_Admob_InterstitialGame();
  void Show_Admob_InterstitialRewarded();
  void ShowAdmobRewardedVideo();
  void UnityVideo_Ad();
  void UnityRewarded();
  bool IsUnityRewardedVideoReady();
  void Unity_InterstitialMain_Ad();
  void Unity_InterstitialGame_Ad();
  void ShowRewarded_VideoAd();
  void ShowRewardedVideo_InterstitialAd();

 private:
  using InterstitialHandler = void (AdsController::*)(const engine::AdSender&, const engine::AdEventArgs&);
  using InterstitialFailHandler = void (AdsController::*)(const engine::AdSender&,
                                                          const engine::AdFailedToLoadEventArgs&);

  static inline engine::StaticHandle<AdsController> _instance;

  void update() override;

  void AdsIntializeForApi();
  void Intializating();
  void InitializeAdMobRewardedVideo();
  void RequestBanner();
  void RequestLargeBanner();
  void RequestInterstitialMain();
  void RequestInterstitialGame();
  void RequestInterstitialRewarded();
  void RequestRewardBasedVideo();
  engine::AdRequest CreateAdRequest();
  void requestInterstitial(std::unique_ptr<engine::InterstitialAd>& slot, const std::string& unitId,
                           InterstitialHandler loaded, InterstitialFailHandler failed, InterstitialHandler opened,
                           InterstitialHandler closed);
  void showInterstitial(std::unique_ptr<engine::InterstitialAd>& slot, bool available, void (AdsController::*request)());
  void alternate(int& state, std::unique_ptr<engine::InterstitialAd>& interstitial, void (AdsController::*show)());
  void showUnityRewarded();

  void HandleInterstitialMainLoaded(const engine::AdSender&, const engine::AdEventArgs&);
  void HandleInterstitialMainFailedToLoad(const engine::AdSender&, const engine::AdFailedToLoadEventArgs&);
  void HandleInterstitialMainOpened(const engine::AdSender&, const engine::AdEventArgs&);
  void HandleInterstitialMainClosed(const engine::AdSender&, const engine::AdEventArgs&);
  void HandleInterstitialGameLoaded(const engine::AdSender&, const engine::AdEventArgs&);
  void HandleInterstitialGameFailedToLoad(const engine::AdSender&, const engine::AdFailedToLoadEventArgs&);
  void HandleInterstitialGameOpened(const engine::AdSender&, const engine::AdEventArgs&);
  void HandleInterstitialGameClosed(const engine::AdSender&, const engine::AdEventArgs&);
  void HandleInterstitialRewardedLoaded(const engine::AdSender&, const engine::AdEventArgs&);
  void HandleInterstitialRewardedFailedToLoad(const engine::AdSender&, const engine::AdFailedToLoadEventArgs&);
  void HandleInterstitialRewardedOpened(const engine::AdSender&, const engine::AdEventArgs&);
  void HandleInterstitialRewardedClosed(const engine::AdSender&, const engine::AdEventArgs&);
  void HandleRewardBasedVideoLoaded(const engine::AdSender&, const engine::AdEventArgs&);

  void ShowRelatedToScreenSizeBanner();
  void OnUnityAdsDidFinish(engine::ShowResult result);
  void OncompleteRewarded();
  void OnSkipRewarded();

  void debug(const std::string& line) const;
  const Ad_Ids& ids() const;
};

// The ad service's conditions: some network reachability, and ads not switched off for good.
bool networkReachable();
bool adsAllowed();

}  // namespace game
