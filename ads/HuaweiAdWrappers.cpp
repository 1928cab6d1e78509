/*
 * Describes the Huawei wrappers as constant traits for the shared `BridgeAdWrapper` code, and runs
 * the life cycle of the scene object that holds the native view. The traits share one family
 * record, while each wrapper has its own application-key setting and bridge calls. `HWNativeMgr`
 * works apart from them: `Awake` registers one instance in `ins`, `ShowNativeAd` goes through it,
 * and `OnDestroy` gives it up.
 */
#include "ads/HuaweiAdWrappers.h"

#include "ads/BridgeAdWrapperImpl.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "platform/ChannelConfig.h"

namespace {
using A = BridgeCallback::Act;
using L = BridgeCallback::Log;
using T = AdSdkType;

// "bind" takes the boolean false after the application key.
constexpr BridgeFamily kHuawei{"com.qvx.hwad.HuaweiADBridge", "bind", BridgeFamily::Extra::False, "",
                               BridgeFamily::Debug::DebugBuilds, false, "Can't find HuaWeiBridge",
                               "{0} init error: {1}", false};

constexpr BridgeCallback kLoadOk{"LoadOk", A::LoadOk, "huaweiAD load ok", "{0}load OK"};
constexpr BridgeCallback kLoadFail{"LoadFail", A::LoadFail, "huaweiAD load Fail", "{0}load Fail：{1}", L::Always, true};
constexpr BridgeCallback kClose{"OnClose", A::Close, "huaweiADClose"};
constexpr BridgeCallback kReward[] = {
    kLoadOk, kLoadFail, kClose,
    {"OnShow", A::Show, "huaweiADShow"},
    {"OnClick", A::Click, "huaweiADClick"},
    {"OnComplete", A::Complete, "huaweiADComplete"},
};
// Interstitial and banner have no entry for `OnShow`, `OnClick` or `OnComplete`; only the rewarded
// table ties those names to an action.
constexpr BridgeCallback kOthers[] = {kLoadOk, kLoadFail, kClose};
// `LoadFail` is written out again because its log text has an ASCII colon where `kLoadFail` has a
// full-width one; the rest is equal.
constexpr BridgeCallback kSplash[] = {
    kLoadOk, {"LoadFail", A::LoadFail, "huaweiAD load Fail", "{0}load Fail:{1}", L::Always, true}, kClose};

constexpr BridgeTraits Member(T type, AdStyle style, const AdSetting* key, std::string_view load,
                              std::string_view show, std::string_view cached, std::span<const BridgeCallback> callbacks) {
  BridgeTraits t{&kHuawei, type, style, key};
  t.load = load;
  t.show = show;
  t.cached = cached;
  t.allIsBase = true;
  t.loadErrorLog = "{0}ADLoad Error: {1}";
  t.callbacks = callbacks;
  return t;
}
}  // namespace

const BridgeTraits HuaweiRewardADMgr::kTraits = Member(T::HuaWeiReward, AdStyle::RewardVideo,
    &AdSettings::kHuaweiRewardAppKey, "loadRewardAd", "showReward", "hasVideoCache", kReward);
const BridgeTraits HuaweiInterstitialADMgr::kTraits = Member(T::HuaWeiInter, AdStyle::Interstitial,
    &AdSettings::kHuaweiInterstitialAppKey, "loadInterAd", "showInter", "hasInterstitialCache", kOthers);
const BridgeTraits HuaweiBannerADMgr::kTraits = Member(T::HuaWeiBanner, AdStyle::Banner,
    &AdSettings::kHuaweiBannerAppKey, "loadBanner", "showBanner", "hasBannerCache", kOthers);
const BridgeTraits HuaweiSplashADMgr::kTraits = Member(T::HuaWeiSplash, AdStyle::Splash,
    &AdSettings::kHuaweiSplashAppKey, "loadSplashAd", "showSplash", "hasSplashCache", kSplash);

template class BridgeAdWrapper<HuaweiRewardADMgr>;
template class BridgeAdWrapper<HuaweiInterstitialADMgr>;
template class BridgeAdWrapper<HuaweiBannerADMgr>;
template class BridgeAdWrapper<HuaweiSplashADMgr>;

// The channel test comes first, so on another channel `ins` is never touched. On channel 5 a first
// instance A finds `ins` empty, registers and survives scene loads; a second instance B finds A
// there, has its own object destroyed and returns before it could replace A.
void HWNativeMgr::Awake() {
  if (ChannelConfig::Channel != kHuaweiChannel) {
    engine::DestroyImmediate(&gameObject());
    return;
  }
  if (ins && ins.get() != this) {
    engine::Destroy(&gameObject());
    return;
  }
  ins = this;
  engine::SceneManager::DontDestroyOnLoad(gameObject());
}

// The comparison matters for duplicates: when a rejected second instance is destroyed, `ins` must
// go on pointing at the first.
void HWNativeMgr::OnDestroy() {
  if (ins.get() == this) ins.reset();
}

// Does nothing without a registered instance or without a view. It does not ask `HasCache`, which
// answers false every time.
void HWNativeMgr::ShowNativeAd() {
  if (HWNativeMgr* self = ins.get())
    if (engine::GameObject* view = self->nativeView.get()) view->SetActive(true);
}
