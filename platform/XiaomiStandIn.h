#pragma once
// Stand-ins for the Xiaomi channel's Java side: the game centre's SDK class
// "com.xiaomi.gamecenter.sdk.MiCommplatform" (its instance answers logins and the exit dialog
// through the listener proxies handed to it, on the UI thread in a later frame) and the makers'
// bridge "com.qvx.xiaomi.XiaoMiBridge". Tests script the codes and the account.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/AndroidBridge.h"

class XiaomiStandIn {
 public:
  struct Script {
    int32_t loginCode = 0;
    bool account = true;  // false: the login answers with a null account
    int64_t uid = 1234567;
    std::string sessionId = "stand-in-session";
    std::string nickName = "stand-in";
    int32_t exitCode = 10001;  // the player confirms leaving
  };
  struct Record {
    std::vector<std::string> sdkCalls;     // "miLogin", "miAppExit", "onUserAgreed"
    std::vector<std::string> bridgeCalls;  // "Init", "setExitClickListener"
  };

  static XiaomiStandIn& Install(Script script);
  static XiaomiStandIn& Install();
  static XiaomiStandIn* Current();

  Script script;
  Record record;
};
