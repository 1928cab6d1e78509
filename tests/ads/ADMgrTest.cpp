// The wrappers' retry budget, the registry built from configuration texts, its queries and its
// show by kind, and the listener's logs, banner broadcasts and pacing.
#include <optional>
#include <string>
#include <vector>

#include "ads/CSJAdWrappers.h"
#include "framework/EventCenter.h"
#include "tests/ads/AdsFixture.h"

namespace {

// Adds nothing to AdsTest, whose scripted network, call record, log search and clock helpers the
// tests below use.
class ADMgrTest : public AdsTest {};

// An ordinary load (second argument false) sets the budget to 5, and each retry logs the budget
// and then lowers it, even when the retry is refused. Eleven retries therefore log 5 down to -5
// and leave -6, while just four of them reach the network.
TEST_F(ADMgrTest, ElevenRetriesAfterAnOrdinaryLoadReachTheNetworkFourTimesUntilTheNextOrdinaryLoad) {
  network->script.fill = false;
  AddManager();
  CSJRewardADMgr& wrapper = *CSJRewardADMgr::GetInstance();
  wrapper.InitSDK();
  // Drops whatever InitSDK asked of the network, so the counts below cover only the loads made
  // here.
  network->calls.clear();
  wrapper.ADLoad("1", false);
  for (int i = 0; i < 11; ++i) wrapper.ADLoad("UUID", true);
  EXPECT_EQ(Calls("loadAd"), 1u + 4u);
  for (int count = 5; count >= -5; --count)
    EXPECT_TRUE(Logged("ADLoad Times:" + std::to_string(count) + " Name:CSJRewardADMgr")) << count;
  EXPECT_EQ(wrapper.retryRemaining, -6);
  // Refills the budget and reaches the network once more, which brings the total from 5 to 6.
  wrapper.ADLoad("1", false);
  EXPECT_EQ(wrapper.retryRemaining, 5);
  EXPECT_EQ(Calls("loadAd"), 6u);
}

// Here the wrapper retries by itself after each reported failure. Retries at budgets 5, 4, 3 and 2
// reach the network; the line with 1 belongs to the refused one, which ends the chain.
TEST_F(ADMgrTest, AReportedLoadFailureIsRetriedWithinTheBudget) {
  network->script.fill = false;
  Configured(R"({"CSJRewardADMgr": {}})");
  // The start-up load and four retries reach the network; the fifth retry is refused.
  Seconds(6 * (network->script.latencySeconds + 0.1));
  EXPECT_EQ(Calls("loadAd"), 5u);
  EXPECT_TRUE(Logged("ADLoad Times:1 Name:CSJRewardADMgr"));
}

// Each case builds the registry from one configuration text and checks the load order, the users
// passed with rewarded loads, the log and the resulting position id. A broken member or entry is
// logged and passed over while the rest is still built; only a text that is no JSON object leaves
// the manager uninitialised.
TEST_F(ADMgrTest, TheRegistryIsBuiltFromTheTextInDocumentOrder) {
  struct Case {
    const char* name;
    std::string text;
    bool inited;
    std::vector<int32_t> loadOrder;
    std::vector<std::string> rewardUsers;  // the users of the rewarded wrapper's loads
    const char* logged;                    // a line the build writes, or null
    std::string rewardPosId;               // when the rewarded wrapper is built
  };
  // The user shows the wrapper's place in the text: a rewarded wrapper loads with "2" when built
  // first and "3" when built second. Of a class named twice, the later settings win and it is
  // loaded once.
  const std::vector<Case> cases = {
      {"no wrapper keys", R"({"EnableADReward": true, "RebirthCount": 3})", true, {}, {}, nullptr, ""},
      {"reward then banner", R"({"CSJRewardADMgr": {}, "CSJBannerADMgr": {}})", true, {401, 403}, {"2"}, nullptr,
       "standin-csj-401"},
      {"banner then reward", R"({"CSJBannerADMgr": {}, "CSJRewardADMgr": {}})", true, {403, 401}, {"3"}, nullptr,
       "standin-csj-401"},
      {"an unknown class is no wrapper", R"({"UnityBannerADMgr": {}, "CSJNativeADMgr": {}})", true, {406}, {}, nullptr, ""},
      {"an unknown member", R"({"CSJRewardADMgr": {"SetAPPKEY": "standin-csj-app", "SetColour": "red"}})", true,
       {401}, {"2"}, "CSJRewardADMgr.SetColour is no setting of the network", "standin-csj-401"},
      {"a value that is not an object", R"({"CSJRewardADMgr": "standin-csj-401", "CSJBannerADMgr": {}})", true,
       {403}, {}, "CSJRewardADMgr is not an object", ""},
      {"a number passes as its text", R"({"CSJRewardADMgr": {"SetPOSID": 12345}})", true, {401}, {"2"}, nullptr,
       "12345"},
      {"a setting that is neither", R"({"CSJRewardADMgr": {"SetPOSID": true}})", true, {401}, {"2"},
       "CSJRewardADMgr.SetPOSID is neither a text nor a number", "standin-csj-401"},
      {"a class named twice", R"({"CSJRewardADMgr": {"SetPOSID": "a"}, "CSJRewardADMgr": {"SetPOSID": "b"}})", true,
       {401}, {"2"}, nullptr, "b"},
      {"not an object", "[1, 2]", false, {}, {}, "the configuration is not a JSON object", ""},
      {"not JSON", "{\"CSJRewardADMgr\": ", false, {}, {}, "the configuration is not a JSON object", ""},
      {"empty", "", false, {}, {}, nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The registry is reached through static calls, so each case needs the fixture rebuilt;
    // without this a case would see the wrappers of the one before.
    TearDown();
    SetUp();
    ADMgr& manager = AddManager();
    manager.InitSDK(c.text);
    EXPECT_EQ(ADMgr::Inited(), c.inited);
    EXPECT_EQ(manager.loadOrder, c.loadOrder);
    EXPECT_EQ(ADMgr::IsConfigAD(), !c.loadOrder.empty());
    EXPECT_EQ(network->rewardUsers, c.rewardUsers);
    if (c.logged) {
      EXPECT_TRUE(Logged(c.logged));
    }
    std::vector<engine::GameObject*> roots;
    engine::SceneManager::dontDestroyScene()->GetRootGameObjects(roots);
    // At most one rather than exactly one, since several cases build no rewarded wrapper. The case
    // that names the class twice would expose a second object here.
    EXPECT_LE(std::count_if(roots.begin(), roots.end(), [](auto* o) { return o->name() == "CSJRewardADMgr"; }), 1);
    if (!c.rewardPosId.empty()) {
      ASSERT_NE(ADMgr::Registered(401), nullptr);
      EXPECT_EQ(CSJRewardADMgr::GetInstance()->posId, c.rewardPosId);
    }
  }
}

// GetInstance makes a wrapper before any configuration exists. Both later builds must adopt that
// same object, register it under 401 and list it once in the load order.
TEST_F(ADMgrTest, AWrapperMadeBeforeTheBuildOrBuiltTwiceIsConfiguredWhereItStands) {
  ADMgr& manager = AddManager();
  CSJRewardADMgr* bare = CSJRewardADMgr::GetInstance();
  EXPECT_FALSE(bare->HasCached()) << "a bare wrapper answers false";
  EXPECT_TRUE(network->calls.empty()) << "and asks nothing";

  ASSERT_TRUE(manager.InitSDKByJsonConfig(R"({"CSJRewardADMgr": {"SetPOSID": "standin-csj-401"}})"));
  ASSERT_TRUE(manager.InitSDKByJsonConfig(R"({"CSJRewardADMgr": {}})"));
  // Lets frames pass before the identity checks, so that a change taking effect a frame later
  // would show in them.
  Frames(2);
  EXPECT_EQ(CSJRewardADMgr::GetInstance(), bare);
  EXPECT_EQ(ADMgr::Registered(401), static_cast<IADManager*>(bare));
  EXPECT_EQ(manager.loadOrder, (std::vector<int32_t>{401}));
  EXPECT_TRUE(bare->Alive());
}

// The second text names only the banner; that 403 stays unregistered shows that it was ignored,
// not merged.
TEST_F(ADMgrTest, ASecondInitChangesNothing) {
  ADMgr& manager = Configured(R"({"CSJRewardADMgr": {}})");
  manager.InitSDK(R"({"CSJBannerADMgr": {}})");
  EXPECT_EQ(manager.loadOrder, (std::vector<int32_t>{401}));
  EXPECT_EQ(ADMgr::Registered(403), nullptr);
}

// The rewarded wrapper is type 401 with style 2 and the banner is 403 with style 0. A query whose
// type and style disagree is answered from the registry alone, without a network call.
TEST_F(ADMgrTest, QueriesByTypeAndKindAskOnlyTheWrappersOfThatKind) {
  ADMgr& manager = AddManager();
  EXPECT_FALSE(manager.HasCached(-1)) << "nothing is ready before the build";
  manager.InitSDK(R"({"CSJRewardADMgr": {}, "CSJBannerADMgr": {}})");
  // Waits out the load latency, so the wrappers have an advertisement ready and a false answer
  // below comes from the lookup.
  Seconds(network->script.latencySeconds + 0.1);
  network->calls.clear();
  EXPECT_FALSE(manager.HasCahced(401, 0)) << "the styles differ";
  EXPECT_TRUE(network->calls.empty()) << "without asking the wrapper";
  EXPECT_TRUE(manager.HasCahced(401, 2));
  EXPECT_TRUE(manager.HasCached(0));
  EXPECT_EQ(Calls("hasCachedFinished"), 1u) << "the banner query asks only the banner";
  EXPECT_FALSE(manager.HasCached(5)) << "no native wrapper";
  EXPECT_EQ(manager.FindEntryByStyle(401, 2)->Manager, ADMgr::Registered(401));
  EXPECT_EQ(manager.FindEntryByStyle(401, 0), nullptr);
  EXPECT_FALSE(manager.ShowADByADType(999));
}

// A show by kind makes one pass at once and, if nothing was shown, leaves a second pass pending
// for a second later. The first half runs with nothing loaded, the second half with an
// advertisement ready.
TEST_F(ADMgrTest, AShowByKindTriesEveryNetworkThenShowsTheFirstReadyOneASecondLater) {
  network->script.fill = false;
  ADMgr& manager = Configured(R"({"CSJRewardADMgr": {}, "CSJFullscreenADMgr": {}})");
  // With the retries used up no load is under way, so loads counted later come from the second
  // pass and not from a leftover retry.
  Seconds(6 * (network->script.latencySeconds + 0.1));  // every retry spent
  network->script.fill = true;
  network->calls.clear();
  manager.ShowByStyle(2);
  EXPECT_EQ(Calls("showAd"), 1u) << "the first pass asks the rewarded network to show";
  EXPECT_EQ(Calls("showFullScreenAd"), 0u) << "only networks of the kind";
  ASSERT_TRUE(ADMgrListener::pendingStyleRequest);
  // At 0.9 seconds the second pass must not have run; the next 0.2 take the clock to 1.1, past its
  // due time.
  Seconds(0.9);
  EXPECT_EQ(Calls("loadAd"), 0u);
  Seconds(0.2);
  EXPECT_FALSE(ADMgrListener::pendingStyleRequest);
  EXPECT_GE(Calls("loadAd"), 1u) << "the second pass loads the network that was not ready";

  // Ready now: the first pass shows it and leaves no second pass.
  Seconds(network->script.latencySeconds + 0.1);
  manager.ShowByStyle(2);
  EXPECT_TRUE(network->Showing());
  EXPECT_FALSE(ADMgrListener::pendingStyleRequest);
}

// Four events are raised but only two concern banners: the show broadcasts true and the close
// false, so the listener receives exactly those two in that order.
TEST_F(ADMgrTest, TheListenerLogsEveryEventAndBroadcastsBannersOnly) {
  ADMgr& manager = AddManager();
  std::vector<bool> banner;
  const auto listener = EventCallback<MetaEventArg>::Lambda(this, &banner, [&banner](const MetaEventArg& arg) {
    banner.push_back(std::get<bool>(arg));
  });
  EventCenter::AddListener<MetaEventArg>(MetaEventType::BannerChange, listener);
  manager.TriggerADShow(AdSdkType::DYBanner, "ADVIDEO_SHOW");
  manager.TriggerADShow(AdSdkType::XMNative, "ADVIDEO_SHOW");
  manager.TriggerADClose(AdSdkType::CSJBanner, "ADVIDEO_CLOSE");
  manager.TriggerADSkiped(static_cast<AdSdkType>(4242), "x");
  // The callback holds a reference to the local vector, so it has to be removed before the test
  // returns.
  EventCenter::RemoveListener<MetaEventArg>(MetaEventType::BannerChange, listener);
  EXPECT_EQ(banner, (std::vector<bool>{true, false}));
  EXPECT_TRUE(Logged("OnADShow:DYBanner Msg:ADVIDEO_SHOW"));
  EXPECT_TRUE(Logged("OnADShow:XMNative Msg:ADVIDEO_SHOW"));
  EXPECT_TRUE(Logged("OnADClose:CSJBanner Msg:ADVIDEO_CLOSE"));
  EXPECT_TRUE(Logged("OnADSkiped:4242 Msg:x")) << "a code without a name prints its number";
}

// The first request is queued at 0 and the second at about 0.1 seconds. They leave at 0.7 and 1.4:
// the second waits a full interval after the first has left, not 0.7 seconds from its own arrival.
TEST_F(ADMgrTest, RewardRequestsLeaveTheQueueOneEvery0_7SecondsOfRealTime) {
  AddManager();
  ADMgrListener& listener = *ADMgrListener::Instance();
  engine::Time::SetTimeScale(0.f);  // real time runs on while the game is paused
  const double start = engine::Time::realtimeSinceStartup();
  ADMgrListener::RequestReward(AdSdkType::CSJReward);
  Seconds(0.1);
  ADMgrListener::RequestReward(AdSdkType::CSJFullscreen);
  std::vector<double> left;
  size_t size = listener.rewardQueue.size();
  // Steps frame by frame to catch the moment the queue shrinks; the limit of 200 frames makes a
  // stuck queue fail the size check instead of hanging the test.
  for (int i = 0; i < 200 && size > 0; ++i) {
    Frames(1);
    if (listener.rewardQueue.size() < size) left.push_back(engine::Time::realtimeSinceStartup() - start);
    size = listener.rewardQueue.size();
  }
  ASSERT_EQ(left.size(), 2u);
  EXPECT_NEAR(left[0], 0.7, 0.05) << "timed from its arrival; the second request does not restart it";
  EXPECT_NEAR(left[1], 1.4, 0.05);
  engine::Time::SetTimeScale(1.f);
}

// The old pass is registered at 0 and the new one at 0.5 seconds. At 1.3 the old one would already
// have run had it not been replaced; the new one is due at 1.5 and has run by 1.6.
TEST_F(ADMgrTest, OnlyTheNewerOfTwoRegisteredSecondPassesRunsOnceASecondAfterIt) {
  AddManager();
  std::vector<std::string> runs;
  ADMgrListener::Register([&runs](bool first) { runs.push_back(first ? "old first" : "old"); });
  Seconds(0.5);
  ADMgrListener::Register([&runs](bool first) { runs.push_back(first ? "new first" : "new"); });
  Seconds(0.8);
  EXPECT_TRUE(runs.empty());
  Seconds(0.3);
  // Two more seconds show that the pass doesn't repeat. The recorded "new" also proves that it was
  // called with first set to false.
  Seconds(2.0);
  EXPECT_EQ(runs, (std::vector<std::string>{"new"}));
}

}  // namespace
