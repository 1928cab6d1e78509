#pragma once
// The payment dispatcher: the game's PaymentService. At start-up it makes the pay managers the
// configuration names, from a fixed table of the two it knows ("GooglePaySDK", "IOSIAPBridge"),
// each configured by its member's object of operations ({"SetProducts": text}, the one
// operation) and then bound. A purchase is handed to every store listed in
// ClientStaticConfig.OrderPay, in order ("GooglePay", "IOSPay"; others are ignored).
#include <memory>
#include <string>
#include <string_view>

#include "framework/PaymentService.h"
#include "platform/IPayManager.h"

class PayMgr : public PaymentService {
 public:
  // The one dispatcher of the process.
  static const std::shared_ptr<PayMgr>& Instance();

  // Acts until a configuration text made the managers (the first non-empty one).
  void Init(const std::string& text);
  // False for an empty text or one that is not a JSON object; true after the walk. A member
  // naming no pay manager is an ordinary setting; a manager's member that is no object, an
  // operation other than SetProducts or one without a text are logged and skipped.
  bool CreatePayManagers(const std::string& text);
  // The manager of that class name, made on its own object when there is none; null for a name
  // that is no pay manager.
  static IPayManager* CreateManager(std::string_view type);

  void StartPay(const std::string& productId, Delivered success, Failed failure) override;

  bool initialised() const { return initialised_; }
  // A new wiring of the game starts uninitialised.
  void Reset() { initialised_ = false; }

 private:
  bool initialised_ = false;
};
