#pragma once
// The HYKB game box's user records and the Java interface proxies of its SDK's listeners. Each
// proxy answers its interface's methods and forwards them to overridable operations of its own
// (which do nothing). The user's access token is never logged.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/services/AndroidBridge.h"
#include "engine/services/AndroidJavaProxy.h"

// A user as the login side gives it (getters "getUserId", "getNick", "getType", "getAccessToken").
struct ChannelUser {
  std::string UserId, Nick, Type, AccessToken;
  // None for Java's null.
  static std::optional<ChannelUser> From(const engine::AndroidJavaObject& user);
};
// The same four texts as the anti-addiction side gives them.
struct HykbUser : ChannelUser {
  static std::optional<HykbUser> From(const engine::AndroidJavaObject& user);
};

// The method names the SDK calls: success with a user or none, failure with (code, message).
namespace hykb {
inline constexpr std::string_view kSucceed = "onSucceed";
inline constexpr std::string_view kFailed = "onFailed";
inline constexpr std::string_view kLogin = "onLoginFinished";  // (int, int code, user)
inline constexpr std::string_view kAnti = "onAnti";            // (int code, String message)
}  // namespace hykb

class UnionV2FcmListenerProxy : public engine::AndroidJavaProxy {
 public:
  static constexpr const char* kInterface = "com.m3839.sdk.single.UnionV2FcmListener";
  UnionV2FcmListenerProxy() : AndroidJavaProxy(kInterface) {}
  virtual void OnSucceed(const HykbUser&) {}
  virtual void OnFailed(int32_t, const std::string&) {}
  engine::JavaResult Invoke(std::string_view method, engine::JavaArgs args) override;
};

class UnionFcmListenerProxy : public engine::AndroidJavaProxy {
 public:
  static constexpr const char* kInterface = "com.m3839.sdk.single.UnionFcmListener";
  UnionFcmListenerProxy() : AndroidJavaProxy(kInterface) {}
  virtual void OnFailed(int32_t, const std::string&) {}
  engine::JavaResult Invoke(std::string_view method, engine::JavaArgs args) override;
};

class HykbV2InitListenerProxy : public engine::AndroidJavaProxy {
 public:
  static constexpr const char* kInterface = "com.m3839.sdk.login.listener.HykbV2InitListener";
  HykbV2InitListenerProxy() : AndroidJavaProxy(kInterface) {}
  virtual void OnSucceed() {}
  virtual void OnFailed(int32_t, const std::string&) {}
  engine::JavaResult Invoke(std::string_view method, engine::JavaArgs args) override;
};

class HykbInitListenerProxy : public engine::AndroidJavaProxy {
 public:
  static constexpr const char* kInterface = "com.m3839.sdk.login.listener.HykbInitListener";
  HykbInitListenerProxy() : AndroidJavaProxy(kInterface) {}
  virtual void OnSucceed(const ChannelUser*) {}
  virtual void OnFailed(int32_t, const std::string&) {}
  engine::JavaResult Invoke(std::string_view method, engine::JavaArgs args) override;
};

class HykbLoginListenerProxy : public engine::AndroidJavaProxy {
 public:
  static constexpr const char* kInterface = "com.m3839.sdk.login.listener.HykbLoginListener";
  HykbLoginListenerProxy() : AndroidJavaProxy(kInterface) {}
  virtual void OnLoginFinished(int32_t, int32_t, const ChannelUser*) {}
  engine::JavaResult Invoke(std::string_view method, engine::JavaArgs args) override;
};

class HykbAntiListenerProxy : public engine::AndroidJavaProxy {
 public:
  static constexpr const char* kInterface = "com.m3839.sdk.login.listener.HykbAntiListener";
  HykbAntiListenerProxy() : AndroidJavaProxy(kInterface) {}
  virtual void OnAnti(int32_t, const std::string&) {}
  engine::JavaResult Invoke(std::string_view method, engine::JavaArgs args) override;
};

class HykbUserListenerProxy : public engine::AndroidJavaProxy {
 public:
  static constexpr const char* kInterface = "com.m3839.sdk.login.listener.HykbUserListener";
  HykbUserListenerProxy() : AndroidJavaProxy(kInterface) {}
  virtual void OnFailed(int32_t, const std::string&) {}
  engine::JavaResult Invoke(std::string_view method, engine::JavaArgs args) override;
};
