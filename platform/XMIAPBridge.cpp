/*
 * Sends purchase and price requests to a static Java class and routes its answers, which arrive by
 * name in ReceiveBridgeMessage, back to whoever asked. Start must bind the class first; until then
 * requests go nowhere. Two tables link a request to its later answer: rewards by product id, and
 * labels waiting for a price. A counter shared by the connect and disconnect answers limits the
 * reconnection attempts.
 */
#include "platform/XMIAPBridge.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/services/DeviceIdentifier.h"
#include "engine/services/JavaStringArray.h"

// Does nothing while the class is unbound, so callers need no check of their own. A failed Java
// call is logged here and not passed on to the caller.
template <typename... A>
void XMIAPBridge::Call(std::string_view method, A&&... args) {
  if (!bridge_) return;
  if (auto done = bridge_->CallStatic<void>(method, std::forward<A>(args)...); !done.ok())
    engine::log::Error("XMIAPBridge {}: {}", method, done.error());
}

void XMIAPBridge::Awake() { engine::SceneManager::DontDestroyOnLoad(gameObject()); }

void XMIAPBridge::Start() {
  // Set before the early returns below, so Instance() gives the component even when no bridge
  // could be bound.
  instance_ = this;
  purchaseCallbacks_.clear();
  pendingPriceLabels_.clear();
  auto activity = engine::AndroidBridge::CurrentActivity();
  if (!activity.ok() || !activity.value()) return;
  auto found = engine::AndroidJavaClass::Find(kBridgeClass);
  if (!found.ok()) {
    engine::log::Error("XMIAPBridge: {}", found.error());
    return;
  }
  bridge_ = found.value();
  Call("InitSDK", activity->object(), engine::DeviceUniqueIdentifier());
}

void XMIAPBridge::PurchaseProduct(const std::string& productId, Reward reward) {
  // Stored before the request goes out, so the answer finds it however soon it comes. A second
  // purchase of the same product replaces the first one's reward.
  purchaseCallbacks_[productId] = std::move(reward);
  Call("InitiatesPurchaseRequest", productId);
}

void XMIAPBridge::QueryProductInfo(const std::string& productId) { Call("GetProductInfo", productId); }

void XMIAPBridge::GetAllProductInfoCache(const std::vector<std::string>& productIds) {
  Call("GetProductInfoList", std::shared_ptr<engine::JavaObject>(std::make_shared<engine::JavaStringArray>(productIds)));
}

std::string XMIAPBridge::GetProductPrice(const std::string& productId, engine::Text& label) {
  // Stays empty when there is no bridge or the call fails; the label is then not queued.
  std::string price;
  if (bridge_) {
    auto answer = bridge_->CallStatic<std::string>("GetProductPrice", productId);
    if (answer.ok()) price = std::move(answer).value();
    else engine::log::Error("XMIAPBridge GetProductPrice: {}", answer.error());
  }
  if (price == "...") {
    const engine::Ref<engine::Text> ref(label);
    const auto same = std::find_if(pendingPriceLabels_.begin(), pendingPriceLabels_.end(),
                                   [&ref](const auto& entry) { return entry.first == ref; });
    // A label already waiting keeps its place in the list and only changes its product, so it
    // never has two entries.
    if (same != pendingPriceLabels_.end()) same->second = productId;
    else pendingPriceLabels_.emplace_back(ref, productId);
  }
  return price;
}

void XMIAPBridge::CancelPurchase(const std::string& productId) { purchaseCallbacks_.erase(productId); }

std::string XMIAPBridge::GetDeviceId() { return engine::DeviceUniqueIdentifier(); }

// Splits the argument at each dash: "p1-6.00" gives "p1" and "6.00", and the price goes to each
// live label waiting for "p1". The parts are views into the argument, so they must not outlive
// this call.
void XMIAPBridge::GetProductInfoSuccess(const std::string& argument) {
  if (pendingPriceLabels_.empty()) return;
  std::vector<std::string_view> parts;
  for (size_t start = 0;;) {
    const size_t cut = argument.find('-', start);
    parts.push_back(std::string_view(argument).substr(start, cut == std::string::npos ? std::string::npos : cut - start));
    if (cut == std::string::npos) break;
    start = cut + 1;
  }
  // From the last label added to the first.
  for (size_t i = pendingPriceLabels_.size(); i-- > 0;) {
    auto& [label, product] = pendingPriceLabels_[i];
    if (!label) {
      // Erasing moves only the entries behind i, which the backward walk has already visited. With
      // three entries, erasing index 1 moves the last one to 1, and index 0 comes next.
      pendingPriceLabels_.erase(pendingPriceLabels_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (parts.size() < 2) {
      engine::log::Error("XMIAPBridge: the product information \"{}\" has no price; the labels keep waiting", argument);
      return;
    }
    // The walk goes on after a match too, since several labels can wait for the same product.
    if (product != parts[0]) continue;
    label->SetText(parts[1]);
    pendingPriceLabels_.erase(pendingPriceLabels_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

// Pays a stored reward at most once: a second answer for the same product finds no entry and does
// nothing.
void XMIAPBridge::GetReward(const std::string& productId) {
  const auto found = purchaseCallbacks_.find(productId);
  if (found == purchaseCallbacks_.end()) return;
  // Taken out first: the action may buy the product again.
  const Reward reward = std::move(found->second);
  purchaseCallbacks_.erase(found);
  if (!reward) return;
  // A throwing reward is logged and not tried again, because its entry is already gone.
  try {
    reward(productId);
  } catch (const std::exception& e) {
    engine::log::Error("XMIAPBridge: the reward of \"{}\" failed: {}", productId, e.what());
  }
}

void XMIAPBridge::ServiceConnected() { reconnectAttempts_ = 0; }

void XMIAPBridge::ServiceDisconnected() {
  // The count grows with each drop and only ServiceConnected clears it, so a seventh drop in a row
  // starts no routine.
  if (reconnectAttempts_ >= kMaxReconnects) return;
  ++reconnectAttempts_;
  engine::log::Error("连接失败：{}", reconnectAttempts_);
  StartRoutine(ReconnectRoutine(reconnectAttempts_));
}

// The attempt is taken by value, so a reset of the counter during the wait does not change the
// delay: attempt 3 waits 3 × 5 = 15 s.
engine::Routine XMIAPBridge::ReconnectRoutine(int32_t attempt) {
  co_await engine::WaitForSeconds{static_cast<float>(attempt) * kReconnectStepSeconds};
  Call("Reconnect");
}

// A null argument is handled as an empty string. False tells the caller that the operation is not
// one of these four.
bool XMIAPBridge::ReceiveBridgeMessage(std::string_view operation, const std::string* argument) {
  const std::string text = argument ? *argument : std::string();
  if (operation == "GetProductInfoSuccess") GetProductInfoSuccess(text);
  else if (operation == "GetReward") GetReward(text);
  else if (operation == "ServiceConnected") ServiceConnected();
  else if (operation == "ServiceDisconnected") ServiceDisconnected();
  else return false;
  return true;
}
