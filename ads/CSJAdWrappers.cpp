/*
 * Passes load, show, readiness and close requests for six ad classes to one Java bridge class
 * through static calls, and reports the messages that come back to the ad manager. Bind has to run
 * first: it fills `bridge`, and while that is empty the requests do nothing or answer false. The
 * shared template bodies take their per-class differences from T::kTraits, and T::Callbacks() maps
 * message names to handlers. m_IsCompleted links a completion to the close after it, where the
 * reward is requested.
 */
#include "ads/CSJAdWrappers.h"

#include "ads/ADMgrListener.h"
#include "engine/core/Log.h"
#include "engine/services/KeyValueStore.h"

using Answer = CSJTraits::Answer;
using engine::JavaValue;

// False means that the activity lookup itself failed. An ok lookup without an activity, a missing
// bridge class and a failed bridge call all give true, so true does not mean that the SDK is
// bound. The other methods test `bridge` instead, which is set as soon as the class is found, even
// if enableDebug or bind then fails.
template <typename T>
bool CSJAdWrapper<T>::Bind() {
  this->isDebug = AdDebug::build;
  auto activity = engine::AndroidBridge::CurrentActivity();
  if (!activity.ok()) {
    engine::log::Error("[TTADMgr] the activity could not be reached: {}", activity.error());
    return false;
  }
  if (!activity.value()) return true;
  auto found = engine::AndroidJavaClass::Find(kBridgeClass);
  if (!found.ok()) {
    engine::log::Error("[TTADMgr] init sdk fail.");
    return true;
  }
  bridge = found.value();
  if (this->isDebug) {
    if (auto debug = bridge->template CallStatic<void>("enableDebug", this->isDebug, this->isDebug); !debug.ok()) {
      engine::log::Warn("[TTADMgr] init sdk fail: {}", debug.error());
      return true;
    }
  }
  // The key goes out at this moment, so SetAPPKEY has to come before InitSDK to take effect; the
  // slot id is read again at each load.
  auto bound = bridge->template CallStatic<void>("bind", activity.value().object(), appKey, T::kTraits.appName->Value());
  if (!bound.ok()) engine::log::Warn("[TTADMgr] init sdk fail: {}", bound.error());
  return true;
}

// The base step counts first, so the budget moves even when there is no bridge to load through.
// With retryMax 5, a fresh load sets 5 and goes ahead; retries bring it to 4, 3, 2 and 1 and still
// load, and the fifth retry reaches 0 and stops here.
template <typename T>
void CSJAdWrapper<T>::ADLoad(const std::string& user, bool retry) {
  CADManager<T>::ADLoad(user, retry);
  if (!this->CanLoad() || !bridge) return;
  const CSJTraits& t = T::kTraits;
  // The arguments have to fit the Java method named in t.load. loadWithUser is tested first
  // because the rewarded video sets both flags and needs the longest form.
  engine::Status loaded = t.loadWithUser ? bridge->template CallStatic<void>(t.load, this->posId, int32_t{2}, user)
                          : t.loadWithTwo ? bridge->template CallStatic<void>(t.load, this->posId, int32_t{2})
                                          : bridge->template CallStatic<void>(t.load, this->posId);
  // An ok status says that the call went through; whether an ad was loaded arrives separately, as
  // a message for Callbacks().
  if (loaded.ok()) return;
  if (t.guarded) engine::log::Info("{}ADLoad Error: {}", Name(), loaded.error());
  else engine::log::Error("{} {} failed: {}", Name(), t.load, loaded.error());
}

template <typename T>
bool CSJAdWrapper<T>::ADShow() {
  const CSJTraits& t = T::kTraits;
  // The base step clears m_IsCompleted, and its own false answer is dropped. The classes that skip
  // it are the ones that request rewards; Closed clears the flag for them.
  if (t.guarded) CADManager<T>::ADShow();
  if (!bridge) return false;
  auto shown = t.showWithEmptyText ? bridge->template CallStatic<JavaValue>(t.show, std::string())
                                   : bridge->template CallStatic<JavaValue>(t.show);
  if (!shown.ok()) {
    if (t.guarded) engine::log::Error("{} ADShow Error:{}", Name(), shown.error());
    else engine::log::Error("{} {} failed: {}", Name(), t.show, shown.error());
    return false;
  }
  if (t.answer == Answer::AlwaysTrue) return true;
  // A Boolean answer is taken as it is. An empty one (monostate) counts as shown, and a value of
  // another type, such as a number, as not shown.
  const bool* answer = std::get_if<bool>(&shown.value());
  const bool result = answer ? *answer : std::holds_alternative<std::monostate>(shown.value());
  if (t.answer == Answer::BoolLogged) engine::log::Info("{}", result ? "True" : "False");
  return result;
}

// The banner alone names a close call; for the other five classes this returns at once.
template <typename T>
void CSJAdWrapper<T>::ADClose() {
  if (T::kTraits.close.empty() || !bridge) return;
  if (auto closed = bridge->template CallStatic<void>(T::kTraits.close); !closed.ok())
    engine::log::Error("{} ADClose Error:{}", Name(), closed.error());
}

// No bridge and a failed query both read as no ad ready. HasCached forwards here, so the two
// agree.
template <typename T>
bool CSJAdWrapper<T>::HasCachedAll() {
  if (!bridge) return false;
  auto cached = bridge->template CallStatic<bool>(T::kTraits.cached);
  if (cached.ok()) return cached.value();
  if (T::kTraits.cachedError.empty()) engine::log::Error("{}[HasCachedAll] error: {}", Name(), cached.error());
  else engine::log::Error("{}{}", T::kTraits.cachedError, cached.error());
  return false;
}

// The manager hears of the close before the reward is requested. Clearing the flag afterwards
// keeps a second close without a new completion from requesting again, and a skip leaves the flag
// unset, so it earns nothing by itself.
template <typename T>
void CSJAdWrapper<T>::Closed() {
  if (ADMgr* m = Manager()) m->TriggerADClose(T::kTraits.type, "ADVIDEO_CLOSE");
  if (T::kTraits.requestsReward && this->m_IsCompleted) {
    ADMgrListener::RequestReward(T::kTraits.type);
    this->m_IsCompleted = false;
  }
}

// The template bodies above are visible in this .cpp alone, and the header declares these
// instantiations extern. A further class needs a line in both places to link.
template class CSJAdWrapper<CSJRewardADMgr>;
template class CSJAdWrapper<CSJFullscreenADMgr>;
template class CSJAdWrapper<CSJBannerADMgr>;
template class CSJAdWrapper<CSJInterstitialADMgr>;
template class CSJAdWrapper<CSJNewInterstitialADMgr>;
template class CSJAdWrapper<CSJNativeADMgr>;

// --- the six classes ---

const CSJTraits CSJRewardADMgr::kTraits{
    AdSdkType::CSJReward, AdStyle::RewardVideo, &AdSettings::kCSJRewardAppName, &AdSettings::kCSJRewardSlot,
    "loadAd", true, true, "showAd", true, Answer::Bool, "hasCachedFinished", "[CSJ Reward HasCachedAll] error: ", "",
    false, true, "", "ADVIDEO_SHOW", "ADVideoComplete", false};

std::span<const AdCallback<CSJRewardADMgr>> CSJRewardADMgr::Callbacks() {
  using W = CSJRewardADMgr;
  // The table is static because the returned span points into it. Entries are filled by position,
  // so a handler that takes text needs the nullptr before it. It sits in a member function because
  // the handlers are protected in the template.
  static const AdCallback<W> callbacks[] = {
      {"TTADLoadOk", "TTADLoadOk", &W::LoadOk},
      {"TTADLoadFail", "", nullptr, &W::LoadFail},
      {"TTADVideoShow", "TTADVideoShow", &W::Shown},
      {"TTADVideoComplete", "TTADVideoComplete", &W::Completed},
      {"TTADVideoSkip", "TTADVideoSkip", &W::Skipped},
      {"TTADVideoClose", "TTADVideoClose", &W::Closed},
  };
  return callbacks;
}

// The stored key turns 1 after a request that reached the bridge, and later runs then skip it. A
// failed request leaves it at 0, so the next InitSDK asks again.
void CSJRewardADMgr::InitSDK() {
  if (!Bind()) return;  // the activity could not be reached at all
  engine::KeyValueStore& store = engine::Store();
  if (store.GetInt(kPermissionKey, 0) != 0) return;
  if (RequestPermission() && !store.SetInt(kPermissionKey, 1))
    engine::log::Warn("[TTADMgr] the permission request was not recorded");
}

// Finds the activity and the class by itself, so it does not depend on Bind, and it replaces
// `bridge`. Unlike Bind it answers false when either is missing, which keeps InitSDK from
// recording a request that was not made.
bool CSJRewardADMgr::RequestPermission() {
  auto activity = engine::AndroidBridge::CurrentActivity();
  if (!activity.ok()) {
    engine::log::Error("[TTADMgr] the activity could not be reached: {}", activity.error());
    return false;
  }
  if (!activity.value()) return false;
  auto found = engine::AndroidJavaClass::Find(kBridgeClass);
  if (!found.ok()) {
    engine::log::Error("[TTADMgr] init sdk fail.");
    return false;
  }
  bridge = found.value();
  if (auto asked = bridge->CallStatic<void>("requestPermissionIfNecessary", activity.value().object()); !asked.ok()) {
    engine::log::Warn("[TTADMgr] init sdk fail: {}", asked.error());
    return false;
  }
  return true;
}

// A fixed loadFailMessage means that the manager gets "ADVideoLoadFail" for every failure and the
// bridge's own text is not passed on.
const CSJTraits CSJFullscreenADMgr::kTraits{
    AdSdkType::CSJFullscreen, AdStyle::FullScreenVideo, &AdSettings::kCSJAppName, &AdSettings::kCSJFullscreenSlot,
    "loadFullScreenAd", true, false, "showFullScreenAd", false, Answer::BoolLogged, "hasFullScreenCachedFinished",
    "[CSJ FullScreen HasCachedAll] error: ", "", false, true, "ADVideoLoadFail", "ADVIDEO_SHOW", "ADVideoComplete",
    false};

std::span<const AdCallback<CSJFullscreenADMgr>> CSJFullscreenADMgr::Callbacks() {
  using W = CSJFullscreenADMgr;
  static const AdCallback<W> callbacks[] = {
      {"TTFullADLoadOk", "TTFullADLoadOk", &W::LoadOk},
      {"TTFullADLoadFail", "", nullptr, &W::LoadFail},
      {"TTFullADVideoShow", "TTFullADVideoShow", &W::Shown},
      {"TTFullADVideoComplete", "TTFullADVideoComplete", &W::Completed},
      {"TTFullADVideoSkip", "TTFullADVideoSkip", &W::Skipped},
      {"TTFullADVideoClose", "TTFullADVideoClose", &W::Closed},
      {"TTFullADVideoClicked", "TTFullADVideoClicked", &W::Clicked},
  };
  return callbacks;
}

// With AlwaysTrue the show succeeds whenever the call itself does, whatever the bridge answers.
// The empty message texts do not suppress the show and complete events; they are sent with empty
// text.
const CSJTraits CSJBannerADMgr::kTraits{
    AdSdkType::CSJBanner, AdStyle::Banner, &AdSettings::kCSJAppName, &AdSettings::kCSJBannerSlot, "loadBanner", false,
    false, "showBanner", false, Answer::AlwaysTrue, "hasBannerCachedFinished", "", "closeBanner", true, false, "", "",
    "", true};

std::span<const AdCallback<CSJBannerADMgr>> CSJBannerADMgr::Callbacks() {
  using W = CSJBannerADMgr;
  static const AdCallback<W> callbacks[] = {
      {"OnADLoadOk", "OnADLoadOk", &W::LoadOk},
      {"OnADLoadFail", "", nullptr, &W::BannerLoadFail},
      {"OnADShow", "OnADShow", &W::Shown},
      {"OnADComplete", "OnADComplete", &W::Completed},
      {"OnADClose", "OnADClose", &W::Closed},
      {"OnADClicked", "OnADClicked", &W::Clicked},
  };
  return callbacks;
}

// The table gives this message no log name, so the failure text is printed here, in debug builds.
// LoadFail then passes the same text on, as the banner has no fixed failure message.
void CSJBannerADMgr::BannerLoadFail(const std::string& message) {
  if (isDebug) engine::log::Info("{}", message);
  LoadFail(message);
}

const CSJTraits CSJInterstitialADMgr::kTraits{
    AdSdkType::CSJInterstitial, AdStyle::Interstitial, &AdSettings::kCSJAppName, &AdSettings::kCSJInterstitialSlot,
    "loadInteraction", false, false, "showInteractionAd", false, Answer::Bool, "hasInteractionFinished",
    "[CSJ Interaction HasCachedAll] error: ", "", true, false, "ADVideoLoadFail", "", "ADVideoComplete", true};

std::span<const AdCallback<CSJInterstitialADMgr>> CSJInterstitialADMgr::Callbacks() {
  using W = CSJInterstitialADMgr;
  // The name is what the bridge sends and has to match exactly; the second text is merely what the
  // debug line prints. "TTInterADVideoShow", for example, is logged as "TTInteractionShowed".
  static const AdCallback<W> callbacks[] = {
      {"OnADLoadOk", "OnADLoadOk", &W::LoadOk},
      {"TTInterADLoadFail", "", nullptr, &W::LoadFail},
      {"TTInterADVideoShow", "TTInteractionShowed", &W::Shown},
      {"TTInterADVideoComplete", "TTInterADVideoComplete", &W::Completed},
      {"OnADClose", "TTInteractionClosed", &W::Closed},
      {"TTInterADVideoClicked", "TTFullADVideoClicked", &W::Clicked},
  };
  return callbacks;
}

const CSJTraits CSJNewInterstitialADMgr::kTraits{
    AdSdkType::CSJNewInterstitial, AdStyle::Interstitial, &AdSettings::kCSJAppName,
    &AdSettings::kCSJNewInterstitialSlot, "loadNewInteraction", true, false, "showNewInteractionAd", false,
    Answer::BoolLogged, "hasNewInteractionCachedFinished", "[CSJ NewInteraction HasCachedAll] error: ", "", false,
    true, "ADVideoLoadFail", "ADVIDEO_SHOW", "ADVideoComplete", false};

std::span<const AdCallback<CSJNewInterstitialADMgr>> CSJNewInterstitialADMgr::Callbacks() {
  using W = CSJNewInterstitialADMgr;
  static const AdCallback<W> callbacks[] = {
      {"TTNewInterADLoadOk", "TTNewInterADLoadOk", &W::LoadOk},
      {"TTNewInterADLoadFail", "", nullptr, &W::LoadFail},
      {"TTNewInterADVideoShow", "TTNewInterADVideoShow", &W::Shown},
      {"TTNewInterADVideoComplete", "TTNewInterADVideoComplete", &W::Completed},
      {"TTNewInterADVideoSkip", "TTNewInterADVideoSkip", &W::Skipped},
      {"TTNewInterADVideoClose", "TTNewInterADVideoClose", &W::Closed},
      {"TTNewInterADVideoClicked", "TTNewInterADVideoClicked", &W::Clicked},
  };
  return callbacks;
}

const CSJTraits CSJNativeADMgr::kTraits{
    AdSdkType::CSJNative, AdStyle::Native, &AdSettings::kCSJAppName, &AdSettings::kCSJNativeSlot, "loadNativeAd",
    false, false, "ShowNativeAD", false, Answer::AlwaysTrue, "hasNativeCached", "", "", true, false, "", "", "", true};

std::span<const AdCallback<CSJNativeADMgr>> CSJNativeADMgr::Callbacks() {
  using W = CSJNativeADMgr;
  // The banner uses these same names. They do not collide, because the Java side addresses a scene
  // object named after the class, and each class searches its own table.
  static const AdCallback<W> callbacks[] = {
      {"OnADLoadOk", "OnADLoadOk", &W::LoadOk},
      {"OnADLoadFail", "", nullptr, &W::NativeLoadFail},
      {"OnADShow", "OnADShow", &W::Shown},
      {"OnADComplete", "OnADComplete", &W::Completed},
      {"OnADClose", "OnADClose", &W::Closed},
      {"OnADClicked", "OnADClicked", &W::Clicked},
  };
  return callbacks;
}

// The error is logged in release builds too, and even when reportLoadFail keeps LoadFail from
// telling the manager.
void CSJNativeADMgr::NativeLoadFail(const std::string& message) {
  LoadFail(message);
  engine::log::Error("CSJ Express Load Faill :{}", message);
}
