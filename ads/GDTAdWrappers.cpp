/*
 * Describes the GDT wrappers as constant data and compiles the shared `BridgeAdWrapper` code for
 * them. Each wrapper's `kTraits` points at the common family record `kGDT` and at a table that
 * ties a callback name to an action and its texts. `Member` fills what the wrappers have in
 * common; the rewarded and the banner wrapper then set one more field each.
 */
#include "ads/GDTAdWrappers.h"

#include "ads/BridgeAdWrapperImpl.h"

namespace {
using A = BridgeCallback::Act;
using L = BridgeCallback::Log;
using T = AdSdkType;

// "bind" takes the fixed text "TEST" after the application key.
constexpr BridgeFamily kGDT{"com.vorn.gdtsdkbridge.GDTADBridge", "bind", BridgeFamily::Extra::Text, "TEST",
                            BridgeFamily::Debug::Always, false, "Can't find GDTADBridge", "{0} init error: {1}", false};

constexpr BridgeCallback kCallbacks[] = {
    {"OnADLoadOk", A::LoadOk, "ADVIDEO_LOAD_SUCCESS", "from android/ios, OnADLoadOk", L::Debug, true},
    {"OnADLoadFail", A::LoadFail, "", "{1}", L::Debug, true, true},
    {"OnADShow", A::Show, "", "from android/ios, OnADShow"},
    {"OnADComplete", A::Complete, "", "from android/ios, OnADComplete"},
    {"OnADClose", A::Close, "ADVIDEO_CLOSE", "from android/ios, OnADClose"},
    {"OnADClicked", A::LogOnly, "", "from android/ios, OnADClicked"},
};
// The six common entries are copied by index, so a seventh added to `kCallbacks` does not reach
// the rewarded wrapper until it is listed here too.
constexpr BridgeCallback kRewardCallbacks[] = {
    kCallbacks[0], kCallbacks[1], kCallbacks[2], kCallbacks[3], kCallbacks[4], kCallbacks[5],
    {"OnADSkip", A::Skip},
};

// The names and the table come in as views, so pass literals and arrays with static storage: a
// local array would be gone by the time a callback is looked up.
constexpr BridgeTraits Member(T type, AdStyle style, std::string_view load, std::string_view show,
                              std::string_view cached, std::span<const BridgeCallback> callbacks) {
  BridgeTraits t{&kGDT, type, style};
  t.load = load;
  t.show = show;
  t.cached = cached;
  t.callbacks = callbacks;
  return t;
}
}  // namespace

const BridgeTraits GDTRewardADMgr::kTraits = [] {
  BridgeTraits t = Member(T::GDTReward, AdStyle::RewardVideo, "loadRewardAd", "showRewardAd", "hasCachedFinished",
                          kRewardCallbacks);
  t.loadArgs = BridgeTraits::LoadArgs::PosIdUser;
  return t;
}();
const BridgeTraits GDTInterADMgr::kTraits =
    Member(T::GDTInter, AdStyle::Interstitial, "loadInter", "showInter", "hasInterCachedFinished", kCallbacks);
const BridgeTraits GDTBannerADMgr::kTraits = [] {
  BridgeTraits t =
      Member(T::GDTBanner, AdStyle::Banner, "loadBanner", "showBanner", "hasBannerCachedFinished", kCallbacks);
  // The banner is the one GDT wrapper with a close call; the others leave `close` at its default.
  t.close = "closeBanner";
  return t;
}();
// Differs from the interstitial in type and style alone, so a renamed bridge call has to change in
// both.
const BridgeTraits GDTFullScreenADMgr::kTraits =
    Member(T::GDTFullScreen, AdStyle::FullScreenVideo, "loadInter", "showInter", "hasInterCachedFinished", kCallbacks);

template class BridgeAdWrapper<GDTRewardADMgr>;
template class BridgeAdWrapper<GDTInterADMgr>;
template class BridgeAdWrapper<GDTBannerADMgr>;
template class BridgeAdWrapper<GDTFullScreenADMgr>;
