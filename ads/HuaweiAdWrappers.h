#pragma once
// The four wrappers of the Huawei network ("HUAWEI"), through the bridge class
// "com.qvx.hwad.HuaweiADBridge": rewarded video, interstitial, banner and splash. Their callbacks
// are `LoadOk`, `LoadFail`, `OnShow`, `OnClick`, `OnComplete` and `OnClose`, with the family's own
// fixed texts; the game cannot close a Huawei banner.
//
// Beside them, `HWNativeMgr` holds the large-image native view (`LargeImageNative`) of the Huawei
// channel's scene.
#include "ads/BridgeAdWrapper.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

ARENA_BRIDGE_WRAPPER(HuaweiRewardADMgr)
ARENA_BRIDGE_WRAPPER(HuaweiInterstitialADMgr)
ARENA_BRIDGE_WRAPPER(HuaweiBannerADMgr)
ARENA_BRIDGE_WRAPPER(HuaweiSplashADMgr)

// Marks the large-image native ad view in the scene.
class LargeImageNative : public engine::Component {};

class HWNativeMgr : public engine::Component {
 public:
  static constexpr int kHuaweiChannel = 5;
  // The channel's one instance; later ones are destroyed as the other singletons' are.
  static inline engine::Ref<HWNativeMgr> ins;
  engine::Ref<LargeImageNative> native;
  engine::Ref<engine::GameObject> nativeView;

  void Awake() override;
  void OnDestroy() override;
  static void ShowNativeAd();
  static void LoadNativeAd(const std::string&) {}
  static bool HasCache() { return false; }
};
