#pragma once
// The desktop build's stand-in for the Java side of the Google Play billing bridge
// ("com.qvx.GooglePaySDK.GooglePaySDKBridge") and the store behind it. "bind" names the object
// that hears the answers; "StartPay" of a product of its catalogue asks the player to confirm
// (buy / cancel). A confirmed purchase is a new order, kept by the store until it is consumed:
// the store answers "onPurchasesUpdated" with the order, consumes it in a later frame and answers
// "onConsumeSus". A product it does not sell, a dialog that cannot be shown, a second purchase
// while one is open or a cancelled one answer "onPurchasesFail" with the reason.
//
// Like a phone's store it outlives the game: its open orders are kept in the key-value store, and
// every order paid and not consumed is reported again (and then consumed) when the game binds.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class GooglePlayStandIn {
 public:
  // Asks the player about `text`; calls `answer` once with true (buy) or false (cancel). False
  // when no dialog could be shown (then `answer` is never called).
  using Ask = std::function<bool(const std::string& text, std::function<void(bool)> answer)>;
  struct Product {
    std::string id;        // the store's product id
    std::string titleKey;  // text key of its name in the confirmation
  };
  static constexpr std::string_view kOrdersKey = "GooglePlayStandInOrders";

  // Registers the stand-in as the bridge class; `ask` defaults to AskWithToast.
  static GooglePlayStandIn& Install(std::vector<Product> catalogue, Ask ask = {});
  static GooglePlayStandIn* Current();
  // The confirmation through the menu manager's toast (Tips3, buy / cancel).
  static bool AskWithToast(const std::string& text, std::function<void(bool)> answer);

  std::vector<Product> catalogue;
  Ask ask;
  // The calls the game made, by method name.
  std::vector<std::string> calls;
  std::string receiver;
  bool open = false;

  // Orders paid and not consumed, as the store keeps them.
  struct Order {
    int64_t number = 0;
    std::string product;
    int64_t time = 0;
  };
  std::vector<Order> OpenOrders() const;
  // The text an order is reported with.
  static std::string ResultText(const Order& order);

 private:
  friend class GooglePlayStandInBridge;
  bool SaveOrders(const std::vector<Order>& orders, int64_t next);
  int64_t NextNumber() const;
  void StartPay(const std::string& product);
  void Answer(const std::string& product, bool buy);
  void Report(const Order& order);
  void Consume(int64_t number);
  void Send(const char* operation, const std::string& text) const;

  std::weak_ptr<GooglePlayStandIn> self_;
};
