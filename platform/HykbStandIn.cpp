/*
 * Registers two Java classes written in C++ under the names the real SDK uses, so the platform
 * code can run without the game box. Both share one HykbStandIn: they read its script to choose an
 * answer and write what they were asked into its record. Login calls are answered at once, the
 * anti-addiction check through its listener later.
 */
#include "platform/HykbStandIn.h"

#include <utility>

#include "engine/services/JavaArgs.h"
#include "engine/services/AndroidJavaProxy.h"
#include "platform/HYKBChannel.h"
#include "platform/HykbLoginBridge.h"

namespace {


class User : public engine::JavaObject {
 public:
  explicit User(std::string token) : JavaObject("com.m3839.sdk.login.bean.HykbUser"), token_(std::move(token)) {}
  engine::JavaResult Invoke(std::string_view method, engine::JavaArgs args) override {
    if (method == "getUserId") return engine::JavaResult::Ok(std::string("stand-in-user"));
    if (method == "getNick") return engine::JavaResult::Ok(std::string("stand-in"));
    if (method == "getType") return engine::JavaResult::Ok(std::string("1"));
    if (method == "getAccessToken") return engine::JavaResult::Ok(token_);
    return JavaObject::Invoke(method, args);
  }

 private:
  std::string token_;
};

class Login : public engine::JavaClass {
 public:
  explicit Login(std::shared_ptr<HykbStandIn> standIn) : standIn_(std::move(standIn)) {}
  engine::JavaResult InvokeStatic(std::string_view method, engine::JavaArgs args) override {
    if (method == "login" || method == "switchAccount" || method == "logout") {
      standIn_->record.loginCalls.emplace_back(method);
      return engine::JavaVoid();
    }
    if (method == "getUser") {
      standIn_->record.loginCalls.emplace_back(method);
      // The script is read at each call, so a change to signedIn after Install takes effect. The
      // call is recorded even when nobody is signed in.
      if (!standIn_->script.signedIn) return engine::JavaVoid();
      return engine::JavaResult::Ok(std::shared_ptr<engine::JavaObject>(std::make_shared<User>(standIn_->script.accessToken)));
    }
    return JavaClass::InvokeStatic(method, args);
  }

 private:
  std::shared_ptr<HykbStandIn> standIn_;
};

class AntiAddiction : public engine::JavaClass {
 public:
  explicit AntiAddiction(std::shared_ptr<HykbStandIn> standIn) : standIn_(std::move(standIn)) {}
  engine::JavaResult InvokeStatic(std::string_view method, engine::JavaArgs args) override {
    // The count is checked before args[1] to args[3] are read; a call of another shape goes to the
    // base class.
    if (method != "init" || args.size() != 4) return JavaClass::InvokeStatic(method, args);
    const auto* id = std::get_if<std::string>(&args[1]);
    const auto* orientation = std::get_if<int32_t>(&args[2]);
    const auto* listener = std::get_if<std::shared_ptr<engine::JavaObject>>(&args[3]);
    // The variant may hold an object pointer that is itself null, hence the second listener check:
    // the posted task calls through it.
    if (!id || !orientation || !listener || !*listener)
      return engine::JavaResult::Fail("java.lang.IllegalArgumentException: init");
    standIn_->record.gameId = *id;
    standIn_->record.orientation = *orientation;
    const HykbStandIn::Script script = standIn_->script;
    engine::RunOnUiThread([target = *listener, script] {
      // signedIn plays no part here: success hands over a user even while getUser answers none.
      if (script.antiAddictionFailure == 0) {
        const engine::JavaValue answer[] = {std::shared_ptr<engine::JavaObject>(std::make_shared<User>(script.accessToken))};
        (void)target->Invoke("onSucceed", answer);
      } else {
        const engine::JavaValue answer[] = {script.antiAddictionFailure, script.failureMessage};
        (void)target->Invoke("onFailed", answer);
      }
    });
    return engine::JavaVoid();
  }

 private:
  std::shared_ptr<HykbStandIn> standIn_;
};

}  // namespace

HykbStandIn& HykbStandIn::Install(Script script) {
  // The two registered classes hold the shared pointers that outlive this function, so the
  // returned reference is good only while one of them exists.
  auto standIn = std::make_shared<HykbStandIn>();
  standIn->script = std::move(script);
  engine::AndroidBridge::Register(std::string(HykbLoginBridge::kClassName), std::make_shared<Login>(standIn));
  engine::AndroidBridge::Register(std::string(HYKBChannel::kFcmClass), std::make_shared<AntiAddiction>(standIn));
  return *standIn;
}
HykbStandIn& HykbStandIn::Install() { return Install(Script{}); }
