/*
 * Describes the MetaAd wrappers as constant traits for the shared `BridgeAdWrapper` code. They
 * share one family record and one application-key setting, but each has its own callback table,
 * since the bridge names its callbacks by ad kind. `Member` sets the common flags and log texts,
 * and the banner adds two fields of its own. Video and full-screen report load failures, while
 * interstitial and banner report failures of the show.
 */
#include "ads/MetaAdWrappers.h"

#include "ads/BridgeAdWrapperImpl.h"

namespace {
using A = BridgeCallback::Act;
using L = BridgeCallback::Log;
using T = AdSdkType;

constexpr BridgeFamily kMetaAd{"com.qvx.metaad.MetaAdBridge", "bind", BridgeFamily::Extra::None, "",
                               BridgeFamily::Debug::Always, false, "Can't find MetaAdBridge", "{2} init error: {1}",
                               false};

// The loaded callback is only logged and is not a `LoadOk` action, so it gives no load-ok event.
// Whether an ad is ready is asked of the bridge through the `cached` call.
constexpr BridgeCallback kVideo[] = {
    {"MetaAdInitResult", A::InitResult, "", "{1}", L::DebugError},
    {"MetaAdVideoAdLoaded", A::LogOnly, "", "from android/ios, MetaAd Reward LoadOk Msg:{1}"},
    {"MetaAdVideoAdFailed", A::LoadFail, "", "", L::Debug, false, true},
    {"MetaAdVideoAdShow", A::Show, "ADVIDEO_SHOW", "from android/ios, MetaAd Reward VideoShow"},
    {"MetaAdVideoAdClick", A::LogOnly, "", "from android/ios, MetaAd Reward VideoClicked"},
    {"MetaAdVideoAdSkiped", A::Skip, "ADVideoSkip"},
    {"MetaAdVideoAdComplete", A::Complete, "ADVideoComplete", "from android/ios, MetaAd Reward VideoComplete"},
    {"MetaAdVideoAdClosed", A::Close, "ADVIDEO_CLOSE", "from android/ios, MetaAd ADVideoClose"},
};
// The skip event's text is `ADVIDEO_SKIP` here and `ADVideoSkip` in `kVideo`, so a listener that
// compares texts has to know both.
constexpr BridgeCallback kFull[] = {
    {"MetaFullAdInitResult", A::InitResult, "", "{1}", L::DebugError},
    {"MetaAdFullAdLoaded", A::LogOnly, "", "from android/ios, MetaAd Reward LoadOk Msg:{1}"},
    {"MetaAdFullAdFailed", A::LoadFail, "", "", L::Debug, false, true},
    {"MetaAdFullAdShow", A::Show, "ADVIDEO_SHOW", "from android/ios, MetaAd Reward VideoShow"},
    {"MetaAdFullAdClick", A::LogOnly, "", "from android/ios, MetaAd Reward VideoClicked"},
    {"MetaAdFullAdSkip", A::Skip, "ADVIDEO_SKIP"},
    {"MetaAdVideoAdComplete", A::Complete, "ADVideoComplete", "from android/ios, MetaAd Reward VideoComplete"},
    {"MetaAdFullAdClosed", A::Close, "ADVIDEO_CLOSE", "from android/ios, MetaAd FullAdClosed"},
};
// There is no entry for the init result, a load, a skip or a completion: the bridge's reports on
// an interstitial begin with its show or the failure of it.
constexpr BridgeCallback kInter[] = {
    {"MetaAdInterAdShow", A::Show, "ADVIDEO_SHOW", "from android/ios, MetaAd inter VideoShow"},
    {"MetaAdInterAdClick", A::LogOnly, "", "from android/ios, MetaAd Inter Clicked"},
    {"MetaAdInterAdShowFail", A::ShowFail, "", "", L::Debug, false, true},
    {"MetaAdInterAdClosed", A::Close, "ADVIDEO_CLOSE", "from android/ios, MetaAd InterAdClosed"},
};
// Has the same shape as `kInter`; keep the two in step when an action changes.
constexpr BridgeCallback kBanner[] = {
    {"MetaAdBannerAdShow", A::Show, "ADVIDEO_SHOW", "from android/ios, MetaAd Banner VideoShow"},
    {"MetaAdBannerAdClick", A::LogOnly, "", "from android/ios, MetaAd Banner Clicked"},
    {"MetaAdBannerAdShowFail", A::ShowFail, "", "", L::Debug, false, true},
    {"MetaAdBannerAdClosed", A::Close, "ADVIDEO_CLOSE", "from android/ios, MetaAd BannerAdClosed"},
};

// The full-screen wrapper's error texts name the video's class.
constexpr BridgeTraits Member(T type, AdStyle style, std::string_view load, std::string_view cached,
                              std::string_view show, std::string_view showLog, std::string_view errorName,
                              std::span<const BridgeCallback> callbacks) {
  // The fifth field, the slot setting that LG fills, is left out, so no MetaAd wrapper gets a slot
  // from the settings here.
  BridgeTraits t{&kMetaAd, type, style, &AdSettings::kMetaAdAppKey};
  t.load = load;
  // As with LG, `cached` comes before `show` in the parameters. Five string views follow one
  // another, so a swapped pair would compile unnoticed.
  t.cached = cached;
  t.show = show;
  t.showAsksCached = true;
  t.allIsBase = true;
  // Set for all four wrappers, though only the video and full-screen tables have a `Complete`
  // entry.
  t.requestsReward = true;
  t.preLoadLog = "{0} loadAd";
  t.showLog = showLog;
  t.cachedErrorLog = "{2} HasCached Error:{1}";
  t.callbacks = callbacks;
  t.errorName = errorName;
  return t;
}

}  // namespace

const BridgeTraits MetaAdVideoADMgr::kTraits = Member(T::MetaAdVideo, AdStyle::RewardVideo, "adLoadVideoAd",
    "hasVideoAdCachedFinished", "adShowVideoAd", "{0} showAd", "MetaAdVideoADMgr", kVideo);
const BridgeTraits MetaAdFullscreenMgr::kTraits = Member(T::MetaAdFull, AdStyle::FullScreenVideo, "adLoadFullAd",
    "hasFullAdCachedFinished", "adShowFullAd", "{0} loadAd", "MetaAdVideoADMgr", kFull);
// The error name is `MetaAdInterADMgr`, shorter than the class name; search logs for that form.
const BridgeTraits MetaAdInterstitialADMgr::kTraits = Member(T::MetaAdInter, AdStyle::Interstitial, "adLoadInterAd",
    "hasInterAdCachedFinished", "adShowInterAd", "{0} showAd", "MetaAdInterADMgr", kInter);
// Built in a lambda because `Member` has no parameter for the close limit or the second load text.
const BridgeTraits MetaAdBannerADMgr::kTraits = [] {
  BridgeTraits t = Member(T::MetaAdBanner, AdStyle::Banner, "adLoadBannerAd", "hasBannerAdCachedFinished",
                          "adShowBannerAd", "{0} Meta BannerAd show", "MetaAdBannerADMgr", kBanner);
  t.closeLimit = 5;  // from the fifth close on
  // Comes on top of the `preLoadLog` that `Member` has set, so the banner alone carries two load
  // texts.
  t.loadLog = "MetaAdBannerADMgr loadAd";
  return t;
}();

// The member definitions come from `BridgeAdWrapperImpl.h`, so these lines need that include; a
// further MetaAd wrapper needs both a `kTraits` and a line here.
template class BridgeAdWrapper<MetaAdVideoADMgr>;
template class BridgeAdWrapper<MetaAdFullscreenMgr>;
template class BridgeAdWrapper<MetaAdInterstitialADMgr>;
template class BridgeAdWrapper<MetaAdBannerADMgr>;
