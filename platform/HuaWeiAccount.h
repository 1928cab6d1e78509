#pragma once
// The Huawei channel's account (bridge class "com.qvx.hwaccount.HWAccount"), a scene component of
// the Huawei build only: outside channel 5 it removes its object as it is created. The sign-in is
// asked once; the Java side answers by sending "LoginSuccess" or "LoginFail" to this object, and
// only the success callback counts as signed in (once per process).
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/services/AndroidBridge.h"

class HuaWeiAccount : public engine::Component, public engine::BridgeMessageReceiver {
 public:
  static constexpr std::string_view kBridgeClass = "com.qvx.hwaccount.HWAccount";
  // The name of the object the Java side answers.
  static constexpr const char* kObjectName = "HuaWeiAccount";
  static constexpr int kChannel = 5;
  static constexpr const char* kSignedInKey = "OppoPrivary";

  static HuaWeiAccount* Instance() { return ins_.get(); }

  void Awake() override;
  void OnDestroy() override;

  void Login();
  void LoginSuccess();
  void LoginFail(const std::string& message);
  // Quits the game.
  static void QuitGame();

  bool loginStarted() const { return loginStarted_; }
  bool loginSucceeded() const { return loginSucceeded_; }

  bool ReceiveBridgeMessage(std::string_view operation, const std::string* argument) override;

 private:
  static inline engine::Ref<HuaWeiAccount> ins_;
  std::optional<engine::AndroidJavaClass> bridge_;
#ifdef NDEBUG
  bool debug_ = false;
#else
  bool debug_ = true;
#endif
  bool loginStarted_ = false;
  bool loginSucceeded_ = false;
};
