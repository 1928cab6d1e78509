#pragma once
// The four wrappers of Tencent's GDT network ("GDT"), through the bridge class
// "com.vorn.gdtsdkbridge.GDTADBridge": rewarded video, interstitial, banner and full-screen video.
// The interstitial and the full-screen wrapper share the bridge's interstitial calls.
#include "ads/BridgeAdWrapper.h"

ARENA_BRIDGE_WRAPPER(GDTRewardADMgr)
ARENA_BRIDGE_WRAPPER(GDTInterADMgr)
ARENA_BRIDGE_WRAPPER(GDTBannerADMgr)
ARENA_BRIDGE_WRAPPER(GDTFullScreenADMgr)
