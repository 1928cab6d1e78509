#pragma once
// The three wrappers of the Kuaishou network ("KS"), through the bridge class
// "com.qvx.kssdk.KSADBridge": rewarded video, interstitial and full-screen video. The network loads
// at show time: a load only keeps the retry budget, and the show call loads and plays.
#include "ads/BridgeAdWrapper.h"

ARENA_BRIDGE_WRAPPER(KSRewardADMgr)
ARENA_BRIDGE_WRAPPER(KSInterstitialADMgr)
ARENA_BRIDGE_WRAPPER(KSFullScreenADMgr)
