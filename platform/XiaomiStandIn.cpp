/*
 * Registers scripted Java classes under the names that XiaomiSDK and XiaomiLogin look up, so
 * Install has to run before their Init. Calls are noted in the record, and logins and exit dialogs
 * are answered from the script. The SDK and bridge classes share one XiaomiStandIn and keep it
 * alive; the file itself holds only a weak pointer to it.
 */
#include "platform/XiaomiStandIn.h"

#include <utility>

#include "engine/services/JavaArgs.h"
#include "engine/services/AndroidJavaProxy.h"

namespace {

// Weak, so this does not prolong the object's life: once its owners are gone, Current() gives
// null.
std::weak_ptr<XiaomiStandIn>& Installed() {
  static std::weak_ptr<XiaomiStandIn> installed;
  return installed;
}

// Copies the script's values when the login is asked, so later script changes do not reach an
// account already made. The field names are those XiaomiAccountInfo::From reads.
class Account : public engine::JavaObject {
 public:
  explicit Account(const XiaomiStandIn::Script& s)
      : JavaObject("com.xiaomi.gamecenter.sdk.entry.MiAccountInfo"), uid_(s.uid), session_(s.sessionId), nick_(s.nickName) {}
  engine::JavaResult GetField(std::string_view field) override {
    if (field == "uid") return engine::JavaResult::Ok(uid_);
    if (field == "sessionId") return engine::JavaResult::Ok(session_);
    if (field == "nikename") return engine::JavaResult::Ok(nick_);
    return JavaObject::GetField(field);
  }

 private:
  int64_t uid_;
  std::string session_, nick_;
};

class Sdk : public engine::JavaObject {
 public:
  explicit Sdk(std::shared_ptr<XiaomiStandIn> standIn)
      : JavaObject("com.xiaomi.gamecenter.sdk.MiCommplatform"), standIn_(std::move(standIn)) {}
  engine::JavaResult Invoke(std::string_view method, engine::JavaArgs args) override {
    XiaomiStandIn& s = *standIn_;
    // Expects the activity as the only argument; any other count falls through to the base class
    // at the end.
    if (method == "onUserAgreed" && args.size() == 1) {
      s.record.sdkCalls.emplace_back(method);
      return engine::JavaVoid();
    }
    // The listener proxy is the second argument, after the activity. A login or exit request
    // without one is not recorded and ends in the base class.
    const std::shared_ptr<engine::JavaObject> listener = engine::JavaObjectArg(args, 1).object();
    if (method == "miLogin" && listener) {
      s.record.sdkCalls.emplace_back(method);
      // Read now rather than in the callback: the answer carries the code the script held when the
      // request was made.
      const int32_t code = s.script.loginCode;
      std::shared_ptr<engine::JavaObject> account;
      if (s.script.account) account = std::make_shared<Account>(s.script);
      // The captures are copies of the shared pointers, so listener and account stay alive until
      // the answer runs, even if the requester has let go of them.
      engine::RunOnUiThread([listener, code, account] {
        // With no scripted account the second value is an empty JavaValue, which stands for Java's
        // null.
        const engine::JavaValue answer[] = {code, account ? engine::JavaValue(account) : engine::JavaValue()};
        (void)listener->Invoke("finishLoginProcess", answer);
      });
      return engine::JavaVoid();
    }
    if (method == "miAppExit" && listener) {
      s.record.sdkCalls.emplace_back(method);
      const int32_t code = s.script.exitCode;
      engine::RunOnUiThread([listener, code] {
        const engine::JavaValue answer[] = {code};
        (void)listener->Invoke("onExit", answer);
      });
      return engine::JavaVoid();
    }
    return JavaObject::Invoke(method, args);
  }

 private:
  std::shared_ptr<XiaomiStandIn> standIn_;
};

class SdkClass : public engine::JavaClass {
 public:
  // The one Sdk is made together with its class, so repeated getInstance calls return the same
  // object.
  explicit SdkClass(std::shared_ptr<XiaomiStandIn> standIn) : sdk_(std::make_shared<Sdk>(std::move(standIn))) {}
  engine::JavaResult InvokeStatic(std::string_view method, engine::JavaArgs args) override {
    if (method == "getInstance") return engine::JavaResult::Ok(std::shared_ptr<engine::JavaObject>(sdk_));
    return JavaClass::InvokeStatic(method, args);
  }

 private:
  std::shared_ptr<Sdk> sdk_;
};

class Bridge : public engine::JavaClass {
 public:
  explicit Bridge(std::shared_ptr<XiaomiStandIn> standIn) : standIn_(std::move(standIn)) {}
  engine::JavaResult InvokeStatic(std::string_view method, engine::JavaArgs args) override {
    // Only the call's name is recorded; its arguments are not checked.
    if (method == "Init" || method == "setExitClickListener") {
      standIn_->record.bridgeCalls.emplace_back(method);
      return engine::JavaVoid();
    }
    return JavaClass::InvokeStatic(method, args);
  }

 private:
  std::shared_ptr<XiaomiStandIn> standIn_;
};

}  // namespace

XiaomiStandIn& XiaomiStandIn::Install(Script script) {
  // Handed to both classes below, so SDK and bridge calls gather in the same record, and a test
  // can change the script after installing.
  auto standIn = std::make_shared<XiaomiStandIn>();
  standIn->script = std::move(script);
  engine::AndroidBridge::Register("com.xiaomi.gamecenter.sdk.MiCommplatform", std::make_shared<SdkClass>(standIn));
  engine::AndroidBridge::Register("com.qvx.xiaomi.XiaoMiBridge", std::make_shared<Bridge>(standIn));
  // The local pointer ends with this function; the returned reference stays valid through the
  // owners registered above.
  Installed() = standIn;
  return *standIn;
}
XiaomiStandIn& XiaomiStandIn::Install() { return Install(Script{}); }
// The pointer does not own the object, so it must not be kept beyond the life of the registered
// classes.
XiaomiStandIn* XiaomiStandIn::Current() { return Installed().lock().get(); }
