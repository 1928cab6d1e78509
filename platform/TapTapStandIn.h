#pragma once
// A stand-in for TapTap's Java side, the bridge class "com.qvx.taptapaccount.TapAccount", for
// builds without the channel's SDK. A login is answered, in a later frame, by the messages of its
// script sent to the receiver named at "initSDK". By default the player signs in and the
// anti-addiction check finds an adult (code 0), so the game starts without a login wall; tests
// script cancels, errors and every code.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/services/AndroidBridge.h"

class TapTapStandIn : public engine::JavaClass {
 public:
  struct Message {
    std::string operation;
    std::string text;
  };
  static constexpr const char* kLoginText = "stand-in-login";
  // A signed-in adult.
  static std::vector<Message> AdultSignsIn();

  // Registers a new stand-in on the bridge (replacing an earlier one) that answers with `answers`.
  static TapTapStandIn& Install(std::vector<Message> answers = AdultSignsIn());
  static TapTapStandIn* Current();

  std::vector<Message> answers;
  // The client id and receiver of the last "initSDK"; how many logins were asked.
  std::string clientId, receiver;
  int logins = 0;

  engine::JavaResult InvokeStatic(std::string_view method, engine::JavaArgs args) override;
};
