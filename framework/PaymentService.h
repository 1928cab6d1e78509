#pragma once
// The payment dispatcher the meta-game buys through. The platform's store implements it and the
// game's wiring installs it; without one every purchase fails at once (logged).
//
// A purchase ends in answers to `delivered` with the store's result (a store may report a
// purchase before it consumes it: first of kind Purchase, then Consume) or one answer to `failed`
// with a reason (also for a purchase the player cancelled). `delivered` returns true once the
// goods are applied and saved; on false the store keeps the order and may deliver it again, so a
// buyer must grant each order once (a second delivery of the same goods grants nothing).
//
// A purchase can outlive the screen that started it (the game closed between the store's
// acceptance and its answer): the goods of each product are also registered here by the game's
// product id, and the store hands such a purchase to them when it is reported again.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

enum class PurchaseKind : int { Purchase = 0, Consume = 1, Ad = 2 };

// "Purchase", "Consume", "Ad".
const char* PurchaseKindName(PurchaseKind kind);

// One answer of a store. Its text form is seven fields joined by "#": order id, product id,
// token, quantity, purchase time, purchase state, payload.
struct PurchaseResult {
  PurchaseKind Kind = PurchaseKind::Purchase;
  std::string ProductId;  // the store's product id
  std::string OrderId;
  std::string PurchaseToken;
  int32_t Quantity = 0;
  int64_t PurchaseTime = 0;
  int32_t PurchaseState = 0;
  std::string Payload;

  static constexpr size_t kFields = 7;

  // The text form read back; the kind is left at Purchase. None (with `error` set) for fewer than
  // seven fields or a number field that is not empty and does not parse. A payload that holds "#"
  // itself is kept whole.
  static std::optional<PurchaseResult> Parse(std::string_view text, std::string* error = nullptr);
  std::string ToText() const;
  // The text form with the token left out, for log lines.
  std::string ToLogText() const;
  // A result made on the device: order and product id are the account id followed by the Unix
  // time in milliseconds, the time in seconds, state 1.
  static PurchaseResult Local(PurchaseKind kind, int64_t accountId, int64_t unixMilliseconds);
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

  // The goods of a product (the game's product id), for a purchase whose screen is gone; empty
  // `goods` forgets them. Registered by the game's wiring.
  static void RegisterGoods(const std::string& productId, Delivered goods);
  // The registered goods, null when none.
  static const Delivered* GoodsOf(const std::string& productId);
  static void ForgetAllGoods();
};
