#pragma once
// The five wrappers of Google Mobile Ads ("GAD"): rewarded video, interstitial, banner, native and
// app-open ("splash"). They call the Google plug-in in process (here its stand-in,
// `StandInGoogleAds`), not an Android bridge; the plug-in's events reach them on the main thread.
//
// The full-screen ones reload themselves after a close or a failure to open; a load asked for
// while one is under way or while the ad is on screen is that same load, so the ad manager's
// reload after the close and the wrapper's own make one load, and no ad on screen is destroyed.
#include <memory>
#include <span>
#include <string>

#include "ads/CADManager.h"
#include "ads/StandInGoogleAds.h"

namespace engine {
class Text;
class UIImage;
}  // namespace engine

struct GADTraits {
  AdSdkType type;
  AdStyle style;
  GoogleAd::Format format;
  bool loadOkEvent;
  std::string_view loadFailText;  // the load-fail event's text; the banner's is followed by the message
};

template <typename T>
class GADWrapper : public CADManager<T> {
 public:
  static constexpr double kAppOpenLifetimeSeconds = 4.0 * 3600.0;
  std::string appKey;
  bool isCached = false;
  std::shared_ptr<GoogleAd> ad;
  // The app-open ad's end of availability, on the engine's real clock.
  double expireTime = 0.0;

  AdStyle ADStyle() const override { return T::kTraits.style; }
  AdSdkType SDKType() const override { return T::kTraits.type; }
  void SetAPPKEY(const std::string& text) override { appKey = text; }
  void SetPOSID(const std::string& text) override { this->posId = text; }
  void InitSDK() override { this->isDebug = AdDebug::build; }
  void ADLoad(const std::string& user, bool retry) override;
  bool ADShow() override;
  bool HasCached() override;
  bool HasCachedAll() override { return isCached; }
  void OnDestroy() override;

  void OnADShow();
  void OnADClose();
  void OnADComplete();
  void OnADVideoSkiped();
  void OnADClicked();
  void OnADLoadOk();
  void OnADLoadFail(const std::string& message);

  // No bridge messages: the plug-in calls the wrapper itself.
  static std::span<const AdCallback<T>> Callbacks() { return {}; }
  // A load is under way.
  bool Loading() const { return loading_; }

 protected:
  bool loading_ = false, onScreen_ = false;
  void LoadFullScreen();
  void Subscribe(GoogleAd& loaded);
  void ReloadItself();
  void DropAd();
};

class GADReward : public GADWrapper<GADReward> {
 public:
  static constexpr GADTraits kTraits{AdSdkType::GADReward, AdStyle::RewardVideo, GoogleAd::Format::Rewarded, true,
                                     "ADVideoLoadFail"};
};

class GADInterstitial : public GADWrapper<GADInterstitial> {
 public:
  static constexpr GADTraits kTraits{AdSdkType::GADInterstitial, AdStyle::FullScreenVideo,
                                     GoogleAd::Format::Interstitial, false, "ADVideoLoadFail"};
};

class GADSplash : public GADWrapper<GADSplash> {
 public:
  static constexpr GADTraits kTraits{AdSdkType::GADSplash, AdStyle::Splash, GoogleAd::Format::AppOpen, false,
                                     "ADLoadFail"};
};

class GADBanner : public GADWrapper<GADBanner> {
 public:
  static constexpr GADTraits kTraits{AdSdkType::GADBanner, AdStyle::Banner, GoogleAd::Format::Banner, true,
                                     "ADVIDEO_LOAD_FAIL:"};
  void CreateBannerView();
};

class GADNative : public GADWrapper<GADNative> {
 public:
  static constexpr GADTraits kTraits{AdSdkType::GADNative, AdStyle::Native, GoogleAd::Format::Native, true,
                                     "ADVideoLoadFail"};
  // Fills a native-ad panel from the loaded ad; false when none is ready. Without an ad-choices
  // logo the rest is shown and the logo's widget is left as it was.
  bool TryShowNative(engine::UIImage* icon, engine::UIImage* mainImage, engine::UIImage* adChoices,
                     engine::Text* headline, engine::Text* advertiser, engine::Text* callToAction);
};

extern template class GADWrapper<GADReward>;
extern template class GADWrapper<GADInterstitial>;
extern template class GADWrapper<GADSplash>;
extern template class GADWrapper<GADBanner>;
extern template class GADWrapper<GADNative>;
