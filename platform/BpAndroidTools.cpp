/*
 * Binds one static Java class and sends the version and device id queries through it, while the
 * permission calls go to the current activity. Awake must claim the shared instance and bind
 * before Start reads the version, because an unbound bridge answers 0 and no permission is then
 * asked. A failed Java call is logged and becomes a fallback value, so callers see no error.
 */
#include "platform/BpAndroidTools.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/services/DeviceIdentifier.h"
#include "engine/services/JavaStringArray.h"

void BpAndroidTools::Awake() {
  // A second object destroys itself before Init, so the first one's binding and receiver name
  // stay.
  if (ins_ && ins_.get() != this) {
    engine::Destroy(&gameObject());
    return;
  }
  ins_ = this;
  Init(gameObject().name());
  engine::SceneManager::DontDestroyOnLoad(gameObject());
}

void BpAndroidTools::Start() {
  // The version is tested first: at 22, or at 0 when nothing is bound, the activity is not asked
  // at all. At 23 one denied name sends the whole list, granted names included.
  if (getAndroidSDKInt() > kLastSdkWithoutRuntimePermissions && !CheckPermission(permissions))
    RequestPermissions(permissions);
}

void BpAndroidTools::OnDestroy() {
  // Only the holder clears the reference; a duplicate going away must not unset the surviving
  // instance.
  if (ins_.get() == this) ins_ = nullptr;
}

void BpAndroidTools::Init(const std::string& receiver) {
  auto activity = engine::AndroidBridge::CurrentActivity();
  if (!activity.ok() || !activity.value()) return;
  auto found = engine::AndroidJavaClass::Find(kBridgeClass);
  if (!found.ok()) {
    engine::log::Error("[OaidSDKBridge] init sdk fail.");
    return;
  }
  // Kept even if the bind call below fails, so bound() tells that the class was found, not that
  // bind succeeded.
  bridge_ = found.value();
  if (auto bound = bridge_->CallStatic<void>("bind", activity->object(), receiver); !bound.ok())
    engine::log::Warn("[OaidSDKBridge] init sdk fail: {}", bound.error());
}

int BpAndroidTools::getAndroidSDKInt() {
  if (!bridge_) return 0;
  auto version = bridge_->CallStatic<int32_t>("getAndroidSDKInt");
  if (version.ok()) return version.value();
  engine::log::Error("{}[HasCachedAll] error: {}", gameObject().name(), version.error());
  return 0;
}

bool BpAndroidTools::CheckPermission(const std::vector<std::string>& names) {
  for (const std::string& name : names)
    if (!CheckPermission(name)) return false;
  // An empty list counts as granted, so Start requests nothing for it.
  return true;
}

bool BpAndroidTools::CheckPermission(const std::string& name) {
  auto activity = engine::AndroidBridge::CurrentActivity();
  if (!activity.ok()) {
    engine::log::Info("DataPersist error : {}", activity.error());
    // A check that cannot be made counts as granted, so an error does not lead to a request.
    return true;
  }
  auto result = activity->Call<int32_t>("checkSelfPermission", name);
  if (!result.ok()) {
    engine::log::Info("DataPersist error : {}", result.error());
    return true;
  }
  engine::log::Info("==============> result :{}", result.value());
  return result.value() != kPermissionDenied;
}

void BpAndroidTools::RequestPermissions(const std::vector<std::string>& names) {
  auto activity = engine::AndroidBridge::CurrentActivity();
  const auto asked = activity.ok() ? activity->Call<void>("requestPermissions",
                                                          std::shared_ptr<engine::JavaObject>(
                                                              std::make_shared<engine::JavaStringArray>(names)),
                                                          int32_t{0})
                                   : engine::Result<void>::Fail(activity.error());
  // Success means only that the request went out; the player's choice is not known here.
  if (!asked.ok()) engine::log::Info("DataPersist error : {}", asked.error());
}

std::string BpAndroidTools::getDeviceId() {
  std::string id;
  if (bridge_) {
    auto answer = bridge_->CallStatic<std::string>("getDeviceId");
    if (answer.ok()) id = std::move(answer).value();
    else engine::log::Error("{}[HasCachedAll] error: {}", gameObject().name(), answer.error());
  }
  // Covers three cases at once: no bridge, a failed call and an empty answer.
  return id.empty() ? engine::DeviceUniqueIdentifier() : id;
}

void BpAndroidTools::EnableDebug() {
  if (!bridge_) return;
  if (auto done = bridge_->CallStatic<void>("enableDebug", true, true); !done.ok())
    engine::log::Error("{}[beginGetLocation] error: {}", gameObject().name(), done.error());
}
