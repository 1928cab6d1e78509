/*
 * Carries a login from the game to the Java bridge and its answer back to the caller. Init must
 * bind the bridge before Login can ask for anything. Login stores the callback, LoginSuccess only
 * stores the text, and the anti-addiction code decides the result. Cancel, error and the deciding
 * codes end in Report, which uses the callback up.
 */
#include "platform/TapTapAccount.h"

#include <charconv>
#include <utility>

#include "engine/core/Log.h"

TapTapAccount& TapTapAccount::Instance() {
  static TapTapAccount account;
  return account;
}

void TapTapAccount::Init(std::string_view clientId, std::string_view receiver) {
  // Unbinding first leaves no old bridge behind when one of the early returns below is taken.
  bridge_.reset();
  auto activity = engine::AndroidBridge::CurrentActivity();
  if (!activity.ok()) {
    engine::log::Error("TapLogin:{}", activity.error());
    return;
  }
  if (!activity.value()) return;
  auto found = engine::AndroidJavaClass::Find(kBridgeClass);
  if (!found.ok()) {
    engine::log::Error("TapLogin:{}", found.error());
    return;
  }
  bridge_ = found.value();
  const auto started = bridge_->CallStatic<void>("initSDK", activity->object(), clientId, receiver);
  // The bridge stays bound when initSDK fails, so bound() tells only that the class was found.
  if (!started.ok()) engine::log::Error("TapLogin:{}", started.error());
}

void TapTapAccount::Login(ResultCallback callback) {
  // Stored before the bridge check, so waiting() is true even when nothing could be asked. A
  // callback still waiting from an earlier login is replaced without being called.
  callback_ = std::move(callback);
  if (!bridge_) {
    engine::log::Error("TapLogin: the TapTap bridge is not bound; the login waits for nothing");
    return;
  }
  const auto asked = bridge_->CallStatic<void>("taptapLoginOnly");
  if (!asked.ok()) engine::log::Error("TapLogin:{}", asked.error());
}

void TapTapAccount::LoginSuccess(std::string text) { loginText_ = std::move(text); }

void TapTapAccount::OnLoginCancel(const std::string& text) { Report(LoginResult::Cancle, text); }

void TapTapAccount::OnLoginError(const std::string& text) { Report(LoginResult::Error, text); }

void TapTapAccount::OnAntiAddictionResult(const std::string& text) {
  int code = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), code);
  // The whole text must be one number: "-3" passes, while "" and "0 " are refused instead of
  // counting as code 0.
  if (error != std::errc() || end != text.data() + text.size()) {
    engine::log::Warn("TapTap: an anti-addiction result that is not a number was ignored");
    return;
  }
  switch (code) {
    case 0:
      engine::log::Info("Tap防沉迷登陆成功");
      return Report(LoginResult::RealNameOK, loginText_);
    // The callback stays in place here and for -5, so a later answer can still end the same login.
    case -1: engine::log::Info("Tap防沉迷的登出"); return;
    case -2:
      engine::log::Info("Tap防沉迷未成年允许游戏弹窗");
      return Report(LoginResult::RealNameOK, loginText_);
    case -3:
      engine::log::Info("Tap防沉迷未成年玩家无法进行游戏");
      return Report(LoginResult::RealNameCancle, loginText_);
    case -4:
      engine::log::Info("Tap防沉迷实名认证过程中点击了关闭实名窗");
      return Report(LoginResult::RealNameCancle, loginText_);
    case -5: engine::log::Info("Tap防沉迷实名认证过程中点击了切换账号按钮"); return;
    default: return;
  }
}

void TapTapAccount::Report(LoginResult result, const std::string& text) {
  if (!callback_) return;
  // Dropped before the call: what the callback does may start another login.
  ResultCallback callback = std::move(callback_);
  // A moved-from std::function has an unspecified state, so it is emptied explicitly.
  callback_ = nullptr;
  callback(result, text);
}

void TapTapAccount::Reset() {
  bridge_.reset();
  callback_ = nullptr;
  loginText_.clear();
}
