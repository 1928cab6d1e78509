#include "ads/AdWrapperFactory.h"

#include <utility>

#include "ads/CSJAdWrappers.h"
#include "ads/LogOnlyAdWrappers.h"

namespace {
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
};
}  // namespace

AdWrapperFactory::Accessor AdWrapperFactory::Find(std::string_view className) {
  for (const auto& [name, accessor] : kWrappers)
    if (name == className) return accessor;
  return nullptr;
}
