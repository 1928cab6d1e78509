// The reporting and time services as the game places them: one of each made in the configuration
// scene and kept for the process, a headless run's analytics events in the sink, the speed-up
// offer's steps at the uploader, and no post at all without an upload address.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "data/CurrentSettings.h"
#include "combat/units/PlayerRunData.h"
#include "engine/core/Scene.h"
#include "framework/PrivacyScene.h"
#include "framework/StartupScenes.h"
#include "platform/AnalyticsLog.h"
#include "platform/AnalyticsSink.h"
#include "platform/NetworkTime.h"
#include "platform/ServiceSettings.h"
#include "platform/TalkingDataSDKHost.h"
#include "platform/UmengSDKHost.h"
#include "platform/VantisManager.h"
#include "run/GameManager.h"
#include "run/MapMananger.h"
#include "run/MenuGame.h"
#include "run/RunLaunch.h"
#include "tests/app/AppFixture.h"

namespace {

class ReportingWiringTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    AnalyticsSink::Clear();
  }
  void TearDown() override {
    unsetenv(ServiceSettings::kUploadUrlVariable);
    AnalyticsSink::Clear();
    AppTest::TearDown();
    KestrelSDK::VantisManager::ResetForTests();
    NetworkTime::ResetForTests();
  }
  void StartToTheLobby() {
    engine::Store().SetInt(PrivacyScene::kAgreedKey, 1);
    GameStartup::Launch();
    ASSERT_TRUE(Settle([] { return LobbyShown(); }));
  }
  std::vector<engine::HttpRequest> Posts() const {
    std::vector<engine::HttpRequest> posts;
    for (const engine::HttpRequest& r : transport->requests())
      if (r.method == engine::HttpMethod::PostForm) posts.push_back(r);
    return posts;
  }
  static std::vector<std::string> FirebaseValues(const std::string& name) {
    std::vector<std::string> values;
    for (const AnalyticsSink::Event& e : AnalyticsSink::events())
      if (e.service == AnalyticsSink::Service::Firebase && e.name == name)
        values.push_back(e.parameters.empty() ? std::string() : e.parameters.front().second);
    return values;
  }
};

TEST_F(ReportingWiringTest, AHeadlessRunRecordsItsEventsAndWithoutAnUploadAddressNothingIsPosted) {
  StartToTheLobby();
  ASSERT_TRUE(AnalyticsLog::Installed());
  // One of each service, living on from the configuration scene.
  ASSERT_NE(KestrelSDK::VantisManager::Instance(), nullptr);
  ASSERT_NE(TalkingDataSDKHost::ins(), nullptr);
  ASSERT_NE(UmengSDKHost::ins(), nullptr);
  ASSERT_TRUE(NetworkTime::Exists());
  EXPECT_EQ(KestrelSDK::VantisManager::Instance()->gameObject().scene(), engine::SceneManager::dontDestroyScene());
  EXPECT_EQ(NetworkTime::settled(), NetworkTime::Outcome::Off) << "the tests' time source is empty";
  EXPECT_TRUE(NetworkTime::applied());
  EXPECT_EQ(FirebaseValues("scene_Splash").size(), 1u);

  std::string error;
  ASSERT_TRUE(RunLaunch::Start(1001, 0, false, error)) << error;
  ASSERT_TRUE(Settle([] {
    const engine::Scene* active = engine::SceneManager::GetActiveScene();
    return active && active->name() == StartupScenes::kRunScene && MapMananger::Instance() &&
           !FirebaseValues("StartGame").empty();
  }));
  const std::vector<std::string> started = FirebaseValues("StartGame");
  ASSERT_EQ(started.size(), 1u);
  const PlayerRunData* mine = PlayerRunData::Mine();
  ASSERT_TRUE(mine && mine->Character);
  EXPECT_EQ(started.front(), mine->Character->ItemName + "_0");
  // The speed-up offer's steps go to the uploader, which posts nothing without an address.
  MenuGame::links().reportRewardAd("2倍加速", 1, 7);
  ASSERT_NE(GameManager::Instance(), nullptr);
  GameManager::Instance()->GameFinish(false);
  Frames(2);
  EXPECT_EQ(FirebaseValues("GameFail").front(), started.front());
  EXPECT_TRUE(FirebaseValues("GameSuccess").empty());
  EXPECT_TRUE(Posts().empty());
}

TEST_F(ReportingWiringTest, WithAnUploadAddressTheLoginAndTheOffersStepsArePosted) {
  setenv(ServiceSettings::kUploadUrlVariable, "https://upload.test", 1);
  StartToTheLobby();
  std::vector<engine::HttpRequest> posts = Posts();
  ASSERT_EQ(posts.size(), 1u) << "the login, once";
  EXPECT_EQ(posts[0].url, "https://upload.test/v1/login");
  MenuGame::links().reportRewardAd("4倍加速", 4, 7);
  posts = Posts();
  ASSERT_EQ(posts.size(), 2u);
  EXPECT_EQ(posts[1].url, "https://upload.test/v1/video");
  EXPECT_NE(posts[1].body.find("unitId=7"), std::string::npos) << posts[1].body;
  // Back through the configuration scene: no second uploader, no second login.
  engine::SceneManager::LoadScene(StartupScenes::kConfigIndex);
  ASSERT_TRUE(Settle([] { return LobbyShown(); }));
  EXPECT_EQ(Posts().size(), 2u);
}

}  // namespace
