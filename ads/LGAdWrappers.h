#pragma once
// The two wrappers of the LG network, through the bridge class
// "com.tessaly.lgsdkbridge.LGSdkBridge": rewarded video and full-screen video. The show facade
// knows no LG name: they show through the ad manager's own shows by type or kind.
#include "ads/BridgeAdWrapper.h"

ARENA_BRIDGE_WRAPPER(LGRewardADMgr)
ARENA_BRIDGE_WRAPPER(LGFullscreenADMgr)
