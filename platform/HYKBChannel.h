#pragma once
// The HYKB game box as a scene component: when it starts it starts the box's anti-addiction
// service (anti-addiction service class kFcmClass, method "init"), whose failures 2003 and 2005
// quit the game. Its login operations are for controls of a scene. Built for the HYKB build; this
// build places none.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "platform/HykbListeners.h"

// The anti-addiction answer: a user signs in (nothing to do); 2003 and 2005 quit; other failures log.
class HykbAntiAddictionListener : public UnionV2FcmListenerProxy {
 public:
  void OnSucceed(const HykbUser&) override {}
  void OnFailed(int32_t code, const std::string& message) override;
};
class HykbInitLogger : public HykbV2InitListenerProxy {
 public:
  void OnSucceed() override;
};
class HykbUserLogger : public HykbUserListenerProxy {
 public:
  void OnFailed(int32_t code, const std::string& message) override;
};

class HYKBChannel : public engine::Component {
 public:
  static constexpr std::string_view kFcmClass = "com.m3839.sdk.single.UnionFcmSDK";

  // The game's HYKB id (PlatformSettings).
  std::string gameId;

  HYKBChannel();
  void Start() override;

  void InitSDK();
  // A login when no user is signed in.
  void DoLogin();
  void DoSwitchAccount();
  void Logout();
  void GetUser();
};
