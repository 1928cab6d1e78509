#pragma once
// The ad networks' keys, slot ids and fixed texts are settings: each is read from its environment
// variable and otherwise takes its stand-in value, which the stand-in network answers to. The
// remote configuration's SetAPPKEY and SetPOSID replace the key and slot id of a wrapper it names.
#include <string>

struct AdSetting {
  const char* variable;
  const char* standIn;
  // The variable's value when it is set and not empty, else the stand-in value.
  std::string Value() const;
};

// The setting's value; empty for none.
std::string AdSettingValue(const AdSetting* setting);

namespace AdSettings {
inline constexpr AdSetting kCSJAppKey{"ARENA_CSJ_APP_KEY", "standin-csj-app"};
// The application names the Pangle bridge binds with: one for the rewarded video, one for the rest.
inline constexpr AdSetting kCSJRewardAppName{"ARENA_CSJ_REWARD_APP_NAME", "Pellatro"};
inline constexpr AdSetting kCSJAppName{"ARENA_CSJ_APP_NAME", "Ostrevin"};
inline constexpr AdSetting kCSJRewardSlot{"ARENA_CSJ_REWARD_SLOT", "standin-csj-401"};
inline constexpr AdSetting kCSJFullscreenSlot{"ARENA_CSJ_FULLSCREEN_SLOT", "standin-csj-402"};
inline constexpr AdSetting kCSJBannerSlot{"ARENA_CSJ_BANNER_SLOT", "standin-csj-403"};
inline constexpr AdSetting kCSJInterstitialSlot{"ARENA_CSJ_INTERSTITIAL_SLOT", "standin-csj-404"};
inline constexpr AdSetting kCSJNewInterstitialSlot{"ARENA_CSJ_NEW_INTERSTITIAL_SLOT", "standin-csj-405"};
inline constexpr AdSetting kCSJNativeSlot{"ARENA_CSJ_NATIVE_SLOT", "standin-csj-406"};
// The WeChat ad units.
inline constexpr AdSetting kWXRewardUnit{"ARENA_WX_REWARD_UNIT", "adunit-0000000000001203"};
inline constexpr AdSetting kWXInterstitialUnit{"ARENA_WX_INTERSTITIAL_UNIT", "adunit-0000000000001202"};
inline constexpr AdSetting kWXBannerUnit{"ARENA_WX_BANNER_UNIT", "adunit-0000000000001201"};
// MetaAd: the application key (the same in its four wrappers).
inline constexpr AdSetting kMetaAdAppKey{"ARENA_METAAD_APP_KEY", "0233"};
// The ad union: its application key (the same stand-in value as MetaAd's) and its three slot ids.
inline constexpr AdSetting kAdUnionAppKey{"ARENA_ADUNION_APP_KEY", "0233"};
inline constexpr AdSetting kAdUnionVideoSlot{"ARENA_ADUNION_VIDEO_SLOT", "0502"};
inline constexpr AdSetting kAdUnionInterstitialSlot{"ARENA_ADUNION_INTERSTITIAL_SLOT", "0501"};
inline constexpr AdSetting kAdUnionBannerSlot{"ARENA_ADUNION_BANNER_SLOT", "0503"};
// Huawei: one application key per wrapper class.
inline constexpr AdSetting kHuaweiRewardAppKey{"ARENA_HUAWEI_REWARD_APP_KEY", "standin003"};
inline constexpr AdSetting kHuaweiInterstitialAppKey{"ARENA_HUAWEI_INTERSTITIAL_APP_KEY", "standin002"};
inline constexpr AdSetting kHuaweiBannerAppKey{"ARENA_HUAWEI_BANNER_APP_KEY", "standin001"};
inline constexpr AdSetting kHuaweiSplashAppKey{"ARENA_HUAWEI_SPLASH_APP_KEY", "standin004"};
// LG: the network's configuration text for the application and its two slot ids.
inline constexpr AdSetting kLGConfig{"ARENA_LG_CONFIG", "c3RhbmQtaW4gTEcgY29uZmlndXJhdGlvbiBmb3IgYnVpbGRzIHdpdGhvdXQgdGhlIG5ldHdvcmsgYWNjb3VudDsgdGhlIHJlYWwgdGV4dCBjb21lcyBmcm9tIEFSRU5BX0xHX0NPTkZJ"};
inline constexpr AdSetting kLGRewardSlot{"ARENA_LG_REWARD_SLOT", "900000201"};
inline constexpr AdSetting kLGFullscreenSlot{"ARENA_LG_FULLSCREEN_SLOT", "900000202"};
}  // namespace AdSettings
