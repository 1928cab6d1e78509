/*
 * Carries one purchase from request to delivery, with a JSON record in the key-value store as the
 * state that outlives the process and two waiting actions as the state of this run. BeginPurchase
 * writes the record before it keeps the actions. The store's answers come in through
 * ReceiveBridgeMessage; both kinds of success meet in Answer, which adds the order to the record,
 * delivers it and clears the record once the goods are taken. DeliverOwed repeats the hand-over
 * from the record alone, through the registered goods.
 */
#include "platform/CPayManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/services/KeyValueStore.h"

// Adds to the map rather than replacing it: "a|x#b|y" gives a -> x and b -> y, and a later "a|z"
// changes nothing.
void PayManagerBase::SetProducts(const std::string& text) {
  if (text.empty()) return;
  size_t start = 0;
  // The last item sets start to size + 1, which ends the loop. With "<=" a trailing "#" still
  // yields an empty item: for "a|x#" start is 4, equal to the size, and that item is warned about
  // and skipped.
  while (start <= text.size()) {
    const size_t cut = std::min(text.find('#', start), text.size());
    const std::string_view item = std::string_view(text).substr(start, cut - start);
    start = cut + 1;
    // Only the first bar splits, so "a|b|c" maps a to "b|c".
    const size_t bar = item.find('|');
    if (bar == std::string_view::npos) {
      engine::log::Warn("{}: the product item \"{}\" has no \"|\"; skipped", ManagerName(), item);
      continue;
    }
    const std::string game(item.substr(0, bar)), store(item.substr(bar + 1));
    if (!products_.emplace(game, store).second)
      engine::log::Warn("{}: the product \"{}\" is mapped already (to \"{}\"); \"{}\" is skipped", ManagerName(), game,
                        products_[game], store);
  }
}

std::string PayManagerBase::RecordKey() const { return fmt::format("PayWaiting{}", ManagerName()); }

std::optional<PayManagerBase::Record> PayManagerBase::LoadRecord() const {
  std::string text;
  if (engine::Store().TryGetString(RecordKey(), text) != engine::ReadStatus::Ok || text.empty()) return std::nullopt;
  // With exceptions turned off, broken text becomes a discarded value, which the is_object() test
  // below refuses.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object() || !json.contains("product") || !json["product"].is_string() || !json.contains("store") ||
      !json["store"].is_string()) {
    engine::log::Error("{}: the record of the purchase in progress cannot be read; it is dropped", ManagerName());
    return std::nullopt;
  }
  Record record{json["product"].get<std::string>(), json["store"].get<std::string>(), std::nullopt};
  // An order text that cannot be parsed leaves the order empty, so the purchase then reads as
  // asked but not yet reported.
  if (json.contains("order") && json["order"].is_string()) record.order = PurchaseResult::Parse(json["order"].get<std::string>());
  return record;
}

bool PayManagerBase::SaveRecord(const Record& record) {
  nlohmann::json json{{"product", record.product}, {"store", record.store}};
  if (record.order) {
    // The token is cleared on a copy, so the result that Answer hands to the goods still carries
    // it.
    PurchaseResult kept = *record.order;
    kept.PurchaseToken.clear();
    json["order"] = kept.ToText();
  }
  return engine::Store().SetString(RecordKey(), json.dump());
}

void PayManagerBase::ClearRecord() { engine::Store().DeleteKey(RecordKey()); }

// The actions come by reference and are moved from only on the path that returns a store id; the
// other paths call them in place or leave them alone.
std::optional<std::string> PayManagerBase::BeginPurchase(const std::string& productId,
                                                         PaymentService::Delivered& success,
                                                         PaymentService::Failed& failure) {
  const auto found = products_.find(productId);
  if (found == products_.end()) {
    engine::log::Info("{}: no store product for \"{}\"; the request is ignored", ManagerName(), productId);
    return std::nullopt;
  }
  // Only a record with an order holds up a new purchase. One without an order is overwritten by
  // SaveRecord below.
  if (const std::optional<Record> record = LoadRecord(); record && record->order) {
    if (record->product != productId) {
      engine::log::Warn("{}: order {} of \"{}\" is not delivered yet; \"{}\" waits", ManagerName(),
                        record->order->OrderId, record->product, productId);
      if (failure) failure("an earlier purchase is not delivered yet");
      return std::nullopt;
    }
    // Paid before and not taken: handed over again, nothing asked.
    PurchaseResult owed = *record->order;
    owed.Kind = PurchaseKind::Consume;
    // Dropped before success runs, so the actions of an earlier request hear no later answer.
    onPurchased_ = nullptr;
    onFailed_ = nullptr;
    engine::log::Info("{}: order {} of \"{}\" was paid before; it is delivered again", ManagerName(), owed.OrderId,
                      productId);
    if (success && success(owed)) ClearRecord();
    return std::nullopt;
  }
  // Saved before the actions are moved: when saving fails, the failure action can still be called
  // and actions already waiting stay as they were.
  if (!SaveRecord(Record{productId, found->second, std::nullopt})) {
    engine::log::Error("{}: the purchase of \"{}\" cannot be recorded; it is not started", ManagerName(), productId);
    if (failure) failure("the purchase cannot be recorded");
    return std::nullopt;
  }
  onPurchased_ = std::move(success);
  onFailed_ = std::move(failure);
  return found->second;
}

void PayManagerBase::DeliverOwed() {
  const std::optional<Record> record = LoadRecord();
  if (!record) return;
  // Nothing can be handed over without an order, but the record must stay: Answer ignores a store
  // answer that finds none.
  if (!record->order) {
    engine::log::Info("{}: a purchase of \"{}\" was asked before the game closed; the store's answer is awaited",
                      ManagerName(), record->product);
    return;
  }
  PurchaseResult owed = *record->order;
  owed.Kind = PurchaseKind::Consume;
  // The actions of the earlier run are gone, so the goods registered for the product are the only
  // taker. With none registered the order stays for a later start.
  const PaymentService::Delivered* goods = PaymentService::GoodsOf(record->product);
  if (goods && (*goods)(owed)) {
    engine::log::Info("{}: order {} of \"{}\", paid before the game closed, is delivered", ManagerName(), owed.OrderId,
                      record->product);
    ClearRecord();
  } else {
    engine::log::Warn("{}: order {} of \"{}\" is owed and was not taken; it stays", ManagerName(), owed.OrderId,
                      record->product);
  }
}

bool PayManagerBase::Deliver(const Record& record, const PurchaseResult& result) {
  // A waiting action decides alone: when it returns false the registered goods are not tried, and
  // the caller keeps the record.
  if (onPurchased_) {
    // Held for the call: the action may start another purchase, which replaces it.
    const PaymentService::Delivered action = onPurchased_;
    return action(result);
  }
  const PaymentService::Delivered* goods = PaymentService::GoodsOf(record.product);
  return goods && (*goods)(result);
}

// Ends the waiting actions but leaves the record in the store.
void PayManagerBase::FailPurchase(const std::string& reason) {
  engine::log::Warn("{}: {}; the purchase fails", ManagerName(), reason);
  // Taken out and both members cleared before the call, so a purchase started from inside the
  // action keeps its own actions.
  const PaymentService::Failed action = std::move(onFailed_);
  onPurchased_ = nullptr;
  onFailed_ = nullptr;
  if (action) action(reason);
}

// The checks run from general to specific: unreadable text fails, no record is ignored, another
// product fails, another order is ignored. Only an answer that passes all four is recorded and
// delivered.
void PayManagerBase::Answer(PurchaseKind kind, const std::string& text) {
  const char* name = kind == PurchaseKind::Consume ? "onConsumeSus" : "onPurchasesUpdated";
  std::string error;
  std::optional<PurchaseResult> result = PurchaseResult::Parse(text, &error);
  if (!result) {
    engine::log::Info("{}:({} characters that cannot be read)", name, text.size());
    return FailPurchase(fmt::format("the store's answer cannot be read: {}", error));
  }
  engine::log::Info("{}:{}", name, result->ToLogText());
  result->Kind = kind;
  std::optional<Record> record = LoadRecord();
  if (!record) {
    engine::log::Info("{}: no purchase waits for order {} of \"{}\"; the answer is ignored", ManagerName(),
                      result->OrderId, result->ProductId);
    // Reached when the goods were taken at the Purchase answer: that cleared the record but left
    // the actions waiting, and the Consume answer ends them here.
    if (kind == PurchaseKind::Consume) {
      onPurchased_ = nullptr;
      onFailed_ = nullptr;
    }
    return;
  }
  if (result->ProductId != record->store)
    return FailPurchase(fmt::format("the store answered for \"{}\", not for \"{}\"", result->ProductId, record->store));
  // A repeated answer for the same order passes on to delivery, so goods refused at Purchase are
  // offered again at Consume.
  if (record->order && record->order->OrderId != result->OrderId) {
    engine::log::Warn("{}: order {} answered while order {} of \"{}\" is owed; the answer is ignored", ManagerName(),
                      result->OrderId, record->order->OrderId, record->product);
    return;
  }
  // The order is saved before delivery, so closing the game during Deliver leaves it owed instead
  // of lost. If saving fails, delivery still goes on.
  if (!record->order) {
    record->order = *result;
    if (!SaveRecord(*record))
      engine::log::Error("{}: order {} of \"{}\" could not be recorded", ManagerName(), result->OrderId, record->product);
  }
  const bool taken = Deliver(*record, *result);
  // A Purchase answer keeps the actions even when the goods were taken, because the Consume answer
  // is still to come.
  if (kind != PurchaseKind::Consume) {
    if (taken) ClearRecord();
    return;
  }
  if (taken) {
    ClearRecord();
  } else {
    engine::log::Warn("{}: order {} of \"{}\" was not taken; it is delivered at the next start", ManagerName(),
                      result->OrderId, record->product);
  }
  onPurchased_ = nullptr;
  onFailed_ = nullptr;
}

void PayManagerBase::onPurchasesUpdated(const std::string& text) { Answer(PurchaseKind::Purchase, text); }

void PayManagerBase::onConsumeSus(const std::string& text) { Answer(PurchaseKind::Consume, text); }

void PayManagerBase::onPurchasesFail(const std::string& text) {
  engine::log::Info("onPurchasesFail:{}", text);
  // Nothing reported yet: nothing is owed. An order reported as paid stays owed.
  if (const std::optional<Record> record = LoadRecord(); record && !record->order) ClearRecord();
  const PaymentService::Failed action = std::move(onFailed_);
  onPurchased_ = nullptr;
  onFailed_ = nullptr;
  if (action) action(text);
}

bool PayManagerBase::ReceiveBridgeMessage(std::string_view operation, const std::string* argument) {
  // An absent argument becomes empty text, so the handlers need no null test.
  const std::string text = argument ? *argument : std::string();
  if (operation == "onPurchasesUpdated") onPurchasesUpdated(text);
  else if (operation == "onConsumeSus") onConsumeSus(text);
  else if (operation == "onPurchasesFail") onPurchasesFail(text);
  else return false;
  return true;
}
