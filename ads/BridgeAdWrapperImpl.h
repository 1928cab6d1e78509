/*
 * Drives an ad network through static calls on its Java bridge class, with every choice taken from
 * the traits of T. InitSDK finds the class and binds it; loads, shows, closes and bridge readiness
 * queries then go through `bridge` and do nothing or answer false while it is empty. Results come
 * back by name through ReceiveBridgeMessage, which picks a table row for Run to turn into an ADMgr
 * event. The completion flag and the close count carry over from one callback to later ones.
 */
#pragma once
// The bodies of BridgeAdWrapper, included by each network's source file, which instantiates them
// for its classes.
#include <fmt/format.h>

#include "ads/ADMgrListener.h"
#include "ads/BridgeAdWrapper.h"
#include "data/ClientStaticConfig.h"
#include "engine/core/Log.h"

namespace bridge_ads {
// The pattern is parsed at run time, so a malformed one throws from fmt instead of failing the
// build. Patterns may leave arguments unused, and braces inside the message are harmless because
// it is an argument, not part of the pattern.
inline std::string Fill(std::string_view pattern, std::string_view name, std::string_view message,
                        std::string_view errorName) {
  return fmt::format(fmt::runtime(pattern), name, message, errorName.empty() ? name : errorName);
}
}  // namespace bridge_ads

template <typename T>
void BridgeAdWrapper<T>::Write(std::string_view pattern, BridgeCallback::Log kind, std::string_view message) const {
  if (pattern.empty()) return;
  using L = BridgeCallback::Log;
  // Both debug kinds are dropped outside debug mode; the kind also picks the severity below.
  if ((kind == L::Debug || kind == L::DebugError) && !this->isDebug) return;
  const std::string line = bridge_ads::Fill(pattern, Name(), message, T::kTraits.errorName);
  if (kind == L::Error || kind == L::DebugError) engine::log::Error("{}", line);
  else engine::log::Info("{}", line);
}

// The new id is used from the next load or show on, since both read posId at the time of the call.
template <typename T>
void BridgeAdWrapper<T>::SetPOSID(const std::string& text) {
  this->posId = text;
  if (T::kTraits.type == AdSdkType::XMInter) engine::log::Info("{} SetPOSID  PosID=={}", Name(), this->posId);
}

// The order matters: activity, bridge class, debug switch, then the binding. The application key
// is read only here, so SetAPPKEY has to come before this call to reach the network.
template <typename T>
void BridgeAdWrapper<T>::InitSDK() {
  const BridgeFamily& f = *T::kTraits.family;
  this->isDebug = AdDebug::build;
  const auto fail = [&](const std::string& error) {
    const std::string line = bridge_ads::Fill(f.initErrorLog, Name(), error, T::kTraits.errorName);
    if (f.initErrorIsWarning) engine::log::Warn("{}", line);
    else engine::log::Error("{}", line);
  };
  auto activity = engine::AndroidBridge::CurrentActivity();
  if (!activity.ok()) {
    fail(activity.error());
    return;
  }
  // Asking for the activity succeeded but gave none, which is a different case from the failed
  // query above.
  if (f.testsActivity && !activity.value()) return;
  auto found = engine::AndroidJavaClass::Find(f.bridgeClass);
  if (!found.ok()) {
    engine::log::Error("{}", bridge_ads::Fill(f.notFoundLog, Name(), found.error(), T::kTraits.errorName));
    return;
  }
  bridge = found.value();
  // In a release build Always still calls enableDebug, with (false, false), whereas DebugBuilds
  // makes no call at all.
  const bool debugCall = f.debug == BridgeFamily::Debug::Always || (f.debug == BridgeFamily::Debug::DebugBuilds && this->isDebug);
  if (debugCall) {
    if (auto debug = bridge->template CallStatic<void>("enableDebug", this->isDebug, this->isDebug); !debug.ok()) {
      fail(debug.error());
      return;
    }
  }
  const std::shared_ptr<engine::JavaObject>& object = activity.value().object();
  engine::Status bound = f.extra == BridgeFamily::Extra::Text
                             ? bridge->template CallStatic<void>(f.bindMethod, object, appKey, f.extraText)
                         : f.extra == BridgeFamily::Extra::False
                             ? bridge->template CallStatic<void>(f.bindMethod, object, appKey, false)
                             : bridge->template CallStatic<void>(f.bindMethod, object, appKey);
  if (!bound.ok()) fail(bound.error());
}

// The base's ADLoad runs before CanLoad is asked, and a refusal there ends the load before
// anything is recorded or sent.
template <typename T>
void BridgeAdWrapper<T>::ADLoad(const std::string& user, bool retry) {
  const BridgeTraits& t = T::kTraits;
  Write(t.preLoadLog, BridgeCallback::Log::Always, "");
  CADManager<T>::ADLoad(user, retry);
  if (!this->CanLoad()) return;
  Write(t.loadLog, BridgeCallback::Log::Always, "");
  // Recorded even without a bridge, because in this mode HasCached answers from the flag alone.
  if (t.loadMode == BridgeTraits::Load::Record) loadRequested = true;
  if (t.loadMode != BridgeTraits::Load::Call || !bridge) return;
  using A = BridgeTraits::LoadArgs;
  const engine::Status loaded =
      t.loadArgs == A::PosIdUser      ? bridge->template CallStatic<void>(t.load, this->posId, user)
      : t.loadArgs == A::PosIdTwo     ? bridge->template CallStatic<void>(t.load, this->posId, int32_t{2})
      : t.loadArgs == A::PosIdTwoUser ? bridge->template CallStatic<void>(t.load, this->posId, int32_t{2}, user)
                                      : bridge->template CallStatic<void>(t.load, this->posId);
  // A failed call is only logged; load failure events come from the bridge's callbacks.
  if (!loaded.ok()) Write(t.loadErrorLog, BridgeCallback::Log::Always, loaded.error());
}

template <typename T>
bool BridgeAdWrapper<T>::ADShow() {
  const BridgeTraits& t = T::kTraits;
  // With a limit of 2, the first two closes bring closeCount to 2 and the next show is refused
  // here, before the log line and the base's show.
  if (t.closeLimit > 0 && closeCount >= t.closeLimit) return false;
  Write(t.showLog, BridgeCallback::Log::Always, "");
  // Done before the bridge call, so that a completion left from an earlier show cannot count for
  // this one.
  if (t.runsBaseShow) CADManager<T>::ADShow();
  const bool horizontal = ClientStaticConfig::Instance().XMAdHorizontal;
  if (t.showArgs == BridgeTraits::ShowArgs::PosIdHorizontal)
    engine::log::Info("{} ADShow===============>{}", Name(), horizontal ? "True" : "False");
  if (!bridge) return false;
  // The load serves a later attempt; this one answers false at once, which lets a caller try
  // another network.
  if (t.showAsksCached && !HasCached()) {
    ADLoad(std::string(kDefaultUser), false);
    return false;
  }
  using S = BridgeTraits::ShowArgs;
  auto shown = t.showArgs == S::PosId             ? bridge->template CallStatic<engine::JavaValue>(t.show, this->posId)
               : t.showArgs == S::PosIdHorizontal ? bridge->template CallStatic<engine::JavaValue>(t.show, this->posId, horizontal)
               : t.showArgs == S::PosIdTrue       ? bridge->template CallStatic<engine::JavaValue>(t.show, this->posId, true)
                                                  : bridge->template CallStatic<engine::JavaValue>(t.show);
  if (!shown.ok()) {
    engine::log::Error("{}", bridge_ads::Fill(t.showErrorLog, Name(), shown.error(), T::kTraits.errorName));
    return false;
  }
  if (!t.showAnswers) return true;
  // An answer that is not a boolean leaves the pointer null and counts as not shown.
  const bool* answer = std::get_if<bool>(&shown.value());
  return answer && *answer;
}

template <typename T>
void BridgeAdWrapper<T>::ADClose() {
  const BridgeTraits& t = T::kTraits;
  if (t.close.empty() || !bridge) return;
  if (auto closed = bridge->template CallStatic<void>(t.close); !closed.ok())
    engine::log::Error("{}", bridge_ads::Fill(t.closeErrorLog, Name(), closed.error(), T::kTraits.errorName));
}

template <typename T>
bool BridgeAdWrapper<T>::HasCached() {
  const BridgeTraits& t = T::kTraits;
  // Nothing in this class resets the flag, so after the first accepted load the answer stays true.
  if (t.loadMode == BridgeTraits::Load::Record) return loadRequested;
  if (!bridge || t.cached.empty()) return false;
  auto cached = bridge->template CallStatic<bool>(t.cached);
  if (cached.ok()) return cached.value();
  engine::log::Error("{}", bridge_ads::Fill(t.cachedErrorLog, Name(), cached.error(), T::kTraits.errorName));
  return false;
}

template <typename T>
bool BridgeAdWrapper<T>::HasCachedAll() {
  return T::kTraits.allIsBase ? false : HasCached();
}

// The first row with the name wins. True means the operation is known, even if its row raises no
// event; a null argument is handled as an empty message.
template <typename T>
bool BridgeAdWrapper<T>::ReceiveBridgeMessage(std::string_view operation, const std::string* argument) {
  for (const BridgeCallback& callback : T::kTraits.callbacks) {
    if (callback.name != operation) continue;
    Run(callback, argument ? *argument : std::string());
    return true;
  }
  return false;  // the bridge drops it with a log line
}

template <typename T>
void BridgeAdWrapper<T>::Run(const BridgeCallback& c, const std::string& message) {
  using A = BridgeCallback::Act;
  const AdSdkType type = T::kTraits.type;
  if (!c.logAfterEvent) Write(c.log, c.logKind, message);
  ADMgr* m = ADMgr::Instance();
  // Used by the two failure cases only: with an empty row text and the bridge message "timeout",
  // the event carries "timeout". The other events pass the row's own text, even when it is empty.
  const std::string_view text = c.message.empty() ? std::string_view(message) : c.message;
  switch (c.act) {
    case A::LoadOk:
      if (m) m->TriggerADLoadOk(type, c.message);
      break;
    case A::LoadFail:
    case A::ShowFail:
      // A show that failed is reported as a failed load: the one waiting for the advert goes on.
      if (m && (!c.gated || this->reportLoadFail)) m->TriggerADLoadFail(type, text);
      break;
    case A::Show:
      if (m) m->TriggerADShow(type, c.message);
      break;
    case A::Click:
      if (m && c.raises) m->TriggerADClicked(type, c.message);
      break;
    case A::Complete:
      if (m) m->TriggerADComplete(type, c.message);
      // Set after the event and also without a manager; the Close case below reads it.
      this->m_IsCompleted = true;
      break;
    case A::Skip:
      // Not watched to its end: the skip event, and no completion.
      if (m) m->TriggerADSkiped(type, c.message);
      break;
    case A::Close:
      if (m && c.raises) m->TriggerADClose(type, c.message);
      // The close event goes out before the reward request. Clearing the flag makes a second close
      // without a new completion request nothing.
      if (T::kTraits.requestsReward && this->m_IsCompleted) {
        ADMgrListener::RequestReward(type);
        this->m_IsCompleted = false;
      }
      // Counted even when the row raises no event, as ADShow's limit depends on it.
      if (T::kTraits.closeLimit > 0) ++closeCount;
      break;
    case A::InitResult:
    case A::LogOnly: break;
  }
  if (c.logAfterEvent) Write(c.log, c.logKind, message);
}
