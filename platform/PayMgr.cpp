/*
 * Builds the stores named in a JSON configuration and passes purchases on to them. Init matches
 * the configuration's keys against a fixed table, fills each store's product map and then binds
 * the store. StartPay does not look at that configuration: it follows the store list in
 * ClientStaticConfig, which uses other names for the same managers.
 */
#include "platform/PayMgr.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "data/ClientStaticConfig.h"
#include "engine/core/Log.h"
#include "platform/GooglePaySDK.h"
#include "platform/IOSIAPBridge.h"

namespace {

// Holds a function, not a manager, so a name can be looked up without asking for its instance.
struct ManagerType {
  std::string_view name;
  IPayManager* (*instance)();
};

template <typename T>
IPayManager* ManagerOf() {
  return T::GetInstance();
}

constexpr ManagerType kManagers[] = {
    {"GooglePaySDK", &ManagerOf<GooglePaySDK>},
    {"IOSIAPBridge", &ManagerOf<IOSIAPBridge>},
};

const ManagerType* FindManager(std::string_view name) {
  for (const ManagerType& type : kManagers)
    if (type.name == name) return &type;
  return nullptr;
}

}  // namespace

const std::shared_ptr<PayMgr>& PayMgr::Instance() {
  static const std::shared_ptr<PayMgr> instance = std::make_shared<PayMgr>();
  return instance;
}

void PayMgr::Init(const std::string& text) {
  if (initialised_) return;
  // An empty or malformed text leaves the flag unset, so a later Init can try again.
  if (CreatePayManagers(text)) initialised_ = true;
}

IPayManager* PayMgr::CreateManager(std::string_view type) {
  const ManagerType* found = FindManager(type);
  return found ? found->instance() : nullptr;
}

bool PayMgr::CreatePayManagers(const std::string& text) {
  if (text.empty()) return false;
  // With exceptions off, malformed text gives a discarded value, which the object check below
  // rejects. The ordered type keeps stores and operations in the order they were written.
  const nlohmann::ordered_json document = nlohmann::ordered_json::parse(text, nullptr, false);
  if (!document.is_object()) {
    engine::log::Error("payment: the configuration is not a JSON object; no store is made");
    return false;
  }
  for (const auto& [key, value] : document.items()) {
    if (!FindManager(key)) continue;  // an ordinary configuration key
    if (!value.is_object()) {
      engine::log::Warn("payment: {} is not an object of operations; the store is not made", key);
      continue;
    }
    IPayManager* manager = CreateManager(key);
    if (!manager) continue;
    for (const auto& [operation, argument] : value.items()) {
      if (operation != "SetProducts") {
        engine::log::Warn("payment: {}.{} is no operation of the store; skipped", key, operation);
      } else if (!argument.is_string()) {
        engine::log::Warn("payment: {}.{} is not a text; skipped", key, operation);
      } else {
        manager->SetProducts(argument.get<std::string>());
      }
    }
    // Comes after the operations so that the product map is filled first: binding may already
    // deliver orders left from an earlier run, as IOSIAPBridge does.
    manager->InitSDK();
  }
  return true;
}

void PayMgr::StartPay(const std::string& productId, Delivered success, Failed failure) {
  const std::vector<std::string> stores = ClientStaticConfig::Instance().OrderPay;
  bool asked = false;
  for (const std::string& store : stores) {
    IPayManager* manager = store == "GooglePay" ? CreateManager("GooglePaySDK")
                           : store == "IOSPay"  ? CreateManager("IOSIAPBridge")
                                                : nullptr;
    if (!manager) continue;
    // Means that a store was found, not that it knows the product; a store ignores an unknown one
    // without calling either action.
    asked = true;
    // The loop does not stop at the first store: each one listed receives the purchase with the
    // same two actions.
    manager->StartPay(productId, success, failure);
  }
  if (!asked) engine::log::Warn("payment: no store is listed to sell \"{}\"", productId);
}
