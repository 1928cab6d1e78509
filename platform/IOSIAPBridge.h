#pragma once
// The iOS pay manager: it has no bridge in this build. A purchase of a known product waits for an
// answer only the native side can send ("onPurchasesUpdated", "onConsumeSus", "onPurchasesFail",
// as for Google Play), after the log line "IOSIAPBridgeInitSDK Not Support!".
#include <string>

#include "platform/CPayManager.h"

class IOSIAPBridge : public CPayManager<IOSIAPBridge> {
 public:
  void InitSDK() override;
  void StartPay(const std::string& productId, PaymentService::Delivered success,
                PaymentService::Failed failure) override;
};
