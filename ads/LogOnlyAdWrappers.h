#pragma once
// The nine wrappers of the networks without an SDK on this target: Facebook ("FB"), WeChat ("WX")
// and Douyin ("DY"), each a rewarded, an interstitial and a banner wrapper. They call nothing
// outside the program: their loads only keep the retry budget (the Douyin rewarded one also marks
// itself loaded), their shows present nothing, and their callbacks report what a platform layer
// tells them by name.
#include <span>
#include <string>

#include "ads/AdSettings.h"
#include "ads/CADManager.h"

struct LogOnlyTraits {
  enum class Family { FB, WX, DY } family;
  AdSdkType type;
  AdStyle style;
  const AdSetting* unit;  // the default slot id (WeChat), or null
};

template <typename T>
class LogOnlyAdWrapper : public CADManager<T> {
 public:
  std::string appKey;
  bool isLoaded = false;

  LogOnlyAdWrapper() { this->posId = AdSettingValue(T::kTraits.unit); }
  AdStyle ADStyle() const override { return T::kTraits.style; }
  AdSdkType SDKType() const override { return T::kTraits.type; }
  void SetAPPKEY(const std::string& text) override;
  void SetPOSID(const std::string& text) override;
  void InitSDK() override;
  void ADLoad(const std::string& user, bool retry) override;
  bool ADShow() override;
  bool HasCached() override;
  bool HasCachedAll() override;
  void OnDestroy() override;

  static std::span<const AdCallback<T>> Callbacks();

  void OnADLoadOk();
  void OnADLoadFail(const std::string& message);
  void OnADShow();
  void OnADComplete();
  void OnADClose();
  void OnADClicked() {}
};

#define ARENA_LOG_ONLY_WRAPPER(Name, Net, Type, Style, Unit)                                             \
  class Name : public LogOnlyAdWrapper<Name> {                                                              \
   public:                                                                                                  \
    static constexpr LogOnlyTraits kTraits{LogOnlyTraits::Family::Net, AdSdkType::Type, AdStyle::Style, Unit}; \
  };                                                                                                        \
  extern template class LogOnlyAdWrapper<Name>;

ARENA_LOG_ONLY_WRAPPER(FBReward, FB, FBReward, RewardVideo, nullptr)
ARENA_LOG_ONLY_WRAPPER(FBInterstitial, FB, FBInterstitial, Interstitial, nullptr)
ARENA_LOG_ONLY_WRAPPER(FBBanner, FB, FBBanner, Banner, nullptr)
ARENA_LOG_ONLY_WRAPPER(WXReward, WX, WXReward, RewardVideo, &AdSettings::kWXRewardUnit)
ARENA_LOG_ONLY_WRAPPER(WXInterstitial, WX, WXInterstitial, FullScreenVideo, &AdSettings::kWXInterstitialUnit)
ARENA_LOG_ONLY_WRAPPER(WXBanner, WX, WXBanner, Banner, &AdSettings::kWXBannerUnit)
ARENA_LOG_ONLY_WRAPPER(DYReward, DY, DYReward, RewardVideo, nullptr)
ARENA_LOG_ONLY_WRAPPER(DYInterstitial, DY, DYInterstitial, FullScreenVideo, nullptr)
ARENA_LOG_ONLY_WRAPPER(DYBanner, DY, DYBanner, Banner, nullptr)

#undef ARENA_LOG_ONLY_WRAPPER
