/*
 * Starts the anti-addiction service with the activity, the game id and a listener, and forwards
 * the login controls to HykbLoginBridge. Start-up failures are logged and the component stays in
 * the scene. The listener acts later, when the service answers.
 */
#include "platform/HYKBChannel.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/MainLoop.h"
#include "platform/HykbContext.h"
#include "platform/HykbLoginBridge.h"
#include "platform/PlatformSettings.h"

void HykbAntiAddictionListener::OnFailed(int32_t code, const std::string& message) {
  if (code == 2003 || code == 2005) {
    engine::MainLoop::Quit();
    // Returns before the log line, so the two quitting codes leave no message here.
    return;
  }
  engine::log::Info("hykb防成谜SDK登录失败：{}", message);
}

void HykbInitLogger::OnSucceed() { engine::log::Error("hykb登录SDK:初始化成功"); }

void HykbUserLogger::OnFailed(int32_t code, const std::string& message) {
  engine::log::Error("hykb登录失败:code:{} -message:{}", code, message);
}

HYKBChannel::HYKBChannel() : gameId(PlatformSettings::HykbGameId()) {}

void HYKBChannel::Start() { InitSDK(); }

void HYKBChannel::InitSDK() {
  auto found = engine::AndroidJavaClass::Find(kFcmClass);
  if (!found.ok()) {
    engine::log::Error("hykb: {}", found.error());
    return;
  }
  const engine::AndroidJavaObject activity = HykbContext::Instance().GetActivity();
  if (!activity) {
    engine::log::Error("hykb: no activity; the anti-addiction service is not started");
    return;
  }
  // The casts fix the argument types passed to Java: a 32-bit integer for the orientation and a
  // plain JavaObject pointer for the listener. This component keeps no reference to the listener.
  auto started = found->CallStatic<void>("init", activity.object(), gameId, static_cast<int32_t>(HykbContext::SCREEN_LANDSCAPE),
                                         std::shared_ptr<engine::JavaObject>(std::make_shared<HykbAntiAddictionListener>()));
  if (!started.ok()) engine::log::Error("hykb: the anti-addiction service could not be started: {}", started.error());
}

void HYKBChannel::DoLogin() {
  if (!HykbLoginBridge::GetUser()) HykbLoginBridge::Login();
}
void HYKBChannel::DoSwitchAccount() { HykbLoginBridge::SwitchAccount(); }
void HYKBChannel::Logout() { HykbLoginBridge::Logout(); }
// The user is dropped, as this control has nothing to hand it to.
void HYKBChannel::GetUser() { (void)HykbLoginBridge::GetUser(); }
