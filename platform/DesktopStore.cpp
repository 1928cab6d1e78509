/*
 * Turns a purchase into a question to the player and, on a yes, hands the buyer a numbered order.
 * StartPay looks at the product, then at a pending order, then at the open flag. The answer may
 * come after StartPay has returned, so its callback holds a weak reference to the store and copies
 * of the actions. Pending orders live in memory only, one for each product.
 */
#include "platform/DesktopStore.h"

#include <memory>
#include <utility>

#include "engine/core/Log.h"
#include "framework/GameUtils.h"
#include "framework/UIManagers.h"

DesktopStore::DesktopStore(std::set<std::string> products, Ask ask)
    : products_(std::move(products)), ask_(ask ? std::move(ask) : Ask(&DesktopStore::AskWithToast)) {}

bool DesktopStore::AskWithToast(const std::string& text, std::function<void(bool)> answer) {
  UIManagers* menus = UIManagers::Instance();
  if (!menus || menus->busy()) return false;
  // One answer per dialog, whichever of its buttons or its closing comes first.
  auto once = std::make_shared<std::function<void(bool)>>(std::move(answer));
  auto reply = [once](bool buy) {
    if (!*once) return;
    // Taken out and emptied before the call, so a close raised while the answer runs finds nothing
    // left to call.
    auto call = std::move(*once);
    *once = nullptr;
    call(buy);
  };
  menus->ShowToast(ToastKind::Tips3, text, 0.f, [reply] { reply(true); }, [reply] { reply(false); },
                   [reply] { reply(false); });
  return true;
}

void DesktopStore::StartPay(const std::string& productId, Delivered delivered, Failed failed) {
  // Captures the parameters by reference, so it may be used only while StartPay runs; the dialog's
  // callback calls its own copy of failed.
  const auto fail = [&failed, &productId](const char* reason) {
    engine::log::Info("store: the purchase of \"{}\" failed ({})", productId, reason);
    if (failed) failed(reason);
  };
  if (!products_.contains(productId)) return fail("unknown product");
  if (auto it = pending_.find(productId); it != pending_.end()) {
    // Paid before and not taken: delivered again, nothing asked.
    const std::string order = it->second;
    // The order number is a copy because Deliver erases the map entry when the goods are taken.
    return Deliver(productId, order, delivered);
  }
  // Tested after the pending order, so an owed order can be delivered even while a dialog is open.
  if (open_) return fail("a purchase is open");
  // Set before asking, because an Ask may answer within the call and the callback resets the flag.
  open_ = true;
  const std::string text = GameUtils::Localize("Txt_Store_Confirm", GameUtils::Localize("Txt_Product_" + productId));
  std::weak_ptr<DesktopStore> weak = weak_from_this();
  const bool asked = ask_(text, [weak, productId, delivered, failed](bool buy) {
    const std::shared_ptr<DesktopStore> self = weak.lock();
    if (!self) {
      engine::log::Warn("store: the answer about \"{}\" came after the store was gone; nothing is bought", productId);
      if (failed) failed("no store");
      return;
    }
    // Reset before any action runs, so an action can start the next purchase.
    self->open_ = false;
    if (!buy) {
      engine::log::Info("store: the purchase of \"{}\" was cancelled", productId);
      if (failed) failed("cancelled");
      return;
    }
    // The count starts over with each store object: the first order is "desktop-1".
    self->Deliver(productId, "desktop-" + std::to_string(++self->orders_), delivered);
  });
  if (!asked) {
    open_ = false;
    fail("no dialog");
  }
}

void DesktopStore::Deliver(const std::string& productId, const std::string& orderId, const Delivered& delivered) {
  const PurchaseResult result{PurchaseKind::Consume, productId, orderId};
  if (delivered && delivered(result)) {
    pending_.erase(productId);
    engine::log::Info("store: order {} of \"{}\" is consumed", orderId, productId);
    return;
  }
  // A missing delivered action counts as not taken. A second refusal writes the same order number
  // again.
  pending_[productId] = orderId;
  engine::log::Warn("store: order {} of \"{}\" was not taken; it stays pending", orderId, productId);
}
