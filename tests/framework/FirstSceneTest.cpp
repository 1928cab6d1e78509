#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "framework/FirstScene.h"
#include "framework/Loading.h"
#include "framework/SceneMgr.h"
#include "framework/StartupScenes.h"
#include "tests/framework/StartupFixture.h"

namespace {

struct Launch {
  bool reachedLobby = false;
  double lobbyAt = 0.0;  // real seconds when the lobby page opened
  uint64_t applyFrame = 0, adsFrame = 0, payFrame = 0;
  std::string adsText, payText;
};

class FirstSceneTest : public StartupTest {
 protected:
  // From the configuration scene to the lobby page, with the remote configuration answered by
  // `answer` (none: no answer at all).
  Launch LaunchToLobby(const std::optional<engine::HttpResponse>& answer) {
    Prepare();
    if (answer) transport->SetResponse(FirstScene::ConfigUrl(), *answer);
    Launch out;
    const auto apply = StartupHooks::ApplyConfig;
    StartupHooks::ApplyConfig = [&out, apply](std::string_view text) {
      out.applyFrame = engine::Time::frameCount();
      apply(text);
    };
    StartupHooks::InitAds = [&out](const std::string& text) {
      out.adsFrame = engine::Time::frameCount();
      out.adsText = text;
    };
    StartupHooks::InitPay = [&out](const std::string& text) {
      out.payFrame = engine::Time::frameCount();
      out.payText = text;
    };
    StartupScenes::Register();
    engine::SceneManager::LoadScene(StartupScenes::kConfigIndex);
    out.reachedLobby = RunUntil([] {
      UIManagers* menus = UIManagers::Instance();
      return menus && menus->IsMenu(menus->GetMenu<UIMenuBase>(MenuId::MenuChoicePage));
    });
    out.lobbyAt = engine::Time::unscaledTime();
    return out;
  }
};

TEST_F(FirstSceneTest, ReachesTheLobbyWithTheRemoteOrTheBuiltInConfiguration) {
  const std::string remote = R"({"RebirthCount": 7, "EnableADBanner": true})";
  const Launch online = LaunchToLobby(engine::HttpResponse::Answer(200, remote));
  ASSERT_TRUE(online.reachedLobby);
  EXPECT_EQ(ClientStaticConfig::Instance().RebirthCount, 7);
  EXPECT_EQ(online.adsText, remote);
  EXPECT_EQ(online.payText, remote);
  EXPECT_EQ(online.adsFrame, online.applyFrame + 1);
  EXPECT_EQ(online.payFrame, online.adsFrame + 1);
  EXPECT_TRUE(ChannelConfig::StartupFinished);
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Menu");
  ASSERT_EQ(transport->requests().size(), 1u);
  EXPECT_TRUE(transport->requests()[0].url.starts_with("https://"));

  struct Case {
    const char* name;
    std::optional<engine::HttpResponse> answer;
    const char* logged;
  };
  const std::vector<Case> fallbacks = {
      {"offline", std::nullopt, "failed"},
      {"server error", engine::HttpResponse::Answer(503, "busy"), "failed"},
      {"answer that is not JSON", engine::HttpResponse::Answer(200, "<html>maintenance</html>"), "cannot be read"},
      {"JSON that is not an object", engine::HttpResponse::Answer(200, "[1, 2]"), "cannot be read"},
  };
  const std::string builtIn = FirstScene::BuiltInConfig();
  for (const Case& c : fallbacks) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    const Launch launch = LaunchToLobby(c.answer);
    ASSERT_TRUE(launch.reachedLobby);
    EXPECT_TRUE(log.Contains(c.logged));
    EXPECT_TRUE(log.Contains("built-in configuration used"));
    // The built-in text: no banner ads on the desktop, whatever the record's own default.
    EXPECT_FALSE(ClientStaticConfig::Instance().EnableADBanner);
    EXPECT_EQ(launch.adsText, builtIn);
    EXPECT_TRUE(ChannelConfig::StartupFinished);
    // One second of real time later than online, give or take a frame.
    EXPECT_NEAR(launch.lobbyAt - online.lobbyAt, 1.0, 2.0 / 60.0);
  }
}

TEST_F(FirstSceneTest, ThePageCoversTheSwitchAndLetsTouchesThroughOnceTheLobbyIsLive) {
  transport->SetResponse(FirstScene::ConfigUrl(), engine::HttpResponse::Answer(200, "{}"));
  StartupScenes::Register();
  engine::SceneManager::LoadScene(StartupScenes::kConfigIndex);
  ASSERT_TRUE(RunUntil([] { return SceneMgr::Instance() && SceneMgr::Instance()->switching(); }));
  ASSERT_NE(Loading::Instance(), nullptr);
  EXPECT_TRUE(Loading::Instance()->blocking());
  ASSERT_TRUE(RunUntil([] { return !SceneMgr::Instance()->switching(); }));
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Menu");
  ASSERT_TRUE(RunUntil([] { return !Loading::Instance()->blocking(); }, 30));
  EXPECT_FLOAT_EQ(Loading::Instance()->effectFactor(), 0.f);
}

// Collects the field names of a record.
struct FieldNames {
  std::set<std::string> names;
  template <typename T>
  void Field(const char* name, T&) {
    names.insert(name);
  }
};

TEST_F(FirstSceneTest, TheBuiltInConfigurationNamesEveryFieldAndReadsCleanly) {
  const auto text = engine::Assets::LoadText(FirstScene::kBuiltInConfig);
  ASSERT_TRUE(text.has_value());
  const nlohmann::json doc = nlohmann::json::parse(*text);
  std::set<std::string> inDocument;
  for (const auto& [key, value] : doc.items()) inDocument.insert(key);
  FieldNames record;
  ClientStaticConfig config;
  config.Fields(record);
  EXPECT_EQ(inDocument, record.names);

  LogCapture log;
  const auto parsed = ClientStaticConfig::Parse(*text);
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  EXPECT_FALSE(log.Contains("built-in")) << "every field reads as its type";
  for (const auto* order : {&parsed->OrderADBanner, &parsed->OrderADReward, &parsed->OrderADInterstitial,
                            &parsed->OrderADFullScreen, &parsed->OrderADSplash, &parsed->OrderADNative})
    EXPECT_TRUE(order->empty()) << "no ad network on the desktop";
  EXPECT_TRUE(parsed->IDAuthenticateURL.starts_with("https://"));
}

TEST_F(FirstSceneTest, TheConfigurationAddressIsAnHttpsSetting) {
  ::unsetenv(FirstScene::kConfigUrlVariable);
  EXPECT_EQ(FirstScene::ConfigUrl(), FirstScene::kDefaultConfigUrl);
  ::setenv(FirstScene::kConfigUrlVariable, "https://cdn.test/config.json", 1);
  EXPECT_EQ(FirstScene::ConfigUrl(), "https://cdn.test/config.json");
  ::setenv(FirstScene::kConfigUrlVariable, "http://cdn.test/config.json", 1);
  EXPECT_EQ(FirstScene::ConfigUrl(), FirstScene::kDefaultConfigUrl);
  ::unsetenv(FirstScene::kConfigUrlVariable);
}

}  // namespace
