/*
 * Listens to the seven events of ADMgr, writes each to the log and passes banner changes on to
 * EventCenter. It also works as a timer: Update compares the engine's real time with stored start
 * times to release a delayed show request and to drain the reward queue. The request slot is
 * static and can be filled without an instance, but it runs only while an instance is updated.
 */
#include "ads/ADMgrListener.h"

#include <algorithm>
#include <array>

#include "ads/ADMgr.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "framework/EventCenter.h"

namespace {
// The same ten codes stand in AdShowFacade::IsBannerType; a new banner type has to go into both
// lists.
constexpr std::array<int32_t, 10> kBannerCodes{103, 303, 403, 503, 703, 803, 1001, 1101, 1201, 1301};
constexpr double kStyleRequestDelay = 1.0;
constexpr double kRewardQueueStep = 0.7;

void LogEvent(std::string_view handler, AdSdkType type, std::string_view message) {
  engine::log::Info("{}:{} Msg:{}", handler, AdSdkTypeText(type), message);
}
}  // namespace

bool ADMgrListener::IsBannerType(AdSdkType type) {
  return std::find(kBannerCodes.begin(), kBannerCodes.end(), static_cast<int32_t>(type)) != kBannerCodes.end();
}

void ADMgrListener::Start() {
  // Without a manager at this moment nothing is subscribed, and OnDestroy then has nothing to
  // undo.
  if (ADMgr::Instance()) Subscribe(true);
}

void ADMgrListener::OnDestroy() {
  SingletonComponent<ADMgrListener>::OnDestroy();
  // The delegates hold this object's address, so they must leave the manager's events before the
  // object goes away.
  if (subscribed_ && ADMgr::Instance()) Subscribe(false);
}

void ADMgrListener::Subscribe(bool add) {
  ADMgr& m = *ADMgr::Instance();
  using D = ADMgr::AdEvent::DelegateType;
  // Removal works by building an equal delegate from the same method and object. One list serves
  // both directions, which keeps additions and removals paired.
  const auto apply = [add](ADMgr::AdEvent& event, D d) {
    if (add) event.Add(std::move(d));
    else event.Remove(d);
  };
  apply(m.OnADClicked, D::Bind<&ADMgrListener::OnADClicked>(this));
  apply(m.OnADClose, D::Bind<&ADMgrListener::OnADClose>(this));
  apply(m.OnADComplete, D::Bind<&ADMgrListener::OnADComplete>(this));
  apply(m.OnADLoadFail, D::Bind<&ADMgrListener::OnADLoadFail>(this));
  apply(m.OnADLoadOk, D::Bind<&ADMgrListener::OnADLoadOk>(this));
  apply(m.OnADShow, D::Bind<&ADMgrListener::OnADShow>(this));
  apply(m.OnADSkiped, D::Bind<&ADMgrListener::OnADSkiped>(this));
  subscribed_ = add;
}

// There is one slot: a newer request replaces a waiting one and starts the delay afresh.
void ADMgrListener::Register(std::function<void(bool)> request) {
  styleRequestTime = engine::Time::realtimeSinceStartup();
  pendingStyleRequest = std::move(request);
}

void ADMgrListener::Clear() { pendingStyleRequest = nullptr; }

void ADMgrListener::RequestReward(AdSdkType type) {
  ADMgrListener* self = Instance();
  if (!self) return;
  self->rewardQueue.push_back(type);
  // Only the first entry of an empty queue starts the clock. Two requests made at 10.0 leave just
  // after 10.7 and about 0.7 seconds after that.
  if (self->rewardQueue.size() == 1) self->rewardQueueTime = engine::Time::realtimeSinceStartup();
}

void ADMgrListener::Update() {
  const double now = engine::Time::realtimeSinceStartup();
  if (pendingStyleRequest && now - styleRequestTime > kStyleRequestDelay) {
    // The request is moved out and the slot emptied before the call, so that a Register made
    // during the call is kept and the running function is not destroyed by a Clear.
    const std::function<void(bool)> request = std::move(pendingStyleRequest);
    pendingStyleRequest = nullptr;
    request(false);
  }
  if (!rewardQueue.empty() && now - rewardQueueTime > kRewardQueueStep) {
    rewardQueue.pop_front();
    rewardQueueTime = now;
  }
}

void ADMgrListener::OnADClicked(AdSdkType type, std::string_view message) { LogEvent("OnADClicked", type, message); }
void ADMgrListener::OnADClose(AdSdkType type, std::string_view message) {
  LogEvent("OnADClose", type, message);
  // Banner listeners receive false for a close and true from OnADShow.
  if (IsBannerType(type)) EventCenter::Broadcast(MetaEventType::BannerChange, MetaEventArg(std::in_place_type<bool>, false));
}
void ADMgrListener::OnADComplete(AdSdkType type, std::string_view message) { LogEvent("OnADComplete", type, message); }
void ADMgrListener::OnADLoadFail(AdSdkType type, std::string_view message) { LogEvent("OnADLoadFail", type, message); }
void ADMgrListener::OnADLoadOk(AdSdkType type, std::string_view message) { LogEvent("OnADLoadOk", type, message); }
void ADMgrListener::OnADShow(AdSdkType type, std::string_view message) {
  LogEvent("OnADShow", type, message);
  if (IsBannerType(type)) EventCenter::Broadcast(MetaEventType::BannerChange, MetaEventArg(std::in_place_type<bool>, true));
}
void ADMgrListener::OnADSkiped(AdSdkType type, std::string_view message) { LogEvent("OnADSkiped", type, message); }
