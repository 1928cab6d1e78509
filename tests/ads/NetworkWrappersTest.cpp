// The wrappers of every network past the first, each built from a configuration that names it and
// played through the stand-ins: a table of what each one raises when it loads, when its ad is
// watched, skipped, not filled or fails to display, then each network's own rules, the Google
// wrappers' plug-in cases, the show facade for every network name and LG through the registry.
#include <fmt/format.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "ads/ADUnionAdWrappers.h"
#include "ads/AdWrapperFactory.h"
#include "ads/GADWrappers.h"
#include "ads/GDTAdWrappers.h"
#include "ads/HuaweiAdWrappers.h"
#include "ads/KSAdWrappers.h"
#include "ads/LGAdWrappers.h"
#include "ads/MetaAdWrappers.h"
#include "ads/StandInGoogleAds.h"
#include "ads/XMAdWrappers.h"
#include "engine/core/Time.h"
#include "framework/EventCenter.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "platform/ChannelConfig.h"
#include "tests/ads/AdsFixture.h"

namespace {

using Events = std::vector<std::string>;
using Viewer = StandInAdNetwork::Viewer;

class NetworkWrappersTest : public AdsTest {
 protected:
  void TearDown() override {
    AdsTest::TearDown();
    // Tests here switch the flag off, and it is a global that the base TearDown does not restore.
    AdDebug::build = kBuildDebug;
  }
  // Taken once at program start, before a test body can change the flag, so every TearDown returns
  // to the build's own value.
  static inline const bool kBuildDebug = AdDebug::build;

  // A slot id the stand-ins take: the ad settings' own for the networks that have them.
  static std::string SlotFor(const std::string& cls) {
    // A match at position 0 makes this a prefix test. "LGRewardADMgr" gives an empty slot, so the
    // wrapper keeps the one from its settings; "GADReward" does not start with "ADUnion" and gives
    // "unit-GADReward".
    for (const char* own : {"CSJ", "ADUnion", "LG"})
      if (cls.rfind(own, 0) == 0) return "";
    return "unit-" + cls;
  }
  // The manager built from a configuration naming one wrapper class (with a slot id when given).
  IADManager& Build(const std::string& cls, const std::string& posId = "") {
    // The recorder goes on between creating the manager and InitSDK, so events from the very first
    // load are caught.
    ADMgr& manager = AddManager();
    Record(manager);
    // With a slot id the text becomes, for example, {"KSRewardADMgr": {"SetPOSID": "k-901"}}.
    // Without one the member object is empty and the wrapper's default slot stands.
    const std::string members = posId.empty() ? "{}" : "{\"SetPOSID\": \"" + posId + "\"}";
    manager.InitSDK("{\"" + cls + "\": " + members + "}");
    // Asks the factory for the wrapper that InitSDK has just set up. The result of Find is called
    // unchecked, so `cls` has to be a class the factory knows.
    IADManager* wrapper = AdWrapperFactory::Find(cls)();
    return *wrapper;
  }
  // Frames until `done` or the seconds are up.
  static void RunUntil(const std::function<bool()>& done, double seconds) {
    // The condition is tested before each frame, so nothing runs when it already holds. Running
    // out of time is no failure in itself; the caller's checks decide that.
    for (int i = 0; i < static_cast<int>(seconds / kFrame) && !done(); ++i) Frames(1);
  }
  bool Ended() const {
    // A close or a load failure ends a flow. Banners and native ads may raise neither, and then
    // RunUntil uses up its whole window.
    return std::any_of(raised.begin(), raised.end(), [](const std::string& e) {
      return e.rfind("Close:", 0) == 0 || e.rfind("LoadFail:", 0) == 0;
    });
  }
  // The events without their type, up to the first close or failure.
  Events Taken() const {
    Events out;
    for (const std::string& e : raised) {
      // Cuts out the text between the first two colons: "Show:802:ADVIDEO_SHOW" becomes
      // "Show:ADVIDEO_SHOW". Later colons belong to the message and stay, as in
      // "LoadFail:ADVIDEO_LOAD_FAIL:3No fill.".
      const size_t first = e.find(':'), second = e.find(':', first + 1);
      out.push_back(e.substr(0, first) + e.substr(second));
      // Stops after the ending event has been added. What a reload raises afterwards is not part
      // of the flow and would make the lists depend on timing.
      if (e.rfind("Close:", 0) == 0 || e.rfind("LoadFail:", 0) == 0) break;
    }
    return out;
  }
  // Includes the latency because some wrappers start their load at the show, so the answer and the
  // whole ad have to fit in; the last second is slack.
  double Window() const { return script.lengthSeconds + script.latencySeconds + 1.0; }
};

// What one wrapper raises through the stand-ins.
struct Flow {
  const char* cls;
  const char* posId;  // "" for the slot id of the ad settings
  // What HasCached answers after the first load has had time to finish, before anything is shown.
  bool cachedAfterLoad;
  // `load` holds the events up to the show and `watched` those from the show on, as the recorder
  // is emptied in between.
  Events load, watched;
  // Reward requests queued after an ad watched to its end. It can be 0 even where a completion is
  // raised, as for the KS and GDT wrappers.
  size_t rewards;
  // `noFill` is the one list that also covers the time before the show, since a load made at
  // start-up fails there.
  Events skipped, noFill, showFail;
};

const std::vector<Flow>& Flows() {
  // Built at the first call and kept, so the pointers and references taken from it stay valid for
  // the whole run.
  static const std::vector<Flow> flows = [] {
    const Events meta{"Show:ADVIDEO_SHOW", "Complete:ADVideoComplete", "Close:ADVIDEO_CLOSE"};
    // The load event comes first because these wrappers reach their network at the show. For the
    // same reason a display failure here follows a LoadOk, while `undisplayed` has the failure
    // alone.
    const Events ks{"LoadOk:", "Show:", "Complete:", "Close:ADVIDEO_CLOSE"};
    const Events ksSkip{"LoadOk:", "Show:", "Skip:", "Close:ADVIDEO_CLOSE"};
    const Events ksFail{"LoadOk:", "LoadFail:the ad could not be displayed"};
    const Events noFill{"LoadFail:no fill"};
    const Events undisplayed{"LoadFail:the ad could not be displayed"};
    const Events unionFail{"LoadFail:ADVideoLoadFail"};
    const Events gdtLoad{"LoadOk:ADVIDEO_LOAD_SUCCESS"};
    const Events hwLoad{"LoadOk:huaweiAD load ok"}, hwFail{"LoadFail:huaweiAD load Fail"};
    const Events lg{"Show:ADVIDEO_SHOW", "Complete:ADVideoComplete", "Close:ADVIDEO_CLOSE"};
    const Events lgSkip{"Show:ADVIDEO_SHOW", "Skip:ADVideoSkip", "Close:ADVIDEO_CLOSE"};
    const Events gadFail{"LoadFail:ADVideoLoadFail"};
    // An empty list means that silence is expected, not that the step is left unchecked.
    // HuaweiBannerADMgr raises its load event and then nothing when shown, and
    // HuaweiInterstitialADMgr reports just its close.
    return std::vector<Flow>{
        {"CSJRewardADMgr", "", true, {}, meta, 1, {"Show:ADVIDEO_SHOW", "Skip:ADVideoSkip", "Close:ADVIDEO_CLOSE"}, noFill, undisplayed},
        {"MetaAdVideoADMgr", "m-802", true, {}, meta, 1, {"Show:ADVIDEO_SHOW", "Skip:ADVideoSkip", "Close:ADVIDEO_CLOSE"}, noFill, undisplayed},
        {"MetaAdFullscreenMgr", "m-804", true, {}, meta, 1, {"Show:ADVIDEO_SHOW", "Skip:ADVIDEO_SKIP", "Close:ADVIDEO_CLOSE"}, noFill, undisplayed},
        // No load-failure callback: a slot that does not fill is silent.
        {"MetaAdInterstitialADMgr", "m-801", true, {}, {"Show:ADVIDEO_SHOW", "Close:ADVIDEO_CLOSE"}, 0, {"Show:ADVIDEO_SHOW", "Close:ADVIDEO_CLOSE"}, {}, undisplayed},
        {"MetaAdBannerADMgr", "m-803", true, {}, {"Show:ADVIDEO_SHOW"}, 0, {"Show:ADVIDEO_SHOW"}, {}, undisplayed},
        {"KSRewardADMgr", "k-901", false, {}, ks, 0, ksSkip, noFill, ksFail},
        {"KSInterstitialADMgr", "k-902", false, {}, ks, 0, ksSkip, noFill, ksFail},
        {"KSFullScreenADMgr", "k-903", false, {}, ks, 0, ksSkip, noFill, ksFail},
        {"ADUnionVideoADMgr", "", true, {}, meta, 1, {"Show:ADVIDEO_SHOW", "Close:ADVIDEO_CLOSE"}, unionFail, unionFail},
        {"ADUnionInterstitialADMgr", "", true, {}, meta, 1, {"Show:ADVIDEO_SHOW", "Close:ADVIDEO_CLOSE"}, unionFail, unionFail},
        {"ADUnionBannerADMgr", "", true, {"LoadOk:ADVIDEO_LOAD_SUCCESS"}, {"Show:ADVIDEO_SHOW"}, 0, {"Show:ADVIDEO_SHOW"}, unionFail, unionFail},
        {"GDTRewardADMgr", "g-701", true, gdtLoad, {"Show:", "Complete:", "Close:ADVIDEO_CLOSE"}, 0, {"Show:", "Skip:", "Close:ADVIDEO_CLOSE"}, noFill, undisplayed},
        {"GDTInterADMgr", "g-702", true, gdtLoad, {"Show:", "Complete:", "Close:ADVIDEO_CLOSE"}, 0, {"Show:", "Close:ADVIDEO_CLOSE"}, noFill, undisplayed},
        {"GDTBannerADMgr", "g-703", true, gdtLoad, {"Show:"}, 0, {"Show:"}, noFill, undisplayed},
        {"GDTFullScreenADMgr", "g-704", true, gdtLoad, {"Show:", "Complete:", "Close:ADVIDEO_CLOSE"}, 0, {"Show:", "Close:ADVIDEO_CLOSE"}, noFill, undisplayed},
        {"HuaweiRewardADMgr", "h-1003", true, hwLoad, {"Show:huaweiADShow", "Complete:huaweiADComplete", "Close:huaweiADClose"}, 0, {"Show:huaweiADShow", "Close:huaweiADClose"}, hwFail, hwFail},
        {"HuaweiInterstitialADMgr", "h-1002", true, hwLoad, {"Close:huaweiADClose"}, 0, {"Close:huaweiADClose"}, hwFail, hwFail},
        {"HuaweiBannerADMgr", "h-1001", true, hwLoad, {}, 0, {}, hwFail, hwFail},
        {"HuaweiSplashADMgr", "h-1004", true, hwLoad, {"Close:huaweiADClose"}, 0, {"Close:huaweiADClose"}, hwFail, hwFail},
        {"XMVideoADMgr", "x-1103", true, {}, ks, 0, ksSkip, noFill, ksFail},
        {"XMInterstitialADMgr", "x-1102", true, {}, ks, 0, ksSkip, noFill, ksFail},
        {"XMBannerADMgr", "x-1101", true, {}, {"LoadOk:", "Show:"}, 0, {"LoadOk:", "Show:"}, noFill, ksFail},
        {"XMNativeADMgr", "x-1104", true, {}, {"LoadOk:", "Show:"}, 0, {"LoadOk:", "Show:"}, noFill, ksFail},
        {"XMSplashADMgr", "x-1105", true, {}, {"Show:", "Close:ADVIDEO_CLOSE"}, 0, {"Show:", "Skip:", "Close:ADVIDEO_CLOSE"}, noFill, undisplayed},
        {"XMFullScreenADMgr", "x-1106", true, {}, ks, 0, ksSkip, noFill, ksFail},
        // The skip is no completion: no reward request.
        {"LGRewardADMgr", "", true, gdtLoad, lg, 1, lgSkip, unionFail, unionFail},
        {"LGFullscreenADMgr", "", true, gdtLoad, lg, 1, lgSkip, unionFail, unionFail},
        {"GADReward", "unit-101", true, gdtLoad, meta, 1, {"Show:ADVIDEO_SHOW", "Close:ADVIDEO_CLOSE"}, gadFail, gadFail},
        {"GADInterstitial", "unit-102", true, {}, {"Show:ADVIDEO_SHOW", "Close:ADVIDEO_CLOSE"}, 0, {"Show:ADVIDEO_SHOW", "Close:ADVIDEO_CLOSE"}, gadFail, gadFail},
        // The banner loads when shown; its impression counts as a load too.
        {"GADBanner", "unit-103", true, {}, {"LoadOk:ADVIDEO_LOAD_SUCCESS", "LoadOk:ADVIDEO_LOAD_SUCCESS"}, 0, {"LoadOk:ADVIDEO_LOAD_SUCCESS", "LoadOk:ADVIDEO_LOAD_SUCCESS"}, {"LoadFail:ADVIDEO_LOAD_FAIL:3No fill."}, {"LoadOk:ADVIDEO_LOAD_SUCCESS", "LoadOk:ADVIDEO_LOAD_SUCCESS"}},
        {"GADNative", "unit-104", true, gdtLoad, {}, 0, {}, gadFail, {}},
        {"GADSplash", "unit-105", true, {}, {}, 0, {}, {"LoadFail:ADLoadFail"}, {"LoadFail:ADLoadFail"}},
    };
  }();
  return flows;
}

TEST_F(NetworkWrappersTest, EachWrapperLoadsShowsCompletesSkipsAndFailsAsItsNetworkAnswers) {
  enum class Scenario { Watched, Skipped, NoFill, ShowFail };
  for (const Flow& f : Flows()) {
    for (Scenario scenario : {Scenario::Watched, Scenario::Skipped, Scenario::NoFill, Scenario::ShowFail}) {
      SCOPED_TRACE(fmt::format("{} scenario {}", f.cls, static_cast<int>(scenario)));
      TearDown();
      // The fixture keeps `script` between rounds, so it is put back to its defaults before this
      // round's changes. SetUp then installs it.
      script = StandInAdNetwork::Script{};
      script.fill = scenario != Scenario::NoFill;
      script.viewer = scenario == Scenario::Skipped    ? Viewer::Skip
                      : scenario == Scenario::ShowFail ? Viewer::FailToDisplay
                                                       : Viewer::WatchToEnd;
      SetUp();
      IADManager& wrapper = Build(f.cls, f.posId);
      // Asking the factory again must lead to the same type as the wrapper that was built.
      EXPECT_EQ(wrapper.SDKType(), AdWrapperFactory::Find(f.cls)()->SDKType());
      Seconds(script.latencySeconds + 0.1);
      // The start-up load is the same in the other filled rounds, so its events and the readiness
      // are compared once.
      if (scenario == Scenario::Watched) {
        EXPECT_EQ(Taken(), f.load);
        EXPECT_EQ(wrapper.HasCached(), f.cachedAfterLoad);
      }
      // In the no-fill round the start-up failure is the result being tested and has to survive.
      // With it in `raised`, RunUntil returns at once for wrappers that load early; those that
      // load at the show still wait for theirs.
      if (scenario != Scenario::NoFill) raised.clear();
      // The answer is not compared, because it differs between networks and scenarios; the events
      // raised are what the table describes.
      wrapper.ADShow();
      RunUntil([this] { return Ended(); }, Window());
      const Events taken = Taken();
      switch (scenario) {
        case Scenario::Watched:
          EXPECT_EQ(taken, f.watched);
          // Read as soon as the close has been seen, so the requests counted are those of this one
          // ad.
          EXPECT_EQ(ADMgrListener::Instance()->rewardQueue.size(), f.rewards);
          break;
        case Scenario::Skipped:
          EXPECT_EQ(taken, f.skipped);
          // Holds for every row, including wrappers that raise no skip event and report a plain
          // close instead.
          EXPECT_TRUE(ADMgrListener::Instance()->rewardQueue.empty()) << "a skip earns nothing";
          break;
        case Scenario::NoFill: EXPECT_EQ(taken, f.noFill); break;
        case Scenario::ShowFail: EXPECT_EQ(taken, f.showFail); break;
      }
    }
  }
}

TEST_F(NetworkWrappersTest, EachNetworkBindsWithItsOwnArgumentsAndSendsDebugModeOnlyWhereItShould) {
  struct Case {
    const char* cls;
    const char* bridgeClass;
    // MetaAd passes nothing extra, so its bind has two arguments; GDT adds one string and has
    // three.
    std::vector<engine::JavaValue> bindTail;  // after the activity and the key
    const char* key;
    bool debugInRelease;  // "enableDebug"(false, false) in a release build
  };
  const std::vector<Case> cases = {
      {"MetaAdVideoADMgr", "com.qvx.metaad.MetaAdBridge", {}, "0233", true},
      {"KSRewardADMgr", "com.qvx.kssdk.KSADBridge", {}, "", false},
      {"ADUnionBannerADMgr", "com.qvx.adunion.AdUnionBridge", {}, "0233", true},
      {"GDTRewardADMgr", "com.vorn.gdtsdkbridge.GDTADBridge", {std::string("TEST")}, "", true},
      {"HuaweiSplashADMgr", "com.qvx.hwad.HuaweiADBridge", {false}, "standin004", false},
      {"XMVideoADMgr", "com.qvx.xiaomiad.XiaoMiADBridge", {std::string()}, "", false},
      {"LGFullscreenADMgr", "com.tessaly.lgsdkbridge.LGSdkBridge", {std::string("Pellatro")},
       AdSettings::kLGConfig.standIn, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cls);
    TearDown();
    SetUp();
    // Set before Build, where the debug call is made or left out. TearDown puts the build's value
    // back.
    AdDebug::build = false;
    Build(c.cls);
    std::vector<std::string> debugCalls, binds;
    for (const StandInAdNetwork::Call& call : network->received) {
      // Checked for every call received, so a wrapper that talks to another network's bridge fails
      // at once.
      ASSERT_EQ(call.bridgeClass, c.bridgeClass);
      if (call.method == "enableDebug") {
        // Where the call is sent in a release build, it has to switch debugging off explicitly
        // with two false values.
        EXPECT_EQ(call.args, (std::vector<engine::JavaValue>{false, false}));
        debugCalls.push_back(call.method);
      }
      // The networks do not agree on the name of the binding method, so both spellings count as
      // the one bind expected below.
      if (call.method == "bind" || call.method == "Init") {
        // Stops the test on a wrong number of arguments, since the next lines index into the list
        // and slice it.
        ASSERT_EQ(call.args.size(), 2 + c.bindTail.size());
        EXPECT_EQ(std::get<std::string>(call.args[1]), c.key);
        EXPECT_EQ(std::vector<engine::JavaValue>(call.args.begin() + 2, call.args.end()), c.bindTail);
        binds.push_back(call.method);
      }
    }
    EXPECT_EQ(debugCalls.size(), c.debugInRelease ? 1u : 0u);
    // Exactly one bind for one wrapper, so the loop above has compared the arguments once and has
    // not passed over a missing call.
    EXPECT_EQ(binds.size(), 1u);
    EXPECT_TRUE(network->Bound(c.bridgeClass));
  }
}

TEST_F(NetworkWrappersTest, ACallbackNameOutsideTheNetworksOwnIsDroppedWithALogLine) {
  struct Case {
    const char* cls;
    const char* posId;
    const char* foreign;  // a name another network uses
  };
  // Names are matched exactly, and some of these differ by little more than capitals from names
  // used elsewhere: "OnAdClicked" is refused by XMVideoADMgr and "OnAdLoadOk" by XMSplashADMgr.
  for (const Case& c : {Case{"MetaAdFullscreenMgr", "m", "MetaAdFullAdComplete"}, Case{"XMVideoADMgr", "x", "OnAdClicked"},
                        Case{"XMVideoADMgr", "x", "OnAdComplete"}, Case{"XMSplashADMgr", "x", "OnAdLoadOk"},
                        Case{"HuaweiRewardADMgr", "h", "OnADClose"}, Case{"GDTInterADMgr", "g", "OnADSkip"},
                        Case{"LGRewardADMgr", "", "OnADSkip"}, Case{"KSRewardADMgr", "k", "OnADSkiped"},
                        Case{"ADUnionInterstitialADMgr", "", "AdUnionVideoAdClosed"},
                        Case{"ADUnionVideoADMgr", "", "OnADClose"}}) {
    SCOPED_TRACE(std::string(c.cls) + " " + c.foreign);
    TearDown();
    SetUp();
    Build(c.cls, c.posId);
    Seconds(script.latencySeconds + 0.1);
    // The load has been answered by now; dropping its events leaves the foreign message as the one
    // possible source of a new entry.
    raised.clear();
    engine::AndroidBridge::SendMessage(c.cls, c.foreign);
    Frames(1);
    EXPECT_TRUE(raised.empty());
    // The line shows that the message did reach the wrapper's object and was turned away there. An
    // empty `raised` alone could also mean that it was never delivered.
    EXPECT_TRUE(Logged(std::string("the object has no operation ") + c.foreign));
  }
}

TEST_F(NetworkWrappersTest, TheBuiltInKeysAndSlotsAreSettingsTheEnvironmentReplaces) {
  // GetInstance makes these wrappers without a configuration, so the keys and slots compared here
  // are their built-in settings.
  EXPECT_EQ(MetaAdVideoADMgr::GetInstance()->appKey, MetaAdBannerADMgr::GetInstance()->appKey);
  EXPECT_EQ(ADUnionVideoADMgr::GetInstance()->appKey, MetaAdVideoADMgr::GetInstance()->appKey) << "the same default";
  EXPECT_EQ(AdSettings::kLGConfig.Value().size(), 140u);
  EXPECT_EQ(LGRewardADMgr::GetInstance()->appKey, LGFullscreenADMgr::GetInstance()->appKey);
  EXPECT_NE(LGRewardADMgr::GetInstance()->posId, LGFullscreenADMgr::GetInstance()->posId);
  EXPECT_NE(HuaweiRewardADMgr::GetInstance()->appKey, HuaweiBannerADMgr::GetInstance()->appKey);
  // An empty default means that the key has to come from the configuration text.
  EXPECT_EQ(KSRewardADMgr::GetInstance()->appKey, "") << "named by the configuration";

  // A key of the environment is the one the wrapper binds with, and the stand-in refuses others.
  TearDown();
  ::setenv("ARENA_METAAD_APP_KEY", "7777", 1);
  // The variable was set while no wrapper existed, because the setting is read when the new ones
  // are made. An instance from before would have kept the default.
  SetUp();
  Build("MetaAdVideoADMgr", "m");
  EXPECT_EQ(MetaAdVideoADMgr::GetInstance()->appKey, "7777");
  EXPECT_TRUE(network->Bound("com.qvx.metaad.MetaAdBridge"));
  ::unsetenv("ARENA_METAAD_APP_KEY");
  TearDown();
  SetUp();
  AddManager().InitSDK(R"({"ADUnionVideoADMgr": {"SetAPPKEY": "9999"}})");
  EXPECT_FALSE(network->Bound("com.qvx.adunion.AdUnionBridge"));
  EXPECT_TRUE(Logged("ADUnionVideoADMgr init error: com.qvx.adunion.BindException: unknown application key"));
}

TEST_F(NetworkWrappersTest, MetaAdShowsNothingUnreadyAndItsBannerStopsAfterFiveCloses) {
  Build("MetaAdVideoADMgr", "m-802");
  MetaAdVideoADMgr& video = *MetaAdVideoADMgr::GetInstance();
  // The second argument marks a retry. Two of them take the counter from 5 to 3, while an ordinary
  // load sets it back to 5.
  video.ADLoad("", true);
  video.ADLoad("", true);
  ASSERT_EQ(video.retryRemaining, 3);
  Seconds(script.latencySeconds + 0.1);
  // Shown: nothing is ready until its reload fills.
  ASSERT_TRUE(video.ADShow());
  // Lets the ad come up, which uses the loaded one, before the next show is tried.
  Frames(2);
  const size_t loads = Calls("adLoadVideoAd");
  // A show with nothing ready turns into a load: the answer is false, one more adLoadVideoAd is
  // made, and the retry counter is full again because this load is not a retry.
  EXPECT_FALSE(video.ADShow()) << "nothing ready while the ad plays";
  EXPECT_EQ(Calls("adLoadVideoAd"), loads + 1) << "the show loads with its own user";
  EXPECT_EQ(video.retryRemaining, 5) << "an ordinary load";
  EXPECT_TRUE(Logged("MetaAdVideoADMgr showAd"));

  TearDown();
  SetUp();
  Build("MetaAdBannerADMgr", "m-803");
  MetaAdBannerADMgr& banner = *MetaAdBannerADMgr::GetInstance();
  Seconds(script.latencySeconds + 0.1);
  // Each round shows, closes and reloads. The show of round 5 has four closes behind it and still
  // works; the show after the loop has five and is refused.
  for (int close = 1; close <= 5; ++close) {
    SCOPED_TRACE(close);
    ASSERT_TRUE(banner.HasCached());
    EXPECT_TRUE(banner.ADShow()) << "it still shows before the fifth close";
    engine::AndroidBridge::SendMessage("MetaAdBannerADMgr", "MetaAdBannerAdClosed");
    Frames(1);
    // The reload keeps the banner ready, so the refusal after the loop cannot be put down to a
    // missing ad.
    banner.ADLoad("", false);
    Seconds(script.latencySeconds + 0.1);
  }
  // Counted before the two calls below: HasCached makes one bridge call and the refused ADShow
  // adds none.
  const size_t calls = network->calls.size();
  EXPECT_TRUE(banner.HasCached());
  EXPECT_FALSE(banner.ADShow());
  EXPECT_EQ(network->calls.size(), calls + 1) << "only the readiness query above; the show asks nothing";
}

TEST_F(NetworkWrappersTest, KuaishouAndXiaomiLoadAtShowTimeAndXiaomiStaysReadyAfterItsFirstLoad) {
  struct Case {
    const char* cls;
    const char* show;
    std::vector<engine::JavaValue> showArgs;
    // True for the Xiaomi wrappers, whose readiness comes from having been asked to load, not from
    // an ad that arrived: nothing fills in this test.
    bool readyAfterFirstLoad;
  };
  ClientStaticConfig config = ClientStaticConfig::Instance();
  // Xiaomi's interstitial and full-screen shows pass this value as their second argument; its
  // rewarded show and the Kuaishou ones pass the slot alone.
  config.XMAdHorizontal = true;
  ClientStaticConfig::SetInstance(config);
  for (const Case& c : {Case{"KSRewardADMgr", "LoadRewardAd", {std::string("slot-a")}, false},
                        Case{"KSFullScreenADMgr", "LoadFullScreen", {std::string("slot-a")}, false},
                        Case{"XMVideoADMgr", "LoadReward", {std::string("slot-a")}, true},
                        Case{"XMInterstitialADMgr", "LoadInter", {std::string("slot-a"), true}, true},
                        Case{"XMFullScreenADMgr", "LoadFullScreen", {std::string("slot-a"), true}, true}}) {
    SCOPED_TRACE(c.cls);
    TearDown();
    // Turned off before SetUp hands the script over, so the load that a show starts always ends in
    // "no fill".
    script.fill = false;
    SetUp();
    // SetUp has just installed a configuration of its own, so the changed one has to be put back
    // in each round.
    ClientStaticConfig::SetInstance(config);
    IADManager& wrapper = Build(c.cls, "slot-a");
    // Neither a retry nor an ordinary load makes the show call; for these wrappers the bridge is
    // asked for an ad by ADShow.
    wrapper.ADLoad("", true);
    wrapper.ADLoad("", false);
    Seconds(script.latencySeconds + 0.1);
    EXPECT_EQ(Calls(c.show), 0u) << "a load reaches no bridge";
    EXPECT_EQ(wrapper.HasCached(), c.readyAfterFirstLoad);
    // True even though no ad will come: the answer says that the request went out. The failure
    // arrives later as an event.
    EXPECT_TRUE(wrapper.ADShow());
    ASSERT_EQ(Calls(c.show), 1u);
    // No further bridge call follows the show, so its arguments are those of the last one
    // received.
    EXPECT_EQ(network->received.back().args, c.showArgs);
    Seconds(script.latencySeconds + 0.1);
    EXPECT_EQ(Taken(), (Events{"LoadFail:no fill"}));
    EXPECT_EQ(wrapper.HasCached(), c.readyAfterFirstLoad) << "a failed load does not clear it";
  }
  // Looked up after the loop although another wrapper has been built since: the sink is a fixture
  // member that survives TearDown, and it keeps the latest 512 lines.
  EXPECT_TRUE(Logged("XMInterstitialADMgr ADShow===============>True"));
  EXPECT_TRUE(Logged("XMInterstitialADMgr SetPOSID  PosID==slot-a"));
}

TEST_F(NetworkWrappersTest, GDTsInterstitialAndFullScreenShareOneReadiness) {
  ADMgr& manager = AddManager();
  manager.InitSDK(R"({"GDTInterADMgr": {"SetPOSID": "g"}, "GDTFullScreenADMgr": {"SetPOSID": "g"}})");
  GDTInterADMgr& inter = *GDTInterADMgr::GetInstance();
  GDTFullScreenADMgr& full = *GDTFullScreenADMgr::GetInstance();
  // No frame has run since InitSDK, so the loads are still on their way.
  EXPECT_FALSE(inter.HasCached());
  EXPECT_FALSE(full.HasCached());
  Seconds(script.latencySeconds + 0.1);
  EXPECT_TRUE(inter.HasCached());
  EXPECT_TRUE(full.HasCached());
  // Both wrappers load through the same bridge method, which is why showing one of them takes the
  // ad away from the other.
  EXPECT_EQ(Calls("loadInter"), 2u);
  ASSERT_TRUE(full.ADShow());
  // The show reaches the network while frames run; after that its single loaded ad is used up for
  // both wrappers.
  Frames(2);
  EXPECT_FALSE(inter.HasCached()) << "the full-screen wrapper played the bridge's interstitial";
  EXPECT_FALSE(full.HasCached());
}

TEST_F(NetworkWrappersTest, HuaweiAnswersOnlyHasCachedAndItsBannerCannotBeClosed) {
  // The banner last: it is the one shown below.
  for (const char* cls : {"HuaweiRewardADMgr", "HuaweiInterstitialADMgr", "HuaweiSplashADMgr", "HuaweiBannerADMgr"}) {
    SCOPED_TRACE(cls);
    TearDown();
    SetUp();
    IADManager& wrapper = Build(cls, "h");
    Seconds(script.latencySeconds + 0.1);
    EXPECT_TRUE(wrapper.HasCached());
    // Build returns the common interface, so HasCachedAll is asked of the concrete class picked by
    // name.
    const auto all = [&]() -> bool {
      if (std::string(cls) == "HuaweiRewardADMgr") return HuaweiRewardADMgr::GetInstance()->HasCachedAll();
      if (std::string(cls) == "HuaweiInterstitialADMgr") return HuaweiInterstitialADMgr::GetInstance()->HasCachedAll();
      if (std::string(cls) == "HuaweiBannerADMgr") return HuaweiBannerADMgr::GetInstance()->HasCachedAll();
      return HuaweiSplashADMgr::GetInstance()->HasCachedAll();
    };
    // False although HasCached has just answered true for the same loaded ad: the two questions
    // are not interchangeable for these wrappers.
    EXPECT_FALSE(all());
  }
  // Works on the wrapper left by the last round of the loop, still loaded and not torn down.
  ASSERT_TRUE(HuaweiBannerADMgr::GetInstance()->ADShow());
  // Counted after the show, so any call made by ADClose would raise the number.
  const size_t calls = network->calls.size();
  HuaweiBannerADMgr::GetInstance()->ADClose();
  EXPECT_EQ(network->calls.size(), calls) << "no close call";
  // The rewarded load passes the slot alone.
  EXPECT_TRUE(std::none_of(network->received.begin(), network->received.end(), [](const StandInAdNetwork::Call& call) {
    return call.method == "loadRewardAd" && call.args.size() != 1;
  }));
}

TEST_F(NetworkWrappersTest, LGLoadsWithTwoOrThreeArgumentsAndShowsThroughTheRegistry) {
  ADMgr& manager = AddManager();
  Record(manager);
  manager.InitSDK(R"({"LGRewardADMgr": {}, "LGFullscreenADMgr": {}})");
  // Copies the arguments of the load calls in the order received, so the first entry is the
  // rewarded wrapper's and the second the full-screen one's.
  std::vector<std::vector<engine::JavaValue>> loads;
  for (const StandInAdNetwork::Call& call : network->received)
    if (call.method == "loadVideoAd" || call.method == "loadFullScreenAd") loads.push_back(call.args);
  ASSERT_EQ(loads.size(), 2u);
  // The rewarded load carries a third argument, the user id as a string, next to the integer 2
  // that both loads pass.
  EXPECT_EQ(loads[0], (std::vector<engine::JavaValue>{AdSettings::kLGRewardSlot.Value(), int32_t{2}, std::string("2")}));
  EXPECT_EQ(loads[1], (std::vector<engine::JavaValue>{AdSettings::kLGFullscreenSlot.Value(), int32_t{2}}));
  EXPECT_TRUE(Logged("LGRewardADMgr ADLoad:"));
  Seconds(script.latencySeconds + 0.1);

  // The facade knows no LG name: the registry's own show by kind plays it.
  raised.clear();
  // Goes by style, without the facade's order lists, and finds the rewarded wrapper among the two
  // registered.
  manager.ShowByStyle(static_cast<int32_t>(AdStyle::RewardVideo));
  EXPECT_TRUE(Logged("LG Reward ADShow:"));
  RunUntil([this] { return Ended(); }, Window());
  EXPECT_EQ(Taken(), (Events{"Show:ADVIDEO_SHOW", "Complete:ADVideoComplete", "Close:ADVIDEO_CLOSE"}));
  // One entry, naming the network's own type: the completion and the close of one ad make one
  // request.
  EXPECT_EQ(ADMgrListener::Instance()->rewardQueue, (std::deque<AdSdkType>{AdSdkType::LGReward}));
  // The other way into the registry, by type number. It picks the full-screen wrapper directly,
  // whatever its style.
  EXPECT_TRUE(manager.ShowADByADType(static_cast<int32_t>(AdSdkType::LGFullscreen)));
  EXPECT_TRUE(Logged("LG Full ADShow"));
}

TEST_F(NetworkWrappersTest, ThePluginsInitialisationAnswersInALaterFrame) {
  std::vector<std::string> answers;
  StandInGoogleAds::Initialize([&answers](const std::string& status) { answers.push_back(status); });
  EXPECT_TRUE(answers.empty()) << "never inside the call";
  // The state changes together with the answer, so code that has just called Initialize cannot
  // count on the plug-in yet.
  EXPECT_FALSE(StandInGoogleAds::Initialized());
  Frames(1);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_NE(answers.front().find("Ready"), std::string::npos);
  EXPECT_TRUE(StandInGoogleAds::Initialized());
  // Further frames would show an answer that is delivered again.
  Frames(3);
  EXPECT_EQ(answers.size(), 1u) << "once";
}

TEST_F(NetworkWrappersTest, TheGoogleBannersFullScreenCloseIsALoadFailure) {
  Build("GADBanner", "unit-103");
  GADBanner& banner = *GADBanner::GetInstance();
  // No frame has run since Build, so this readiness does not depend on an ad having arrived. The
  // banner makes its request when it is shown.
  EXPECT_TRUE(banner.HasCached()) << "the banner counts as ready once loaded";
  ASSERT_TRUE(banner.ADShow());
  // Waits for that request to be answered before the recorder is emptied, so its load events stay
  // out of the comparison.
  Seconds(script.latencySeconds + 0.1);
  raised.clear();
  StandInGoogleAds::OpenBannerContent();
  Frames(1);
  // The close comes back as a load failure with nothing after the last colon, since there is no
  // error to report, and not as a Close event.
  StandInGoogleAds::CloseBannerContent();
  Frames(1);
  EXPECT_EQ(Taken(), (Events{"Show:ADVIDEO_SHOW", "LoadFail:ADVIDEO_LOAD_FAIL:"}));
  EXPECT_TRUE(Logged("Banner view full screen content closed."));
  // A second show loads a new request into the same view.
  const std::shared_ptr<GoogleAd> view = banner.ad;
  ASSERT_TRUE(banner.ADShow());
  EXPECT_EQ(banner.ad, view);
  // Two shows give two load requests, while the view was created once.
  EXPECT_EQ(StandInGoogleAds::Loads().size(), 2u);
}

TEST_F(NetworkWrappersTest, TheAppOpenAdExpiresFourHoursAfterItsLoadOnTheEnginesClock) {
  Build("GADSplash", "unit-105");
  GADSplash& splash = *GADSplash::GetInstance();
  Seconds(script.latencySeconds + 0.1);
  ASSERT_TRUE(splash.HasCached());
  ASSERT_TRUE(splash.ADShow());
  // HasCached looks at the ad held and its age; whether it was already shown is checked by ADShow.
  // The two can therefore disagree, as they do here.
  EXPECT_TRUE(splash.HasCached()) << "still within its four hours";
  EXPECT_FALSE(splash.ADShow()) << "but it was shown";
  const std::shared_ptr<GoogleAd> shown = splash.ad;
  // Moves the engine's clock without running frames. The load is well under ten seconds old, so
  // its age stays below four hours; the 20 seconds added next take it past them.
  engine::Time::state().unscaledTime += 4.0 * 3600.0 - 10.0;
  EXPECT_TRUE(splash.HasCached());
  engine::Time::state().unscaledTime += 20.0;
  // No frame has run: the shown ad is still held (its close would load a fresh one).
  ASSERT_EQ(splash.ad, shown);
  EXPECT_FALSE(splash.HasCached()) << "past its four hours";
}

TEST_F(NetworkWrappersTest, TryShowNativeFillsThePanelOnceAndSkipsAMissingLogo) {
  for (bool adChoices : {true, false}) {
    SCOPED_TRACE(adChoices ? "with a logo" : "without a logo");
    TearDown();
    SetUp();
    // Set before Build, because the native ad is made with or without the logo when it loads.
    StandInGoogleAds::nativeAdChoices = adChoices;
    Build("GADNative", "unit-104");
    Seconds(script.latencySeconds + 0.1);
    engine::GameObject& panel = engine::GameObject::Create("NativePanel");
    // The object names matter: the ad notes each registered asset as the asset's name, a colon and
    // the object's name, which the counts at the end look for.
    const auto widget = [&](const char* name) -> engine::GameObject& {
      engine::GameObject& o = engine::GameObject::Create(name);
      o.transform().SetParent(&panel.transform());
      return o;
    };
    engine::UIImage& icon = widget("Icon").AddComponent<engine::UIImage>();
    engine::UIImage& image = widget("Image").AddComponent<engine::UIImage>();
    engine::UIImage& logo = widget("AdChoices").AddComponent<engine::UIImage>();
    engine::Text& headline = widget("Headline").AddComponent<engine::Text>();
    engine::Text& advertiser = widget("Advertiser").AddComponent<engine::Text>();
    engine::Text& action = widget("Action").AddComponent<engine::Text>();
    GADNative& native = *GADNative::GetInstance();
    // The first call fills the widgets and registers them with the ad. The second, with the same
    // widgets, is refused because the loaded ad has been used.
    ASSERT_TRUE(native.TryShowNative(&icon, &image, &logo, &headline, &advertiser, &action));
    EXPECT_FALSE(native.TryShowNative(&icon, &image, &logo, &headline, &advertiser, &action)) << "one show per load";
    EXPECT_NE(icon.sprite(), nullptr);
    EXPECT_NE(image.sprite(), nullptr);
    EXPECT_EQ(headline.text(), "Stand-in headline");
    EXPECT_EQ(advertiser.text(), "Stand-in advertiser");
    EXPECT_EQ(action.text(), "Install");
    // Without a logo the image is left with no sprite, and the rest of the panel is filled as
    // usual.
    EXPECT_EQ(logo.sprite() != nullptr, adChoices);
    if (adChoices) {
      EXPECT_EQ(logo.sprite()->pivot.x, 0.f);
      EXPECT_EQ(logo.sprite()->region.width, 2.f);
    }
    const std::vector<std::string>& registered = native.ad->registered;
    // A logo that is missing must not be registered either, so the count follows the flag, while
    // the headline is registered once both times.
    EXPECT_EQ(std::count(registered.begin(), registered.end(), "adChoices:AdChoices"), adChoices ? 1 : 0);
    EXPECT_EQ(std::count(registered.begin(), registered.end(), "headline:Headline"), 1);
  }
}

TEST_F(NetworkWrappersTest, TheGoogleFullScreenAdsReloadOnceAfterTheCloseAndKeepTheAdOnScreen) {
  ADMgr& manager = AddManager();
  Record(manager);
  manager.InitSDK(R"({"GADReward": {"SetPOSID": "unit-101"}})");
  Seconds(script.latencySeconds + 0.1);
  GADReward& reward = *GADReward::GetInstance();
  ASSERT_TRUE(reward.HasCached());
  // The starting point for the load counts below: 1 after start-up, 2 after the first close, 3
  // after the failed show.
  ASSERT_EQ(StandInGoogleAds::Loads().size(), 1u);
  ASSERT_TRUE(reward.ADShow());
  Frames(2);
  // Held here so that the ad can still be examined if the wrapper were to let go of it.
  const std::shared_ptr<GoogleAd> onScreen = reward.ad;
  // A load asked for while the ad plays (a retry, another caller) does not destroy it.
  manager.LoadAD(AdSdkType::GADReward, "", false);
  EXPECT_EQ(reward.ad, onScreen);
  EXPECT_FALSE(onScreen->Destroyed());
  RunUntil([] { return !StandInAdNetwork::Current()->Showing(); }, Window());
  Frames(2);
  EXPECT_EQ(StandInGoogleAds::Loads().size(), 2u) << "the manager's reload and the wrapper's own are one load";
  // The new load is under way but not answered, so the wrapper is loading and not yet ready.
  EXPECT_TRUE(reward.Loading());
  Seconds(script.latencySeconds + 0.1);
  EXPECT_TRUE(reward.HasCached());

  // A failure to open is a failure for whoever waits, then one fresh load.
  network->script.viewer = Viewer::FailToDisplay;
  raised.clear();
  ASSERT_TRUE(reward.ADShow());
  Frames(2);
  // One failure event and no close, so a waiting request is ended once.
  EXPECT_EQ(Taken(), (Events{"LoadFail:ADVideoLoadFail"}));
  EXPECT_EQ(StandInGoogleAds::Loads().size(), 3u);
  EXPECT_TRUE(Logged("Rewarded ad failed to open full screen content with error : the ad could not be displayed"));
}

TEST_F(NetworkWrappersTest, TheFacadeShowsEveryNetworkNameOfEveryKind) {
  struct Case {
    int kind;
    const char* name;
    const char* cls;
    AdSdkType type;
  };
  using T = AdSdkType;
  // Each row joins a request kind and the name used in the order lists to the wrapper class that
  // must answer and the type that must own the request. A name can serve several kinds: GDT leads
  // to GDTInterADMgr for kinds 2 and 4 alike.
  const std::vector<Case> cases = {
      {1, "XMI", "XMBannerADMgr", T::XMBanner}, {1, "HUAWEI", "HuaweiBannerADMgr", T::HuaWeiBanner},
      {1, "GDT", "GDTBannerADMgr", T::GDTBanner}, {1, "M4399", "ADUnionBannerADMgr", T::ADUnionBanner},
      {1, "GAD", "GADBanner", T::GADBanner}, {1, "M233", "MetaAdBannerADMgr", T::MetaAdBanner},
      {2, "GDT", "GDTInterADMgr", T::GDTInter}, {2, "M233", "MetaAdFullscreenMgr", T::MetaAdFull},
      {2, "KS", "KSFullScreenADMgr", T::KSFullScreen}, {2, "XMI", "XMFullScreenADMgr", T::XMFullScreen},
      {3, "XMI", "XMVideoADMgr", T::XMReward}, {3, "KS", "KSRewardADMgr", T::KSReward},
      {3, "HUAWEI", "HuaweiRewardADMgr", T::HuaWeiReward}, {3, "GDT", "GDTRewardADMgr", T::GDTReward},
      {3, "M4399", "ADUnionVideoADMgr", T::ADUnionVideo}, {3, "GAD", "GADReward", T::GADReward},
      {3, "M233", "MetaAdVideoADMgr", T::MetaAdVideo},
      {4, "XMI", "XMInterstitialADMgr", T::XMInter}, {4, "KS", "KSInterstitialADMgr", T::KSInterstitial},
      {4, "HUAWEI", "HuaweiInterstitialADMgr", T::HuaWeiInter}, {4, "GDT", "GDTInterADMgr", T::GDTInter},
      {4, "M4399", "ADUnionInterstitialADMgr", T::ADUnionInter}, {4, "GAD", "GADInterstitial", T::GADInterstitial},
      {4, "M233", "MetaAdInterstitialADMgr", T::MetaAdInter},
      {5, "HUAWEI", "HuaweiSplashADMgr", T::HuaWeiSplash}, {5, "XMI", "XMSplashADMgr", T::XMSplash},
      {6, "XMI", "XMNativeADMgr", T::XMNative}, {6, "GAD", "GADNative", T::GADNative},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("{} of kind {}", c.name, c.kind));
    TearDown();
    SetUp();
    ClientStaticConfig config = ClientStaticConfig::Instance();
    // Kinds 2, 4 and 6 would otherwise be refused, as their interval runs from start-up and little
    // time has passed.
    config.TestAD = 1;
    config.EnableADBanner = config.EnableADFullScreen = config.EnableADReward = config.EnableADInterstitial =
        config.EnableADSplash = config.EnableADNative = true;
    // All six lists are the same, so the kind alone selects the wrapper. The first name belongs to
    // no network, so each row also has the walk step over an entry it does not know.
    config.OrderADBanner = config.OrderADFullScreen = config.OrderADReward = config.OrderADInterstitial =
        config.OrderADSplash = config.OrderADNative = {"DY-unknown", c.name};
    ClientStaticConfig::SetInstance(config);
    Build(c.cls, SlotFor(c.cls));
    Seconds(script.latencySeconds + 0.1);
    std::vector<std::string> ran;
    const bool shown = AdShowService::ShowAd(
        c.kind, [&ran] { ran.push_back("complete"); }, [&ran] { ran.push_back("fail"); }, [&ran] { ran.push_back("show"); });
    ASSERT_TRUE(shown);
    // Set by the request itself, before a frame runs, for kinds without a reward as well.
    EXPECT_EQ(AdShowFacade::PendingOwner(), c.type);
    const std::string request = AdShowFacade::EventName(c.type, "Request");
    // The Google types and XMSplash have no analytics name, so there is no event to look for in
    // those rows.
    if (!request.empty()) {
      EXPECT_TRUE(Event(request)) << request;
    }
    // The remaining checks concern the reward, so rows of the other kinds end here.
    if (c.kind != 3) continue;
    // Some of these wrappers load at the show, so the window has to cover the load as well as the
    // ad.
    RunUntil([&ran] { return std::find(ran.begin(), ran.end(), "complete") != ran.end(); }, Window());
    EXPECT_EQ(ran, (std::vector<std::string>{"show", "complete"}));
    EXPECT_EQ(watched, 1);
  }
}

TEST_F(NetworkWrappersTest, AShowFailureOrASkipEndsTheWaitingRequestWithItsFailure) {
  struct Case {
    const char* name;
    const char* cls;
    Viewer viewer;
  };
  // The networks report these endings differently: a display failure arrives as a load failure, KS
  // raises a skip and then a close, and the Google rewarded ad closes without a completion. The
  // caller must get the same single fail from each.
  for (const Case& c : {Case{"M4399", "ADUnionVideoADMgr", Viewer::FailToDisplay},
                        Case{"XMI", "XMVideoADMgr", Viewer::FailToDisplay},
                        Case{"GAD", "GADReward", Viewer::FailToDisplay}, Case{"GAD", "GADReward", Viewer::Skip},
                        Case{"M233", "MetaAdVideoADMgr", Viewer::FailToDisplay},
                        Case{"KS", "KSRewardADMgr", Viewer::Skip}}) {
    SCOPED_TRACE(std::string(c.cls) + (c.viewer == Viewer::Skip ? " skipped" : " failing"));
    TearDown();
    script.viewer = c.viewer;
    SetUp();
    ClientStaticConfig config = ClientStaticConfig::Instance();
    config.OrderADReward = {c.name};
    ClientStaticConfig::SetInstance(config);
    Build(c.cls, SlotFor(c.cls));
    Seconds(script.latencySeconds + 0.1);
    std::vector<std::string> ran;
    ASSERT_TRUE(AdShowService::ShowAd(3, [&ran] { ran.push_back("complete"); }, [&ran] { ran.push_back("fail"); }, nullptr));
    RunUntil([&ran] { return !ran.empty(); }, Window());
    // The loop above stops at the first callback. These frames give a following event, such as the
    // close after a skip, the chance to run a second one.
    Frames(10);
    EXPECT_EQ(ran, (std::vector<std::string>{"fail"}));
    EXPECT_EQ(watched, 0);
  }
}

TEST_F(NetworkWrappersTest, TheAdUnionBannersCloseGivesTheMenusTheirRoomBack) {
  std::vector<bool> changes;
  // Kept in a variable because the same callback is needed again to remove the listener.
  const EventCallback<MetaEventArg> listener = EventCallback<MetaEventArg>::Lambda(
      this, &changes, [&changes](const MetaEventArg& arg) { changes.push_back(std::get<bool>(arg)); });
  EventCenter::AddListener(MetaEventType::BannerChange, listener);
  Build("ADUnionBannerADMgr");
  Seconds(script.latencySeconds + 0.1);
  // The show announces the banner with true, and the close message below takes it back with false.
  ASSERT_TRUE(ADUnionBannerADMgr::GetInstance()->ADShow());
  Frames(2);
  engine::AndroidBridge::SendMessage("ADUnionBannerADMgr", "OnADClose");
  Frames(1);
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
  // The callback refers to the local `changes`, so it must be gone from the event centre before
  // this function returns.
  EventCenter::RemoveListener(MetaEventType::BannerChange, listener);
}

TEST_F(NetworkWrappersTest, HWNativeMgrLivesOnlyInTheHuaweiChannelAndKeepsItsFirstInstance) {
  // The channel is a global outside the fixture's care, so the test remembers it and puts it back
  // at the end.
  const int channel = ChannelConfig::Channel;
  ChannelConfig::Channel = 4;
  engine::GameObject& elsewhere = engine::GameObject::Create("HWNative");
  // A weak handle: it turns false once its object is destroyed, which the plain reference cannot
  // tell.
  engine::Ref<engine::GameObject> gone(&elsewhere);
  elsewhere.AddComponent<HWNativeMgr>();
  // No frame has run, so the object went during AddComponent. The component's reference must not
  // be used afterwards, and so none is kept.
  EXPECT_FALSE(gone) << "destroyed at once outside the channel";
  // With no instance alive the static call has to do nothing and return.
  HWNativeMgr::ShowNativeAd();

  ChannelConfig::Channel = HWNativeMgr::kHuaweiChannel;
  engine::GameObject& first = engine::GameObject::Create("HWNative");
  HWNativeMgr& kept = first.AddComponent<HWNativeMgr>();
  engine::GameObject& view = engine::GameObject::Create("NativeView");
  // Starts hidden, so that the later check proves that ShowNativeAd turned it on.
  view.SetActive(false);
  kept.nativeView = &view;
  engine::GameObject& second = engine::GameObject::Create("HWNative");
  engine::Ref<engine::GameObject> copy(&second);
  second.AddComponent<HWNativeMgr>();
  // The second instance is given a frame to go, whereas the wrong channel destroys its object at
  // once.
  Frames(1);
  EXPECT_EQ(HWNativeMgr::ins.get(), &kept);
  EXPECT_FALSE(copy) << "a later instance goes, as the other singletons' do";
  HWNativeMgr::ShowNativeAd();
  EXPECT_TRUE(view.activeSelf());
  // Showing the view does not count as having a cached ad.
  EXPECT_FALSE(HWNativeMgr::HasCache());
  ChannelConfig::Channel = channel;
  // Destroyed at once, so the static instance does not stay alive into the next test.
  engine::DestroyImmediate(&first);
}

}  // namespace
