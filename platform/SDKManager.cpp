#include "platform/SDKManager.h"

#include <exception>
#include <utility>

#include "data/ClientStaticConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Scene.h"
#include "framework/UIManagers.h"
#include "platform/FirebaseAnalytics.h"
#include "platform/TalkingDataSDKHost.h"
#include "platform/ChannelConfig.h"
#include "platform/GoogleServices.h"
#include "platform/HuaWeiAccount.h"
#include "platform/PlatformSettings.h"
#include "platform/TapTapAccount.h"

void LoginRequest::OnResult(LoginResult result, const std::string& text) const {
  switch (result) {
    case LoginResult::OK:
      if (success) success();
      return;
    case LoginResult::Cancle:
    case LoginResult::Error:
    case LoginResult::RealNameCancle:
      if (fail) fail(static_cast<int32_t>(result), text);
      return;
    default: return;
  }
}

void XiaomiLoginLogger::OnLoginResult(int32_t code, const XiaomiAccountInfo*) {
  if (code == 0) engine::log::Info("登录成功！！！");
  else engine::log::Info("登录失败！！！  errorCode:{}", code);
}

SDKManager::SDKManager() : TaptapClientId(PlatformSettings::TaptapClientId()) {}

void SDKManager::Awake() {
  // Created once: a second dispatcher (the configuration scene loaded again) removes itself.
  if (ins_ && ins_.get() != this) {
    duplicate_ = true;
    engine::Destroy(&gameObject());
    return;
  }
  ins_ = this;
  engine::SceneManager::DontDestroyOnLoad(gameObject());
  engine::log::Info("SDKManager Init............");
  switch (ChannelConfig::Channel) {
    case kTapTap: TapTapAccount::Instance().Init(TaptapClientId, gameObject().name()); break;
    case kGoogle: InitGoogleServices(); break;
    case kXiaomi: XiaomiSDK::Instance().Init(); break;
    default: break;
  }
}

void SDKManager::Start() {
  if (!duplicate_) OnUserAgreed();
}

void SDKManager::OnDestroy() {
  if (ins_.get() == this) ins_ = nullptr;
}

void SDKManager::LateUpdate() {
  if (duplicate_ || !engine::Input::GetKeyDown(engine::Key::Escape)) return;
  // The menus run in Update, before this: a press that closed a menu is theirs.
  if (const UIManagers* menus = UIManagers::Instance(); menus && menus->tookEscapeThisFrame()) return;
  ExitGame();
}

void SDKManager::OnUserAgreed() {
  switch (ChannelConfig::Channel) {
    case kXiaomi: XiaomiSDK::Instance().OnUserAgreed(); break;
    case kHuawei: LoginAccount(nullptr, nullptr); break;
    case kTapTap: LoginAccount([] {}, &SDKManager::OnTapLoginFailed); break;
    default: break;
  }
}

void SDKManager::OnTapLoginFailed(int32_t, const std::string&) {
  if (SDKManager* manager = ins()) manager->ExitGame();
  else engine::MainLoop::Quit();
}

bool SDKManager::LoginAccount(std::function<void()> success, std::function<void(int32_t, const std::string&)> fail) {
  switch (ChannelConfig::Channel) {
    case kXiaomi: StartRoutine(XiaomiLoginRoutine()); return true;
    case kHuawei:
      // The Huawei account reports the channel's own answer (its LoginSuccess or LoginFail).
      if (HuaWeiAccount* account = HuaWeiAccount::Instance()) account->Login();
      else engine::log::Warn("HW: no account component in this build; no sign-in is asked");
      return true;
    case kTapTap: {
      auto request = std::make_shared<LoginRequest>(LoginRequest{std::move(success), std::move(fail)});
      TapTapAccount::Instance().Login(
          [request](LoginResult result, const std::string& text) { request->OnResult(result, text); });
      return true;
    }
    default: return false;
  }
}

engine::Routine SDKManager::XiaomiLoginRoutine() {
  while (!ChannelConfig::StartupFinished) co_await engine::NextFrame{};
  if (!ClientStaticConfig::Instance().OpenSDKLogin) co_return;
  XiaomiSDK::Instance().Login(std::make_shared<XiaomiLoginLogger>());
}

void SDKManager::ExitGame() {
  switch (ChannelConfig::Channel) {
    case kHuawei: HuaWeiAccount::QuitGame(); break;
    case kXiaomi: XiaomiSDK::Instance().ShowExitDialog(nullptr); break;
    default: engine::MainLoop::Quit(); break;
  }
}

void SDKManager::ReportEvent(const std::string& id, const std::string& label, const std::string& value) {
  if (ChannelConfig::Channel == kXiaomi) TalkingDataSDKHost::SendEvent(id, label, value);
  else if (ChannelConfig::Channel == kGoogle) FireBaseReportEvent(id, label);
}

void SDKManager::FireBaseReportEvent(const std::string& id, const std::string& label) {
  engine::log::Info("+++++++++++++++FireBaseReportEvent  id:{} label:{}", id, label);
  if (label.empty()) return LogFirebaseEvent(id, nullptr);
  const std::map<std::string, std::string> parameters{{id, label}};
  LogFirebaseEvent(id, &parameters);
}

void SDKManager::LogFirebaseEvent(const std::string& name, const std::map<std::string, std::string>* parameters) {
  FirebaseAnalytics::LogEventParams(name, parameters);
}

void SDKManager::InitGoogleServices() {
  static const std::function<void(int)> dependenciesChecked = [](int status) {
    if (status == GoogleServices::kAvailable) engine::log::Error("Firebase依赖检查成功");
    else engine::log::Error("Could not resolve all Firebasse dependencies: {}", status);
  };
  static const std::function<void()> adsInitialized = [] { engine::log::Error("Google MobileAds initialized"); };
  GoogleServices::CheckAndFixDependencies(dependenciesChecked);
  GoogleServices::InitializeMobileAds(adsInitialized);
}

bool SDKManager::ReceiveBridgeMessage(std::string_view operation, const std::string* argument) {
  const std::string text = argument ? *argument : std::string();
  TapTapAccount& account = TapTapAccount::Instance();
  if (operation == "TapLoginSuccess") account.LoginSuccess(text);
  else if (operation == "TapLoginError") account.OnLoginError(text);
  else if (operation == "TapLoginCancle") account.OnLoginCancel(text);
  else if (operation == "TapAntiAddiction_LoginResult") account.OnAntiAddictionResult(text);
  else return false;
  return true;
}
