#pragma once
// The shape shared by the wrappers of the networks reached through an Android bridge class of
// their own (MetaAd, Kuaishou, the ad union, GDT, Huawei, Xiaomi and LG): binding, loads, shows,
// readiness and the callbacks are all read from the class's traits, so that a network differs from
// another only in its tables. Log texts are patterns: {0} is the wrapper's object name, {1} the
// failure's or the bridge's message, {2} the name the network's error texts give the wrapper.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ads/ADMgr.h"
#include "ads/AdSettings.h"
#include "ads/CADManager.h"

// What a whole network shares.
struct BridgeFamily {
  std::string_view bridgeClass;
  std::string_view bindMethod;  // "bind" or "Init"
  // The third argument of the binding, after the activity and the application key.
  enum class Extra : uint8_t { None, Text, False } extra;
  std::string_view extraText;
  // "enableDebug": never, with (true, true) in debug builds only, or with the build's flag in every build.
  enum class Debug : uint8_t { Never, DebugBuilds, Always } debug;
  // A missing activity stops the binding without a log line (else the bridge gets none).
  bool testsActivity;
  std::string_view notFoundLog;  // error
  std::string_view initErrorLog;
  bool initErrorIsWarning;
};

// One callback of the bridge and what it does.
struct BridgeCallback {
  enum class Act : uint8_t { LoadOk, LoadFail, Show, Click, Complete, Skip, Close, ShowFail, InitResult, LogOnly };
  enum class Log : uint8_t { Debug, Always, Error, DebugError };
  std::string_view name;
  Act act;
  // The event's text; for a load or show failure an empty one passes the bridge's message on.
  std::string_view message = {};
  std::string_view log = {};  // pattern; empty for none
  Log logKind = Log::Debug;
  bool logAfterEvent = false;
  bool gated = false;  // a failure's event only while `reportLoadFail` is set
  bool raises = true;  // a click or a close raises its event
};

// One wrapper class.
struct BridgeTraits {
  const BridgeFamily* family;
  AdSdkType type;
  AdStyle style;
  const AdSetting* appKey = nullptr;  // null: empty until the configuration names one
  const AdSetting* slot = nullptr;
  // The load: a bridge call, nothing (the network loads at show time), or only the record that a
  // load was asked for (which is the readiness answer).
  enum class Load : uint8_t { Call, None, Record } loadMode = Load::Call;
  std::string_view load = {};
  enum class LoadArgs : uint8_t { PosId, PosIdUser, PosIdTwo, PosIdTwoUser } loadArgs = LoadArgs::PosId;
  std::string_view show = {};
  enum class ShowArgs : uint8_t { None, PosId, PosIdHorizontal, PosIdTrue } showArgs = ShowArgs::None;
  bool showAnswers = false;    // the show call's boolean is the answer (else a made call is true)
  bool runsBaseShow = true;    // the show clears the completion first
  bool showAsksCached = false; // nothing ready: load with the default user and answer false
  int32_t closeLimit = 0;      // closes after which the wrapper shows no more (0: none)
  std::string_view cached = {};
  bool allIsBase = false;      // HasCachedAll answers false, whatever is ready
  std::string_view close = {};
  bool requestsReward = false; // a close after a completion requests the reward
  std::string_view preLoadLog = {}, loadLog = {}, showLog = {};
  std::string_view loadErrorLog = "{2} ADLoad Error: {1}", showErrorLog = "{2} ADShow Error:{1}",
                   cachedErrorLog = "{2}[HasCachedAll] error: {1}", closeErrorLog = "{2} ADClose Error:{1}";
  std::span<const BridgeCallback> callbacks = {};
  std::string_view errorName = {};  // empty: the object name
};

template <typename T>
class BridgeAdWrapper : public CADManager<T> {
 public:
  static constexpr std::string_view kDefaultUser = "user123";
  std::string appKey = AdSettingValue(T::kTraits.appKey);
  std::optional<engine::AndroidJavaClass> bridge;
  bool loadRequested = false;
  int32_t closeCount = 0;

  BridgeAdWrapper() { this->posId = AdSettingValue(T::kTraits.slot); }

  AdStyle ADStyle() const override { return T::kTraits.style; }
  AdSdkType SDKType() const override { return T::kTraits.type; }
  void SetAPPKEY(const std::string& text) override { appKey = text; }
  void SetPOSID(const std::string& text) override;
  void InitSDK() override;
  void ADLoad(const std::string& user, bool retry) override;
  bool ADShow() override;
  void ADClose() override;
  bool HasCached() override;
  bool HasCachedAll() override;

  // The callbacks come from the traits' table; the base's list is empty.
  static std::span<const AdCallback<T>> Callbacks() { return {}; }
  bool ReceiveBridgeMessage(std::string_view operation, const std::string* argument) override;

 protected:
  const std::string& Name() const { return this->gameObject().name(); }
  void Write(std::string_view pattern, BridgeCallback::Log kind, std::string_view message) const;
  void Run(const BridgeCallback& callback, const std::string& message);
};

// A wrapper class of a bridge network: its traits are its whole definition.
#define ARENA_BRIDGE_WRAPPER(Name)            \
  class Name : public BridgeAdWrapper<Name> { \
   public:                                    \
    static const BridgeTraits kTraits;        \
  };                                          \
  extern template class BridgeAdWrapper<Name>;
