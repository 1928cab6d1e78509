/*
 * Plays the Java billing bridge and the store behind it inside the process. The bridge class turns
 * the game's static calls into store operations: a purchase goes from the catalogue check through
 * the confirmation to a saved order, a report to the receiver and a consumption posted for later.
 * Open orders live in the key-value store as one JSON text that is read again at each step, so the
 * object holds no copy of them. The game has to bind before it pays, because the answers go to the
 * receiver named then.
 */
#include "platform/GooglePlayStandIn.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/services/AndroidBridge.h"
#include "engine/services/AndroidJavaProxy.h"
#include "engine/services/JavaArgs.h"
#include "engine/services/KeyValueStore.h"
#include "framework/GameUtils.h"
#include "framework/MetaClock.h"
#include "framework/PaymentService.h"
#include "framework/UIManagers.h"
#include "platform/GooglePaySDK.h"

namespace {

// Holds a weak pointer, so this global does not keep the store alive; Current() gives null once
// its owner is gone.
std::weak_ptr<GooglePlayStandIn>& Installed() {
  static std::weak_ptr<GooglePlayStandIn> installed;
  return installed;
}

}  // namespace

// Matches a method by name and argument count together and leaves the rest to the base class. A
// call is recorded after its arguments pass the checks, so rejected calls do not appear in
// `calls`.
class GooglePlayStandInBridge : public engine::JavaClass {
 public:
  explicit GooglePlayStandInBridge(std::shared_ptr<GooglePlayStandIn> store) : store_(std::move(store)) {}
  engine::JavaResult InvokeStatic(std::string_view method, engine::JavaArgs args) override {
    GooglePlayStandIn& s = *store_;
    if (method == "bind" && args.size() == 2) {
      // The receiver is argument 1 because the game passes its activity as argument 0.
      const std::string* receiver = engine::JavaArg<std::string>(args, 1);
      if (!receiver) return engine::JavaResult::Fail("java.lang.IllegalArgumentException: no receiver");
      s.calls.emplace_back(method);
      s.receiver = *receiver;
      // The receiver must be set before this loop, since Report sends to it at once. The loop runs
      // over a copy of the orders, and their consumption is posted, so the list does not change
      // underneath it.
      for (const GooglePlayStandIn::Order& order : s.OpenOrders()) s.Report(order);
      return engine::JavaVoid();
    }
    if (method == "StartPay" && args.size() == 1) {
      const std::string* product = engine::JavaArg<std::string>(args, 0);
      if (!product) return engine::JavaResult::Fail("java.lang.IllegalArgumentException: no product");
      if (s.receiver.empty()) return engine::JavaResult::Fail("java.lang.IllegalStateException: not bound");
      s.calls.emplace_back(method);
      s.StartPay(*product);
      return engine::JavaVoid();
    }
    if ((method == "enableDebug" && args.size() == 2) || (method == "onDestroy" && args.empty())) {
      s.calls.emplace_back(method);
      return engine::JavaVoid();
    }
    return JavaClass::InvokeStatic(method, args);
  }

 private:
  std::shared_ptr<GooglePlayStandIn> store_;
};

// The registered bridge holds the owning pointer, while self_ and Installed() are weak, so the
// store does not own itself. The returned reference is valid as long as that bridge object lives.
GooglePlayStandIn& GooglePlayStandIn::Install(std::vector<Product> catalogue, Ask ask) {
  auto store = std::make_shared<GooglePlayStandIn>();
  store->catalogue = std::move(catalogue);
  store->ask = ask ? std::move(ask) : Ask(&GooglePlayStandIn::AskWithToast);
  store->self_ = store;
  engine::AndroidBridge::Register(std::string(GooglePaySDK::kBridgeClass), std::make_shared<GooglePlayStandInBridge>(store));
  Installed() = store;
  return *store;
}

GooglePlayStandIn* GooglePlayStandIn::Current() { return Installed().lock().get(); }

bool GooglePlayStandIn::AskWithToast(const std::string& text, std::function<void(bool)> answer) {
  UIManagers* menus = UIManagers::Instance();
  if (!menus || menus->busy()) return false;
  // One answer per dialog, whichever of its buttons or its closing comes first.
  auto once = std::make_shared<std::function<void(bool)>>(std::move(answer));
  auto reply = [once](bool buy) {
    if (!*once) return;
    // The callback is taken out and cleared before it runs. If the buy button calls reply(true)
    // and the closing dialog then calls reply(false), the second call finds an empty function and
    // returns.
    auto call = std::move(*once);
    *once = nullptr;
    call(buy);
  };
  menus->ShowToast(ToastKind::Tips3, text, 0.f, [reply] { reply(true); }, [reply] { reply(false); },
                   [reply] { reply(false); });
  return true;
}

std::vector<GooglePlayStandIn::Order> GooglePlayStandIn::OpenOrders() const {
  std::vector<Order> orders;
  // With exceptions switched off, text that is not JSON parses to a discarded value, which is no
  // object and so gives an empty list.
  const nlohmann::json json = nlohmann::json::parse(engine::Store().GetString(kOrdersKey), nullptr, false);
  if (!json.is_object() || !json.contains("open") || !json["open"].is_array()) return orders;
  for (const nlohmann::json& o : json["open"]) {
    if (!o.is_object()) continue;
    Order order;
    // A missing key takes the default given here, so an incomplete entry still becomes an order.
    order.number = o.value("number", int64_t{0});
    order.product = o.value("product", std::string());
    order.time = o.value("time", int64_t{0});
    orders.push_back(std::move(order));
  }
  return orders;
}

// The counter is stored beside the open orders rather than derived from them, so a consumed
// order's number is not given out again. Without a stored counter, numbering starts at 1.
int64_t GooglePlayStandIn::NextNumber() const {
  const nlohmann::json json = nlohmann::json::parse(engine::Store().GetString(kOrdersKey), nullptr, false);
  return json.is_object() ? json.value("next", int64_t{1}) : int64_t{1};
}

// Writes the orders and the counter as one text under one key, so they are replaced together. The
// result tells callers whether the order may be reported as paid or consumed.
bool GooglePlayStandIn::SaveOrders(const std::vector<Order>& orders, int64_t next) {
  nlohmann::json open = nlohmann::json::array();
  for (const Order& o : orders) open.push_back({{"number", o.number}, {"product", o.product}, {"time", o.time}});
  return engine::Store().SetString(kOrdersKey, nlohmann::json{{"next", next}, {"open", open}}.dump());
}

std::string GooglePlayStandIn::ResultText(const Order& order) {
  PurchaseResult r;
  // Pads to at least four digits: order 7 becomes "GPA.STANDIN-0007", while 12345 keeps its five
  // digits. The text depends on the order alone, so the purchase and the consumption report carry
  // the same id and token.
  r.OrderId = fmt::format("GPA.STANDIN-{:04}", order.number);
  r.ProductId = order.product;
  r.PurchaseToken = fmt::format("stand-in-token-{}", order.number);
  r.Quantity = 1;
  r.PurchaseTime = order.time;
  r.PurchaseState = 1;
  return r.ToText();
}

void GooglePlayStandIn::Send(const char* operation, const std::string& text) const {
  engine::AndroidBridge::SendMessage(receiver, operation, text);
}

void GooglePlayStandIn::StartPay(const std::string& product) {
  const auto item = std::find_if(catalogue.begin(), catalogue.end(), [&](const Product& p) { return p.id == product; });
  if (item == catalogue.end()) return Send("onPurchasesFail", "unknown product");
  if (open) return Send("onPurchasesFail", "a purchase is open");
  // Set before asking, because `ask` may answer before it returns; Answer then clears the flag,
  // and setting it afterwards would leave the store blocked.
  open = true;
  const std::string text = GameUtils::Localize("Txt_Store_Confirm", GameUtils::Localize(item->titleKey));
  // The dialog may outlive the store, so its callback holds a weak pointer and drops an answer
  // that comes too late.
  std::weak_ptr<GooglePlayStandIn> weak = self_;
  const bool asked = ask(text, [weak, product](bool buy) {
    if (const std::shared_ptr<GooglePlayStandIn> self = weak.lock()) self->Answer(product, buy);
    else engine::log::Warn("store: the answer about \"{}\" came after the store was gone; nothing is bought", product);
  });
  if (!asked) {
    // Without a dialog Answer does not run, so the flag is cleared here; otherwise later purchases
    // would be refused as "a purchase is open".
    open = false;
    Send("onPurchasesFail", "no dialog");
  }
}

void GooglePlayStandIn::Answer(const std::string& product, bool buy) {
  // Cleared ahead of each outcome, so a cancelled or failed purchase also lets the next one start.
  open = false;
  if (!buy) {
    engine::log::Info("store: the purchase of \"{}\" was cancelled", product);
    return Send("onPurchasesFail", "cancelled");
  }
  std::vector<Order> orders = OpenOrders();
  const Order order{NextNumber(), product, MetaClock::Now()};
  orders.push_back(order);
  // The order is saved before it is reported, so a paid order survives the game closing in
  // between. With a stored counter of 5, this order gets number 5 and the counter becomes 6.
  if (!SaveOrders(orders, order.number + 1)) {
    engine::log::Error("store: the order for \"{}\" could not be kept; nothing is bought", product);
    return Send("onPurchasesFail", "the order could not be kept");
  }
  engine::log::Info("store: order {} of \"{}\" is paid", order.number, product);
  Report(order);
}

void GooglePlayStandIn::Report(const Order& order) {
  Send("onPurchasesUpdated", ResultText(order));
  // The store consumes the order after it reported it.
  std::weak_ptr<GooglePlayStandIn> weak = self_;
  // Just the number is captured; Consume reads the order again and so sees whether it is still
  // open by then.
  engine::RunOnUiThread([weak, number = order.number] {
    if (const std::shared_ptr<GooglePlayStandIn> self = weak.lock()) self->Consume(number);
  });
}

void GooglePlayStandIn::Consume(int64_t number) {
  std::vector<Order> orders = OpenOrders();
  const auto found = std::find_if(orders.begin(), orders.end(), [number](const Order& o) { return o.number == number; });
  // An order reported twice, for example by another "bind" before its consumption ran, has two
  // consumptions queued; the second one ends here and sends no second "onConsumeSus".
  if (found == orders.end()) return;  // consumed already
  // Copied because erase invalidates `found`, and the order is still needed for the answer.
  const Order order = *found;
  orders.erase(found);
  // The counter is written back unchanged, since consuming hands out no number.
  if (!SaveOrders(orders, NextNumber())) {
    engine::log::Error("store: order {} could not be consumed; it is reported again", number);
    return Send("onPurchasesFail", "the order could not be consumed");
  }
  engine::log::Info("store: order {} of \"{}\" is consumed", number, order.product);
  Send("onConsumeSus", ResultText(order));
}
