#pragma once
// The six wrappers of the Xiaomi network ("XMI"), through the bridge class
// "com.qvx.xiaomiad.XiaoMiADBridge": rewarded video, interstitial, banner, native, splash and
// full-screen video. The network loads at show time: a load only records that it was asked for,
// which is the wrappers' readiness answer from then on. The video clicks with `OnAdClick` and
// completes with `OnAdReward`; the splash has no load success.
#include "ads/BridgeAdWrapper.h"

ARENA_BRIDGE_WRAPPER(XMVideoADMgr)
ARENA_BRIDGE_WRAPPER(XMInterstitialADMgr)
ARENA_BRIDGE_WRAPPER(XMBannerADMgr)
ARENA_BRIDGE_WRAPPER(XMNativeADMgr)
ARENA_BRIDGE_WRAPPER(XMSplashADMgr)
ARENA_BRIDGE_WRAPPER(XMFullScreenADMgr)
