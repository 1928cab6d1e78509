/*
 * Shows an ad of a requested kind by trying the configured networks in order, and turns their
 * later events into the caller's callbacks. ShowAd checks the time limits and then walks the
 * network table of that kind; the request that a network accepts is parked in one shared slot,
 * marked with that network's type. The handlers connected by Init compare each event's type with
 * this owner: completion, close or load failure empties the slot, and a show leaves it in place.
 * Most steps are also reported to analytics under a name derived from the type.
 */
#include "ads/AdShowFacade.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <span>
#include <utility>

#include "ads/ADMgr.h"
#include "ads/AdWrapperFactory.h"
#include "data/ClientStaticConfig.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "framework/GameUtils.h"
#include "platform/AnalyticsLog.h"

namespace {

using T = AdSdkType;

struct Request {
  AdShowFacade::Action onComplete, onFail, onShow;
  // None marks a slot that holds no request.
  AdSdkType owner = T::None;
};

struct FacadeState {
  bool inited = false;
  // Zero lets a completed rewarded ad grant its reward; ShowAd sets it back to zero for each
  // attempt.
  int done = 0;
  Request pending;
  // All four times are whole seconds on the clock of Now.
  int64_t lastFullScreenTime = 0, lastInterstitialTime = 0, lastBannerTime = 0, lastNativeTime = 0;
  bool bannerThrottled = false;
};

FacadeState& State() {
  static FacadeState state;
  return state;
}

constexpr std::string_view kAlphabet = "QWERTYUIOPASDFGHJKLZXCVBNMqwertyuiopasdfghjklzxcvbnm";

// The facade's clock: whole seconds of the engine's real time.
int64_t Now() { return static_cast<int64_t>(engine::Time::realtimeSinceStartup()); }

// The user text of the load a walk asks for when the network is not ready; a network without a
// ready test is shown at once and never loaded from here.
enum class User { Random, Empty, NoLoad };
// In the tables below, NoLoad and a false asksReady go together: such a network is not asked for
// readiness and gets no load request.
struct Network {
  std::string_view name;
  std::string_view wrapperClass;
  AdSdkType type;
  User user;
  bool asksReady = true;
};

// The order lists' names each kind knows, with the wrapper that serves it.
constexpr Network kBanner[] = {
    {"XMI", "XMBannerADMgr", T::XMBanner, User::NoLoad, false},
    {"DY", "DYBanner", T::DYBanner, User::Random},
    {"WX", "WXBanner", T::WXBanner, User::Random},
    {"HUAWEI", "HuaweiBannerADMgr", T::HuaWeiBanner, User::Empty},
    {"FB", "FBBanner", T::FBBanner, User::Empty},
    {"GDT", "GDTBannerADMgr", T::GDTBanner, User::Random},
    {"CSJ", "CSJBannerADMgr", T::CSJBanner, User::Random},
    {"M4399", "ADUnionBannerADMgr", T::ADUnionBanner, User::Random},
    {"GAD", "GADBanner", T::GADBanner, User::Random},
    {"M233", "MetaAdBannerADMgr", T::MetaAdBanner, User::Random},
};
// "GDT" plays the GDT interstitial here too.
constexpr Network kFullScreen[] = {
    {"CSJ", "CSJFullscreenADMgr", T::CSJFullscreen, User::Random},
    {"GDT", "GDTInterADMgr", T::GDTInter, User::Random},
    {"M233", "MetaAdFullscreenMgr", T::MetaAdFull, User::Random},
    {"KS", "KSFullScreenADMgr", T::KSFullScreen, User::NoLoad, false},
    {"XMI", "XMFullScreenADMgr", T::XMFullScreen, User::NoLoad, false},
};
// OnAdComplete grants only for codes listed in IsRewardType, so a new row here needs its type's
// code there as well.
constexpr Network kReward[] = {
    {"XMI", "XMVideoADMgr", T::XMReward, User::NoLoad, false},
    {"DY", "DYReward", T::DYReward, User::Random},
    {"KS", "KSRewardADMgr", T::KSReward, User::NoLoad, false},
    {"WX", "WXReward", T::WXReward, User::Random},
    {"HUAWEI", "HuaweiRewardADMgr", T::HuaWeiReward, User::Empty},
    {"FB", "FBReward", T::FBReward, User::Empty},
    {"GDT", "GDTRewardADMgr", T::GDTReward, User::Random},
    {"CSJ", "CSJRewardADMgr", T::CSJReward, User::Random},
    {"M4399", "ADUnionVideoADMgr", T::ADUnionVideo, User::Random},
    {"GAD", "GADReward", T::GADReward, User::Empty},
    {"M233", "MetaAdVideoADMgr", T::MetaAdVideo, User::Random},
};
// The row's position has no effect, because Walk follows the configured order and uses the table
// only for lookup.
constexpr Network kInterstitial[] = {
    {"XMI", "XMInterstitialADMgr", T::XMInter, User::NoLoad, false},
    {"DY", "DYInterstitial", T::DYInterstitial, User::Random},
    {"KS", "KSInterstitialADMgr", T::KSInterstitial, User::NoLoad, false},
    {"WX", "WXInterstitial", T::WXInterstitial, User::Random},
    {"HUAWEI", "HuaweiInterstitialADMgr", T::HuaWeiInter, User::Empty},
    {"FB", "FBInterstitial", T::FBInterstitial, User::Empty},
    {"GDT", "GDTInterADMgr", T::GDTInter, User::Random},
    {"CSJ", "CSJInterstitialADMgr", T::CSJInterstitial, User::Random},
    {"M4399", "ADUnionInterstitialADMgr", T::ADUnionInter, User::Random},
    {"GAD", "GADInterstitial", T::GADInterstitial, User::Random},
    {"M233", "MetaAdInterstitialADMgr", T::MetaAdInter, User::Random},
};
constexpr Network kNative[] = {
    {"XMI", "XMNativeADMgr", T::XMNative, User::NoLoad, false},
    {"GAD", "GADNative", T::GADNative, User::Random},
    {"CSJ", "CSJNativeADMgr", T::CSJNative, User::Random},
};
// The splash list is walked to its end: a Huawei splash that is not ready is loaded and the next
// name is tried.
constexpr Network kSplash[] = {
    {"HUAWEI", "HuaweiSplashADMgr", T::HuaWeiSplash, User::Random},
    {"XMI", "XMSplashADMgr", T::XMSplash, User::NoLoad, false},
};

bool In(AdSdkType type, std::initializer_list<int32_t> codes) {
  return std::find(codes.begin(), codes.end(), static_cast<int32_t>(type)) != codes.end();
}

// The slot is emptied before any callback runs. A callback may therefore start a new show without
// having it wiped afterwards, and a second event cannot end the same request twice. The explicit
// reset is needed because a move leaves the owner as it was.
Request Take() {
  Request taken = std::move(State().pending);
  State().pending = Request{};
  return taken;
}

void CountAndGrant(const AdShowFacade::Action& reward) {
  // The watch is counted before the reward runs; without a counter the reward is still given.
  if (AdShowFacade::links().countRewardWatch) AdShowFacade::links().countRewardWatch();
  else engine::log::Warn("ads: a watched rewarded ad was not counted (no counter installed)");
  if (reward) reward();
}

// The waterfall: the first network of the list that shows ends it.
bool Walk(const std::vector<std::string>& order, std::span<const Network> table, const Request& request) {
  for (const std::string& name : order) {
    const auto known = std::find_if(table.begin(), table.end(), [&](const Network& n) { return n.name == name; });
    // A configured name that this kind does not know is passed over, and so is one whose wrapper
    // cannot be obtained.
    if (known == table.end()) continue;
    const AdWrapperFactory::Accessor accessor = AdWrapperFactory::Find(known->wrapperClass);
    IADManager* wrapper = accessor ? accessor() : nullptr;
    if (!wrapper) continue;
    // A network that is not ready is only asked to load for a later attempt; the walk goes on at
    // once without waiting.
    if (known->asksReady && !wrapper->HasCached()) {
      if (ADMgr* manager = ADMgr::Instance(); manager && known->user != User::NoLoad) {
        const std::string user =
            known->user == User::Random ? std::to_string(engine::Random::Global().Range(1, 10000000)) : std::string();
        manager->LoadAD(known->type, user, false);
      }
      continue;
    }
    // Logged before the network answers, so a refused show has its "Request" event too.
    AdShowFacade::ReportEvent(known->type, "Request");
    // The request is pending while the network takes it; a network that does not show gives the
    // place back to the request that held it.
    FacadeState& state = State();
    // The slot is filled before ADShow because events raised during that call are already matched
    // against the owner. The request is copied, since a refusal hands it to the next name. If CSJ
    // refuses and GDT accepts, the slot first gets its old content back and then belongs to GDT.
    Request previous = std::move(state.pending);
    state.pending = request;
    state.pending.owner = known->type;
    if (wrapper->ADShow()) return true;
    state.pending = std::move(previous);
  }
  return false;
}

// A kind that is switched off gives false without touching any network.
bool ShowKind(int kind, const Request& request) {
  const ClientStaticConfig& c = ClientStaticConfig::Instance();
  switch (kind) {
    case 1: return c.EnableADBanner && Walk(c.OrderADBanner, kBanner, request);
    case 2: return c.EnableADFullScreen && Walk(c.OrderADFullScreen, kFullScreen, request);
    case 3:
      // Tested before EnableADReward, so the free reward is given even when rewarded ads are
      // switched off. The shown action does not run on this path.
      if (c.EnableFreeAD) {
        // The reward without an ad: granted and counted, and no network's event is logged.
        CountAndGrant(request.onComplete);
        return true;
      }
      return c.EnableADReward && Walk(c.OrderADReward, kReward, request);
    case 4: return c.EnableADInterstitial && Walk(c.OrderADInterstitial, kInterstitial, request);
    case 5: return c.EnableADSplash && Walk(c.OrderADSplash, kSplash, request);
    case 6: return c.EnableADNative && Walk(c.OrderADNative, kNative, request);
    default: return false;
  }
}

// The time is stamped when permission is given, not when an ad appears, so a walk that shows
// nothing still uses up the interval. With last at 100 and an interval of 60, second 159 is
// refused and leaves last alone; second 160 passes and becomes the new start.
bool PassInterval(int64_t& last, int32_t interval) {
  const int64_t now = Now();
  if (now - last < interval) return false;
  last = now;
  return true;
}

}  // namespace

AdShowFacade::Links& AdShowFacade::links() {
  static Links links;
  return links;
}

void AdShowFacade::Install() {
  ResetForTests();
  AdShowService::Install(&AdShowFacade::ShowAd);
}

void AdShowFacade::ResetForTests() {
  // The flag survives the reset because the event subscriptions it stands for are not undone here.
  const bool inited = State().inited;
  State() = FacadeState{};
  State().inited = inited;
  const int64_t now = Now();
  // Starting from now rather than zero makes the first full-screen, interstitial or native ad wait
  // out a whole interval.
  State().lastFullScreenTime = State().lastInterstitialTime = State().lastBannerTime = State().lastNativeTime = now;
}

void AdShowFacade::Init() {
  ADMgr* m = ADMgr::Instance();
  if (!m) return;
  using D = ADMgr::AdEvent::DelegateType;
  // Removing an equal delegate before adding it leaves one subscription per handler however often
  // Init runs. A doubled handler would log each event twice.
  const auto resubscribe = [](ADMgr::AdEvent& event, void (*handler)(AdSdkType, std::string_view)) {
    const D d = D::Function(handler);
    event.Remove(d);
    event.Add(d);
  };
  resubscribe(m->OnADComplete, &OnAdComplete);
  resubscribe(m->OnADClose, &OnAdClose);
  resubscribe(m->OnADClicked, &OnAdClicked);
  resubscribe(m->OnADShow, &OnAdShown);
  resubscribe(m->OnADSkiped, &OnAdSkipped);
  resubscribe(m->OnADLoadOk, &OnAdLoaded);
  resubscribe(m->OnADLoadFail, &OnAdLoadFailed);
  State().inited = true;
}

bool AdShowFacade::ShowAd(int kind, Action completed, Action failed, Action shown) {
  State().done = 0;
  const Request request{std::move(completed), std::move(failed), std::move(shown), T::None};
  // The limits are tested first, so a refused attempt reaches no network. The false result is then
  // the only sign, as none of the three actions is called.
  return CanShow(kind) && ShowKind(kind, request);
}

// More than a query: a positive answer for kinds 2, 4 and 6 restarts their interval, so an extra
// call just to look would block the show that follows.
bool AdShowFacade::CanShow(int kind) {
  const ClientStaticConfig& c = ClientStaticConfig::Instance();
  // Test mode lifts all time limits and also accepts unknown kinds, which ShowKind then turns
  // down.
  if (c.TestAD != 0) return true;
  FacadeState& state = State();
  switch (kind) {
    case 1:
      // A banner has no limit until a MetaAd banner closes. Closed at 200 with an interval of 30,
      // banners are refused up to second 229 and allowed from 230 on.
      if (!state.bannerThrottled) return true;
      // The throttle after a MetaAd banner closed lifts once its interval has passed.
      if (Now() - state.lastBannerTime < c.MetaBannerADInterVal) return false;
      state.bannerThrottled = false;
      state.lastBannerTime = Now();
      return true;
    case 2: return PassInterval(state.lastFullScreenTime, c.MetaFullScreenADInterval);
    case 4: return PassInterval(state.lastInterstitialTime, c.MetaInterADInterval);
    case 6: return PassInterval(state.lastNativeTime, c.MetaNativeADInterval);
    case 3:
    case 5: return true;
    default: return false;
  }
}

// A nonzero flag makes the next completion end its request without a reward; it holds until the
// next ShowAd.
void AdShowFacade::SetDone(int flag) { State().done = flag; }

// The id is the current Unix time in seconds followed by random letters, their number drawn from
// min and max. The letter index relies on Range leaving out its upper bound: 52 letters allow 0 to
// 51.
std::string AdShowFacade::MakeRandomId(int min, int max) {
  const int count = engine::Random::Global().Range(min, max);
  std::string id = std::to_string(GameUtils::GetUnixTimeSeconds());
  for (int i = 0; i < count; ++i)
    id += kAlphabet[static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int32_t>(kAlphabet.size())))];
  return id;
}

bool AdShowFacade::IsRewardType(AdSdkType type) {
  return In(type, {101, 301, 401, 502, 701, 802, 901, 1003, 1103, 1203, 1303});
}
// Tells EventName the category only; the throttle in OnAdClose looks at MetaAdBanner alone.
bool AdShowFacade::IsBannerType(AdSdkType type) {
  return In(type, {103, 303, 403, 503, 703, 803, 1001, 1101, 1201, 1301});
}
bool AdShowFacade::IsInterstitialType(AdSdkType type) {
  return In(type, {102, 302, 404, 702, 801, 902, 1002, 1102, 1202, 1302});
}

// The category comes from the type, not from the kind that was requested, so GDTInter is named
// alike in both tables that list it. A rewarded type with the action "Show" gives "ev_ADReward_",
// its name and "_Show". An empty result means that the event is not logged, as for names
// containing "GAD" and for unlisted codes.
std::string AdShowFacade::EventName(AdSdkType type, std::string_view action) {
  const std::string name = AdSdkTypeText(type);
  if (name.find("GAD") != std::string::npos) return {};
  std::string_view category;
  if (IsBannerType(type)) category = "ADBanner_";
  else if (In(type, {402, 804, 903, 1106})) category = "ADFullScreen_";
  else if (IsRewardType(type)) category = "ADReward_";
  else if (IsInterstitialType(type)) category = "ADInter_";
  else if (In(type, {1104, 406})) category = "ADNative_";
  else if (In(type, {1004})) category = "ADSplash_";
  else return {};
  std::string event = "ev_";
  event.append(category).append(name).append("_").append(action);
  return event;
}

void AdShowFacade::ReportEvent(AdSdkType type, std::string_view action) {
  const std::string name = EventName(type, action);
  if (!name.empty()) AnalyticsLog::LogEvent(name, "");
}

void AdShowFacade::OnAdComplete(AdSdkType type, std::string_view) {
  // Completions of a network that does not own the slot are only logged.
  if (State().pending.owner == type) {
    const bool grants = State().done == 0 && IsRewardType(type);
    // Taking the request here also keeps the close that follows from failing it. The action of a
    // type that is not rewarded is dropped without a call.
    Request ended = Take();
    if (grants && ended.onComplete) CountAndGrant(ended.onComplete);
  }
  ReportEvent(type, "Complete");
}

void AdShowFacade::OnAdClose(AdSdkType type, std::string_view) {
  ReportEvent(type, "Close");
  if (type == T::MetaAdBanner) {
    // Applies to any MetaAd banner close, whether or not a request is pending.
    State().bannerThrottled = true;
    State().lastBannerTime = Now();
  }
  // Closed before it completed: the request failed.
  if (State().pending.owner == type) {
    // After a completion the slot no longer has this owner, so a normal close does not arrive
    // here.
    Request ended = Take();
    if (ended.onFail) ended.onFail();
  }
}

void AdShowFacade::OnAdClicked(AdSdkType type, std::string_view) { ReportEvent(type, "Click"); }

// A skip is no completion: the close that follows fails the request.
void AdShowFacade::OnAdSkipped(AdSdkType type, std::string_view) { ReportEvent(type, "Skip"); }

void AdShowFacade::OnAdShown(AdSdkType type, std::string_view) {
  if (State().pending.owner == type && State().pending.onShow) {
    // Moved out and cleared before the call, so a repeated show event runs it once. The rest of
    // the request stays pending until it completes, closes or fails.
    const Action shown = std::move(State().pending.onShow);
    State().pending.onShow = nullptr;
    shown();
  }
  ReportEvent(type, "Show");
}

void AdShowFacade::OnAdLoadFailed(AdSdkType type, std::string_view) {
  ReportEvent(type, "LoadFail");
  // A failed background load of another network leaves the waiting request alone. Wrappers that
  // report a failed show as a failed load, such as those of the ad union, end their request here.
  if (State().pending.owner == type) {
    Request ended = Take();
    if (ended.onFail) ended.onFail();
  }
}

void AdShowFacade::OnAdLoaded(AdSdkType type, std::string_view) { ReportEvent(type, "LoadOk"); }

AdSdkType AdShowFacade::PendingOwner() { return State().pending.owner; }
