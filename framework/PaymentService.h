#pragma once
// The payment dispatcher the meta-game buys through. The platform's store implements it and the
// game's wiring installs it; without one every purchase fails at once (logged).
//
// A purchase ends in exactly one answer: `delivered` with the store's result, or `failed` with a
// reason (also for a purchase the player cancelled). `delivered` returns true once the goods are
// applied and saved; only then may the store consume the order. On false the store keeps the
// order and may deliver it again, so a buyer must grant each order once (a second delivery of
// the same goods grants nothing).
#include <functional>
#include <memory>
#include <string>

enum class PurchaseKind : int { Purchase = 0, Consume = 1, Ad = 2 };

struct PurchaseResult {
  PurchaseKind Kind = PurchaseKind::Purchase;
  std::string ProductId;
  std::string OrderId;
};

class PaymentService {
 public:
  using Delivered = std::function<bool(const PurchaseResult&)>;
  using Failed = std::function<void(const std::string& reason)>;

  virtual ~PaymentService() = default;
  virtual void StartPay(const std::string& productId, Delivered delivered, Failed failed) = 0;

  // The store in use (null: none).
  static void Install(std::shared_ptr<PaymentService> service);
  static PaymentService* Installed();
  // StartPay on the installed store; without one, `failed` hears "no store" at once.
  static void Pay(const std::string& productId, Delivered delivered, Failed failed);
};
