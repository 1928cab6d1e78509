#pragma once
// The base of the pay managers. A manager maps the game's product ids to its store's, holds one
// purchase at a time (a new one replaces the waiting actions) and takes the store's three answers
// as messages to its object: "onPurchasesUpdated" (the store took the payment: the success action
// hears a result of kind Purchase and keeps waiting), "onConsumeSus" (the store consumed it: kind
// Consume, then the purchase ends) and "onPurchasesFail" (the failure action hears the store's
// text, then the purchase ends).
//
// Only what was asked is delivered: an answer that cannot be read, or one for another product
// than the waiting purchase's, fails the purchase (logged); an answer when no purchase waits (a
// second answer for a consumed order) is ignored. The purchase in progress is kept in the store
// before the request goes out, with the store's order once one is reported, so that a game closed
// before the goods were saved still gets them: the store reports unfinished purchases when it is
// bound again, and an order already reported is handed to the product's registered goods when the
// manager starts (PaymentService::RegisterGoods). The record is cleared only once the goods were
// taken. Neither the record nor a log line holds the store's purchase token.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/services/AndroidBridge.h"
#include "framework/SingletonBehavior.h"
#include "framework/TypeName.h"
#include "platform/IPayManager.h"

class PayManagerBase : public IPayManager, public engine::BridgeMessageReceiver {
 public:
  // Items of the game's id, "|" and the store's id, joined by "#". An item without "|" or for a
  // product mapped already is skipped (logged); the first mapping stays.
  void SetProducts(const std::string& text) override;
  void InitSDK() override {}
  void StartPay(const std::string&, PaymentService::Delivered, PaymentService::Failed) override {}

  void onPurchasesUpdated(const std::string& text);
  void onConsumeSus(const std::string& text);
  void onPurchasesFail(const std::string& text);
  bool ReceiveBridgeMessage(std::string_view operation, const std::string* argument) override;

  // The game's product id -> the store's.
  const std::map<std::string, std::string>& products() const { return products_; }
  bool waiting() const { return static_cast<bool>(onPurchased_) || static_cast<bool>(onFailed_); }
  // The store key of the purchase in progress.
  std::string RecordKey() const;

 protected:
  // The name of the manager's class (its configuration key and object name).
  virtual const std::string& ManagerName() const = 0;
  // The start of a purchase: the store's product id when a request is to go out (the record is
  // written and the actions wait), none when the product is unknown, the record cannot be written
  // (failed) or an order paid before is still owed (handed to `success` at once, nothing asked).
  std::optional<std::string> BeginPurchase(const std::string& productId, PaymentService::Delivered& success,
                                           PaymentService::Failed& failure);
  // An order the store reported before the game closed, handed to its product's goods.
  void DeliverOwed();

 private:
  struct Record {
    std::string product;  // the game's
    std::string store;    // the store's
    std::optional<PurchaseResult> order;
  };
  std::optional<Record> LoadRecord() const;
  bool SaveRecord(const Record& record);
  void ClearRecord();
  // The success action when one waits, else the product's registered goods; whether they were taken.
  bool Deliver(const Record& record, const PurchaseResult& result);
  void Answer(PurchaseKind kind, const std::string& text);
  void FailPurchase(const std::string& reason);

  std::map<std::string, std::string> products_;
  PaymentService::Delivered onPurchased_;
  PaymentService::Failed onFailed_;
};

template <typename T>
class CPayManager : public SingletonBehavior<T>, public PayManagerBase {
 protected:
  const std::string& ManagerName() const override { return ShortTypeNameOf<T>(); }
};
