#pragma once
// The HYKB login SDK's static class "com.m3839.sdk.login.HykbLogin".
#include <optional>
#include <string_view>

#include "platform/HykbListeners.h"

class HykbLoginBridge {
 public:
  static constexpr std::string_view kClassName = "com.m3839.sdk.login.HykbLogin";
  static void Login();
  static void SwitchAccount();
  static void Logout();
  // The signed-in user, or none.
  static std::optional<ChannelUser> GetUser();
};
