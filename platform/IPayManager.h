#pragma once
// What every pay manager offers the payment dispatcher, in the order the configuration uses it:
// its product map from a text, the binding of its store, and a purchase.
#include <string>

#include "framework/PaymentService.h"

class IPayManager {
 public:
  virtual ~IPayManager() = default;
  // "A|a#B|b": the game's product A is the store's a, B is b.
  virtual void SetProducts(const std::string& text) = 0;
  virtual void InitSDK() = 0;
  // A product the manager does not know is ignored: neither action is ever called.
  virtual void StartPay(const std::string& productId, PaymentService::Delivered success,
                        PaymentService::Failed failure) = 0;
};
