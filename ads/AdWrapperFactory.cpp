/*
 * Maps the class name of an ad wrapper to a function that returns that class's instance, so that a
 * wrapper can be chosen by a string at run time. The table stores plain function pointers, one
 * instantiation of AdWrapperOf per class, and Find only looks one up. No wrapper is made by the
 * table or by the search; that is left to the caller's call of the accessor.
 */
#include "ads/AdWrapperFactory.h"

#include <utility>

#include "ads/ADUnionAdWrappers.h"
#include "ads/CSJAdWrappers.h"
#include "ads/GADWrappers.h"
#include "ads/GDTAdWrappers.h"
#include "ads/HuaweiAdWrappers.h"
#include "ads/KSAdWrappers.h"
#include "ads/LGAdWrappers.h"
#include "ads/LogOnlyAdWrappers.h"
#include "ads/MetaAdWrappers.h"
#include "ads/XMAdWrappers.h"

namespace {
// AdWrapperOf gives every row the same pointer type although the classes differ. The string and
// the template argument must name the same class: the compiler checks only the latter, so a
// misspelt string would just make the lookup miss. A new wrapper class needs a row here to be
// reachable by name.
constexpr std::pair<std::string_view, AdWrapperFactory::Accessor> kWrappers[] = {
    {"CSJRewardADMgr", &AdWrapperOf<CSJRewardADMgr>},
    {"CSJFullscreenADMgr", &AdWrapperOf<CSJFullscreenADMgr>},
    {"CSJBannerADMgr", &AdWrapperOf<CSJBannerADMgr>},
    {"CSJInterstitialADMgr", &AdWrapperOf<CSJInterstitialADMgr>},
    {"CSJNewInterstitialADMgr", &AdWrapperOf<CSJNewInterstitialADMgr>},
    {"CSJNativeADMgr", &AdWrapperOf<CSJNativeADMgr>},
    {"FBReward", &AdWrapperOf<FBReward>},
    {"FBInterstitial", &AdWrapperOf<FBInterstitial>},
    {"FBBanner", &AdWrapperOf<FBBanner>},
    {"WXReward", &AdWrapperOf<WXReward>},
    {"WXInterstitial", &AdWrapperOf<WXInterstitial>},
    {"WXBanner", &AdWrapperOf<WXBanner>},
    {"DYReward", &AdWrapperOf<DYReward>},
    {"DYInterstitial", &AdWrapperOf<DYInterstitial>},
    {"DYBanner", &AdWrapperOf<DYBanner>},
    {"GADReward", &AdWrapperOf<GADReward>},
    {"GADInterstitial", &AdWrapperOf<GADInterstitial>},
    {"GADBanner", &AdWrapperOf<GADBanner>},
    {"GADNative", &AdWrapperOf<GADNative>},
    {"GADSplash", &AdWrapperOf<GADSplash>},
    {"MetaAdVideoADMgr", &AdWrapperOf<MetaAdVideoADMgr>},
    {"MetaAdFullscreenMgr", &AdWrapperOf<MetaAdFullscreenMgr>},
    {"MetaAdInterstitialADMgr", &AdWrapperOf<MetaAdInterstitialADMgr>},
    {"MetaAdBannerADMgr", &AdWrapperOf<MetaAdBannerADMgr>},
    {"KSRewardADMgr", &AdWrapperOf<KSRewardADMgr>},
    {"KSInterstitialADMgr", &AdWrapperOf<KSInterstitialADMgr>},
    {"KSFullScreenADMgr", &AdWrapperOf<KSFullScreenADMgr>},
    {"ADUnionVideoADMgr", &AdWrapperOf<ADUnionVideoADMgr>},
    {"ADUnionInterstitialADMgr", &AdWrapperOf<ADUnionInterstitialADMgr>},
    {"ADUnionBannerADMgr", &AdWrapperOf<ADUnionBannerADMgr>},
    {"GDTRewardADMgr", &AdWrapperOf<GDTRewardADMgr>},
    {"GDTInterADMgr", &AdWrapperOf<GDTInterADMgr>},
    {"GDTBannerADMgr", &AdWrapperOf<GDTBannerADMgr>},
    {"GDTFullScreenADMgr", &AdWrapperOf<GDTFullScreenADMgr>},
    {"HuaweiRewardADMgr", &AdWrapperOf<HuaweiRewardADMgr>},
    {"HuaweiInterstitialADMgr", &AdWrapperOf<HuaweiInterstitialADMgr>},
    {"HuaweiBannerADMgr", &AdWrapperOf<HuaweiBannerADMgr>},
    {"HuaweiSplashADMgr", &AdWrapperOf<HuaweiSplashADMgr>},
    {"XMVideoADMgr", &AdWrapperOf<XMVideoADMgr>},
    {"XMInterstitialADMgr", &AdWrapperOf<XMInterstitialADMgr>},
    {"XMBannerADMgr", &AdWrapperOf<XMBannerADMgr>},
    {"XMNativeADMgr", &AdWrapperOf<XMNativeADMgr>},
    {"XMSplashADMgr", &AdWrapperOf<XMSplashADMgr>},
    {"XMFullScreenADMgr", &AdWrapperOf<XMFullScreenADMgr>},
    {"LGRewardADMgr", &AdWrapperOf<LGRewardADMgr>},
    {"LGFullscreenADMgr", &AdWrapperOf<LGFullscreenADMgr>},
};
}  // namespace

// The match is exact and case-sensitive, and the keys are class names, not the texts of AdSdkType:
// "MetaAdVideoADMgr" is found while "MetaAdVideo" gives null. Some names, such as "FBReward",
// serve as both. The caller has to test for null before calling the result.
AdWrapperFactory::Accessor AdWrapperFactory::Find(std::string_view className) {
  for (const auto& [name, accessor] : kWrappers)
    if (name == className) return accessor;
  return nullptr;
}
