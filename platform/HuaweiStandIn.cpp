/*
 * Answers the account's Java calls in the process and counts them. A sign-in picks its outcome
 * from the script and sends it as a message to the account object's name, the same path a Java
 * answer takes.
 */
#include "platform/HuaweiStandIn.h"

#include <utility>

#include "engine/services/JavaArgs.h"
#include "platform/HuaWeiAccount.h"

namespace {
class Bridge : public engine::JavaClass {
 public:
  explicit Bridge(std::shared_ptr<HuaweiStandIn> standIn) : standIn_(std::move(standIn)) {}
  engine::JavaResult InvokeStatic(std::string_view method, engine::JavaArgs args) override {
    if (method == "enableDebug") {
      ++standIn_->debugCalls;
      return engine::JavaVoid();
    }
    if (method == "silentSignInByHwId") {
      ++standIn_->signIns;
      // The script is read at each sign-in, so changing it through the reference from Install
      // affects the next one.
      if (standIn_->script.signInSucceeds) engine::AndroidBridge::SendMessage(HuaWeiAccount::kObjectName, "LoginSuccess");
      else engine::AndroidBridge::SendMessage(HuaWeiAccount::kObjectName, "LoginFail", standIn_->script.failure);
      return engine::JavaVoid();
    }
    return JavaClass::InvokeStatic(method, args);
  }

 private:
  std::shared_ptr<HuaweiStandIn> standIn_;
};
}  // namespace

HuaweiStandIn& HuaweiStandIn::Install(Script script) {
  // The registered bridge shares ownership and keeps the object alive after this function returns.
  auto standIn = std::make_shared<HuaweiStandIn>();
  standIn->script = std::move(script);
  engine::AndroidBridge::Register(std::string(HuaWeiAccount::kBridgeClass), std::make_shared<Bridge>(standIn));
  return *standIn;
}
HuaweiStandIn& HuaweiStandIn::Install() { return Install(Script{}); }
