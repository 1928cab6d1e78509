#pragma once
// The base of every ad-network wrapper T (which passes itself): the behaviour singleton of its
// class on a scene object named after the class, the retry budget of its loads, and the
// dispatch of the Java side's messages to the callbacks T lists.
#include <span>
#include <string>
#include <string_view>

#include "ads/IADManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/services/AndroidBridge.h"
#include "framework/SingletonBehavior.h"
#include "framework/TypeName.h"

// One callback the Java side may call on a wrapper: with no argument or with one text.
template <typename T>
struct AdCallback {
  std::string_view name;
  // The debug line's event name ("from android/ios, <log>"); empty for none.
  std::string_view log;
  void (T::*plain)() = nullptr;
  void (T::*withText)(const std::string&) = nullptr;
};

template <typename T>
class CADManager : public SingletonBehavior<T>, public IADManager, public engine::BridgeMessageReceiver {
 public:
  bool isDebug = false;
  // A completion arrived since the last show.
  bool m_IsCompleted = false;
  // Load failures are reported to the ad manager.
  bool reportLoadFail = true;
  int32_t retryMax = 5;
  int32_t retryRemaining = 5;
  std::string posId;

  // The Java side addresses its callbacks to the class's name.
  void Awake() override {
    SingletonBehavior<T>::Awake();
    this->gameObject().SetName(ShortTypeNameOf<T>());
  }

  void InitSDK() override {}
  // The retry bookkeeping only; a family loads after it while `CanLoad()`.
  void ADLoad(const std::string&, bool retry) override {
    if (retry) {
      engine::log::Info("ADLoad Times:{} Name:{}", retryRemaining, this->gameObject().name());
      --retryRemaining;
    } else {
      retryRemaining = retryMax;
    }
  }
  bool ADShow() override {
    m_IsCompleted = false;
    return false;
  }
  void ADClose() override {}
  bool HasCached() override { return false; }
  virtual bool HasCachedAll() { return false; }
  bool Alive() const override { return this->IsAlive(); }

  bool ReceiveBridgeMessage(std::string_view operation, const std::string* argument) override {
    static const std::string none;
    for (const AdCallback<T>& callback : T::Callbacks()) {
      if (callback.name != operation) continue;
      T& self = static_cast<T&>(*this);
      if (!callback.log.empty()) DebugLine(callback.log);
      if (callback.plain) (self.*callback.plain)();
      else (self.*callback.withText)(argument ? *argument : none);
      return true;
    }
    return false;
  }

 protected:
  bool CanLoad() const { return retryRemaining >= 1; }
  // "from android/ios, <event>", in debug builds.
  void DebugLine(std::string_view event) const {
    if (isDebug) engine::log::Info("from android/ios, {}", event);
  }
};
