// The Pangle wrappers against the stand-in network (binding, permission, the callbacks each one
// answers and the events they raise) and the log-only wrappers as a table.
#include <string>
#include <vector>

#include "ads/CSJAdWrappers.h"
#include "ads/AdWrapperFactory.h"
#include "ads/LogOnlyAdWrappers.h"
#include "tests/ads/AdsFixture.h"

namespace {

// Sends Java-side messages and direct calls to the Pangle and log-only wrappers, then compares the
// manager events, log lines, reward requests and bridge calls that result. Wrappers are built by
// InitSDK from a small JSON text whose member names are wrapper classes, and messages are
// addressed to objects of the same names. A message takes effect when a frame runs, so each check
// on one follows Frames or Seconds. Where a test calls Record after the wrappers are built, the
// events of their start-up loads stay out of `raised`.
class AdWrappersTest : public AdsTest {
 protected:
  // Messages from the Java side, delivered in the next frame.
  void Send(const std::string& object, std::initializer_list<const char*> operations) {
    // Posts the whole sequence before the single frame, so the operations arrive together and in
    // the order given. Completion before close matters for the reward checks.
    for (const char* operation : operations) engine::AndroidBridge::SendMessage(object, operation);
    Frames(1);
  }
};

TEST_F(AdWrappersTest, EachPangleWrapperBindsWithItsApplicationNameAndLoadsWithItsArguments) {
  // The wrappers read this while they initialise, so it has to be set before they are built.
  AdDebug::build = true;
  Configured();
  AdDebug::build = false;
  // One entry for each of the six wrappers: one of them binds under a different application name
  // from the other five.
  EXPECT_EQ(network->boundAppNames,
            (std::vector<std::string>{"Pellatro", "Ostrevin", "Ostrevin", "Ostrevin", "Ostrevin", "Ostrevin"}));
  EXPECT_TRUE(network->debugMode) << "a debug build sends enableDebug";
  for (const char* query : {"hasCachedFinished", "hasFullScreenCachedFinished", "hasBannerCachedFinished",
                            "hasInteractionFinished", "hasNewInteractionCachedFinished", "hasNativeCached"}) {
    SCOPED_TRACE(query);
    EXPECT_TRUE(std::get<bool>(engine::AndroidJavaClass::Find(StandInAdNetwork::kClassName)->CallStatic(query).value()))
        << "the stand-in filled the slot of the wrapper's setting";
  }
  // A single entry for six loads: the user id goes along with the rewarded load and with no other.
  EXPECT_EQ(network->rewardUsers, (std::vector<std::string>{"2"}));
}

TEST_F(AdWrappersTest, ASlotOrKeyTheNetworkDoesNotKnowFailsToLoadAndIsRetried) {
  ADMgr& manager = AddManager();
  // Attached before InitSDK because the failure under test belongs to the first load.
  Record(manager);
  manager.InitSDK(R"({"CSJBannerADMgr": {"SetPOSID": "someone-elses-slot"}})");
  Seconds(network->script.latencySeconds + 0.1);
  // Stops the test here if nothing was raised, since front() on an empty vector is undefined.
  // Retries may add further failures, so the first entry alone is compared.
  ASSERT_FALSE(raised.empty());
  EXPECT_EQ(raised.front(), "LoadFail:403:unknown slot id someone-elses-slot");
  EXPECT_FALSE(CSJBannerADMgr::GetInstance()->HasCached());

  TearDown();
  SetUp();
  // A wrong key fails one step earlier than a wrong slot: the bind throws. Initialisation still
  // goes on to the load, which then fails because nothing is bound, so both lines are logged.
  AddManager().InitSDK(R"({"CSJNativeADMgr": {"SetAPPKEY": "stolen-key"}})");
  EXPECT_TRUE(Logged("[TTADMgr] init sdk fail: com.qvx.csjsdk.BindException: unknown application key"));
  EXPECT_TRUE(Logged("CSJNativeADMgrADLoad Error: java.lang.IllegalStateException: the network is not bound"));
}

// The stored flag goes from 0 to 1 just when the question was really put. Without an activity, or
// with one that cannot be reached, it stays 0, so a later start can still ask.
TEST_F(AdWrappersTest, PermissionIsAskedOnceAndRecordedOnlyWhenItWasAsked) {
  struct Case {
    const char* name;
    engine::AndroidBridge::Activity activity;
    int storedBefore;
    bool asked;
    int storedAfter;
  };
  for (const Case& c : {Case{"first start", engine::AndroidBridge::Activity::Present, 0, true, 1},
                        Case{"later starts", engine::AndroidBridge::Activity::Present, 1, false, 1},
                        Case{"no activity", engine::AndroidBridge::Activity::Absent, 0, false, 0},
                        Case{"unreachable", engine::AndroidBridge::Activity::Unreachable, 0, false, 0}}) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    // The flag and the activity are set before InitSDK, which is where the wrapper reads them.
    engine::Store().SetInt(CSJRewardADMgr::kPermissionKey, c.storedBefore);
    engine::AndroidBridge::SetActivity(c.activity);
    AddManager().InitSDK(R"({"CSJRewardADMgr": {}})");
    EXPECT_EQ(network->permissionAsked, c.asked);
    EXPECT_EQ(engine::Store().GetInt(CSJRewardADMgr::kPermissionKey), c.storedAfter);
    // 401 is the rewarded wrapper's type number, the same one that appears in its event texts.
    EXPECT_EQ(ADMgr::Registered(401) != nullptr, true) << "registered all the same";
    // No frame has run since InitSDK, so the load it started has not been answered yet.
    EXPECT_FALSE(CSJRewardADMgr::GetInstance()->HasCached());
  }
}

TEST_F(AdWrappersTest, ThePangleCallbacksRaiseTheirEventsAndRequestRewardsOnlyAfterACompletion) {
  struct Case {
    const char* object;
    std::vector<const char*> operations;
    std::vector<std::string> events;
    size_t rewardRequests;
  };
  // In an expected text the number is the wrapper's type and the rest its message, which may be
  // empty. For the rewarded, full-screen and new interstitial wrappers a completion followed by a
  // close queues one reward. The older interstitial (404) raises both events and queues none.
  // TTFullADVideoClicked, the banner's OnADClicked and TTADLoadOk raise nothing, so their rows
  // list fewer events than operations.
  const std::vector<Case> cases = {
      {"CSJRewardADMgr", {"TTADVideoShow", "TTADVideoComplete", "TTADVideoClose"},
       {"Show:401:ADVIDEO_SHOW", "Complete:401:ADVideoComplete", "Close:401:ADVIDEO_CLOSE"}, 1},
      // A skip is not a completion: the skip event, and no reward.
      {"CSJRewardADMgr", {"TTADVideoSkip", "TTADVideoClose"}, {"Skip:401:ADVideoSkip", "Close:401:ADVIDEO_CLOSE"}, 0},
      {"CSJRewardADMgr", {"TTADVideoClose"}, {"Close:401:ADVIDEO_CLOSE"}, 0},
      {"CSJFullscreenADMgr", {"TTFullADVideoComplete", "TTFullADVideoClose", "TTFullADVideoClicked"},
       {"Complete:402:ADVideoComplete", "Close:402:ADVIDEO_CLOSE"}, 1},
      {"CSJNewInterstitialADMgr", {"TTNewInterADVideoComplete", "TTNewInterADVideoClose"},
       {"Complete:405:ADVideoComplete", "Close:405:ADVIDEO_CLOSE"}, 1},
      {"CSJInterstitialADMgr", {"OnADLoadOk", "TTInterADVideoShow", "TTInterADVideoComplete", "OnADClose"},
       {"LoadOk:404:ADVIDEO_LOAD_SUCCESS", "Show:404:", "Complete:404:ADVideoComplete", "Close:404:ADVIDEO_CLOSE"}, 0},
      {"CSJBannerADMgr", {"OnADShow", "OnADClicked", "OnADClose"}, {"Show:403:", "Close:403:ADVIDEO_CLOSE"}, 0},
      {"CSJNativeADMgr", {"OnADLoadOk", "OnADComplete", "OnADClose"},
       {"LoadOk:406:ADVIDEO_LOAD_SUCCESS", "Complete:406:", "Close:406:ADVIDEO_CLOSE"}, 0},
      {"CSJRewardADMgr", {"TTADLoadOk"}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.object) + " " + c.operations.front());
    TearDown();
    SetUp();
    ADMgr& manager = Configured();
    // The start-up loads' reloads are out of the way: only the scripted messages count.
    raised.clear();
    // Attached after the start-up loads were answered, so their results are not in the list
    // compared below.
    Record(manager);
    for (const char* operation : c.operations) engine::AndroidBridge::SendMessage(c.object, operation);
    // One frame delivers the messages. A reload begun by the close needs the network's latency, so
    // its answer is not among these events.
    Frames(1);
    EXPECT_EQ(raised, c.events);
    EXPECT_EQ(ADMgrListener::Instance()->rewardQueue.size(), c.rewardRequests);
  }
}

TEST_F(AdWrappersTest, TheLoadFailuresCarryTheirTextsAndTheInterstitialKeepsItsCompletionUntilItsNextShow) {
  ADMgr& manager = Configured();
  Record(manager);
  engine::AndroidBridge::SendMessage("CSJRewardADMgr", "TTADLoadFail", "code 20001");
  engine::AndroidBridge::SendMessage("CSJFullscreenADMgr", "TTFullADLoadFail", "code 20001");
  engine::AndroidBridge::SendMessage("CSJNativeADMgr", "OnADLoadFail", "code 40006");
  Frames(1);
  // The rewarded and native wrappers pass the network's text on, while the full-screen one
  // replaces it with a fixed text of its own.
  EXPECT_EQ(raised, (std::vector<std::string>{"LoadFail:401:code 20001", "LoadFail:402:ADVideoLoadFail",
                                              "LoadFail:406:code 40006"}));
  EXPECT_TRUE(Logged("CSJ Express Load Faill :code 40006"));

  CSJInterstitialADMgr& inter = *CSJInterstitialADMgr::GetInstance();
  // The close does not clear the completion flag here. ADShow does, so between two shows the flag
  // still speaks of the earlier ad.
  Send("CSJInterstitialADMgr", {"TTInterADVideoComplete", "OnADClose"});
  EXPECT_TRUE(inter.m_IsCompleted);
  inter.ADShow();
  EXPECT_FALSE(inter.m_IsCompleted);
}

TEST_F(AdWrappersTest, FailingBridgeCallsAreLoggedAndAnsweredFalse) {
  // A bridge that binds and then fails every call.
  struct Broken : engine::JavaClass {
    engine::JavaResult InvokeStatic(std::string_view method, engine::JavaArgs) override {
      // Binding and the permission question succeed, so the wrappers get through initialisation
      // and fail at the calls that follow. The failure text carries the method name, which lets
      // the log checks tell the calls apart.
      if (method == "bind" || method == "requestPermissionIfNecessary") return engine::JavaResult::Ok(std::monostate{});
      return engine::JavaResult::Fail("java.lang.RuntimeException: " + std::string(method));
    }
  };
  engine::AndroidBridge::Register(std::string(StandInAdNetwork::kClassName), std::make_shared<Broken>());
  Configured();
  struct Case {
    IADManager* wrapper;
    const char* showLog;
    const char* cachedLog;
  };
  for (const Case& c : {
           Case{CSJRewardADMgr::GetInstance(), "CSJRewardADMgr showAd failed", "[CSJ Reward HasCachedAll] error: "},
           Case{CSJFullscreenADMgr::GetInstance(), "CSJFullscreenADMgr showFullScreenAd failed",
                "[CSJ FullScreen HasCachedAll] error: "},
           Case{CSJNewInterstitialADMgr::GetInstance(), "CSJNewInterstitialADMgr showNewInteractionAd failed",
                "[CSJ NewInteraction HasCachedAll] error: "},
           Case{CSJInterstitialADMgr::GetInstance(), "CSJInterstitialADMgr ADShow Error:",
                "[CSJ Interaction HasCachedAll] error: "},
           Case{CSJBannerADMgr::GetInstance(), "CSJBannerADMgr ADShow Error:", "CSJBannerADMgr[HasCachedAll] error: "},
           Case{CSJNativeADMgr::GetInstance(), "CSJNativeADMgr ADShow Error:", "CSJNativeADMgr[HasCachedAll] error: "},
       }) {
    SCOPED_TRACE(c.showLog);
    // A failing bridge has to look like an ad that is not there: false from both calls, with a log
    // line as the trace of the reason.
    EXPECT_FALSE(c.wrapper->ADShow());
    EXPECT_TRUE(Logged(c.showLog));
    EXPECT_FALSE(c.wrapper->HasCached());
    EXPECT_TRUE(Logged(c.cachedLog));
  }
  // These two lines come from the start-up loads made in Configured; no load is asked for in this
  // body.
  EXPECT_TRUE(Logged("CSJRewardADMgr loadAd failed: java.lang.RuntimeException: loadAd"));
  EXPECT_TRUE(Logged("CSJBannerADMgrADLoad Error: java.lang.RuntimeException: loadBanner"));
  // The result of ADClose is not used here; the log line below is what shows that the call failed.
  CSJBannerADMgr::GetInstance()->ADClose();
  EXPECT_TRUE(Logged("CSJBannerADMgr ADClose Error:java.lang.RuntimeException: closeBanner"));
}

TEST_F(AdWrappersTest, TheLogOnlyWrappers) {
  struct Case {
    // A function pointer rather than an instance, because the table is built before the loop
    // resets the registry and makes each wrapper anew.
    IADManager* (*make)();
    AdSdkType type;
    AdStyle style;
    bool cachedAfterLoad;     // after the registry's start-up load and OnADLoadOk
    // Counted over two ADShow calls: a true here means one event from the pair, not two.
    bool showRaisesShow;      // ADShow raises the show event (once)
    bool completeThenClose;   // OnADComplete then OnADClose requests one reward
    std::string loadOkMessage;  // empty: no load-ok event
  };
  // The style is the wrapper's own answer and does not follow from its name: WXInterstitial and
  // DYInterstitial report FullScreenVideo, while FBInterstitial reports Interstitial. The three FB
  // wrappers request no reward even after a completion and a close.
  const std::vector<std::pair<const char*, Case>> cases = {
      {"FBReward", {&AdWrapperOf<FBReward>, AdSdkType::FBReward, AdStyle::RewardVideo, false, false, false, "AD Load OK"}},
      {"FBInterstitial", {&AdWrapperOf<FBInterstitial>, AdSdkType::FBInterstitial, AdStyle::Interstitial, false, false, false, "AD Load OK"}},
      {"FBBanner", {&AdWrapperOf<FBBanner>, AdSdkType::FBBanner, AdStyle::Banner, false, false, false, "AD Load OK"}},
      {"WXReward", {&AdWrapperOf<WXReward>, AdSdkType::WXReward, AdStyle::RewardVideo, false, false, true, ""}},
      {"WXInterstitial", {&AdWrapperOf<WXInterstitial>, AdSdkType::WXInterstitial, AdStyle::FullScreenVideo, false, false, true, "ADVIDEO_LOAD_SUCCESS"}},
      {"WXBanner", {&AdWrapperOf<WXBanner>, AdSdkType::WXBanner, AdStyle::Banner, true, false, true, "ADVIDEO_LOAD_SUCCESS"}},
      {"DYReward", {&AdWrapperOf<DYReward>, AdSdkType::DYReward, AdStyle::RewardVideo, true, false, true, ""}},
      {"DYInterstitial", {&AdWrapperOf<DYInterstitial>, AdSdkType::DYInterstitial, AdStyle::FullScreenVideo, false, false, true, "ADVIDEO_LOAD_SUCCESS"}},
      {"DYBanner", {&AdWrapperOf<DYBanner>, AdSdkType::DYBanner, AdStyle::Banner, true, true, true, "ADVIDEO_LOAD_SUCCESS"}},
  };
  for (const auto& [name, c] : cases) {
    SCOPED_TRACE(name);
    TearDown();
    SetUp();
    ADMgr& manager = AddManager();
    // Gives, for example, {"WXBanner": {}}: one wrapper with no settings of its own.
    manager.InitSDK(std::string("{\"") + name + "\": {}}");
    Record(manager);
    IADManager* wrapper = c.make();
    // The registry and the factory function must yield the same object, or the calls below would
    // test an instance that the manager does not use.
    ASSERT_EQ(ADMgr::Registered(static_cast<int32_t>(c.type)), wrapper);
    EXPECT_EQ(wrapper->SDKType(), c.type);
    EXPECT_EQ(wrapper->ADStyle(), c.style);
    Send(name, {"OnADLoadOk"});
    // For FBBanner this is "LoadOk:", its type number and ":AD Load OK". A wrapper with an empty
    // message must raise nothing at all.
    EXPECT_EQ(raised, c.loadOkMessage.empty() ? std::vector<std::string>{}
                                              : std::vector<std::string>{"LoadOk:" + std::to_string(static_cast<int>(c.type)) + ":" + c.loadOkMessage});
    EXPECT_EQ(wrapper->HasCached(), c.cachedAfterLoad);
    // Removes the load event so that the size below counts what the two shows raise.
    raised.clear();
    EXPECT_FALSE(wrapper->ADShow()) << "they present nothing";
    EXPECT_FALSE(wrapper->ADShow());
    EXPECT_EQ(raised.size(), c.showRaisesShow ? 1u : 0u);
    Send(name, {"OnADComplete", "OnADClose"});
    EXPECT_EQ(ADMgrListener::Instance()->rewardQueue.size(), c.completeThenClose ? 1u : 0u);
    EXPECT_TRUE(network->calls.empty()) << "no platform call";
  }
}

TEST_F(AdWrappersTest, ALogOnlyWrapperMadeOnDemandWritesNoDebugLines) {
  AddManager();
  DYReward& bare = *DYReward::GetInstance();
  // GetInstance alone makes a working object, but without InitSDK it is not started and nothing is
  // loaded for it.
  EXPECT_FALSE(bare.HasCached()) << "the registry never loads a bare wrapper";
  // The message reaches the bare wrapper too; the difference is that no debug line is written.
  // This has to be checked before InitSDK, because the log sink keeps its earlier lines.
  Send("DYReward", {"OnADShow"});
  EXPECT_FALSE(Logged("from android/ios, OnADShow"));
  bare.InitSDK();
  Send("DYReward", {"OnADShow"});
  EXPECT_TRUE(Logged("from android/ios, OnADShow"));
}

}  // namespace
