/*
 * Plays the ads plug-in with a queue of timed tasks and a list of ads on screen, both in one
 * shared state. Loads, banner requests and shows queue their answers there, and Tick runs the ones
 * that are due. Tick then ends the ads on screen as the installed script's viewer dictates, paying
 * the reward and reporting the close. Nothing is answered unless Tick keeps being called.
 */
#include "ads/StandInGoogleAds.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>
#include <utility>

#include "ads/StandInAdNetwork.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Texture.h"

namespace {

using Viewer = StandInAdNetwork::Viewer;

struct Task {
  double at;
  std::function<void()> run;
};

struct PluginState {
  bool initialized = false;
  std::vector<Task> tasks;
  // Full-screen ads on screen and banner views, kept alive while they are.
  std::vector<std::shared_ptr<GoogleAd>> onScreen, banners;
  // Written when a load is asked for, before its outcome is known, so units whose load later fails
  // are listed too.
  std::vector<std::string> loads;
};

PluginState& State() {
  static PluginState state;
  return state;
}

double Now() { return engine::Time::realtimeSinceStartup(); }

// Returns a copy; with no network installed it is a default-made script.
StandInAdNetwork::Script Script() {
  const StandInAdNetwork* network = StandInAdNetwork::Current();
  return network ? network->script : StandInAdNetwork::Script{};
}

// Runs in a later frame, and only while the ad is alive and not destroyed.
void Later(double delay, const std::shared_ptr<GoogleAd>& ad, std::function<void(GoogleAd&)> run) {
  // A weak pointer, so that a queued event does not keep an ad alive; if its last owner lets go
  // first, the event is dropped.
  std::weak_ptr<GoogleAd> weak = ad;
  State().tasks.push_back({Now() + delay, [weak, run = std::move(run)] {
                             if (auto alive = weak.lock(); alive && !alive->Destroyed()) run(*alive);
                           }});
}

void Fire(const std::function<void()>& event) {
  if (event) event();
}

// Repeats one colour over a 2x2 texture: 4 pixels of 4 bytes make the 16 bytes.
std::shared_ptr<engine::Texture> Swatch(std::string name, std::array<uint8_t, 4> rgba) {
  const std::array<uint8_t, 16> pixels{rgba[0], rgba[1], rgba[2], rgba[3], rgba[0], rgba[1], rgba[2], rgba[3],
                                       rgba[0], rgba[1], rgba[2], rgba[3], rgba[0], rgba[1], rgba[2], rgba[3]};
  return engine::Texture::FromRgba(2, 2, pixels.data(), std::move(name));
}

void Leave(GoogleAd& ad) {
  // Erases from the shared list, so callers that loop over the ads on screen loop over a copy. An
  // ad that is not listed changes nothing.
  auto& list = State().onScreen;
  list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& a) { return a.get() == &ad; }), list.end());
}

}  // namespace

// An ad shows once: shown_ is never set back, so a second show needs a newly loaded ad.
bool GoogleAd::CanShowAd() const {
  return !destroyed_ && !shown_ && format != Format::Banner && format != Format::Native &&
         Script().viewer != Viewer::RefuseShow;
}

void GoogleAd::Show(std::function<void(const GoogleReward&)> onReward) {
  if (!CanShowAd()) return;
  const StandInAdNetwork::Script script = Script();
  shown_ = true;
  onReward_ = std::move(onReward);
  auto self = shared_from_this();
  // The ad is already marked as shown here, so a failed display uses it up. It never joins the
  // list on screen and gets neither a close nor a reward.
  if (script.viewer == Viewer::FailToDisplay) {
    Later(0.0, self, [](GoogleAd& ad) {
      if (ad.onFailedToOpen) ad.onFailedToOpen(GoogleAdError{1, "the ad could not be displayed"});
    });
    return;
  }
  onScreen_ = true;
  endsAt_ = Now() + script.lengthSeconds;
  // Skipping opens after one second, or halfway through ads shorter than two: a 30 s ad at 1 s, a
  // 1 s ad at 0.5 s.
  skipAt_ = Now() + std::min(1.0, script.lengthSeconds / 2.0);
  State().onScreen.push_back(self);
  Later(0.0, self, [](GoogleAd& ad) {
    Fire(ad.onOpened);
    Fire(ad.onImpression);
  });
}

void GoogleAd::LoadAd() {
  if (format != Format::Banner || destroyed_) return;
  const StandInAdNetwork::Script script = Script();
  State().loads.push_back(unitId);
  // The fill is captured at the request, so changing the script during the latency does not alter
  // this answer.
  Later(script.latencySeconds, shared_from_this(), [fill = script.fill](GoogleAd& ad) {
    if (!fill) {
      if (ad.onLoadFailed) ad.onLoadFailed(GoogleAdError{3, "No fill."});
      return;
    }
    ad.onScreen_ = true;
    Fire(ad.onLoaded);
    Fire(ad.onImpression);
  });
}

void GoogleAd::Destroy() {
  destroyed_ = true;
  onScreen_ = false;
  Leave(*this);
  auto& banners = State().banners;
  banners.erase(std::remove_if(banners.begin(), banners.end(), [&](const auto& a) { return a.get() == this; }),
                banners.end());
}

std::string GoogleAd::ResponseInfo() const { return fmt::format("{{ adapter: stand-in, unit: {} }}", unitId); }

void GoogleAd::Register(std::string_view asset, const engine::GameObject* object) {
  registered.push_back(fmt::format("{}:{}", asset, object ? object->name() : std::string("none")));
}

void StandInGoogleAds::Initialize(std::function<void(const std::string& status)> done) {
  State().tasks.push_back({Now(), [done = std::move(done)] {
                             State().initialized = true;
                             if (done) done("GoogleMobileAds stand-in: Ready");
                           }});
}

bool StandInGoogleAds::Initialized() { return State().initialized; }

void StandInGoogleAds::Load(GoogleAd::Format format, const std::string& unitId, Loaded done) {
  const StandInAdNetwork::Script script = Script();
  State().loads.push_back(unitId);
  State().tasks.push_back({Now() + script.latencySeconds, [format, unitId, fill = script.fill, done = std::move(done)] {
                             // An empty unit fails whatever the script's fill says, and its
                             // message takes precedence over "No fill.".
                             if (!fill || unitId.empty()) {
                               // The error is a local: the pointer handed over is valid only
                               // during the callback.
                               const GoogleAdError error{3, unitId.empty() ? "Invalid ad unit." : "No fill."};
                               done(nullptr, &error);
                               return;
                             }
                             // No list holds a loaded ad before it is shown, so the receiver has
                             // to keep the pointer or the ad is gone after the callback.
                             auto ad = std::make_shared<GoogleAd>(format, unitId);
                             if (format == GoogleAd::Format::Native) {
                               ad->icon = Swatch("native-icon", {240, 200, 40, 255});
                               if (nativeAdChoices) ad->adChoicesLogo = Swatch("native-adchoices", {40, 120, 240, 255});
                               ad->images.push_back(Swatch("native-image", {200, 60, 60, 255}));
                               ad->headline = "Stand-in headline";
                               ad->callToAction = "Install";
                               ad->advertiser = "Stand-in advertiser";
                             }
                             done(ad, nullptr);
                           }});
}

// The view counts as off screen until a LoadAd is filled; the list keeps it alive until Destroy or
// Reset.
std::shared_ptr<GoogleAd> StandInGoogleAds::CreateBannerView(const std::string& unitId) {
  auto view = std::make_shared<GoogleAd>(GoogleAd::Format::Banner, unitId);
  State().banners.push_back(view);
  return view;
}

bool StandInGoogleAds::Showing() { return !State().onScreen.empty(); }

double StandInGoogleAds::SecondsLeft() {
  // Measures the ad that has been on screen longest: with an end at 40.0 and the clock at 32.5 it
  // answers 7.5.
  return State().onScreen.empty() ? 0.0 : std::max(0.0, State().onScreen.front()->endsAt_ - Now());
}

// Closing this way pays no reward, even for a rewarded ad. The close event waits for a Tick,
// whereas an ad ended by Tick itself reports it at once.
void StandInGoogleAds::CloseShowing() {
  for (const auto& ad : std::vector<std::shared_ptr<GoogleAd>>(State().onScreen)) {
    ad->onScreen_ = false;
    Leave(*ad);
    Later(0.0, ad, [](GoogleAd& a) { Fire(a.onClosed); });
  }
}

void StandInGoogleAds::Tick(double now) {
  PluginState& state = State();
  // Due tasks are moved out before any runs, because a task may queue others and so invalidate the
  // iterators. What it queues waits for a later Tick, even with no delay.
  std::vector<Task> due;
  for (auto it = state.tasks.begin(); it != state.tasks.end();) {
    if (now >= it->at) {
      due.push_back(std::move(*it));
      it = state.tasks.erase(it);
    } else {
      ++it;
    }
  }
  for (Task& task : due) task.run();
  const Viewer viewer = Script().viewer;
  for (const auto& ad : std::vector<std::shared_ptr<GoogleAd>>(state.onScreen)) {
    // For a 30 s ad, CloseEarly ends it at the first check, Skip from 1 s on, and the other
    // viewers at 30 s.
    const bool ends = viewer == Viewer::CloseEarly || (viewer == Viewer::Skip && now >= ad->skipAt_) || now >= ad->endsAt_;
    if (!ends) continue;
    const bool earned = viewer == Viewer::WatchToEnd && now >= ad->endsAt_;
    // Taken off the screen before the callbacks, so that they no longer find this ad showing.
    ad->onScreen_ = false;
    Leave(*ad);
    if (earned && ad->onReward_) ad->onReward_(GoogleReward{"coins", 1.0});
    // Checked after the reward, whose callback may have destroyed the ad; then no close is
    // reported.
    if (!ad->Destroyed()) Fire(ad->onClosed);
  }
}

void StandInGoogleAds::Reset() {
  // Pending tasks are dropped without running, so their callbacks are never called.
  State() = PluginState{};
  nativeAdChoices = true;
}

void StandInGoogleAds::OpenBannerContent() {
  // For a banner, being on screen means that a load was filled; views without one get no event.
  for (const auto& view : std::vector<std::shared_ptr<GoogleAd>>(State().banners))
    if (view->onScreen_) Later(0.0, view, [](GoogleAd& v) { Fire(v.onOpened); });
}

void StandInGoogleAds::CloseBannerContent() {
  for (const auto& view : std::vector<std::shared_ptr<GoogleAd>>(State().banners))
    if (view->onScreen_) Later(0.0, view, [](GoogleAd& v) { Fire(v.onClosed); });
}

std::vector<std::string>& StandInGoogleAds::Loads() { return State().loads; }
