#include "platform/IOSIAPBridge.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

// Nothing to bind; an order reported before the game closed is still handed over.
void IOSIAPBridge::InitSDK() { DeliverOwed(); }

void IOSIAPBridge::StartPay(const std::string& productId, PaymentService::Delivered success,
                            PaymentService::Failed failure) {
  if (BeginPurchase(productId, success, failure)) engine::log::Info("{}InitSDK Not Support!", gameObject().name());
}
