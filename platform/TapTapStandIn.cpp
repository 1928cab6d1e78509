/*
 * Plays the Java bridge class inside the process. Install registers an instance under the class
 * name, and InvokeStatic then answers the calls made on that class. initSDK must come before a
 * login, because the scripted messages go to the receiver it stores.
 */
#include "platform/TapTapStandIn.h"

namespace {
std::weak_ptr<TapTapStandIn>& Installed() {
  static std::weak_ptr<TapTapStandIn> installed;
  return installed;
}
constexpr std::string_view kClassName = "com.qvx.taptapaccount.TapAccount";
}  // namespace

std::vector<TapTapStandIn::Message> TapTapStandIn::AdultSignsIn() {
  // The text goes before the code, since TapTapAccount reports whatever login text it holds when
  // code 0 arrives.
  return {{"TapLoginSuccess", kLoginText}, {"TapAntiAddiction_LoginResult", "0"}};
}

TapTapStandIn& TapTapStandIn::Install(std::vector<Message> answers) {
  auto standIn = std::make_shared<TapTapStandIn>();
  standIn->answers = std::move(answers);
  engine::AndroidBridge::Register(std::string(kClassName), standIn);
  Installed() = standIn;
  return *standIn;
}

TapTapStandIn* TapTapStandIn::Current() {
  // Null once the bridge has let it go.
  return Installed().lock().get();
}

engine::JavaResult TapTapStandIn::InvokeStatic(std::string_view method, engine::JavaArgs args) {
  // The first argument, the activity in TapTapAccount's call, is not looked at; the other two must
  // be strings.
  if (method == "initSDK" && args.size() == 3) {
    const auto* id = std::get_if<std::string>(&args[1]);
    const auto* name = std::get_if<std::string>(&args[2]);
    if (!id || !name) return engine::JavaResult::Fail("java.lang.IllegalArgumentException: initSDK");
    clientId = *id;
    receiver = *name;
    return engine::JavaResult::Ok(std::monostate{});
  }
  if (method == "taptapLoginOnly" && args.empty()) {
    if (receiver.empty()) return engine::JavaResult::Fail("java.lang.IllegalStateException: the SDK is not initialised");
    ++logins;
    for (const Message& m : answers) engine::AndroidBridge::SendMessage(receiver, m.operation, m.text);
    return engine::JavaResult::Ok(std::monostate{});
  }
  return engine::NoSuchMethod(kClassName, method);
}
