/*
 * Describes the Kuaishou wrappers as constant traits for the shared `BridgeAdWrapper` code. They
 * have the family record, the callback table and the cache query in common, so `Member` needs just
 * the type, the style and the name of the show call to tell them apart. A change to `kCallbacks`
 * therefore reaches every KS wrapper.
 */
#include "ads/KSAdWrappers.h"

#include "ads/BridgeAdWrapperImpl.h"

namespace {
using A = BridgeCallback::Act;
using L = BridgeCallback::Log;
using T = AdSdkType;

constexpr BridgeFamily kKS{"com.qvx.kssdk.KSADBridge", "bind", BridgeFamily::Extra::None, "",
                           BridgeFamily::Debug::DebugBuilds, true, "[KSADMgr] init sdk fail.",
                           "[KSADMgr] init sdk fail: {1}", true};

constexpr BridgeCallback kCallbacks[] = {
    {"OnADLoadOk", A::LoadOk, "", "{0}OnADLoadOk"},
    {"OnADLoadFail", A::LoadFail, "", "{0}LoadFail:{1}"},
    {"OnADShow", A::Show},
    {"OnADClicked", A::Click},
    {"OnADComplete", A::Complete},
    {"OnADSkip", A::Skip},
    {"OnADClose", A::Close, "ADVIDEO_CLOSE"},
};

constexpr BridgeTraits Member(T type, AdStyle style, std::string_view show) {
  BridgeTraits t{&kKS, type, style};
  // With no load call, the slot id has to travel with the show, hence `ShowArgs::PosId`. The calls
  // given as `show` carry load names for the same reason, for example `LoadRewardAd`.
  t.loadMode = BridgeTraits::Load::None;
  t.show = show;
  t.showArgs = BridgeTraits::ShowArgs::PosId;
  t.cached = "hasCachedFinished";
  t.loadErrorLog = "{0}ADLoad Error: {1}";
  t.showErrorLog = "{0}ADLoad Error: {1}";
  t.callbacks = kCallbacks;
  return t;
}
}  // namespace

const BridgeTraits KSRewardADMgr::kTraits = Member(T::KSReward, AdStyle::RewardVideo, "LoadRewardAd");
const BridgeTraits KSInterstitialADMgr::kTraits = Member(T::KSInterstitial, AdStyle::Interstitial, "LoadInterAd");
const BridgeTraits KSFullScreenADMgr::kTraits = Member(T::KSFullScreen, AdStyle::FullScreenVideo, "LoadFullScreen");

template class BridgeAdWrapper<KSRewardADMgr>;
template class BridgeAdWrapper<KSInterstitialADMgr>;
template class BridgeAdWrapper<KSFullScreenADMgr>;
