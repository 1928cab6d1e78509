/*
 * Describes three ad wrappers as constant data: which bridge methods load, test and show an ad,
 * and what each named callback means. The shared template BridgeAdWrapper is instantiated over
 * these tables at the end. Member fills what the three have in common, FullScreen adds the flags
 * of the two full-screen kinds, and the banner adjusts its own copy.
 */
#include "ads/ADUnionAdWrappers.h"

#include "ads/BridgeAdWrapperImpl.h"

namespace {
using A = BridgeCallback::Act;
using L = BridgeCallback::Log;
using T = AdSdkType;

// One family object serves all three wrappers through Member, so a change here reaches the video,
// the interstitial and the banner alike.
constexpr BridgeFamily kAdUnion{"com.qvx.adunion.AdUnionBridge", "bind", BridgeFamily::Extra::None, "",
                                BridgeFamily::Debug::Always, false, "Can't find AdUnionBridge", "{2} init error: {1}",
                                false};

// A failed show is reported as a failed load, so that whoever waits for the advert goes on.
constexpr BridgeCallback kVideo[] = {
    {"AdUnionInitResult", A::InitResult, "", "{1}", L::DebugError},
    {"AdUnionVideoAdLoaded", A::LogOnly, "", "from android/ios, ADUnion Reward LoadOk Msg:{1}"},
    {"AdUnionVideoAdFailed", A::LoadFail, "ADVideoLoadFail", "", L::Debug, false, true},
    {"AdUnionVideoAdShow", A::Show, "ADVIDEO_SHOW", "from android/ios, ADUnion Reward VideoShow"},
    {"AdUnionVideoAdShowFail", A::ShowFail, "ADVideoLoadFail", "", L::Debug, false, true},
    {"AdUnionVideoAdClick", A::LogOnly, "", "from android/ios, ADUnion Reward VideoClicked"},
    {"AdUnionVideoAdComplete", A::Complete, "ADVideoComplete", "from android/ios, ADUnion Reward VideoComplete"},
    {"AdUnionVideoAdClosed", A::Close, "ADVIDEO_CLOSE", "from android/ios, ADUnion ADVideoClose"},
};
// The initialization callback has the same name as in the video's table, but it is logged with
// L::Error instead of L::DebugError. Both failure rows carry the event text "ADVideoLoadFail", so
// a failed show and a failed load look alike to whoever reads that text.
constexpr BridgeCallback kInter[] = {
    {"AdUnionInitResult", A::InitResult, "", "{1}", L::Error},
    {"AdInterstitialLoaded", A::LogOnly, "", "from android/ios, ADUnion FullADLoadOk:{1}"},
    {"AdInterstitialLoadFailed", A::LoadFail, "ADVideoLoadFail", "", L::Debug, false, true},
    {"AdInterstitialShow", A::Show, "ADVIDEO_SHOW", "from android/ios, ADUnion FullADVideoShow"},
    {"AdInterstitialShowFail", A::ShowFail, "ADVideoLoadFail", "", L::Debug, false, true},
    {"AdInterstitialClick", A::LogOnly, "", "from android/ios, ADUnion FullADVideoClicked"},
    {"AdInterstitialComplete", A::Complete, "ADVideoComplete", "from android/ios, ADUnion FullADVideoComplete"},
    {"AdInterstitialClosed", A::Close, "ADVIDEO_CLOSE", "from android/ios, ADUnion FullADVideoClose"},
};
// The banner's close raises the close event as every other banner's does: the menus give its room back.
constexpr BridgeCallback kBanner[] = {
    {"OnADLoadOk", A::LoadOk, "ADVIDEO_LOAD_SUCCESS", "from android/ios, OnADLoadOk"},
    {"OnADLoadFail", A::LoadFail, "ADVideoLoadFail", "{1}", L::Debug, false, true},
    {"OnADShow", A::Show, "ADVIDEO_SHOW", "from android/ios, OnADShow"},
    {"OnADClicked", A::LogOnly, "", "from android/ios, OnADClicked"},
    {"OnADComplete", A::Complete, "ADVideoComplete", "from android/ios, OnADComplete"},
    {"OnADClose", A::Close, "ADVIDEO_CLOSE", "from android/ios, OnADClose"},
};

// The traits keep pointers and views, not copies: the slot, the method names and the callback
// table must all have static lifetime, as the literals and constexpr tables passed below do.
constexpr BridgeTraits Member(T type, AdStyle style, const AdSetting* slot, std::string_view load,
                              std::string_view cached, std::string_view show, std::span<const BridgeCallback> callbacks) {
  // Only the first five members are set by position, so their order must follow the struct; the
  // rest are assigned by name.
  BridgeTraits t{&kAdUnion, type, style, &AdSettings::kAdUnionAppKey, slot};
  t.load = load;
  t.cached = cached;
  t.show = show;
  t.loadLog = "{0} loadAd";
  t.cachedErrorLog = "{2} HasCached Error:{1}";
  t.callbacks = callbacks;
  return t;
}
// Works on its own copy of the traits and returns it. The banner does not pass through here, so
// these three flags keep their default values there.
constexpr BridgeTraits FullScreen(BridgeTraits t, std::string_view showLog) {
  t.showAsksCached = true;
  t.allIsBase = true;
  t.requestsReward = true;
  t.showLog = showLog;
  return t;
}
}  // namespace

const BridgeTraits ADUnionVideoADMgr::kTraits =
    FullScreen(Member(T::ADUnionVideo, AdStyle::RewardVideo, &AdSettings::kAdUnionVideoSlot, "adLoadVideoAd",
                      "hasVideoAdCachedFinished", "adShowVideoAd", kVideo),
               "{0} loadAd");
// The type says interstitial while the style says full-screen video, so a search by style in ADMgr
// finds this wrapper among the full-screen videos. AdShowFacade picks it by class name and lists
// it under its interstitials.
const BridgeTraits ADUnionInterstitialADMgr::kTraits =
    FullScreen(Member(T::ADUnionInter, AdStyle::FullScreenVideo, &AdSettings::kAdUnionInterstitialSlot,
                      "adLoadInterstitialAd", "hasInterstitialCachedFinished", "adShowInterstitialAd", kInter),
               "Adunion adShowInterstitialAd");
// A lambda called on the spot lets a constant be adjusted after Member has built it. The
// cached-error text set there is replaced, and a load-error text is added.
const BridgeTraits ADUnionBannerADMgr::kTraits = [] {
  BridgeTraits t = Member(T::ADUnionBanner, AdStyle::Banner, &AdSettings::kAdUnionBannerSlot, "adLoadBanner",
                          "hasBannerCachedFinished", "adShowBanner", kBanner);
  t.showLog = "Adunion adShowBanner";
  t.loadErrorLog = "{0}ADLoad Error: {1}";
  t.cachedErrorLog = "{0}[HasCachedAll] error: {1}";
  return t;
}();

// Explicit instantiation emits the template's member functions here, where the implementation
// header is included. A further wrapper class needs its own line.
template class BridgeAdWrapper<ADUnionVideoADMgr>;
template class BridgeAdWrapper<ADUnionInterstitialADMgr>;
template class BridgeAdWrapper<ADUnionBannerADMgr>;
