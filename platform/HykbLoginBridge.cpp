/*
 * Calls the login SDK's static Java methods by name. Login, SwitchAccount and Logout share one
 * path that needs the current activity; it logs a failed step and returns, so their callers are
 * not told that nothing happened. GetUser needs no activity and wraps the Java object it is
 * answered with in a ChannelUser.
 */
#include "platform/HykbLoginBridge.h"

#include "engine/core/Log.h"
#include "platform/HykbContext.h"

namespace {

// Looked up at each call (a lookup is a map search), so a bridge registered later is found.
std::optional<engine::AndroidJavaClass> Bridge() {
  auto found = engine::AndroidJavaClass::Find(HykbLoginBridge::kClassName);
  if (!found.ok()) {
    engine::log::Error("hykb: {}", found.error());
    return std::nullopt;
  }
  return found.value();
}

void WithActivity(std::string_view method) {
  const auto bridge = Bridge();
  if (!bridge) return;
  const engine::AndroidJavaObject activity = HykbContext::Instance().GetActivity();
  if (!activity) {
    engine::log::Error("hykb: {} without an activity", method);
    return;
  }
  if (auto called = bridge->CallStatic<void>(method, activity.object()); !called.ok())
    engine::log::Error("hykb: {}: {}", method, called.error());
}

}  // namespace

void HykbLoginBridge::Login() { WithActivity("login"); }
void HykbLoginBridge::SwitchAccount() { WithActivity("switchAccount"); }
void HykbLoginBridge::Logout() { WithActivity("logout"); }

std::optional<ChannelUser> HykbLoginBridge::GetUser() {
  const auto bridge = Bridge();
  if (!bridge) return std::nullopt;
  auto user = bridge->CallStatic<engine::JavaValue>("getUser");
  if (!user.ok()) {
    engine::log::Error("hykb: getUser: {}", user.error());
    return std::nullopt;
  }
  // An answer that holds something other than a Java object makes get_if yield null, so From then
  // receives a wrapper around nullptr.
  const auto* object = std::get_if<std::shared_ptr<engine::JavaObject>>(&user.value());
  return ChannelUser::From(engine::AndroidJavaObject(object ? *object : nullptr));
}
