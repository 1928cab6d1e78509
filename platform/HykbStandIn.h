#pragma once
// Stand-ins for the HYKB game box's Java side: the login class "com.m3839.sdk.login.HykbLogin"
// and the anti-addiction service (HYKBChannel::kFcmClass), which answers its listener on the UI
// thread in a later frame with a signed-in user or a failure code.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/AndroidBridge.h"

class HykbStandIn {
 public:
  struct Script {
    int32_t antiAddictionFailure = 0;  // 0: success with a user
    std::string failureMessage = "stand-in failure";
    bool signedIn = false;             // getUser answers a user
    std::string accessToken = "stand-in-access-token";
  };
  struct Record {
    std::vector<std::string> loginCalls;  // "login", "switchAccount", "logout", "getUser"
    std::string gameId;
    int32_t orientation = -1;
  };
  static HykbStandIn& Install(Script script);
  static HykbStandIn& Install();

  Script script;
  Record record;
};
