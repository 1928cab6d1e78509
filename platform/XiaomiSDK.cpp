/*
 * Wraps the Xiaomi SDK's Java object. Init has to run first: it caches the activity and the SDK
 * instance that CallSdk needs for each request. Login and the exit dialog send a proxy along with
 * the request; the SDK later calls the proxy's Invoke, which checks the method and its code and
 * hands the result to the C++ listener.
 */
#include "platform/XiaomiSDK.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/MainLoop.h"
#include "engine/services/JavaArgs.h"

using engine::JavaArg;

// The fields are read independently: one that cannot be read keeps its default, 0 or an empty
// string, and the account is still returned.
std::optional<XiaomiAccountInfo> XiaomiAccountInfo::From(const engine::AndroidJavaObject& account) {
  if (!account) return std::nullopt;
  XiaomiAccountInfo info;
  if (auto uid = account.Get<int64_t>("uid"); uid.ok()) info.Uid = uid.value();
  if (auto session = account.Get<std::string>("sessionId"); session.ok()) info.SessionId = std::move(session).value();
  // The spelling has to match the account object's field; under another name NickName would stay
  // empty.
  if (auto nick = account.Get<std::string>("nikename"); nick.ok()) info.NickName = std::move(nick).value();
  return info;
}

void XiaomiDefaultExitListener::OnExit(int32_t code) {
  if (code == kExitConfirmed) engine::MainLoop::Quit();
}

engine::JavaResult XiaomiLoginProxy::Invoke(std::string_view method, engine::JavaArgs args) {
  const int32_t* code = JavaArg<int32_t>(args, 0);
  // Another method, or a first argument that is no int, is left to the base class; the pay and
  // exit proxies do the same.
  if (method != kMethod || !code) return AndroidJavaProxy::Invoke(method, args);
  if (!listener_) return engine::JavaVoid();
  const std::optional<XiaomiAccountInfo> account = XiaomiAccountInfo::From(engine::JavaObjectArg(args, 1));
  // The account lives only for this call, so a listener that needs it later must copy it. Null
  // means the SDK sent no account.
  listener_->OnLoginResult(*code, account ? &*account : nullptr);
  return engine::JavaVoid();
}

engine::JavaResult XiaomiPayProxy::Invoke(std::string_view method, engine::JavaArgs args) {
  const int32_t* code = JavaArg<int32_t>(args, 0);
  if (method != kMethod || !code) return AndroidJavaProxy::Invoke(method, args);
  if (listener_) listener_->OnPayResult(*code);
  return engine::JavaVoid();
}

engine::JavaResult XiaomiExitProxy::Invoke(std::string_view method, engine::JavaArgs args) {
  const int32_t* code = JavaArg<int32_t>(args, 0);
  if (method != kMethod || !code) return AndroidJavaProxy::Invoke(method, args);
  if (listener_) listener_->OnExit(*code);
  return engine::JavaVoid();
}

XiaomiSDK& XiaomiSDK::Instance() {
  static XiaomiSDK sdk;
  return sdk;
}

void XiaomiSDK::Init() {
  auto activity = engine::AndroidBridge::CurrentActivity();
  auto player = engine::AndroidJavaClass::Find(engine::AndroidBridge::kPlayerClass);
  auto sdkClass = engine::AndroidJavaClass::Find(kSdkClass);
  engine::log::Debug("xiaomi: player class {}, activity {}, SDK class {}", player.ok() ? player->name() : player.error(),
                     activity.ok() && activity.value() ? activity->object()->className() : "none",
                     sdkClass.ok() ? sdkClass->name() : sdkClass.error());
  // Activity and SDK object are cached separately and ready() needs both. A failed lookup does not
  // clear what an earlier Init cached.
  if (activity.ok() && activity.value()) activity_ = activity.value();
  if (!sdkClass.ok()) {
    engine::log::Error("xiaomi: {}", sdkClass.error());
    return;
  }
  auto sdk = sdkClass->CallStatic<engine::JavaValue>("getInstance");
  // Null when the call failed or answered with something other than an object; the pointer it
  // leads to can itself be null, hence the double checks below.
  const auto* object = sdk.ok() ? std::get_if<std::shared_ptr<engine::JavaObject>>(&sdk.value()) : nullptr;
  engine::log::Debug("xiaomi: SDK object {}", object && *object ? (*object)->className() : "none");
  if (object && *object) sdk_ = engine::AndroidJavaObject(*object);
  else engine::log::Error("xiaomi: the SDK's instance could not be had: {}", sdk.ok() ? "null" : sdk.error());
}

// Passes the activity first and the proxy second. A null proxy selects the call with the activity
// alone, as OnUserAgreed needs.
void XiaomiSDK::CallSdk(std::string_view method, std::shared_ptr<engine::JavaObject> proxy) {
  if (!ready()) {
    engine::log::Error("xiaomi: {} before the SDK was set up", method);
    return;
  }
  const auto called = proxy ? sdk_->Call<void>(method, activity_->object(), std::move(proxy))
                            : sdk_->Call<void>(method, activity_->object());
  if (!called.ok()) engine::log::Error("xiaomi: {}: {}", method, called.error());
}

// A null listener is allowed: the proxy then takes the SDK's answer and drops it.
void XiaomiSDK::Login(std::shared_ptr<XiaomiLoginListener> listener) {
  CallSdk("miLogin", std::make_shared<XiaomiLoginProxy>(std::move(listener)));
}

void XiaomiSDK::ShowExitDialog(std::shared_ptr<XiaomiExitListener> listener) {
  // Without this replacement a confirmed exit would reach a proxy with no listener, and the game
  // would keep running.
  if (!listener) listener = std::make_shared<XiaomiDefaultExitListener>();
  CallSdk("miAppExit", std::make_shared<XiaomiExitProxy>(std::move(listener)));
}

void XiaomiSDK::OnUserAgreed() { CallSdk("onUserAgreed", nullptr); }

// Requests are logged and dropped from here on until Init runs again.
void XiaomiSDK::Reset() {
  activity_.reset();
  sdk_.reset();
}
