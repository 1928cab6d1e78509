/*
 * Runs the Huawei sign-in from one object that survives scene changes. Awake finds the Java class,
 * Login asks it once, and the answer comes back as a named message that ReceiveBridgeMessage
 * dispatches. The first success is stored and loads scene 1.
 */
#include "platform/HuaWeiAccount.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Scene.h"
#include "engine/services/KeyValueStore.h"
#include "platform/ChannelConfig.h"

void HuaWeiAccount::Awake() {
  if (ChannelConfig::Channel != kChannel) {
    engine::Destroy(&gameObject());
    // Leaves before ins_ is set, so Instance() does not point to an object about to be destroyed.
    return;
  }
  ins_ = this;
  engine::SceneManager::DontDestroyOnLoad(gameObject());
  auto found = engine::AndroidJavaClass::Find(kBridgeClass);
  if (!found.ok()) return;
  bridge_ = found.value();
  auto activity = engine::AndroidBridge::CurrentActivity();
  if (activity.ok() && activity.value() && debug_) (void)bridge_->CallStatic<void>("enableDebug", debug_, debug_);
}

void HuaWeiAccount::OnDestroy() {
  // Clears the pointer just for the registered instance; an object removed in another channel
  // leaves it alone.
  if (ins_.get() == this) ins_ = nullptr;
}

void HuaWeiAccount::Login() {
  if (loginStarted_) return;
  // Set before the bridge check, so an attempt that fails below also counts and later calls do
  // nothing.
  loginStarted_ = true;
  if (!bridge_) {
    engine::log::Error("HW: the account bridge is not bound; no sign-in is asked");
    return;
  }
  if (auto asked = bridge_->CallStatic<void>("silentSignInByHwId"); !asked.ok())
    engine::log::Error("HW: the sign-in could not be asked: {}", asked.error());
}

void HuaWeiAccount::LoginSuccess() {
  // A repeated success message must not load the scene again.
  if (loginSucceeded_) return;
  loginSucceeded_ = true;
  engine::log::Info("HW LoginSuccess！！！");
  engine::Store().SetInt(kSignedInKey, 1);
  engine::SceneManager::LoadSceneAsync(1);
}

void HuaWeiAccount::LoginFail(const std::string& message) { engine::log::Info("HW LoginFail msg:{}", message); }

void HuaWeiAccount::QuitGame() { engine::MainLoop::Quit(); }

// Three further operations are accepted without effect; false tells the caller that the name is
// unknown. A null argument to "LoginFail" becomes an empty message.
bool HuaWeiAccount::ReceiveBridgeMessage(std::string_view operation, const std::string* argument) {
  if (operation == "LoginSuccess") LoginSuccess();
  else if (operation == "LoginFail") LoginFail(argument ? *argument : std::string());
  else if (operation == "QuitGame") QuitGame();
  else if (operation != "InitSuccess" && operation != "PlayerIsNotAdult" && operation != "DischargeRate") return false;
  return true;
}
