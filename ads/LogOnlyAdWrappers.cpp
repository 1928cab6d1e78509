/*
 * Keeps the state of ad wrappers that have no SDK behind them and turns named callbacks into ad
 * manager events. A callback name is looked up in the `Callbacks` table, whose handler updates
 * `isLoaded` or `m_IsCompleted` and triggers the event. The constant traits choose the behaviour
 * by family and type, and the FB family leaves both flags alone. State changes do not depend on
 * the ad manager: when `Instance()` is null, only the event is dropped.
 */
#include "ads/LogOnlyAdWrappers.h"

#include "ads/ADMgr.h"
#include "ads/ADMgrListener.h"
#include "engine/core/Log.h"

namespace {
using Family = LogOnlyTraits::Family;
}  // namespace

template <typename T>
void LogOnlyAdWrapper<T>::SetAPPKEY(const std::string& text) {
  if (T::kTraits.family != Family::FB) appKey = text;
}

// For WeChat this replaces the default slot id that the constructor took from the settings.
template <typename T>
void LogOnlyAdWrapper<T>::SetPOSID(const std::string& text) {
  if (T::kTraits.family != Family::FB) this->posId = text;
}

template <typename T>
void LogOnlyAdWrapper<T>::InitSDK() {
  if (T::kTraits.family != Family::FB) this->isDebug = true;
}

template <typename T>
void LogOnlyAdWrapper<T>::ADLoad(const std::string& user, bool retry) {
  CADManager<T>::ADLoad(user, retry);
  // `CanLoad` is asked after the base call, so it sees the retry state that call leaves behind. No
  // load callback is needed for this type: `OnADLoadOk` returns early for rewarded ads.
  if (T::kTraits.type == AdSdkType::DYReward && this->CanLoad()) isLoaded = true;
}

// Outside FB the answer is false, even when the Douyin banner reports a show. That banner clears
// `isLoaded` before the event, so a handler that calls `ADShow` again does not report twice: after
// one load, the first show triggers the event and a second does nothing until `OnADLoadOk` comes
// again.
template <typename T>
bool LogOnlyAdWrapper<T>::ADShow() {
  constexpr AdSdkType type = T::kTraits.type;
  if (T::kTraits.family == Family::FB) return CADManager<T>::ADShow();
  if (type == AdSdkType::WXBanner) isLoaded = false;
  if (type == AdSdkType::DYBanner && isLoaded) {
    isLoaded = false;
    OnADShow();
  }
  return false;
}

template <typename T>
bool LogOnlyAdWrapper<T>::HasCached() {
  return T::kTraits.family == Family::FB ? false : HasCachedAll();
}

// Within this class `isLoaded` becomes true only for the Douyin rewarded wrapper, in `ADLoad`, and
// for the WeChat and Douyin banners, in `OnADLoadOk`; the other wrappers answer false.
template <typename T>
bool LogOnlyAdWrapper<T>::HasCachedAll() {
  if (T::kTraits.family == Family::FB || T::kTraits.type == AdSdkType::DYInterstitial) return false;
  return isLoaded;
}

template <typename T>
void LogOnlyAdWrapper<T>::OnDestroy() {
  if (T::kTraits.type == AdSdkType::WXInterstitial || T::kTraits.type == AdSdkType::DYInterstitial)
    engine::log::Info("销毁插屏AD");
}

// The tables are static because the returned span only points at them. FB listens for `OnADClick`,
// the others for `OnADClicked`. A handler that takes the message goes in the fourth field, with
// null in the third.
template <typename T>
std::span<const AdCallback<T>> LogOnlyAdWrapper<T>::Callbacks() {
  using W = LogOnlyAdWrapper<T>;
  if constexpr (T::kTraits.family == Family::FB) {
    static const AdCallback<T> callbacks[] = {
        {"OnADLoadOk", "", &W::OnADLoadOk},     {"OnADLoadFail", "", nullptr, &W::OnADLoadFail},
        {"OnADShow", "", &W::OnADShow},         {"OnADClick", "", &W::OnADClicked},
        {"OnADComplete", "", &W::OnADComplete}, {"OnADClose", "", &W::OnADClose},
    };
    return callbacks;
  } else {
    // The Douyin rewarded close has an empty text here because `OnADClose` writes its own line
    // with the completion state.
    static const AdCallback<T> callbacks[] = {
        {"OnADLoadOk", "OnADLoadOk", &W::OnADLoadOk},
        {"OnADLoadFail", "", nullptr, &W::OnADLoadFail},
        {"OnADShow", "OnADShow", &W::OnADShow},
        {"OnADComplete", "OnADComplete", &W::OnADComplete},
        {"OnADClose", T::kTraits.type == AdSdkType::DYReward ? "" : "OnADClose", &W::OnADClose},
        {"OnADClicked", "OnADClicked", &W::OnADClicked},
    };
    return callbacks;
  }
}

template <typename T>
void LogOnlyAdWrapper<T>::OnADLoadOk() {
  constexpr LogOnlyTraits t = T::kTraits;
  ADMgr* m = ADMgr::Instance();
  if (t.family == Family::FB) {
    if (m) m->TriggerADLoadOk(t.type, "AD Load OK");
    return;
  }
  if (t.style == AdStyle::RewardVideo) return;
  // Set before the event, so a listener that asks `HasCached` at once gets true.
  if (t.style == AdStyle::Banner) isLoaded = true;
  if (m) m->TriggerADLoadOk(t.type, "ADVIDEO_LOAD_SUCCESS");
}

// FB reports and logs each failure. For the others the event depends on `reportLoadFail` and the
// log on `isDebug`, except that the WeChat banner logs an error in either case.
template <typename T>
void LogOnlyAdWrapper<T>::OnADLoadFail(const std::string& message) {
  constexpr LogOnlyTraits t = T::kTraits;
  ADMgr* m = ADMgr::Instance();
  if (t.family == Family::FB) {
    if (m) m->TriggerADLoadFail(t.type, "AD load Fail");
    engine::log::Info("{}load Fail：{}", this->gameObject().name(), message);
    return;
  }
  if (this->isDebug && t.type != AdSdkType::WXBanner) engine::log::Info("{}", message);
  if (m && this->reportLoadFail) m->TriggerADLoadFail(t.type, "ADVideoLoadFail");
  if (t.type == AdSdkType::WXBanner) engine::log::Error("Banner Load Fail{}", message);
}

template <typename T>
void LogOnlyAdWrapper<T>::OnADShow() {
  constexpr LogOnlyTraits t = T::kTraits;
  if (ADMgr* m = ADMgr::Instance()) m->TriggerADShow(t.type, t.family == Family::FB ? "AD Show" : "ADVIDEO_SHOW");
}

template <typename T>
void LogOnlyAdWrapper<T>::OnADComplete() {
  constexpr LogOnlyTraits t = T::kTraits;
  if (ADMgr* m = ADMgr::Instance()) m->TriggerADComplete(t.type, t.family == Family::FB ? "AD Complete" : "ADVideoComplete");
  if (t.family != Family::FB) this->m_IsCompleted = true;
}

// A completion is used up by the next close. Complete then close gives the close event, one
// `RequestReward` and a cleared flag; a second close, or a close without completion, gives the
// event alone. This holds for every WeChat and Douyin type, not just the rewarded ones.
template <typename T>
void LogOnlyAdWrapper<T>::OnADClose() {
  constexpr LogOnlyTraits t = T::kTraits;
  if (t.type == AdSdkType::DYReward && this->isDebug)
    engine::log::Info("from android/ios, OnADClose  m_IsCompleted:{}", this->m_IsCompleted ? "True" : "False");
  if (ADMgr* m = ADMgr::Instance()) m->TriggerADClose(t.type, t.family == Family::FB ? "AD Close" : "ADVIDEO_CLOSE");
  if (t.family != Family::FB && this->m_IsCompleted) {
    ADMgrListener::RequestReward(t.type);
    this->m_IsCompleted = false;
  }
}

// The header declares these instantiations `extern`, so a wrapper added there needs its line here
// or its members are missing at link time.
template class LogOnlyAdWrapper<FBReward>;
template class LogOnlyAdWrapper<FBInterstitial>;
template class LogOnlyAdWrapper<FBBanner>;
template class LogOnlyAdWrapper<WXReward>;
template class LogOnlyAdWrapper<WXInterstitial>;
template class LogOnlyAdWrapper<WXBanner>;
template class LogOnlyAdWrapper<DYReward>;
template class LogOnlyAdWrapper<DYInterstitial>;
template class LogOnlyAdWrapper<DYBanner>;
