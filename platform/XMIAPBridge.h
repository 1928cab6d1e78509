#pragma once
// The Xiaomi purchase service's component (bridge "com.qvx.xiaomiap.XiaoMIAPBridge"): purchases
// with a reward action per product, product information and price labels filled in when the
// price arrives, and reconnection after the service drops (at most six attempts in a row, after
// 5, 10, ... 30 s of game time, until "ServiceConnected"). Survives scene loads.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/services/AndroidBridge.h"
#include "engine/ui/Text.h"

class XMIAPBridge : public engine::Component, public engine::BridgeMessageReceiver {
 public:
  static constexpr std::string_view kBridgeClass = "com.qvx.xiaomiap.XiaoMIAPBridge";
  static constexpr int32_t kMaxReconnects = 6;
  static constexpr float kReconnectStepSeconds = 5.f;
  using Reward = std::function<void(const std::string& productId)>;

  // The live component once it has started; null otherwise.
  static XMIAPBridge* Instance() { return instance_.get(); }

  void Awake() override;
  void Start() override;

  void PurchaseProduct(const std::string& productId, Reward reward);
  void QueryProductInfo(const std::string& productId);
  void GetAllProductInfoCache(const std::vector<std::string>& productIds);
  // The price the service knows; "..." while it does not, and then `label` is filled in when it
  // arrives (a label waits for one product; asking again for another replaces it).
  std::string GetProductPrice(const std::string& productId, engine::Text& label);
  void CancelPurchase(const std::string& productId);
  static std::string GetDeviceId();

  // Answers of the service.
  void GetProductInfoSuccess(const std::string& argument);  // product id, "-", price
  void GetReward(const std::string& productId);
  void ServiceConnected();
  void ServiceDisconnected();
  bool ReceiveBridgeMessage(std::string_view operation, const std::string* argument) override;

  int32_t reconnectAttempts() const { return reconnectAttempts_; }
  size_t waitingLabels() const { return pendingPriceLabels_.size(); }
  bool HasReward(const std::string& productId) const { return purchaseCallbacks_.contains(productId); }

 private:
  engine::Routine ReconnectRoutine(int32_t attempt);
  template <typename... A>
  void Call(std::string_view method, A&&... args);

  static inline engine::Ref<XMIAPBridge> instance_;
  std::optional<engine::AndroidJavaClass> bridge_;
  std::map<std::string, Reward> purchaseCallbacks_;
  // Label -> the product whose price it waits for, in the order they were added.
  std::vector<std::pair<engine::Ref<engine::Text>, std::string>> pendingPriceLabels_;
  int32_t reconnectAttempts_ = 0;
};
