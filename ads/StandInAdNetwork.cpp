/*
 * Answers the bridge calls of several ad networks from static tables and plays the ads as small
 * state machines. A call enters through a registered bridge class, which passes its family index
 * to the installed network; Invoke finds the table row and changes that row's slot. Loads finish
 * and full-screen ads run out later, in Tick, which the panel component calls every frame. Each
 * outcome goes back as a message named in the row. Install must come before bridge calls can be
 * answered, and a bind before loads. One installed network is shared by the bridge classes, the
 * panel and the close button.
 */
#include "ads/StandInAdNetwork.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <fmt/format.h>

#include "ads/AdSettings.h"
#include "ads/StandInGoogleAds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"

// One row describes one ad placement. Rows are filled by position and most fields are strings, so
// a name put one column too far still compiles and turns up later as a wrong call or callback.
struct StandInAdNetwork::Format {
  std::string_view object;
  const AdSetting* slot;  // null: any slot id
  // The calls and their arguments: 's' text, 'i' int, 'b' boolean, 'o' an object or null. An empty
  // load: the network loads at the show call, whose first argument is the slot id.
  std::string_view load, loadArgs, show, showArgs, cached, close;
  // The callbacks; an empty name is one the network does not send. Without a show-failure
  // callback a failed display is reported as a failed load.
  std::string_view loadOk, loadFail, shown, complete, skip, closed, showFail;
  // Full-screen ads end by themselves in Tick, count as covering the screen and ignore a new load
  // while showing. The others stay up until a close call or a replacing load changes the slot.
  bool fullScreen;
  // A zero-based index into the load's arguments, which must be an 's' in loadArgs: with "sis" and
  // 2, the third argument is recorded in rewardUsers.
  int userArg;  // the load's user text among its arguments; -1 for none
  // A second wrapper that plays this same slot and hears its callbacks too.
  std::string_view twin = {};
};

// One bridge class with its rows. The spans own nothing, so the key lists and tables they point to
// must be static arrays.
struct StandInAdNetwork::Family {
  std::string_view bridgeClass;
  std::string_view bind, bindArgs;
  std::span<const AdSetting* const> appKeys;  // empty: any key
  std::span<const Format> formats;
  // One readiness query for the whole network (empty: none).
  std::string_view networkCached;
  // The show calls answer whether they showed; the others answer nothing and report a refused show
  // through the callbacks.
  bool answersShow;
};

namespace {

using Format = StandInAdNetwork::Format;
using Family = StandInAdNetwork::Family;
using namespace AdSettings;

// Reading the first row: loadAd takes text, int, text; showAd takes one text, which is checked for
// its kind but not read; hasCachedFinished tells readiness; there is no close call. Then come the
// seven callbacks, the last of them empty, so a failed display goes out as TTADLoadFail.
constexpr Format kCSJ[] = {
    {"CSJRewardADMgr", &kCSJRewardSlot, "loadAd", "sis", "showAd", "s", "hasCachedFinished", "", "TTADLoadOk",
     "TTADLoadFail", "TTADVideoShow", "TTADVideoComplete", "TTADVideoSkip", "TTADVideoClose", "", true, 2},
    {"CSJFullscreenADMgr", &kCSJFullscreenSlot, "loadFullScreenAd", "si", "showFullScreenAd", "",
     "hasFullScreenCachedFinished", "", "TTFullADLoadOk", "TTFullADLoadFail", "TTFullADVideoShow",
     "TTFullADVideoComplete", "TTFullADVideoSkip", "TTFullADVideoClose", "", true, -1},
    {"CSJBannerADMgr", &kCSJBannerSlot, "loadBanner", "s", "showBanner", "", "hasBannerCachedFinished", "closeBanner",
     "OnADLoadOk", "OnADLoadFail", "OnADShow", "OnADComplete", "", "OnADClose", "", false, -1},
    {"CSJInterstitialADMgr", &kCSJInterstitialSlot, "loadInteraction", "s", "showInteractionAd", "",
     "hasInteractionFinished", "", "OnADLoadOk", "TTInterADLoadFail", "TTInterADVideoShow", "TTInterADVideoComplete",
     "", "OnADClose", "", true, -1},
    {"CSJNewInterstitialADMgr", &kCSJNewInterstitialSlot, "loadNewInteraction", "si", "showNewInteractionAd", "",
     "hasNewInteractionCachedFinished", "", "TTNewInterADLoadOk", "TTNewInterADLoadFail", "TTNewInterADVideoShow",
     "TTNewInterADVideoComplete", "TTNewInterADVideoSkip", "TTNewInterADVideoClose", "", true, -1},
    {"CSJNativeADMgr", &kCSJNativeSlot, "loadNativeAd", "s", "ShowNativeAD", "", "hasNativeCached", "", "OnADLoadOk",
     "OnADLoadFail", "OnADShow", "OnADComplete", "", "OnADClose", "", false, -1},
};
// Null slots make any slot id fill. The interstitial and banner rows have no load callbacks, so
// the result of a load shows in the readiness query, or in a show that sends the show-failure
// callback with "no ad is ready".
constexpr Format kMetaAd[] = {
    {"MetaAdVideoADMgr", nullptr, "adLoadVideoAd", "s", "adShowVideoAd", "", "hasVideoAdCachedFinished", "",
     "MetaAdVideoAdLoaded", "MetaAdVideoAdFailed", "MetaAdVideoAdShow", "MetaAdVideoAdComplete", "MetaAdVideoAdSkiped",
     "MetaAdVideoAdClosed", "", true, -1},
    {"MetaAdFullscreenMgr", nullptr, "adLoadFullAd", "s", "adShowFullAd", "", "hasFullAdCachedFinished", "",
     "MetaAdFullAdLoaded", "MetaAdFullAdFailed", "MetaAdFullAdShow", "MetaAdVideoAdComplete", "MetaAdFullAdSkip",
     "MetaAdFullAdClosed", "", true, -1},
    {"MetaAdInterstitialADMgr", nullptr, "adLoadInterAd", "s", "adShowInterAd", "", "hasInterAdCachedFinished", "", "",
     "", "MetaAdInterAdShow", "", "", "MetaAdInterAdClosed", "MetaAdInterAdShowFail", true, -1},
    {"MetaAdBannerADMgr", nullptr, "adLoadBannerAd", "s", "adShowBannerAd", "", "hasBannerAdCachedFinished", "", "", "",
     "MetaAdBannerAdShow", "", "", "MetaAdBannerAdClosed", "MetaAdBannerAdShowFail", false, -1},
};
// The load column is empty, so these show calls take the slot id and start the load themselves.
// The three rows share callback names; the object name alone decides which wrapper hears them.
constexpr Format kKS[] = {
    {"KSRewardADMgr", nullptr, "", "", "LoadRewardAd", "s", "", "", "OnADLoadOk", "OnADLoadFail", "OnADShow",
     "OnADComplete", "OnADSkip", "OnADClose", "", true, -1},
    {"KSInterstitialADMgr", nullptr, "", "", "LoadInterAd", "s", "", "", "OnADLoadOk", "OnADLoadFail", "OnADShow",
     "OnADComplete", "OnADSkip", "OnADClose", "", true, -1},
    {"KSFullScreenADMgr", nullptr, "", "", "LoadFullScreen", "s", "", "", "OnADLoadOk", "OnADLoadFail", "OnADShow",
     "OnADComplete", "OnADSkip", "OnADClose", "", true, -1},
};
// The banner row has no show-failure callback, unlike the two above it, so a refused banner show
// reaches its wrapper as OnADLoadFail.
constexpr Format kAdUnion[] = {
    {"ADUnionVideoADMgr", &kAdUnionVideoSlot, "adLoadVideoAd", "s", "adShowVideoAd", "", "hasVideoAdCachedFinished", "",
     "AdUnionVideoAdLoaded", "AdUnionVideoAdFailed", "AdUnionVideoAdShow", "AdUnionVideoAdComplete", "",
     "AdUnionVideoAdClosed", "AdUnionVideoAdShowFail", true, -1},
    {"ADUnionInterstitialADMgr", &kAdUnionInterstitialSlot, "adLoadInterstitialAd", "s", "adShowInterstitialAd", "",
     "hasInterstitialCachedFinished", "", "AdInterstitialLoaded", "AdInterstitialLoadFailed", "AdInterstitialShow",
     "AdInterstitialComplete", "", "AdInterstitialClosed", "AdInterstitialShowFail", true, -1},
    {"ADUnionBannerADMgr", &kAdUnionBannerSlot, "adLoadBanner", "s", "adShowBanner", "", "hasBannerCachedFinished", "",
     "OnADLoadOk", "OnADLoadFail", "OnADShow", "OnADComplete", "", "OnADClose", "", false, -1},
};
// The interstitial and the full-screen wrapper share the bridge's interstitial and both hear its
// callbacks.
constexpr Format kGDT[] = {
    {"GDTRewardADMgr", nullptr, "loadRewardAd", "ss", "showRewardAd", "", "hasCachedFinished", "", "OnADLoadOk",
     "OnADLoadFail", "OnADShow", "OnADComplete", "OnADSkip", "OnADClose", "", true, 1},
    {"GDTInterADMgr", nullptr, "loadInter", "s", "showInter", "", "hasInterCachedFinished", "", "OnADLoadOk",
     "OnADLoadFail", "OnADShow", "OnADComplete", "", "OnADClose", "", true, -1, "GDTFullScreenADMgr"},
    {"GDTBannerADMgr", nullptr, "loadBanner", "s", "showBanner", "", "hasBannerCachedFinished", "closeBanner",
     "OnADLoadOk", "OnADLoadFail", "OnADShow", "OnADComplete", "", "OnADClose", "", false, -1},
};
// Three of these rows send nothing when the ad appears or completes; their wrappers hear the load
// result and the close.
constexpr Format kHuawei[] = {
    {"HuaweiRewardADMgr", nullptr, "loadRewardAd", "s", "showReward", "", "hasVideoCache", "", "LoadOk", "LoadFail",
     "OnShow", "OnComplete", "", "OnClose", "", true, -1},
    {"HuaweiInterstitialADMgr", nullptr, "loadInterAd", "s", "showInter", "", "hasInterstitialCache", "", "LoadOk",
     "LoadFail", "", "", "", "OnClose", "", true, -1},
    {"HuaweiBannerADMgr", nullptr, "loadBanner", "s", "showBanner", "", "hasBannerCache", "", "LoadOk", "LoadFail", "",
     "", "", "OnClose", "", false, -1},
    {"HuaweiSplashADMgr", nullptr, "loadSplashAd", "s", "showSplash", "", "hasSplashCache", "", "LoadOk", "LoadFail",
     "", "", "", "OnClose", "", true, -1},
};
// Also loads at the show call. The 'b' of the "sb" rows is checked for its kind and not read. The
// splash row has neither a load-success nor a show-failure callback, so a failed load and a failed
// display both arrive as OnAdLoadError.
constexpr Format kXiaomi[] = {
    {"XMVideoADMgr", nullptr, "", "", "LoadReward", "s", "", "", "OnAdLoadOk", "OnAdLoadError", "OnAdShow",
     "OnAdReward", "OnAdSkipped", "OnAdClosed", "OnAdShowFail", true, -1},
    {"XMInterstitialADMgr", nullptr, "", "", "LoadInter", "sb", "", "", "OnAdLoadOk", "OnAdLoadError", "OnAdShow",
     "OnAdComplete", "OnAdSkipped", "OnAdClosed", "OnAdShowFail", true, -1},
    {"XMBannerADMgr", nullptr, "", "", "LoadBannerAd", "s", "", "", "OnAdLoadOk", "OnAdLoadError", "OnAdShow",
     "OnAdComplete", "OnAdSkipped", "OnAdClosed", "OnAdShowFail", false, -1},
    {"XMNativeADMgr", nullptr, "", "", "LoadNativeAd", "s", "", "", "OnAdLoadOk", "OnAdLoadError", "OnAdShow", "", "",
     "", "OnAdError", false, -1},
    {"XMSplashADMgr", nullptr, "", "", "LoadSplash", "s", "", "", "", "OnAdLoadError", "OnAdShow", "", "OnAdSkipped",
     "OnAdClosed", "", true, -1},
    {"XMFullScreenADMgr", nullptr, "", "", "LoadFullScreen", "sb", "", "", "OnAdLoadOk", "OnAdLoadError", "OnAdShow",
     "OnAdComplete", "OnAdSkipped", "OnAdClosed", "OnAdShowFail", true, -1},
};
// Both rows check the slot id against a setting, and only the rewarded load carries a user text.
constexpr Format kLG[] = {
    {"LGRewardADMgr", &kLGRewardSlot, "loadVideoAd", "sis", "showVideoAd", "", "hasVideoCachedFinished", "",
     "OnADLoadOk", "OnADLoadFail", "OnADShow", "OnADComplete", "OnADSkiped", "OnADClose", "", true, 2},
    {"LGFullscreenADMgr", &kLGFullscreenSlot, "loadFullScreenAd", "si", "showFullScreenAd", "",
     "hasFullScreenCachedFinished", "", "OnADLoadOk", "OnADLoadFail", "OnADShow", "OnADComplete", "OnADSkiped",
     "OnADClose", "", true, -1},
};

// Named arrays rather than lists written inside kFamilies, because a span needs storage that
// outlives it.
constexpr const AdSetting* kCSJKeys[] = {&kCSJAppKey};
constexpr const AdSetting* kMetaAdKeys[] = {&kMetaAdAppKey};
constexpr const AdSetting* kAdUnionKeys[] = {&kAdUnionAppKey};
// Any one of the four keys binds the class, and that single bind serves all four formats.
constexpr const AdSetting* kHuaweiKeys[] = {&kHuaweiRewardAppKey, &kHuaweiInterstitialAppKey, &kHuaweiBannerAppKey,
                                            &kHuaweiSplashAppKey};
constexpr const AdSetting* kLGKeys[] = {&kLGConfig};

// The position in this table is the family's identity: FamilyClass, Place and bound_ store it, and
// Invoke gives index 0 the permission call. The first entry must therefore stay first; new
// families can go at the end. Empty braces for the keys accept any key.
constexpr Family kFamilies[] = {
    {StandInAdNetwork::kClassName, "bind", "oss", kCSJKeys, kCSJ, "", true},
    {"com.qvx.metaad.MetaAdBridge", "bind", "os", kMetaAdKeys, kMetaAd, "", false},
    {"com.qvx.kssdk.KSADBridge", "bind", "os", {}, kKS, "hasCachedFinished", false},
    {"com.qvx.adunion.AdUnionBridge", "bind", "os", kAdUnionKeys, kAdUnion, "", false},
    {"com.vorn.gdtsdkbridge.GDTADBridge", "bind", "oss", {}, kGDT, "", false},
    {"com.qvx.hwad.HuaweiADBridge", "bind", "osb", kHuaweiKeys, kHuawei, "", false},
    {"com.qvx.xiaomiad.XiaoMiADBridge", "Init", "oss", {}, kXiaomi, "", false},
    {"com.tessaly.lgsdkbridge.LGSdkBridge", "bind", "oss", kLGKeys, kLG, "", true},
};

// One bridge class on the Java side, played by the installed network.
class FamilyClass : public engine::JavaClass {
 public:
  // Keeps the index and not a network pointer, so the object never refers to a network that has
  // been replaced.
  explicit FamilyClass(size_t family) : family_(family) {}
  engine::JavaResult InvokeStatic(std::string_view method, engine::JavaArgs args) override;

 private:
  size_t family_;
};

// Holds the single installed network. The static lives inside the function, so it is constructed
// on first use, whatever the order in which other globals start.
std::shared_ptr<StandInAdNetwork>& Installed() {
  static std::shared_ptr<StandInAdNetwork> network;
  return network;
}
// The object that carries the panel component, remembered so that Uninstall can destroy it.
engine::Ref<engine::GameObject>& Driver() {
  static engine::Ref<engine::GameObject> driver;
  return driver;
}

// Looks the network up at every call. With none installed the answer is the same as for an unknown
// method.
engine::JavaResult FamilyClass::InvokeStatic(std::string_view method, engine::JavaArgs args) {
  StandInAdNetwork* network = Installed().get();
  if (!network) return engine::NoSuchMethod(kFamilies[family_].bridgeClass, method);
  return network->Invoke(family_, method, args);
}

// The clock behind readyAt, skipAt and endsAt. The time given to Tick is compared with these, so
// it must come from the same clock.
double Now() { return engine::Time::realtimeSinceStartup(); }

engine::JavaResult Answer(bool value) { return engine::JavaResult::Ok(value); }
// The result of a void method: success without a value, which is different from answering false.
engine::JavaResult Nothing() { return engine::JavaResult::Ok(std::monostate{}); }
engine::JavaResult BadArguments(std::string_view method) {
  return engine::JavaResult::Fail("java.lang.IllegalArgumentException: " + std::string(method));
}

// Whether the arguments are of the kinds the pattern lists, in order.
bool Matches(engine::JavaArgs args, std::string_view pattern) {
  // The count must match exactly, so there are no optional arguments: a two-argument call fails
  // against "oss".
  if (args.size() != pattern.size()) return false;
  for (size_t i = 0; i < args.size(); ++i) {
    const engine::JavaValue& v = args[i];
    // Any letter other than 's', 'i' and 'b' falls to the last case, which takes an object or an
    // empty value, the form a null has here. Callers rely on a true result before they use
    // std::get on the arguments, which would throw on the wrong kind.
    const bool ok = pattern[i] == 's'   ? std::holds_alternative<std::string>(v)
                    : pattern[i] == 'i' ? std::holds_alternative<int32_t>(v)
                    : pattern[i] == 'b' ? std::holds_alternative<bool>(v)
                                        : std::holds_alternative<std::shared_ptr<engine::JavaObject>>(v) ||
                                              std::holds_alternative<std::monostate>(v);
    if (!ok) return false;
  }
  return true;
}

// Reads the settings at the time of the bind, and one matching key is enough.
bool KnownKey(const Family& family, const std::string& key) {
  if (family.appKeys.empty()) return true;
  return std::any_of(family.appKeys.begin(), family.appKeys.end(), [&](const AdSetting* s) { return s->Value() == key; });
}

}  // namespace

StandInAdNetwork& StandInAdNetwork::Install(Script script) {
  // Clears the earlier network first. Done later, it would unregister the classes and destroy the
  // driver made below.
  Uninstall();
  auto network = std::make_shared<StandInAdNetwork>();
  network->script = script;
  // The slots must exist before the bridge classes are registered, since Invoke indexes them
  // without a check.
  network->Build();
  Installed() = network;
  for (size_t i = 0; i < std::size(kFamilies); ++i)
    engine::AndroidBridge::Register(std::string(kFamilies[i].bridgeClass), std::make_shared<FamilyClass>(i));
  // The driver carries the component whose Update calls Tick. It has to survive scene changes, or
  // pending loads would never finish and ads would never end.
  engine::GameObject& driver = engine::GameObject::Create("StandInAdNetwork");
  driver.AddComponent<StandInAdPanel>();
  engine::SceneManager::DontDestroyOnLoad(driver);
  Driver() = &driver;
  return *network;
}

// The default script fills after 0.5 s, plays for 3 s, watches to the end and draws no panel.
StandInAdNetwork& StandInAdNetwork::Install() { return Install(Script{}); }

StandInAdNetwork* StandInAdNetwork::Current() { return Installed().get(); }

// Can be called with nothing installed. The driver goes first, so its panel component is no longer
// there to tick while the classes are unregistered and the network is released.
void StandInAdNetwork::Uninstall() {
  if (engine::GameObject* driver = Driver().get()) engine::DestroyImmediate(driver);
  Driver().reset();
  if (Installed()) {
    for (const Family& family : kFamilies) engine::AndroidBridge::Unregister(family.bridgeClass);
    StandInGoogleAds::Reset();
  }
  Installed().reset();
}

// Flattens the tables so that one index names the same ad in places_ and slots_. The first
// family's six rows take 0 to 5, the next family's four take 6 to 9, and so on. The stored
// pointers stay valid because the tables are static.
void StandInAdNetwork::Build() {
  for (size_t f = 0; f < std::size(kFamilies); ++f)
    for (const Format& format : kFamilies[f].formats) places_.push_back({f, &format});
  slots_.assign(places_.size(), Slot{});
  bound_.assign(std::size(kFamilies), false);
}

// A class name that is not in the table counts as not bound.
bool StandInAdNetwork::Bound(std::string_view bridgeClass) const {
  for (size_t f = 0; f < std::size(kFamilies); ++f)
    if (kFamilies[f].bridgeClass == bridgeClass) return bound_[f];
  return false;
}

// Banners and native ads are left out, since they do not cover the screen and must not raise the
// panel.
bool StandInAdNetwork::Showing() const {
  for (size_t i = 0; i < slots_.size(); ++i)
    if (places_[i].format->fullScreen && slots_[i].state == State::Showing) return true;
  return StandInGoogleAds::Showing();
}

// Held at zero because an ad stays in Showing until the next Tick, which can come after endsAt.
double StandInAdNetwork::SecondsLeft() const {
  for (size_t i = 0; i < slots_.size(); ++i)
    if (places_[i].format->fullScreen && slots_[i].state == State::Showing) return std::max(0.0, slots_[i].endsAt - Now());
  return StandInGoogleAds::SecondsLeft();
}

// Ends every full-screen ad on screen as not completed, so the wrappers hear the close and not the
// completion.
void StandInAdNetwork::CloseShowing() {
  for (size_t i = 0; i < slots_.size(); ++i)
    if (places_[i].format->fullScreen && slots_[i].state == State::Showing) End(i, false);
  StandInGoogleAds::CloseShowing();
}

// An empty name means the network has no such callback, so callers can pass a row's field without
// checking it. With a twin the message goes to two objects: the GDT interstitial row reaches
// GDTInterADMgr, then GDTFullScreenADMgr.
void StandInAdNetwork::Send(size_t slot, std::string_view callback) const {
  if (callback.empty()) return;
  const Format& f = *places_[slot].format;
  for (std::string_view object : {f.object, f.twin})
    if (!object.empty())
      engine::AndroidBridge::SendMessage(std::string(object), std::string(callback));
}
// The same delivery for callbacks that carry a text, which here are the failures with their
// reason.
void StandInAdNetwork::Send(size_t slot, std::string_view callback, std::string argument) const {
  if (callback.empty()) return;
  const Format& f = *places_[slot].format;
  for (std::string_view object : {f.object, f.twin})
    if (!object.empty())
      engine::AndroidBridge::SendMessage(std::string(object), std::string(callback), argument);
}

// Does nothing unless the slot is showing, so an ad cannot report its close twice. Completion is
// sent before the close, so a wrapper knows whether the ad was completed by the time it hears of
// the close.
void StandInAdNetwork::End(size_t slot, bool completed) {
  Slot& s = slots_[slot];
  if (s.state != State::Showing) return;
  // Emptied before the callbacks, so a handler that loads the next ad straight away is not turned
  // down as still showing.
  s.state = State::Empty;
  if (completed) Send(slot, places_[slot].format->complete);
  Send(slot, places_[slot].format->closed);
}

// The caller has already checked that an ad is there to play. The end time is set for banners too,
// but Tick acts on it for full-screen ads alone.
void StandInAdNetwork::Play(size_t slot) {
  Slot& s = slots_[slot];
  s.state = State::Showing;
  s.endsAt = Now() + script.lengthSeconds;
  // A skip comes after one second, or halfway through a short ad: a length of 3 gives 1.0, a
  // length of 1 gives 0.5.
  s.skipAt = Now() + std::min(1.0, script.lengthSeconds / 2.0);
  Send(slot, places_[slot].format->shown);
}

// A show that came to nothing: the show-failure callback, or the failed load of a network without one.
void StandInAdNetwork::Refused(size_t slot, std::string message) {
  const Format& f = *places_[slot].format;
  Send(slot, f.showFail.empty() ? f.loadFail : f.showFail, std::move(message));
}

// Moves each slot by at most one step per pass: a slot that starts playing here is not tested for
// its end until the next Tick. Even a latency of zero therefore reports its load from a Tick and
// not from inside the load call.
void StandInAdNetwork::Tick(double now) {
  StandInGoogleAds::Tick(now);
  for (size_t i = 0; i < slots_.size(); ++i) {
    Slot& slot = slots_[i];
    const Format& f = *places_[i].format;
    if (slot.state == State::Loading && now >= slot.readyAt) {
      if (slot.loadFails) {
        slot.state = State::Empty;
        Send(i, f.loadFail, slot.loadError);
      } else {
        // Set before the load callback, so a handler that asks for readiness or shows the ad at
        // once finds it ready.
        slot.state = State::Ready;
        Send(i, f.loadOk);
        // Set by networks that load at the show call; they go straight from loaded to playing, or
        // to the failed display the script asks for.
        if (slot.playWhenReady) {
          slot.playWhenReady = false;
          if (script.viewer == Viewer::FailToDisplay) {
            slot.state = State::Empty;
            Refused(i, "the ad could not be displayed");
          } else {
            Play(i);
          }
        }
      }
    } else if (slot.state == State::Showing && f.fullScreen) {
      // The viewer is read at every Tick, so changing the script affects an ad already on screen.
      // A viewer set to skip sends the skip callback, if the row has one, and then the close
      // without completion.
      if (script.viewer == Viewer::CloseEarly) {
        End(i, false);
      } else if (script.viewer == Viewer::Skip && now >= slot.skipAt) {
        Send(i, f.skip);
        End(i, false);
      } else if (now >= slot.endsAt) {
        End(i, true);
      }
    }
  }
}

// Tries the calls common to a network first, then the rows of its family. The first row with a
// matching name wins, so call names must be unique within a family. Arguments are checked before
// they are read.
engine::JavaResult StandInAdNetwork::Invoke(size_t familyIndex, std::string_view method, engine::JavaArgs args) {
  const Family& family = kFamilies[familyIndex];
  // Recorded before any check, so calls that are refused or unknown appear in both lists too.
  calls.emplace_back(method);
  received.push_back({std::string(family.bridgeClass), std::string(method), {args.begin(), args.end()}});
  if (method == "enableDebug") {
    if (!Matches(args, "bb")) return BadArguments(method);
    debugMode = std::get<bool>(args[0]);
    return Nothing();
  }
  if (method == family.bind) {
    if (!Matches(args, family.bindArgs)) return BadArguments(method);
    // The key is the second argument in every bind pattern. An unknown key leaves the bound flags
    // as they were.
    if (!KnownKey(family, std::get<std::string>(args[1])))
      return engine::JavaResult::Fail(fmt::format("{}.BindException: unknown application key",
                                                  family.bridgeClass.substr(0, family.bridgeClass.rfind('.'))));
    bound = true;
    bound_[familyIndex] = true;
    boundClasses.emplace_back(family.bridgeClass);
    // The third argument is a name only in the "oss" patterns; with "osb" it is a boolean and
    // nothing is recorded.
    if (args.size() == 3 && std::holds_alternative<std::string>(args[2]))
      boundAppNames.push_back(std::get<std::string>(args[2]));
    return Nothing();
  }
  if (familyIndex == 0 && method == "requestPermissionIfNecessary") {
    if (args.size() != 1) return BadArguments(method);
    permissionAsked = true;
    return Answer(script.permissionGranted);
  }
  // True as soon as one slot of this family is ready, whichever format it belongs to.
  if (!family.networkCached.empty() && method == family.networkCached) {
    for (size_t i = 0; i < slots_.size(); ++i)
      if (places_[i].family == familyIndex && slots_[i].state == State::Ready) return Answer(true);
    return Answer(false);
  }
  for (size_t i = 0; i < places_.size(); ++i) {
    if (places_[i].family != familyIndex) continue;
    const Format& f = *places_[i].format;
    // The load name is tested for being empty because rows that load at the show call have none.
    // The show name needs no such test, as every row has one.
    if (!f.load.empty() && method == f.load) {
      if (!Matches(args, f.loadArgs)) return BadArguments(method);
      return Load(i, args);
    }
    if (method == f.show) {
      if (!Matches(args, f.showArgs)) return BadArguments(method);
      return Show(i, args);
    }
    if (!f.cached.empty() && method == f.cached) return Answer(slots_[i].state == State::Ready);
    if (!f.close.empty() && method == f.close) {
      // Closing applies to an ad on screen; a slot that is empty, loading or ready keeps its state
      // and sends nothing. No completion is reported.
      if (slots_[i].state == State::Showing) {
        slots_[i].state = State::Empty;
        Send(i, f.closed);
      }
      return Nothing();
    }
  }
  return engine::NoSuchMethod(family.bridgeClass, method);
}

// Only starts the load; Tick reports the result. A load before the bind fails as a Java exception,
// without a callback.
engine::JavaResult StandInAdNetwork::Load(size_t slot, engine::JavaArgs args) {
  const Format& f = *places_[slot].format;
  if (!bound_[places_[slot].family])
    return engine::JavaResult::Fail("java.lang.IllegalStateException: the network is not bound");
  const std::string& posId = std::get<std::string>(args[0]);
  // Recorded before the state check, so a load that is then ignored still adds its user text.
  if (f.userArg >= 0) rewardUsers.push_back(std::get<std::string>(args[static_cast<size_t>(f.userArg)]));
  Slot& s = slots_[slot];
  // Loading, ready or on screen already; a banner on screen loads the one that replaces it.
  if (s.state != State::Empty && !(s.state == State::Showing && !f.fullScreen)) return Nothing();
  s.state = State::Loading;
  s.playWhenReady = false;
  s.readyAt = Now() + script.latencySeconds;
  // Success or failure is fixed now, so a later change to the script's fill does not touch a load
  // under way. It fails when the script gives no fill, or when the row names a setting and the id
  // differs from it.
  s.loadFails = !script.fill || (f.slot && posId != f.slot->Value());
  // Filled in even when the load will succeed; it is read only when loadFails is set.
  s.loadError = !script.fill ? "no fill" : fmt::format("unknown slot id {}", posId);
  return Nothing();
}

// Two ways through: rows without a load call start a load here and play from Tick, while the
// others play at once if an ad is ready.
engine::JavaResult StandInAdNetwork::Show(size_t slot, engine::JavaArgs args) {
  const Format& f = *places_[slot].format;
  const Family& family = kFamilies[places_[slot].family];
  Slot& s = slots_[slot];
  if (f.load.empty()) {
    // The show call loads the slot it names and plays what it gets.
    if (!bound_[places_[slot].family])
      return engine::JavaResult::Fail("java.lang.IllegalStateException: the network is not bound");
    // A second show during the load or the ad is dropped without a callback, so one ad is not
    // started twice.
    if (s.state == State::Loading || s.state == State::Showing) return Nothing();
    if (script.viewer == Viewer::RefuseShow) {
      Refused(slot, "the ad could not be displayed");
      return Nothing();
    }
    const std::string& posId = std::get<std::string>(args[0]);
    s.state = State::Loading;
    s.playWhenReady = true;
    s.readyAt = Now() + script.latencySeconds;
    s.loadFails = !script.fill || (f.slot && posId != f.slot->Value());
    s.loadError = !script.fill ? "no fill" : fmt::format("unknown slot id {}", posId);
    return Nothing();
  }
  // A scripted refusal leaves a ready ad in its slot, so a later show can still play it. Networks
  // that answer the show return false and send nothing; the others send the reason.
  if (s.state != State::Ready || script.viewer == Viewer::RefuseShow) {
    if (family.answersShow) return Answer(false);
    Refused(slot, s.state == State::Ready ? "the ad could not be displayed" : "no ad is ready");
    return Nothing();
  }
  // The show was accepted, so it answers true where the network answers at all, and the failure
  // follows as a callback. Unlike a refusal, this uses up the ad.
  if (script.viewer == Viewer::FailToDisplay) {
    s.state = State::Empty;
    Refused(slot, "the ad could not be displayed");
    return family.answersShow ? Answer(true) : Nothing();
  }
  Play(slot);
  return family.answersShow ? Answer(true) : Nothing();
}

// Ticks before looking at the panel setting, so ads also progress without a panel. The panel is
// built at the first full-screen ad, then hidden and shown again for later ones.
void StandInAdPanel::Update() {
  StandInAdNetwork* network = StandInAdNetwork::Current();
  if (!network) return;
  network->Tick(Now());
  if (!network->script.panel) return;
  const bool showing = network->Showing();
  if (showing && !panel) Build();
  if (engine::GameObject* p = panel.get()) {
    if (p->activeSelf() != showing) p->SetActive(showing);
    // Rounded up, so 2.3 seconds left reads "AD  3" and the count reaches zero only when the time
    // is over.
    if (showing && countdown)
      countdown->SetText(fmt::format("AD  {}", static_cast<int>(std::ceil(network->SecondsLeft()))));
  }
}

// The panel is a root object of its own and not a child of the driver, so it has to be destroyed
// separately.
void StandInAdPanel::OnDestroy() {
  if (engine::GameObject* p = panel.get()) engine::Destroy(p);
}

void StandInAdPanel::Build() {
  using engine::RectTransform;
  // Created without a parent and kept across scene loads like the driver, so an ad on screen
  // outlasts a scene change.
  RectTransform& root = RectTransform::Create("StandInAdPanel");
  engine::SceneManager::DontDestroyOnLoad(root.gameObject());
  engine::Canvas& canvas = root.gameObject().AddComponent<engine::Canvas>();
  canvas.SetSortingOrder(StandInAdNetwork::kPanelSortingOrder);
  canvas.PlaceOnScreen();
  // The backdrop takes every touch that misses the close button.
  RectTransform& back = RectTransform::Create("Backdrop", &root.transform());
  back.Stretch();
  engine::UIImage& shade = back.gameObject().AddComponent<engine::UIImage>();
  shade.SetColor(engine::Color{0.08f, 0.1f, 0.16f, 0.94f});

  RectTransform& label = RectTransform::Create("Countdown", &root.transform());
  label.SetAnchors({0.1f, 0.4f}, {0.9f, 0.6f});
  // With no extra size the rectangle is exactly the area between its anchors: 80% of the width and
  // 20% of the height, in the middle.
  label.SetSizeDelta({0.f, 0.f});
  engine::Text& text = label.gameObject().AddComponent<engine::Text>();
  text.SetFontSize(72.f);
  text.SetAlignment(engine::TextAnchor::MiddleCenter);
  text.SetColor(engine::Color::White());
  // The text lets touches through, so it does not get in the way of what lies under it.
  text.SetRaycastTarget(false);
  countdown = &text;

  RectTransform& close = RectTransform::Create("Close", &root.transform());
  close.SetAnchors({0.82f, 0.9f}, {0.97f, 0.98f});
  close.SetSizeDelta({0.f, 0.f});
  engine::UIImage& face = close.gameObject().AddComponent<engine::UIImage>();
  face.SetColor(engine::Color{0.85f, 0.25f, 0.25f, 1.f});
  engine::Button& button = close.gameObject().AddComponent<engine::Button>();
  button.SetTargetGraphic(&face);
  // Finds the network when clicked and captures none, so the button acts on whichever one is
  // installed then.
  button.onClick() += engine::Delegate<>::Lambda(this, &StandInAdNetwork::kClassName, [] {
    if (StandInAdNetwork* network = StandInAdNetwork::Current()) network->CloseShowing();
  });
  RectTransform& cross = RectTransform::Create("Text", &close.transform());
  cross.Stretch();
  engine::Text& x = cross.gameObject().AddComponent<engine::Text>();
  x.SetFontSize(40.f);
  x.SetAlignment(engine::TextAnchor::MiddleCenter);
  x.SetColor(engine::Color::White());
  // Otherwise the letter, which covers the whole button, could take the touch meant for it.
  x.SetRaycastTarget(false);
  x.SetText("X");
  // Remembered last; Update builds a panel only while this is empty.
  panel = &root.gameObject();
}
