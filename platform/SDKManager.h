#pragma once
// The channel dispatcher: turns the build's channel (ChannelConfig::Channel) into that channel's
// start-up, login, exit and event reports. It is a component of the configuration scene and
// survives every later scene change. Channel 4 (TapTap) starts its login when the dispatcher
// starts and quits the game when the login or the real-name check fails or is cancelled.
//
// Escape (the phone's back key) is the channel's exit: once per press, and only when no menu or
// dialog took the press in that frame.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/services/AndroidBridge.h"
#include "platform/LoginResult.h"
#include "platform/XiaomiSDK.h"

// One call of SDKManager::LoginAccount: the caller's actions and the mapping of a login result
// onto them (OK: success; Cancle, Error, RealNameCancle: failure; anything else: nothing).
struct LoginRequest {
  std::function<void()> success;
  std::function<void(int32_t code, const std::string& text)> fail;
  void OnResult(LoginResult result, const std::string& text) const;
};

// The Xiaomi start-up login's listener: it only logs.
class XiaomiLoginLogger : public XiaomiLoginListener {
 public:
  void OnLoginResult(int32_t code, const XiaomiAccountInfo* account) override;
};

class SDKManager : public engine::Component, public engine::BridgeMessageReceiver {
 public:
  static constexpr int kTapTap = 4;
  static constexpr int kHuawei = 5;
  static constexpr int kGoogle = 10;
  static constexpr int kXiaomi = 17;
  static constexpr const char* kObjectName = "SDKManager";

  // The live dispatcher, or null.
  static SDKManager* ins() { return ins_.get(); }

  // TapTap's client id for this game (PlatformSettings).
  std::string TaptapClientId;

  SDKManager();
  // Creation: survives scene loads; the channel's start-up.
  void Awake() override;
  // First frame: OnUserAgreed.
  void Start() override;
  // Escape.
  void LateUpdate() override;
  void OnDestroy() override;

  void OnUserAgreed();
  // Starts the channel's login; false (and nothing done) for a channel without one.
  bool LoginAccount(std::function<void()> success, std::function<void(int32_t, const std::string&)> fail);
  void ExitGame();
  void ReportEvent(const std::string& id, const std::string& label, const std::string& value);
  void FireBaseReportEvent(const std::string& id, const std::string& label);
  static void LogFirebaseEvent(const std::string& name, const std::map<std::string, std::string>* parameters);
  static void InitGoogleServices();

  bool ReceiveBridgeMessage(std::string_view operation, const std::string* argument) override;

 private:
  static void OnTapLoginFailed(int32_t code, const std::string& text);
  engine::Routine XiaomiLoginRoutine();

  static inline engine::Ref<SDKManager> ins_;
  bool duplicate_ = false;
};
