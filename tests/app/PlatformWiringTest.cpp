// The channel services as the game wires them: the dispatcher and the ad manager both in the
// configuration scene, the channel-4 login answered by its stand-in on the way to the lobby, a
// cancelled login ending the game, Escape in the lobby leaving it, no sidebar entry, and the
// real-name dialog over the lobby taking what the player types.
#include <fmt/format.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/ADMgr.h"
#include "data/LocalPrefs.h"
#include "engine/services/HttpClient.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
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
#include "tests/run/ScreenChecks.h"

namespace {

class PlatformWiringTest : public AppTest {
 protected:
  // The game from an agreed profile to the lobby, with real names asked for: the dialog the start
  // page opened (null when none).
  static RealName* OpenRealNameOverTheLobby() {
    StartupHooks::ApplyConfig = [apply = StartupHooks::ApplyConfig](std::string_view text) {
      if (apply) apply(text);
      ClientStaticConfig config = ClientStaticConfig::Instance();
      config.OpenRealName = true;
      ClientStaticConfig::SetInstance(config);
    };
    engine::Store().SetInt(PrivacyScene::kAgreedKey, 1);
    GameStartup::Launch();
    EXPECT_EQ(GameStartup::RunHeadless(Options({"--headless", "--frames", "360"})), 360u);
    EXPECT_TRUE(LobbyShown());
    return UIManagers::Instance()->GetMenu<RealName>(MenuId::MenuRealName);
  }
  static engine::Vec2 Centre(engine::Component& c) { return engine::RectTransform::Of(c.gameObject()).WorldRect().center(); }
};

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
  RealName* dialog = OpenRealNameOverTheLobby();
  ASSERT_NE(dialog, nullptr) << "the template makes the dialog";
  EXPECT_TRUE(UIManagers::Instance()->IsOverlayMenu(dialog));
  EXPECT_FALSE(dialog->confirmEnabled());
  EXPECT_FALSE(dialog->overTimeShown());
}

// The player types a name and an ID number into the dialog over the lobby, sees them drawn, and
// Confirm verifies them with the identity service.
TEST_F(PlatformWiringTest, TheRealNameDialogVerifiesWhatThePlayerTypes) {
  RealName* dialog = OpenRealNameOverTheLobby();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(dialog->IDInputFied && dialog->NameInputFied && dialog->Confirm);
  const std::string id = "11010119900101123X", name = "张三";
  const uint64_t f = engine::Time::frameCount() + 1;
  engine::InputScript script;
  script.Tap(f, Centre(*dialog->IDInputFied));
  script.Type(f + 2, "110101");
  script.Type(f + 3, "19900101123X");
  script.Tap(f + 4, Centre(*dialog->NameInputFied));
  script.Type(f + 6, "张");
  script.Type(f + 7, "三");
  Play(script, 8);
  EXPECT_EQ(dialog->idText(), id);
  EXPECT_EQ(dialog->nameText(), name);
  EXPECT_TRUE(dialog->confirmEnabled());
  EXPECT_FALSE(dialog->noticeShown(RealName::kWrongIdLength) || dialog->noticeShown(RealName::kNameTooShort));

  const Screenshot shot = TakeScreenshot("real_name_typed");
  if (shot.drawable) {
    ASSERT_TRUE(shot.image.has_value()) << "no screenshot at " << shot.path;
    const screencheck::Screen screen{shot.image->width(), shot.image->height()};
    for (engine::InputField* field : {dialog->IDInputFied.get(), dialog->NameInputFied.get()}) {
      screen.ExpectDrawn(*shot.image, field->gameObject(), field->gameObject().name());
      // The typed letters, not the dim placeholder (nor the caret alone), are drawn in white.
      EXPECT_FALSE(field->placeholder()->enabled());
      EXPECT_GT(screen.Ink(*shot.image, *field->textComponent(), field->GetComponent<engine::UIImage>()->color()), 80)
          << field->gameObject().name();
    }
  }

  // Escape while typing ends the typing; it does not leave the game.
  ASSERT_TRUE(dialog->NameInputFied->isFocused());
  script = {};
  script.KeyTap(engine::Time::frameCount() + 1, engine::Key::Escape);
  Play(script, 3);
  EXPECT_FALSE(dialog->NameInputFied->isFocused());
  EXPECT_FALSE(engine::MainLoop::quitRequested());

  transport->SetResponse(RealName::RequestAddress(ClientStaticConfig::Instance().IDAuthenticateURL, name, id),
                         engine::HttpResponse::Answer(200, "0"));
  script = {};
  script.Tap(engine::Time::frameCount() + 1, Centre(*dialog->Confirm));
  Play(script, 2);
  ASSERT_TRUE(RunUntil([] { return LocalPrefs::Instance().IsRealNameVerified(); }, 30));
  EXPECT_EQ(LocalPrefs::Instance().GetIdentityCard(), "******19900101****");
  EXPECT_TRUE(RunUntil([dialog] { return !UIManagers::Instance()->IsOverlayMenu(dialog); }, 30)) << "an adult plays on";
}

}  // namespace
