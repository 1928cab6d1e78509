#pragma once
// The desktop build's store until a platform store exists: it asks the player to confirm a
// purchase (buy / cancel) and answers like a store. A confirmed purchase is delivered as a
// consumable with a new order number; a cancelled one fails with "cancelled"; a product it does
// not sell, a dialog that cannot be shown or a second purchase while one is open fail at once.
// An order whose delivery returns false stays pending and is delivered again on the next
// purchase of the same product (a buyer grants each order once).
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "framework/PaymentService.h"

// Made with std::make_shared (a dialog's answer finds the store through a weak reference).
class DesktopStore : public PaymentService, public std::enable_shared_from_this<DesktopStore> {
 public:
  // Asks the player about `text`; calls `answer` once with true (buy) or false (cancel). False
  // when no dialog could be shown (then `answer` is never called).
  using Ask = std::function<bool(const std::string& text, std::function<void(bool)> answer)>;

  explicit DesktopStore(std::set<std::string> products, Ask ask = {});

  void StartPay(const std::string& productId, Delivered delivered, Failed failed) override;

  // The confirmation through the menu manager's toast (Tips3, buy / cancel).
  static bool AskWithToast(const std::string& text, std::function<void(bool)> answer);

  bool open() const { return open_; }
  // Orders confirmed but not taken by their buyer, by product.
  const std::map<std::string, std::string>& pending() const { return pending_; }

 private:
  void Deliver(const std::string& productId, const std::string& orderId, const Delivered& delivered);

  std::set<std::string> products_;
  Ask ask_;
  bool open_ = false;
  int orders_ = 0;
  std::map<std::string, std::string> pending_;
};
