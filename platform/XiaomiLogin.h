#pragma once
// The Xiaomi channel's bridge ("com.qvx.xiaomi.XiaoMiBridge") as a scene component: it survives
// scene loads, binds the bridge when it is created and asks the bridge's exit dialog once per
// press of Escape (the back key). Built for the Xiaomi build; this build places none.
#include <optional>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/services/AndroidBridge.h"

class XiaomiLogin : public engine::Component {
 public:
  static constexpr std::string_view kBridgeClass = "com.qvx.xiaomi.XiaoMiBridge";
  static constexpr const char* kObjectName = "XiaomiLogin";

  void Awake() override;
  void Update() override;

  void Init();
  void OnExitKey();
  bool bound() const { return bridge_.has_value(); }

 private:
  std::optional<engine::AndroidJavaClass> bridge_;
};
