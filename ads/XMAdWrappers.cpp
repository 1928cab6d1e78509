/*
 * Describes the Xiaomi wrappers as data: one bridge family, a callback table for each kind of
 * advert, and the traits that tie them together. A callback row pairs an event name of the Java
 * side with an action and, for some, a log text and level. Member builds each wrapper's traits
 * from these, and the instantiations at the end generate the wrapper code that works from them.
 */
#include "ads/XMAdWrappers.h"

#include "ads/BridgeAdWrapperImpl.h"

namespace {
using A = BridgeCallback::Act;
using L = BridgeCallback::Log;
using T = AdSdkType;
using S = BridgeTraits::ShowArgs;

// "Init" takes an empty text after the application key.
constexpr BridgeFamily kXiaomi{"com.qvx.xiaomiad.XiaoMiADBridge", "Init", BridgeFamily::Extra::Text, "",
                               BridgeFamily::Debug::Never, true, "[XMADMgr] init sdk fail.", "XMADMgr init error: {1}",
                               false};

constexpr BridgeCallback kLoadOk{"OnAdLoadOk", A::LoadOk, "", "{0}OnADLoadOk", L::Debug, true};
constexpr BridgeCallback kLoadError{"OnAdLoadError", A::LoadFail, "", "{0}LoadFail:{1}", L::Always, true};
constexpr BridgeCallback kShow{"OnAdShow", A::Show};
constexpr BridgeCallback kClicked{"OnAdClicked", A::Click};
constexpr BridgeCallback kComplete{"OnAdComplete", A::Complete};
constexpr BridgeCallback kSkipped{"OnAdSkipped", A::Skip};
constexpr BridgeCallback kClosed{"OnAdClosed", A::Close, "ADVIDEO_CLOSE"};
// A failed show is reported as a failed load, so that whoever waits for the advert goes on.
constexpr BridgeCallback kShowFail{"OnAdShowFail", A::ShowFail, "", "{0}-XM Reward Show Fail{1}", L::Error};

// Spells out its click and completion rows because this format's event names differ from the
// shared ones.
constexpr BridgeCallback kVideo[] = {kLoadOk, kLoadError, kShow, {"OnAdClick", A::Click}, {"OnAdReward", A::Complete},
                                     kSkipped, kClosed, kShowFail};
constexpr BridgeCallback kFull[] = {kLoadOk, kLoadError, kShow, kClicked, kComplete, kSkipped, kClosed, kShowFail};
// The load error has the shared row's name and text but logs at Error instead of Always, hence its
// own row.
constexpr BridgeCallback kBanner[] = {
    kLoadOk, {"OnAdLoadError", A::LoadFail, "", "{0}LoadFail:{1}", L::Error, true}, kShow, kClicked, kComplete,
    kSkipped, kClosed, {"OnAdShowFail", A::ShowFail, "", "{0}-XM Banner Show Fail{1}", L::Error}};
// Failed shows arrive as "OnAdError" here, and the table has no rows for completing, skipping or
// closing.
constexpr BridgeCallback kNative[] = {{"OnAdLoadOk", A::LoadOk, "", "{0}OnADLoadOk", L::Always, true}, kLoadError,
                                      kShow, {"OnAdClick", A::Click},
                                      {"OnAdError", A::ShowFail, "", "{0}-XM Reward Show Fail{1}", L::Error}};
constexpr BridgeCallback kSplash[] = {kLoadError, kShow, kClicked, kSkipped, kClosed};

// Sets what differs between the wrappers; fields not named here keep the defaults of BridgeTraits.
// The callbacks are a span, which does not own its rows, so pass a table that lives as long as the
// program, such as those above.
constexpr BridgeTraits Member(T type, AdStyle style, std::string_view show, S args,
                              std::span<const BridgeCallback> callbacks) {
  BridgeTraits t{&kXiaomi, type, style};
  t.loadMode = BridgeTraits::Load::Record;
  t.show = show;
  t.showArgs = args;
  t.callbacks = callbacks;
  return t;
}
}  // namespace

// The show methods are named "Load..." because the network fetches the advert only when it is
// shown.
const BridgeTraits XMVideoADMgr::kTraits = Member(T::XMReward, AdStyle::RewardVideo, "LoadReward", S::PosId, kVideo);
const BridgeTraits XMInterstitialADMgr::kTraits =
    Member(T::XMInter, AdStyle::Interstitial, "LoadInter", S::PosIdHorizontal, kFull);
const BridgeTraits XMBannerADMgr::kTraits = Member(T::XMBanner, AdStyle::Banner, "LoadBannerAd", S::PosId, kBanner);
const BridgeTraits XMNativeADMgr::kTraits = Member(T::XMNative, AdStyle::Native, "LoadNativeAd", S::PosId, kNative);
const BridgeTraits XMSplashADMgr::kTraits = Member(T::XMSplash, AdStyle::Splash, "LoadSplash", S::PosId, kSplash);
const BridgeTraits XMFullScreenADMgr::kTraits =
    Member(T::XMFullScreen, AdStyle::FullScreenVideo, "LoadFullScreen", S::PosIdTrue, kFull);

// Explicit instantiation generates the template's members in this file, where the implementation
// header is included. Each wrapper with traits above has its line here.
template class BridgeAdWrapper<XMVideoADMgr>;
template class BridgeAdWrapper<XMInterstitialADMgr>;
template class BridgeAdWrapper<XMBannerADMgr>;
template class BridgeAdWrapper<XMNativeADMgr>;
template class BridgeAdWrapper<XMSplashADMgr>;
template class BridgeAdWrapper<XMFullScreenADMgr>;
