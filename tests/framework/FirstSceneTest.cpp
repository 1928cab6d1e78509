#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "framework/FirstScene.h"
#include "framework/Loading.h"
#include "framework/SceneMgr.h"
#include "framework/StartupScenes.h"
#include "tests/engine/render/VirtualDisplay.h"
#include "tests/engine/services/LoopbackServer.h"
#include "tests/framework/StartupFixture.h"

namespace {

struct Launch {
  bool reachedLobby = false;
  double lobbyAt = 0.0;  // real seconds when the lobby page opened
  uint64_t applyFrame = 0, adsFrame = 0, payFrame = 0;
  std::string adsText, payText;
};

constexpr const char* kConfigAddress = "https://config.test/arena.json";

class FirstSceneTest : public StartupTest {
 protected:
  // The remote configuration is asked for where the tests say, unless a test unsets it.
  void SetUp() override {
    StartupTest::SetUp();
    address.emplace(FirstScene::kConfigUrlVariable, kConfigAddress);
  }
  void TearDown() override {
    address.reset();
    StartupTest::TearDown();
  }

  // From the configuration scene to the lobby page, with the remote configuration answered by
  // `answer` (none: no answer at all); `real` true carries it over the network for real, with
  // frames a millisecond of wall time apart.
  Launch LaunchToLobby(const std::optional<engine::HttpResponse>& answer, bool real = false) {
    Prepare();
    if (real) engine::SetHttpTransport(nullptr);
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
    const auto lobby = [] {
      UIManagers* menus = UIManagers::Instance();
      return menus && menus->IsMenu(menus->GetMenu<UIMenuBase>(MenuId::MenuChoicePage));
    };
    if (real) {
      // Ten seconds of wall time at most, a third of what a request is given when nothing else is said.
      for (int i = 0; i < 10000 && !lobby(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Frames(1);
      }
      out.reachedLobby = lobby();
    } else {
      out.reachedLobby = RunUntil(lobby);
    }
    out.lobbyAt = engine::Time::unscaledTime();
    return out;
  }

  std::optional<rendertest::EnvOverride> address;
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
  // Beside the record's fields the text names the ad wrappers the ad manager builds (their class
  // names end in "ADMgr") and the Google Play pay manager; the record does not read those.
  for (const auto& [key, value] : doc.items())
    if (!key.ends_with("ADMgr") && key != "GooglePaySDK") inDocument.insert(key);
  FieldNames record;
  ClientStaticConfig config;
  config.Fields(record);
  EXPECT_EQ(inDocument, record.names);

  LogCapture log;
  const auto parsed = ClientStaticConfig::Parse(*text);
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  EXPECT_FALSE(log.Contains("built-in")) << "every field reads as its type";
  // Only rewarded adverts are on, from the stand-in Pangle network; the placements stay off.
  EXPECT_EQ(parsed->OrderADReward, std::vector<std::string>{"CSJ"});
  for (const auto* order : {&parsed->OrderADBanner, &parsed->OrderADInterstitial, &parsed->OrderADFullScreen,
                            &parsed->OrderADSplash, &parsed->OrderADNative})
    EXPECT_TRUE(order->empty()) << "only rewarded adverts are on";
  EXPECT_TRUE(parsed->IDAuthenticateURL.starts_with("https://"));
  // The pass is sold through Google Play, whose products map the pass "PD01" to the store's.
  EXPECT_EQ(parsed->OrderPay, std::vector<std::string>{"GooglePay"});
  ASSERT_TRUE(doc.contains("GooglePaySDK"));
  EXPECT_TRUE(doc["GooglePaySDK"].value("SetProducts", std::string()).starts_with("PD01|"));
}

TEST_F(FirstSceneTest, TheConfigurationAddressAndDeadlineAreSettings) {
  struct Address {
    const char* set;  // null: unset
    std::string used;
  };
  for (const Address& a : std::vector<Address>{
           {nullptr, ""}, {"", ""}, {"https://cdn.test/config.json", "https://cdn.test/config.json"},
           {"http://cdn.test/config.json", ""}}) {
    rendertest::EnvOverride set(FirstScene::kConfigUrlVariable, a.set);
    EXPECT_EQ(FirstScene::ConfigUrl(), a.used) << (a.set ? a.set : "unset");
  }
  struct Deadline {
    const char* set;
    std::chrono::milliseconds used;
  };
  for (const Deadline& d : std::vector<Deadline>{{nullptr, FirstScene::kDefaultConfigTimeout},
                                                 {"250", std::chrono::milliseconds(250)},
                                                 {"0", FirstScene::kDefaultConfigTimeout},
                                                 {"-5", FirstScene::kDefaultConfigTimeout},
                                                 {"2s", FirstScene::kDefaultConfigTimeout},
                                                 {"soon", FirstScene::kDefaultConfigTimeout}}) {
    rendertest::EnvOverride set(FirstScene::kConfigTimeoutVariable, d.set);
    EXPECT_EQ(FirstScene::ConfigTimeout(), d.used) << (d.set ? d.set : "unset");
  }
  EXPECT_LE(FirstScene::kDefaultConfigTimeout, std::chrono::seconds(5)) << "a start-up deadline is short";
}

// No address: nothing is asked, and the built-in text is used at once, said in one line that
// does not hold the text.
TEST_F(FirstSceneTest, WithoutAnAddressTheBuiltInConfigurationIsUsedAtOnce) {
  const Launch online = LaunchToLobby(engine::HttpResponse::Answer(200, "{}"));
  ASSERT_TRUE(online.reachedLobby);

  address.emplace(FirstScene::kConfigUrlVariable, nullptr);
  LogCapture log;
  const Launch launch = LaunchToLobby(std::nullopt);
  ASSERT_TRUE(launch.reachedLobby);
  EXPECT_TRUE(transport->requests().empty()) << transport->requests()[0].url;
  EXPECT_EQ(launch.adsText, FirstScene::BuiltInConfig());
  EXPECT_NEAR(launch.lobbyAt, online.lobbyAt, 1.5 / 60.0) << "no wait for a request never made";
  EXPECT_TRUE(log.Contains("built-in configuration used"));
  EXPECT_FALSE(log.Contains("IDAuthenticateURL")) << "the configuration's text is not in the log";
  EXPECT_FALSE(log.Contains("failed"));
}

// A server that takes the connection and then never answers, or answers a byte at a time, is
// given up at the start-up deadline, and the built-in configuration is used.
TEST_F(FirstSceneTest, AServerThatStallsIsGivenUpAtTheStartUpDeadline) {
  struct Case {
    const char* name;
    engine::test::LoopbackServer::Connection serve;
  };
  const std::vector<Case> cases = {
      {"silent", [](int, const engine::test::LoopbackServer&) { return true; }},
      {"a byte at a time",
       [](int socket, const engine::test::LoopbackServer& server) {
         // The head of a 16 KB handshake record, then its body, one byte every 20 ms.
         const unsigned char head[] = {0x16, 0x03, 0x03, 0x40, 0x00};
         for (size_t i = 0; !server.WaitForStop(20); ++i) {
           const unsigned char byte = i < sizeof head ? head[i] : 0;
           if (::send(socket, &byte, 1, MSG_NOSIGNAL) != 1) break;
         }
         return false;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::test::LoopbackServer server(c.serve);
    address.emplace(FirstScene::kConfigUrlVariable, server.Url("https", "/config.json").c_str());
    rendertest::EnvOverride deadline(FirstScene::kConfigTimeoutVariable, "300");
    LogCapture log;
    const Launch launch = LaunchToLobby(std::nullopt, true);
    ASSERT_TRUE(launch.reachedLobby) << "still waiting for the server";
    EXPECT_TRUE(log.Contains("configuration request to " + server.Url("https", "/config.json") + " failed"));
    EXPECT_TRUE(log.Contains("built-in configuration used"));
    EXPECT_EQ(launch.adsText, FirstScene::BuiltInConfig());
  }
}

}  // namespace
