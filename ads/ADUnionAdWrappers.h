#pragma once
// The three wrappers of the 4399 ad union ("M4399"), through the bridge class
// "com.qvx.adunion.AdUnionBridge": rewarded video, interstitial (reported as a full-screen video)
// and banner. Each family of callbacks has its own names: the interstitial's "AdInterstitial…",
// the video's "AdUnionVideo…", the banner's "OnAD…".
#include "ads/BridgeAdWrapper.h"

ARENA_BRIDGE_WRAPPER(ADUnionVideoADMgr)
ARENA_BRIDGE_WRAPPER(ADUnionInterstitialADMgr)
ARENA_BRIDGE_WRAPPER(ADUnionBannerADMgr)
