#pragma once
// The TapTap channel's account and anti-addiction service, over its bridge class. A login stores
// the caller's result callback; the first result reported calls it and drops it, so each login
// reports at most once. The Java side answers through the dispatcher's object, which forwards
// here. The login text (the channel's token) is kept but never logged.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/services/AndroidBridge.h"
#include "platform/LoginResult.h"

class TapTapAccount {
 public:
  static constexpr std::string_view kBridgeClass = "com.qvx.taptapaccount.TapAccount";
  using ResultCallback = std::function<void(LoginResult, const std::string& text)>;

  static TapTapAccount& Instance();

  // Binds the bridge and starts its SDK with the client id; answers go to `receiver`.
  void Init(std::string_view clientId, std::string_view receiver);
  void Login(ResultCallback callback);

  // The Java side's answers.
  void LoginSuccess(std::string text);
  void OnLoginCancel(const std::string& text);
  void OnLoginError(const std::string& text);
  // The anti-addiction code as decimal text: 0 and -2 report RealNameOK, -3 and -4
  // RealNameCancle, -1 and -5 only log; other codes and text that is no number report nothing.
  void OnAntiAddictionResult(const std::string& text);

  bool bound() const { return bridge_.has_value(); }
  bool waiting() const { return static_cast<bool>(callback_); }
  // Tests: unbound, nothing waiting, no login text.
  void Reset();

 private:
  void Report(LoginResult result, const std::string& text);

  std::optional<engine::AndroidJavaClass> bridge_;
  ResultCallback callback_;
  std::string loginText_;
};
