// The analytics entry over Firebase, and the TalkingData and Umeng hosts: what each hands its SDK
// and when.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlatformFixture.h"
#include "platform/AnalyticsLog.h"
#include "platform/AnalyticsSink.h"
#include "platform/FirebaseAnalytics.h"
#include "platform/SDKManager.h"
#include "platform/TalkingDataSDKHost.h"
#include "platform/TalkingDateMangger.h"
#include "platform/UmengManager.h"
#include "platform/UmengSDKHost.h"

namespace {

using E = AnalyticsSink::Event;
using S = AnalyticsSink::Service;
using Calls = std::vector<std::string>;

// Routes AnalyticsLog to Firebase for the length of each test. The log's target is static and
// would outlive the test, so TearDown removes it before the base fixture is taken down.
class AnalyticsHostsTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    FirebaseAnalytics::InstallAsAnalyticsLog();
  }
  void TearDown() override {
    AnalyticsLog::Install(nullptr);
    PlatformTest::TearDown();
  }
};

TEST_F(AnalyticsHostsTest, EventsCarryTheirValueAsOneParameterNamedAfterThem) {
  // An empty value gives an event without parameters, while "Live" becomes the single parameter
  // GameClick=Live.
  AnalyticsLog::LogEvent("TeachGameOver", "");
  AnalyticsLog::LogEvent("GameClick", "Live");
  // The failure applies to the next log call only: GameFail is lost, and StartGame, sent right
  // after it, is recorded again.
  AnalyticsSink::FailNextFirebaseLog("sdk down");
  AnalyticsLog::LogEvent("GameFail", "1001_3");  // lost, and the caller goes on
  AnalyticsLog::LogEvent("StartGame", "1001_3");
  const std::vector<E> expected = {{S::Firebase, "TeachGameOver", {}},
                                   {S::Firebase, "GameClick", {{"GameClick", "Live"}}},
                                   {S::Firebase, "StartGame", {{"StartGame", "1001_3"}}}};
  EXPECT_EQ(AnalyticsSink::events(), expected);
  // The SDK's error must end up in the log with its message and not reach the caller.
  EXPECT_TRUE(Logged("###############LogEvent Exception Message:sdk down "));
}

TEST_F(AnalyticsHostsTest, TheFirstTalkingDataHostIsKeptAndStartsItsSdkOnce) {
  engine::GameObject& first = engine::GameObject::Create("TalkingDataSDKHost");
  TalkingDataSDKHost& host = first.AddComponent<TalkingDataSDKHost>();
  engine::GameObject& second = engine::GameObject::Create("TalkingDataSDKHost");
  // A second object with the same name and component stands for the host being created twice.
  second.AddComponent<TalkingDataSDKHost>();
  engine::GameObject& xiaomi = engine::GameObject::Create("TalkingDateMangger");
  xiaomi.AddComponent<TalkingDateMangger>();
  engine::GameObject::Create("TalkingDateMangger").AddComponent<TalkingDateMangger>();
  // The components get their frames before the checks, so that a duplicate has had its chance to
  // start the SDK.
  Frames(2);
  EXPECT_EQ(TalkingDataSDKHost::ins(), &host);
  EXPECT_EQ(engine::SceneManager::Find("TalkingDataSDKHost"), &first);
  // Four components were added, two of each kind, yet just one Init per kind may appear, in the
  // order in which the kinds were created.
  const Calls started = {"TalkingData.Init 00000000000000000000000000000000 Tap Init",
                         "TalkingData.Init 11111111111111111111111111111111 XiaoMi Init"};
  EXPECT_EQ(AnalyticsSink::calls(), started);
  EXPECT_TRUE(Logged("TalkingData Init====================="));

  host.Register();
  TalkingDateMangger::ins()->Login();
  const std::string profile = "name01 6 1 18 property1 2 3.14 property4 property5 0.618 property7 property8 9.8 property10";
  // Entries 0 and 1 are the two Init calls, so Register and Login follow at 2 and 3. Both carry
  // the same profile, and Register has one more argument at the end.
  EXPECT_EQ(AnalyticsSink::calls()[2], "TalkingData.Register user01 " + profile + " 000000");
  EXPECT_EQ(AnalyticsSink::calls()[3], "TalkingData.Login user01 " + profile);
}

TEST_F(AnalyticsHostsTest, TheXiaomiDispatchersReportsGoThroughTalkingDataSendEvent) {
  // The channel is set before the manager exists, so that its report is sent the Xiaomi way.
  ChannelConfig::Channel = SDKManager::kXiaomi;
  engine::GameObject::Create(SDKManager::kObjectName).AddComponent<SDKManager>().ReportEvent("level", "5", "1");
  // The second and third arguments become one parameter, 5=1. Firebase is installed as the log as
  // well, but must receive nothing here.
  const std::vector<E> expected = {{S::TalkingData, "level", {{"5", "1"}}}};
  EXPECT_EQ(AnalyticsSink::events(), expected);
  EXPECT_TRUE(Logged("TalkingData SendEvent id:level"));
}

TEST_F(AnalyticsHostsTest, UmengsOperationsWaitForTheHostToHaveRun) {
  // Calls made before the host has run are dropped, not queued: the lists checked at the end hold
  // just the one level 5 and the one unlabelled "open" sent afterwards.
  UmengSDKHost::SetUserLevel(5);
  UmengSDKHost::Event("open");
  UmengSDKHost::StartLevel("1");
  EXPECT_TRUE(AnalyticsSink::calls().empty());
  EXPECT_TRUE(AnalyticsSink::events().empty());

  engine::GameObject& object = engine::GameObject::Create(UmengSDKHost::kObjectName);
  object.AddComponent<UmengSDKHost>();
  UmengManager& manager = object.AddComponent<UmengManager>();
  Frames(1);
  UmengSDKHost::SetUserLevel(5);
  UmengSDKHost::Event("open", "");
  UmengSDKHost::Event("open", "menu");
  // Of these two calls, just the one naming a level reaches the SDK's FailLevel.
  UmengSDKHost::FailLevel("");
  UmengSDKHost::FailLevel("3");
  UmengSDKHost::RecordCdKeyMulti();
  // The flag picks the call: true gives onPause and false gives onResume.
  manager.OnApplicationPause(true);
  manager.OnApplicationPause(false);
  const Calls calls = {"Umeng.Init 000000000000000000000000 App_Android", "Umeng.SetLogEnabled false",
                       "Umeng.SetPlayerLevel 5", "Umeng.Use 测试道具 1 1", "Umeng.FailLevel 3",
                       "Umeng.SetPlayerLevel 101", "Umeng.onPause", "Umeng.onResume"};
  EXPECT_EQ(AnalyticsSink::calls(), calls);
  // Starting the components also logs scene_Splash, which arrives through Firebase because SetUp
  // installed it. Events are kept apart from calls, so the order between the two lists is not
  // checked.
  const std::vector<E> events = {{S::Firebase, "scene_Splash", {}}, {S::Umeng, "open", {}},
                                 {S::Umeng, "open", {{"label", "menu"}}}};
  EXPECT_EQ(AnalyticsSink::events(), events);
}

// No UmengSDKHost is added in this test. The manager stays silent without one, while the
// life-cycle callback passes pause and quit on regardless, so three messages leave two calls.
TEST_F(AnalyticsHostsTest, PauseAndResumeReachUmengOnlyOnceTheHostRan) {
  engine::GameObject& object = engine::GameObject::Create("UmengManager");
  UmengManager& manager = object.AddComponent<UmengManager>();
  UmengAndroidLifeCycleCallBack& callback = object.AddComponent<UmengAndroidLifeCycleCallBack>();
  manager.OnApplicationPause(true);
  EXPECT_TRUE(AnalyticsSink::calls().empty()) << "no host has run";
  callback.OnApplicationPause(true);
  callback.OnApplicationQuit();
  const Calls calls = {"Umeng.onPause", "Umeng.onKillProcess"};
  EXPECT_EQ(AnalyticsSink::calls(), calls);
}

}  // namespace
