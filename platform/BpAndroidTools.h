#pragma once
// The device tools: binds the makers' device-identifier bridge ("com.qvx.oaidsdk.OaidSDKBridge")
// as it is created, and when it starts asks the player for the runtime permissions of its list on
// Android 6.0 and later (above SDK 22) when any of them is not granted. It also answers the
// Android version, a permission check and a device id.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/services/AndroidBridge.h"

class BpAndroidTools : public engine::Component {
 public:
  static constexpr std::string_view kBridgeClass = "com.qvx.oaidsdk.OaidSDKBridge";
  static constexpr int kPermissionDenied = -1;
  static constexpr int kLastSdkWithoutRuntimePermissions = 22;

  static BpAndroidTools* Instance() { return ins_.get(); }

  // The runtime permissions asked at start; a setting of the scene (empty here).
  std::vector<std::string> permissions;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void Init(const std::string& receiver);
  int getAndroidSDKInt();
  bool CheckPermission(const std::vector<std::string>& names);
  bool CheckPermission(const std::string& name);
  void RequestPermissions(const std::vector<std::string>& names);
  // The bridge's id; the device's unique identifier when it gives none.
  std::string getDeviceId();
  void EnableDebug();

  bool bound() const { return bridge_.has_value(); }

 private:
  static inline engine::Ref<BpAndroidTools> ins_;
  std::optional<engine::AndroidJavaClass> bridge_;
};
