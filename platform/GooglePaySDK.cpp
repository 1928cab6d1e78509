/*
 * Passes the game's purchases to Java through a class handle that Bind stores. The other calls
 * need that handle, so InitSDK has to run before them; without it they send nothing to Java.
 * Failed Java calls end as log lines and are not returned to the caller.
 */
#include "platform/GooglePaySDK.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

void GooglePaySDK::InitSDK() {
  Bind(gameObject().name());
  DeliverOwed();
}

void GooglePaySDK::Bind(const std::string& receiver) {
  auto activity = engine::AndroidBridge::CurrentActivity();
  if (!activity.ok() || !activity.value()) return;
  auto found = engine::AndroidJavaClass::Find(kBridgeClass);
  if (!found.ok()) {
    engine::log::Error("[GooglePaySDK] init sdk fail.");
    return;
  }
  // The handle is stored before "bind" is called, so bound() tells that the class was found, not
  // that Java accepted the receiver.
  bridge_ = found.value();
  if (auto bound = bridge_->CallStatic<void>("bind", activity->object(), receiver); !bound.ok())
    engine::log::Warn("[GooglePaySDK] init sdk fail: {}", bound.error());
}

void GooglePaySDK::StartPay(const std::string& productId, PaymentService::Delivered success,
                            PaymentService::Failed failure) {
  const std::optional<std::string> storeProduct = BeginPurchase(productId, success, failure);
  // No store product means the purchase ends here, before Java is asked.
  if (!storeProduct) return;
  if (!bridge_) {
    engine::log::Warn("GooglePaySDK: the store is not bound; the purchase of \"{}\" waits for nothing", productId);
    return;
  }
  if (auto sent = bridge_->CallStatic<void>("StartPay", *storeProduct); !sent.ok())
    engine::log::Error("StartPay{} ", sent.error());
}

void GooglePaySDK::EnableDebug() {
  if (!bridge_) return;
  if (auto done = bridge_->CallStatic<void>("enableDebug", true, true); !done.ok())
    engine::log::Error("{}[EnableDebug] error: {}", gameObject().name(), done.error());
}

void GooglePaySDK::OnDestroy() {
  if (!bridge_) return;
  if (auto done = bridge_->CallStatic<void>("onDestroy"); !done.ok()) engine::log::Error("onDestroy{} ", done.error());
}
