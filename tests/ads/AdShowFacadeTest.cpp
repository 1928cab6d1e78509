// The show facade: its throttles, the waterfall down a kind's order list, the one pending request
// and the callback that ends it, the free reward, the analytics names and the random ids.
#include <cctype>
#include <string>
#include <vector>

#include "ads/CSJAdWrappers.h"
#include "ads/LogOnlyAdWrappers.h"
#include "tests/ads/AdsFixture.h"

namespace {

class AdShowFacadeTest : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    // The base SetUp empties `watched`, `events` and `raised` but knows nothing of `ran`. Tests
    // that call SetUp again inside a loop would otherwise carry one row's callbacks into the next.
    ran.clear();
  }
  // A request whose callbacks write into `ran`.
  bool Request(int kind, const std::string& tag) {
    // The order of the callbacks is complete, fail, show. Each captures its own copy of the tag,
    // so two requests in one test can be told apart in `ran`. The result says whether a network
    // took the request, not how the ad ended.
    return AdShowService::ShowAd(
        kind, [this, tag] { ran.push_back(tag + " complete"); }, [this, tag] { ran.push_back(tag + " fail"); },
        [this, tag] { ran.push_back(tag + " show"); });
  }
  // Edits a copy of the current configuration and installs it, so successive calls add up within a
  // test. The next SetUp or TearDown replaces the whole configuration.
  void Config(const std::function<void(ClientStaticConfig&)>& change) {
    ClientStaticConfig config = ClientStaticConfig::Instance();
    change(config);
    ClientStaticConfig::SetInstance(config);
  }
  std::vector<std::string> ran;
};

TEST_F(AdShowFacadeTest, TheThrottlesCountWholeSecondsOfRealTimeFromStartUp) {
  Config([](ClientStaticConfig& c) {
    // With these kinds switched off, a request that gets past its throttle still ends in false,
    // which the last part of this test relies on.
    c.EnableADFullScreen = c.EnableADInterstitial = c.EnableADNative = c.EnableADBanner = false;  // throttles only
  });
  struct Case {
    const char* name;
    int testAd;
    // Run after the reset, so it is the age of the facade's clocks at the first question. Even 0
    // runs two frames.
    double secondsBefore;  // real time since the facade started
    std::vector<int> kinds;
    std::vector<bool> allowed;
  };
  // In the 61 second row the first question for kind 2 passes and stamps the time, so the second,
  // asked in the same frame, finds 0 seconds elapsed and is refused. Kinds 4 and 6 keep times of
  // their own: a pass of kind 2 does not use up theirs.
  const std::vector<Case> cases = {
      {"kinds 2, 4 and 6 wait their interval from start-up", 0, 30, {2, 4, 6, 3, 5, 1}, {false, false, false, true, true, true}},
      {"after it each passes once a minute", 0, 61, {2, 2, 4, 4, 6, 6}, {true, false, true, false, true, false}},
      {"TestAD lets everything through", 1, 0, {2, 2, 4, 1, 7, 0}, {true, true, true, true, true, true}},
      {"kinds outside 1 to 6", 0, 120, {0, 7, -1}, {false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdShowFacade::ResetForTests();
    Config([&](ClientStaticConfig& config) { config.TestAD = c.testAd; });
    Seconds(c.secondsBefore);
    std::vector<bool> allowed;
    // CanShow is not a plain query: a pass restarts the wait. The kinds must therefore be asked
    // once each and in the order of the row.
    for (int kind : c.kinds) allowed.push_back(AdShowFacade::CanShow(kind));
    EXPECT_EQ(allowed, c.allowed);
  }
  // A pass moves the last time whether or not an ad then shows: 30 seconds later it is refused.
  AdShowFacade::ResetForTests();
  Config([](ClientStaticConfig& config) { config.TestAD = 0; });
  Seconds(61);
  // Asked 61 seconds after the reset, so the throttle passes and the switched-off kind gives the
  // false. At the next question 91 seconds have gone by since the reset but about 30 since this
  // pass; the refusal there shows that the pass was recorded.
  EXPECT_FALSE(AdShowService::ShowAd(4, nullptr, nullptr, nullptr));
  Seconds(30);
  EXPECT_FALSE(AdShowFacade::CanShow(4));
  // The entry itself keeps kinds outside 1 to 6 away.
  EXPECT_FALSE(AdShowService::ShowAd(0, nullptr, nullptr, nullptr));
}

TEST_F(AdShowFacadeTest, TheBannerThrottleAfterAMetaAdBannerCloseLiftsAfterItsInterval) {
  // No wrapper is configured. The facade hears the close from the manager's event alone.
  ADMgr& manager = AddManager();
  Config([](ClientStaticConfig& c) { c.MetaBannerADInterVal = 60; });
  EXPECT_TRUE(AdShowFacade::CanShow(1));
  manager.TriggerADClose(AdSdkType::MetaAdBanner, "");
  EXPECT_FALSE(AdShowFacade::CanShow(1));
  // Seconds adds two frames, so this lands just past 59 seconds, still inside the 60. The later
  // two seconds bring the total to about 61.
  Seconds(59);
  EXPECT_FALSE(AdShowFacade::CanShow(1));
  Config([](ClientStaticConfig& c) { c.TestAD = 1; });
  EXPECT_TRUE(AdShowFacade::CanShow(1)) << "TestAD lets a banner through while throttled";
  Config([](ClientStaticConfig& c) { c.TestAD = 0; });
  Seconds(2);
  EXPECT_TRUE(AdShowFacade::CanShow(1));
  // Asked twice in a row because a banner pass starts no wait of its own, unlike kinds 2, 4 and 6.
  // It is the close that starts it.
  EXPECT_TRUE(AdShowFacade::CanShow(1));
}

TEST_F(AdShowFacadeTest, TheOrderListIsAWaterfall) {
  struct Case {
    const char* name;
    std::vector<std::string> order;
    std::string config;    // the wrappers built
    bool fill;             // the network fills its loads
    bool result;
    size_t loads;          // loadAd calls made by the walk
    const char* request;   // the Request event logged, or null
  };
  // The Request event is logged before the wrapper's show answers. That is why DY, whose show
  // returns false, leaves an event in the row where nothing shows, while a wrapper found not ready
  // leaves none.
  const std::vector<Case> cases = {
      {"a name of no network is skipped", {"NOPE", "CSJ"}, R"({"CSJRewardADMgr": {}})", true, true, 0,
       "ev_ADReward_CSJReward_Request"},
      {"not ready: asked to load, the next name is tried", {"CSJ", "FB"}, R"({"CSJRewardADMgr": {}})", false, false,
       1, nullptr},
      {"a bare wrapper that is not ready", {"WX", "CSJ"}, R"({"CSJRewardADMgr": {}})", true, true, 0,
       "ev_ADReward_CSJReward_Request"},
      // DYReward counts as loaded once built, and its show presents nothing: the walk goes on.
      {"a wrapper answering false has not shown", {"DY", "CSJ"}, R"({"DYReward": {}, "CSJRewardADMgr": {}})", true,
       true, 0, "ev_ADReward_CSJReward_Request"},
      {"none shows", {"DY", "FB"}, R"({"DYReward": {}})", true, false, 0, "ev_ADReward_DYReward_Request"},
      {"an empty list", {}, R"({"CSJRewardADMgr": {}})", true, false, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework has already run SetUp once before the body, so each round first takes down the
    // previous state and then builds its own.
    TearDown();
    SetUp();
    // Must come before Configured, since the start-up loads made there already follow the script.
    network->script.fill = c.fill;
    Configured(c.config);
    Config([&](ClientStaticConfig& config) { config.OrderADReward = c.order; });
    // Drops the start-up load, so that the count below covers what the walk itself asked for.
    network->calls.clear();
    events.clear();
    EXPECT_EQ(Request(3, "r"), c.result);
    EXPECT_EQ(Calls("loadAd"), c.loads);
    // A true answer has to mean that the network really has an ad up, and a false one that it has
    // none.
    EXPECT_EQ(network->Showing(), c.result);
    if (c.request) {
      EXPECT_TRUE(Event(c.request));
    } else {
      // Stricter than a missing Request event: such a walk logs nothing whatever.
      EXPECT_TRUE(events.empty());
    }
    EXPECT_TRUE(ran.empty()) << "nothing runs at the request";
  }
}

TEST_F(AdShowFacadeTest, TheSplashWalkKnowsNoNetworkOfThisBuildAndTheSwitchesTurnKindsOff) {
  Configured();
  Config([](ClientStaticConfig& c) { c.OrderADSplash = {"CSJ", "HUAWEI", "XMI"}; });
  // Cleared after the start-up loads. An empty list afterwards shows that the refused walk neither
  // queried readiness nor asked for a load.
  network->calls.clear();
  EXPECT_FALSE(Request(5, "s"));
  EXPECT_TRUE(network->calls.empty());
  // The reward ad is loaded and CSJ is in its order list, so the switch alone accounts for this
  // refusal.
  Config([](ClientStaticConfig& c) { c.EnableADReward = false; });
  EXPECT_FALSE(Request(3, "r"));
  EXPECT_FALSE(network->Showing());
}

TEST_F(AdShowFacadeTest, ARewardedRequestEndsInExactlyOneCallback) {
  struct Case {
    const char* name;
    StandInAdNetwork::Viewer viewer;
    std::vector<std::string> ran;
    int watched;
    bool readyAgain;  // a watched ad and a failed one are replaced by a fresh load
  };
  using V = StandInAdNetwork::Viewer;
  // A display failure raises no show, so the request ends with a lone fail. A show refused by the
  // network runs no callback at all, and the caller has just the return value to go by. Closing
  // early or skipping leaves the wrapper without a cached ad.
  const std::vector<Case> cases = {
      {"watched to its end", V::WatchToEnd, {"r show", "r complete"}, 1, true},
      {"closed early", V::CloseEarly, {"r show", "r fail"}, 0, false},
      {"skipped", V::Skip, {"r show", "r fail"}, 0, false},
      {"failed to display", V::FailToDisplay, {"r fail"}, 0, true},
      {"refused by the network", V::RefuseShow, {}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Configured();
    // Has to be set before the request, as it decides how the coming show goes.
    network->script.viewer = c.viewer;
    Request(3, "r");
    // Long enough for the ad to play out and for its closing events to be delivered.
    Seconds(network->script.lengthSeconds + 1.0);
    EXPECT_EQ(ran, c.ran);
    EXPECT_EQ(watched, c.watched);
    EXPECT_EQ(AdShowFacade::PendingOwner(), AdSdkType::None);
    // Gives a replacement load time to answer; without this wait a reload in progress would look
    // like no reload.
    Seconds(network->script.latencySeconds + 0.2);
    EXPECT_EQ(CSJRewardADMgr::GetInstance()->HasCached(), c.readyAgain);
    // Late events of the same type find nothing pending.
    ADMgr::Instance()->TriggerADComplete(AdSdkType::CSJReward, "");
    // A completion followed by a close is the pair that would grant or fail a request. With no
    // owner left it must change neither `ran` nor `watched`.
    ADMgr::Instance()->TriggerADClose(AdSdkType::CSJReward, "");
    EXPECT_EQ(ran, c.ran);
    EXPECT_EQ(watched, c.watched);
  }
}

TEST_F(AdShowFacadeTest, APendingRewardBelongsToItsNetworksType) {
  ADMgr& manager = Configured();
  ASSERT_TRUE(Request(3, "r"));
  // Lets the show event through, so the ad is on screen when the foreign events arrive.
  Frames(1);
  ASSERT_EQ(AdShowFacade::PendingOwner(), AdSdkType::CSJReward);
  // Events of other types neither grant, fail nor drop it.
  manager.TriggerADComplete(AdSdkType::CSJInterstitial, "");
  manager.TriggerADLoadFail(AdSdkType::CSJBanner, "");
  manager.TriggerADClose(AdSdkType::CSJFullscreen, "");
  EXPECT_EQ(AdShowFacade::PendingOwner(), AdSdkType::CSJReward);
  // Events that do not touch the pending request are still logged under their own type.
  EXPECT_TRUE(Event("ev_ADInter_CSJInterstitial_Complete"));
  EXPECT_TRUE(Event("ev_ADBanner_CSJBanner_LoadFail"));

  // A refused request leaves it in place and runs nothing of its own.
  Config([](ClientStaticConfig& c) {
    c.OrderADInterstitial = {"FB"};
    // Kind 4 waits its interval from start-up and hardly any time has passed. TestAD lifts that
    // throttle, so the refusal comes from the walk, where FB presents nothing.
    c.TestAD = 1;
  });
  EXPECT_FALSE(Request(4, "i"));
  EXPECT_EQ(AdShowFacade::PendingOwner(), AdSdkType::CSJReward);

  Seconds(network->script.lengthSeconds);
  EXPECT_EQ(ran, (std::vector<std::string>{"r show", "r complete"}));
  EXPECT_EQ(watched, 1);
}

TEST_F(AdShowFacadeTest, ANewRequestHandedToANetworkTakesTheOldOnesPlace) {
  ADMgr& manager = Configured();
  ASSERT_TRUE(Request(3, "old"));
  // Needed for the same reason as above: without it the throttle would refuse kind 4 this soon
  // after start-up and the old request would stay.
  Config([](ClientStaticConfig& c) { c.TestAD = 1; });
  ASSERT_TRUE(Request(4, "new"));
  // Ownership moves inside the call, before a frame has run.
  EXPECT_EQ(AdShowFacade::PendingOwner(), AdSdkType::CSJInterstitial);
  manager.TriggerADComplete(AdSdkType::CSJReward, "");
  EXPECT_EQ(watched, 0) << "the old reward is gone";
  manager.TriggerADComplete(AdSdkType::CSJInterstitial, "");
  EXPECT_EQ(watched, 0) << "an interstitial grants nothing";
  // Accepts both timings of the show callback. Any entry of the old request fails the check, so
  // being replaced runs not even its fail callback.
  EXPECT_TRUE(ran.empty() || ran == std::vector<std::string>{"new show"});
  EXPECT_EQ(AdShowFacade::PendingOwner(), AdSdkType::None);
}

TEST_F(AdShowFacadeTest, SetDoneKeepsACompletionFromGranting) {
  ADMgr& manager = Configured();
  ASSERT_TRUE(Request(3, "r"));
  // Marks the request as done before its completion arrives, so the completion neither counts a
  // watch nor runs a callback.
  AdShowFacade::SetDone(1);
  manager.TriggerADComplete(AdSdkType::CSJReward, "");
  EXPECT_EQ(watched, 0);
  EXPECT_TRUE(ran.empty());
}

TEST_F(AdShowFacadeTest, TheFreeRewardGrantsAndCountsWithoutAnyNetworksEvent) {
  Configured();
  Config([](ClientStaticConfig& c) {
    c.EnableFreeAD = true;
    // The free reward comes before the kind's own switch: the request succeeds although rewarded
    // ads are off.
    c.EnableADReward = false;
  });
  events.clear();
  EXPECT_TRUE(Request(3, "r"));
  // No frame has run since the request, so the completion ran inside the call. There is no show
  // entry, as no ad was presented.
  EXPECT_EQ(ran, (std::vector<std::string>{"r complete"}));
  EXPECT_EQ(watched, 1);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(network->Showing());
}

TEST_F(AdShowFacadeTest, TheAnalyticsNames) {
  // A name is built from the category, the type's text and the action. The category is not always
  // the type's own wording: DYInterstitial falls under ADInter. An empty name means that nothing
  // is logged.
  const std::vector<std::pair<AdSdkType, std::string>> cases = {
      {AdSdkType::CSJReward, "ev_ADReward_CSJReward_Show"},
      {AdSdkType::MetaAdBanner, "ev_ADBanner_MetaAdBanner_Show"},
      {AdSdkType::KSFullScreen, "ev_ADFullScreen_KSFullScreen_Show"},
      {AdSdkType::CSJFullscreen, "ev_ADFullScreen_CSJFullscreen_Show"},
      {AdSdkType::HuaWeiSplash, "ev_ADSplash_HuaWeiSplash_Show"},
      {AdSdkType::XMNative, "ev_ADNative_XMNative_Show"},
      {AdSdkType::DYInterstitial, "ev_ADInter_DYInterstitial_Show"},
      // No event: the GAD types and the types of no category.
      {AdSdkType::GADReward, ""}, {AdSdkType::GADBanner, ""}, {AdSdkType::GADSplash, ""},
      {AdSdkType::LGReward, ""}, {AdSdkType::LGFullscreen, ""}, {AdSdkType::CSJNewInterstitial, ""},
      {AdSdkType::GDTFullScreen, ""}, {AdSdkType::XMSplash, ""},
  };
  for (const auto& [type, name] : cases) EXPECT_EQ(AdShowFacade::EventName(type, "Show"), name) << AdSdkTypeText(type);

  ADMgr& manager = AddManager();
  events.clear();
  manager.TriggerADShow(AdSdkType::GADReward, "");
  manager.TriggerADLoadOk(AdSdkType::CSJBanner, "");
  manager.TriggerADClicked(AdSdkType::CSJBanner, "");
  manager.TriggerADSkiped(AdSdkType::CSJReward, "");
  // Four events went in and three names come out, because the GAD show has no name. The actions
  // are shortened too: a clicked event logs Click and a skipped one Skip.
  EXPECT_EQ(events, (std::vector<std::string>{"ev_ADBanner_CSJBanner_LoadOk", "ev_ADBanner_CSJBanner_Click",
                                              "ev_ADReward_CSJReward_Skip"}));
}

TEST_F(AdShowFacadeTest, RandomIdsAreUnixSecondsFollowedByMinToMaxLessOneLetters) {
  // The upper bound is exclusive: {5, 10} gives 5 to 9 letters, {1, 2} one and {0, 1} none. For
  // {3, 3} the range is empty and the minimum holds, hence max(3, 2) = 3 in the check.
  for (const auto& [min, max] : std::vector<std::pair<int, int>>{{5, 10}, {1, 2}, {0, 1}, {3, 3}}) {
    for (int i = 0; i < 200; ++i) {
      const std::string id = AdShowFacade::MakeRandomId(min, max);
      // Letters are never digits, so the leading run of digits is exactly the time part, even when
      // no letters follow.
      size_t digits = 0;
      while (digits < id.size() && std::isdigit(static_cast<unsigned char>(id[digits]))) ++digits;
      EXPECT_GE(digits, 10u);
      const size_t letters = id.size() - digits;
      EXPECT_GE(static_cast<int>(letters), min);
      EXPECT_LE(static_cast<int>(letters), std::max(min, max - 1));
      for (size_t k = digits; k < id.size(); ++k) EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(id[k])));
    }
  }
}

}  // namespace
