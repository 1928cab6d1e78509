/*
 * Describes the LG wrappers as constant traits for the shared `BridgeAdWrapper` code. Both use one
 * family record, one callback table and one configuration setting, and differ in slot setting,
 * bridge calls, load arguments and show log. The callback table and `requestsReward` belong
 * together: the reward depends on which callbacks came before the close.
 */
#include "ads/LGAdWrappers.h"

#include "ads/BridgeAdWrapperImpl.h"

namespace {
using A = BridgeCallback::Act;
using L = BridgeCallback::Log;
using T = AdSdkType;

// "bind" takes the application name after the configuration text.
constexpr BridgeFamily kLG{"com.tessaly.lgsdkbridge.LGSdkBridge", "bind", BridgeFamily::Extra::Text, "Pellatro",
                           BridgeFamily::Debug::DebugBuilds, true, "{0} init sdk fail.", "{0} init sdk fail: {1}", true};

// A skip is no completion: the skip event, and the close that follows requests no reward.
constexpr BridgeCallback kCallbacks[] = {
    {"OnADLoadOk", A::LoadOk, "ADVIDEO_LOAD_SUCCESS", "from android/ios, OnADLoadOk", L::Debug, true},
    {"OnADLoadFail", A::LoadFail, "ADVideoLoadFail", "{1}", L::Debug, true, true},
    {"OnADShow", A::Show, "ADVIDEO_SHOW", "from android/ios, OnADShow"},
    {"OnADComplete", A::Complete, "ADVideoComplete", "from android/ios, OnADComplete"},
    {"OnADSkiped", A::Skip, "ADVideoSkip", "from android/ios, OnADSkiped"},
    {"OnADClose", A::Close, "ADVIDEO_CLOSE", "from android/ios, OnADClose"},
    {"OnADClicked", A::LogOnly, "", "from android/ios, OnADClicked"},
};

// `cached` stands before `show` here, while the GDT and Huawei helpers take `show` first. All are
// string views, so swapped arguments would compile and call the wrong bridge method.
constexpr BridgeTraits Member(T type, AdStyle style, const AdSetting* slot, std::string_view load,
                              BridgeTraits::LoadArgs args, std::string_view cached, std::string_view show,
                              std::string_view showLog) {
  BridgeTraits t{&kLG, type, style, &AdSettings::kLGConfig, slot};
  t.load = load;
  t.loadArgs = args;
  t.cached = cached;
  t.show = show;
  // No GDT, Huawei, KS or Meta wrapper sets `showAnswers` or `runsBaseShow`, so a change to how
  // the shared code reads these two has to be tried with LG.
  t.showAnswers = true;
  t.runsBaseShow = false;
  t.requestsReward = true;
  t.loadLog = "{0} ADLoad:";
  t.showLog = showLog;
  t.callbacks = kCallbacks;
  return t;
}
}  // namespace

// The load arguments must fit the bridge method named beside them: `loadVideoAd` takes the form
// with the user, `loadFullScreenAd` the one without.
const BridgeTraits LGRewardADMgr::kTraits =
    Member(T::LGReward, AdStyle::RewardVideo, &AdSettings::kLGRewardSlot, "loadVideoAd",
           BridgeTraits::LoadArgs::PosIdTwoUser, "hasVideoCachedFinished", "showVideoAd", "LG Reward ADShow:");
const BridgeTraits LGFullscreenADMgr::kTraits =
    Member(T::LGFullscreen, AdStyle::FullScreenVideo, &AdSettings::kLGFullscreenSlot, "loadFullScreenAd",
           BridgeTraits::LoadArgs::PosIdTwo, "hasFullScreenCachedFinished", "showFullScreenAd", "LG Full ADShow");

template class BridgeAdWrapper<LGRewardADMgr>;
template class BridgeAdWrapper<LGFullscreenADMgr>;
