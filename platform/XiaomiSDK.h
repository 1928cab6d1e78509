#pragma once
// The Xiaomi game centre's SDK ("com.xiaomi.gamecenter.sdk.MiCommplatform"), one shared object:
// its listener contracts, the Java interface proxies that carry the SDK's answers to them, the
// default exit listener and the account the login answers with. The account id and session are
// never logged.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/services/AndroidBridge.h"
#include "engine/services/AndroidJavaProxy.h"

struct XiaomiAccountInfo {
  int64_t Uid = 0;
  std::string SessionId;
  std::string NickName;
  // Read from the SDK's account object (fields "uid", "sessionId", "nikename"); none for null.
  static std::optional<XiaomiAccountInfo> From(const engine::AndroidJavaObject& account);
};

class XiaomiLoginListener {
 public:
  virtual ~XiaomiLoginListener() = default;
  virtual void OnLoginResult(int32_t code, const XiaomiAccountInfo* account) = 0;
};
class XiaomiPayListener {
 public:
  virtual ~XiaomiPayListener() = default;
  virtual void OnPayResult(int32_t code) = 0;
};
class XiaomiExitListener {
 public:
  virtual ~XiaomiExitListener() = default;
  virtual void OnExit(int32_t code) = 0;
};

// 10001 (the player confirmed) quits the game; any other code keeps it running.
class XiaomiDefaultExitListener : public XiaomiExitListener {
 public:
  static constexpr int32_t kExitConfirmed = 10001;
  void OnExit(int32_t code) override;
};

// The proxies: each answers its interface's one method and forwards to its listener, when it has one.
class XiaomiLoginProxy : public engine::AndroidJavaProxy {
 public:
  static constexpr const char* kInterface = "com.xiaomi.gamecenter.sdk.OnLoginProcessListener";
  static constexpr const char* kMethod = "finishLoginProcess";  // (int code, MiAccountInfo account)
  explicit XiaomiLoginProxy(std::shared_ptr<XiaomiLoginListener> listener)
      : AndroidJavaProxy(kInterface), listener_(std::move(listener)) {}
  engine::JavaResult Invoke(std::string_view method, engine::JavaArgs args) override;

 private:
  std::shared_ptr<XiaomiLoginListener> listener_;
};
class XiaomiPayProxy : public engine::AndroidJavaProxy {
 public:
  static constexpr const char* kInterface = "com.xiaomi.gamecenter.sdk.OnPayProcessListener";
  static constexpr const char* kMethod = "finishPayProcess";  // (int code)
  explicit XiaomiPayProxy(std::shared_ptr<XiaomiPayListener> listener)
      : AndroidJavaProxy(kInterface), listener_(std::move(listener)) {}
  engine::JavaResult Invoke(std::string_view method, engine::JavaArgs args) override;

 private:
  std::shared_ptr<XiaomiPayListener> listener_;
};
class XiaomiExitProxy : public engine::AndroidJavaProxy {
 public:
  static constexpr const char* kInterface = "com.xiaomi.gamecenter.sdk.OnExitListner";
  static constexpr const char* kMethod = "onExit";  // (int code)
  explicit XiaomiExitProxy(std::shared_ptr<XiaomiExitListener> listener)
      : AndroidJavaProxy(kInterface), listener_(std::move(listener)) {}
  engine::JavaResult Invoke(std::string_view method, engine::JavaArgs args) override;

 private:
  std::shared_ptr<XiaomiExitListener> listener_;
};

class XiaomiSDK {
 public:
  static constexpr std::string_view kSdkClass = "com.xiaomi.gamecenter.sdk.MiCommplatform";

  // The shared object, made on first use.
  static XiaomiSDK& Instance();

  // Caches the current activity and the SDK's instance.
  void Init();
  void Login(std::shared_ptr<XiaomiLoginListener> listener);
  // Null: the default exit listener.
  void ShowExitDialog(std::shared_ptr<XiaomiExitListener> listener);
  void OnUserAgreed();

  bool ready() const { return sdk_ && activity_; }
  // Tests: nothing cached.
  void Reset();

 private:
  void CallSdk(std::string_view method, std::shared_ptr<engine::JavaObject> proxy);

  std::optional<engine::AndroidJavaObject> activity_, sdk_;
};
