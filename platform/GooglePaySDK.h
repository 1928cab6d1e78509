#pragma once
// The Google Play pay manager: purchases go to the makers' billing bridge
// "com.qvx.GooglePaySDK.GooglePaySDKBridge", bound with the manager's object as the receiver of
// its answers. One successful purchase answers twice: "onPurchasesUpdated" (kind Purchase), then,
// once the store consumed it, "onConsumeSus" (kind Consume). Without a binding a purchase waits
// and no answer comes.
#include <optional>
#include <string>
#include <string_view>

#include "engine/services/AndroidBridge.h"
#include "platform/CPayManager.h"

class GooglePaySDK : public CPayManager<GooglePaySDK> {
 public:
  static constexpr std::string_view kBridgeClass = "com.qvx.GooglePaySDK.GooglePaySDKBridge";

  // Binds the bridge, then hands an order paid before the game closed to its goods.
  void InitSDK() override;
  void StartPay(const std::string& productId, PaymentService::Delivered success,
                PaymentService::Failed failure) override;
  void OnDestroy() override;

  void Bind(const std::string& receiver);
  void EnableDebug();
  bool bound() const { return bridge_.has_value(); }

 private:
  std::optional<engine::AndroidJavaClass> bridge_;
};
