#pragma once
// The codes of the ad layer: `AdSdkType` names one wrapper (network × 100 + format), `AdStyle`
// the kind of ad a wrapper shows. A code's value name is its text in logs and analytics.
#include <cstdint>
#include <string>
#include <string_view>

enum class AdSdkType : int32_t {
  None = -1,
  GADReward = 101, GADInterstitial = 102, GADBanner = 103, GADNative = 104, GADSplash = 105,
  LGReward = 201, LGFullscreen = 202,
  FBReward = 301, FBInterstitial = 302, FBBanner = 303,
  CSJReward = 401, CSJFullscreen = 402, CSJBanner = 403, CSJInterstitial = 404, CSJNewInterstitial = 405,
  CSJNative = 406,
  ADUnionInter = 501, ADUnionVideo = 502, ADUnionBanner = 503,
  IronSourceInterstitial = 601, IronSourceVideo = 602,
  GDTReward = 701, GDTInter = 702, GDTBanner = 703, GDTFullScreen = 704,
  MetaAdInter = 801, MetaAdVideo = 802, MetaAdBanner = 803, MetaAdFull = 804,
  KSReward = 901, KSInterstitial = 902, KSFullScreen = 903,
  HuaWeiBanner = 1001, HuaWeiInter = 1002, HuaWeiReward = 1003, HuaWeiSplash = 1004,
  XMBanner = 1101, XMInter = 1102, XMReward = 1103, XMNative = 1104, XMSplash = 1105, XMFullScreen = 1106,
  WXBanner = 1201, WXInterstitial = 1202, WXReward = 1203,
  DYBanner = 1301, DYInterstitial = 1302, DYReward = 1303,
};

enum class AdStyle : int32_t { None = -1, Banner = 0, Interstitial = 1, RewardVideo = 2, FullScreenVideo = 3, Splash = 4, Native = 5 };

// The value name ("CSJReward"); empty for a code without one.
std::string_view AdSdkTypeName(AdSdkType type);
// The value name, or the number for a code without one.
std::string AdSdkTypeText(AdSdkType type);

// Whether the engine build is a debug build: the wrappers' "from android/ios" lines and the
// bridges' debug mode follow it. Tests may switch it.
struct AdDebug {
#ifdef NDEBUG
  static inline bool build = false;
#else
  static inline bool build = true;
#endif
};
