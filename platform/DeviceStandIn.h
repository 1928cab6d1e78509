#pragma once
// Stand-ins for the device's Java side on builds without the phone: the activity's runtime
// permission calls, the device-identifier bridge "com.qvx.oaidsdk.OaidSDKBridge" and
// "android.widget.Toast". By default every permission is granted and the Android version is 22,
// so nothing is asked at start; tests script the version, each permission's answer and the id.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/AndroidBridge.h"

class DeviceStandIn {
 public:
  struct Script {
    int sdkInt = 22;
    std::map<std::string, int> permissions;  // name -> checkSelfPermission's answer; missing: 0 (granted)
    std::string deviceId;                    // empty: the bridge has none
    bool deviceIdFails = false;
  };
  struct Record {
    std::string boundReceiver;
    std::vector<std::string> checked;
    std::vector<std::vector<std::string>> requests;
    std::vector<std::string> toasts;
    int debugCalls = 0;
  };

  // Registers the three on the bridge; replaces an earlier set.
  static DeviceStandIn& Install(Script script);
  static DeviceStandIn& Install();
  static DeviceStandIn* Current();

  Script script;
  Record record;
};
