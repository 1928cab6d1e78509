// The channel services as the game wires them: the dispatcher and the ad manager both in the
// configuration scene, the channel-4 login answered by its stand-in on the way to the lobby, a
// cancelled login ending the game, Escape in the lobby leaving it, and no sidebar entry.
#include <fmt/format.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/ADMgr.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Scene.h"
#include "framework/PrivacyScene.h"
#include "framework/StartupScenes.h"
#include "meta/ChoicePageRewards.h"
#include "platform/BpAndroidTools.h"
#include "platform/RealName.h"
#include "platform/SDKManager.h"
#include "platform/TapTapAccount.h"
#include "platform/TapTapStandIn.h"
#include "tests/app/AppFixture.h"

namespace {

class PlatformWiringTest : public AppTest {};

TEST_F(PlatformWiringTest, AFreshProfileReachesTheLobbyThroughTheChannelLogin) {
  TapTapStandIn* standIn = TapTapStandIn::Current();
  ASSERT_NE(standIn, nullptr) << "the game installs the channel's stand-in";
  const std::string agree = fmt::format("3:{},{}", GameStartup::kAgreeButton.x, GameStartup::kAgreeButton.y);
  GameStartup::Launch();
  EXPECT_EQ(GameStartup::RunHeadless(Options({"--headless", "--frames", "360", "--tap", agree})), 360u);
  EXPECT_FALSE(engine::MainLoop::quitRequested());
  ASSERT_TRUE(LobbyShown());
  EXPECT_EQ(engine::Store().GetInt(PrivacyScene::kAgreedKey), 1);
  // Both live on from the configuration scene.
  ASSERT_NE(SDKManager::ins(), nullptr);
  ASSERT_NE(ADMgr::Instance(), nullptr);
  ASSERT_NE(BpAndroidTools::Instance(), nullptr);
  EXPECT_EQ(SDKManager::ins()->gameObject().scene(), engine::SceneManager::dontDestroyScene());
  EXPECT_EQ(standIn->logins, 1);
  EXPECT_EQ(standIn->receiver, SDKManager::kObjectName);
  EXPECT_FALSE(TapTapAccount::Instance().waiting()) << "the adult's result was reported";
  // No short-video platform: the sidebar entry stays hidden.
  UIChoicePage* lobby = LobbyPage();
  ASSERT_NE(lobby, nullptr);
  ASSERT_TRUE(lobby->Rewards && lobby->Rewards->BtnDYSidebar);
  EXPECT_FALSE(lobby->Rewards->BtnDYSidebar->activeInHierarchy());
}

TEST_F(PlatformWiringTest, AScriptedCancelEndsTheGame) {
  TapTapStandIn::Install({{"TapLoginCancle", "the player cancelled"}});
  engine::Store().SetInt(PrivacyScene::kAgreedKey, 1);
  GameStartup::Launch();
  const uint64_t ran = GameStartup::RunHeadless(Options({"--headless", "--fast", "--frames", "600"}));
  EXPECT_LT(ran, 600u);
  EXPECT_TRUE(engine::MainLoop::quitRequested());
  EXPECT_FALSE(LobbyShown());
}

TEST_F(PlatformWiringTest, EscapeInTheLobbyLeavesTheGame) {
  engine::Store().SetInt(PrivacyScene::kAgreedKey, 1);
  GameStartup::Launch();
  EXPECT_EQ(GameStartup::RunHeadless(Options({"--headless", "--frames", "360"})), 360u);
  ASSERT_TRUE(LobbyShown());
  ASSERT_FALSE(engine::MainLoop::quitRequested());
  engine::InputScript script;
  script.KeyTap(engine::Time::frameCount() + 1, engine::Key::Escape);
  Play(script, 3);
  EXPECT_TRUE(engine::MainLoop::quitRequested());
}

// With real names asked for, the start page opens the dialog over the lobby for an unverified player.
TEST_F(PlatformWiringTest, TheLobbyOpensTheRealNameDialogForAnUnverifiedPlayer) {
  StartupHooks::ApplyConfig = [apply = StartupHooks::ApplyConfig](std::string_view text) {
    if (apply) apply(text);
    ClientStaticConfig config = ClientStaticConfig::Instance();
    config.OpenRealName = true;
    ClientStaticConfig::SetInstance(config);
  };
  engine::Store().SetInt(PrivacyScene::kAgreedKey, 1);
  GameStartup::Launch();
  EXPECT_EQ(GameStartup::RunHeadless(Options({"--headless", "--frames", "360"})), 360u);
  ASSERT_TRUE(LobbyShown());
  UIManagers* menus = UIManagers::Instance();
  RealName* dialog = menus->GetMenu<RealName>(MenuId::MenuRealName);
  ASSERT_NE(dialog, nullptr) << "the template makes the dialog";
  EXPECT_TRUE(menus->IsOverlayMenu(dialog));
  EXPECT_FALSE(dialog->confirmEnabled());
  EXPECT_FALSE(dialog->overTimeShown());
}

}  // namespace
