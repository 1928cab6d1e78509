#pragma once
// The four wrappers of the MetaAd network ("M233"), through the bridge class
// "com.qvx.metaad.MetaAdBridge": rewarded video, full-screen video, interstitial and banner. A show
// with nothing ready loads with the default user and answers false; the banner shows no more after
// its fifth close.
#include "ads/BridgeAdWrapper.h"

ARENA_BRIDGE_WRAPPER(MetaAdVideoADMgr)
ARENA_BRIDGE_WRAPPER(MetaAdFullscreenMgr)
ARENA_BRIDGE_WRAPPER(MetaAdInterstitialADMgr)
ARENA_BRIDGE_WRAPPER(MetaAdBannerADMgr)
