#pragma once
// A stand-in for the Huawei account's Java side, "com.qvx.hwaccount.HWAccount": a sign-in is
// answered in a later frame by "LoginSuccess" or "LoginFail" sent to the account's object.
#include <memory>
#include <string>

#include "engine/services/AndroidBridge.h"

class HuaweiStandIn {
 public:
  struct Script {
    bool signInSucceeds = true;
    std::string failure = "sign-in cancelled";
  };
  static HuaweiStandIn& Install(Script script);
  static HuaweiStandIn& Install();

  Script script;
  int signIns = 0;
  int debugCalls = 0;
};
