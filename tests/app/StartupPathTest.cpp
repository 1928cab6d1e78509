// The executable's start-up path, headless and in a window: consent, the configuration (offline,
// so the built-in one), the loading page and the lobby with its navigation bar, checked by the
// menus that are open and by the pixels of a screenshot of the last frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "combat/units/PlayerEntry.h"
#include "combat/units/PlayerRunData.h"
#include "data/CharacterCard.h"
#include "data/DifficultyCard.h"
#include "data/LocalPrefs.h"
#include "engine/core/Scene.h"
#include "engine/render/Screen.h"
#include "engine/render/WindowDriver.h"
#include "engine/ui/Text.h"
#include "framework/FirstScene.h"
#include "framework/Loading.h"
#include "framework/PrivacyScene.h"
#include "framework/StartupScenes.h"
#include "framework/UIMenuToast.h"
#include "live/RandomNames.h"
#include "tests/app/AppFixture.h"
#include "tests/engine/render/VirtualDisplay.h"

namespace {

class StartupPathTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    shot = (std::filesystem::temp_directory_path() / ("lobby_" + std::to_string(::getpid()) + ".png")).string();
    std::filesystem::remove(shot);
  }
  void TearDown() override {
    if (!std::getenv("KEEP_SHOTS")) std::filesystem::remove(shot);
    AppTest::TearDown();
  }

  // What the end of every start-up path shows.
  void ExpectLobbyReached(LogCapture& log) {
    EXPECT_TRUE(LobbyShown());
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), StartupScenes::kMenuScene);
    EXPECT_EQ(engine::Store().GetInt(PrivacyScene::kAgreedKey), 1);
    EXPECT_TRUE(log.Contains("built-in configuration used"));
    ASSERT_NE(Loading::Instance(), nullptr);
    EXPECT_FALSE(Loading::Instance()->blocking()) << "the loading page is gone";
    ASSERT_NE(Navigation::ins(), nullptr);
    EXPECT_EQ(Navigation::ins()->CurrentTab, Navigation::kLobbyTab);
    ASSERT_NE(Navigation::ins()->TxtGolds, nullptr);
    EXPECT_EQ(Navigation::ins()->TxtGolds->text(), std::to_string(SaveManager::Instance()->state.GoldsNumber));
    // A new profile: its nickname is one of the game's own.
    const std::string name = LocalPrefs::Instance().GetPlayerName();
    const std::vector<std::string>& names = RandomNames::RandomNameArray();
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << "nickname \"" << name << "\"";
  }

  std::string shot;
};

// First start: the consent screen waits for the agree button (a scripted tap); the next start
// passes straight through on the stored consent. Both end on the lobby with its bar.
TEST_F(StartupPathTest, HeadlessRunReachesTheLobbyAndSavesItsLastFrame) {
  struct Case {
    const char* name;
    bool agreedBefore;
    std::vector<std::string_view> taps;
  };
  const std::string agree = "3:" + std::to_string(GameStartup::kAgreeButton.x) + "," +
                            std::to_string(GameStartup::kAgreeButton.y);
  const std::vector<Case> cases = {
      {"first start, agreed by a tap", false, {"--tap", agree}},
      {"next start, agreed before", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Prepare();
    UseJsonTemplates();
    engine::RenderSystem::ResetForTests();
    if (c.agreedBefore) engine::Store().SetInt(PrivacyScene::kAgreedKey, 1);
    LogCapture log;

    // Without the tap the consent screen stays.
    if (!c.agreedBefore) {
      GameStartup::Launch();
      EXPECT_EQ(GameStartup::RunHeadless(Options({"--headless", "--fast", "--frames", "120"})), 120u);
      EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), StartupScenes::kConsentScene);
      EXPECT_FALSE(engine::Store().HasKey(PrivacyScene::kAgreedKey));
      Prepare();
      UseJsonTemplates();
    }

    // Frames keep to wall time, as the game runs them: the menus' templates load on a reader thread.
    // Six seconds leave room for a loaded machine (the offline fallback alone takes one).
    std::vector<std::string_view> args = {"--headless", "--frames", "360", "--screenshot", shot};
    args.insert(args.end(), c.taps.begin(), c.taps.end());
    GameStartup::Launch();
    EXPECT_EQ(GameStartup::RunHeadless(Options(args)), 360u);
    ExpectLobbyReached(log);

    const std::optional<engine::Image> image = engine::Image::Load(shot);
    ASSERT_TRUE(image.has_value()) << "no screenshot at " << shot;
    ASSERT_EQ(image->width(), 640);
    ASSERT_EQ(image->height(), 1136);
    lobbyshot::ExpectLobby([&](float x, float y) {
      return image->At(static_cast<int>(x), static_cast<int>(1136.f - 1.f - y));
    });
    std::filesystem::remove(shot);
  }
}

// A stored profile that does not read back is set aside at the start; the lobby tells the player
// so, once.
TEST_F(StartupPathTest, TheLobbyTellsThePlayerOnceThatAnUnreadableProfileWasReset) {
  engine::Store().SetInt(PrivacyScene::kAgreedKey, 1);
  engine::Store().SetString(SaveManager::kProfileKey, "<profile");
  LogCapture log;
  GameStartup::Launch();
  EXPECT_EQ(GameStartup::RunHeadless(Options({"--headless", "--frames", "360"})), 360u);
  ExpectLobbyReached(log);
  UIManagers* menus = UIManagers::Instance();
  auto* toast = menus->GetMenu<UIMenuToast>(MenuId::MenuToast);
  ASSERT_NE(toast, nullptr) << "no toast was shown";
  EXPECT_EQ(toast->text(), engine::Localization::Main().Translate(SaveManager::kProfileResetToast));
  EXPECT_NE(toast->text(), SaveManager::kProfileResetToast);
  EXPECT_FALSE(engine::Store().HasKey(SaveManager::kProfileResetNoticeKey)) << "the notice is taken";
  EXPECT_FALSE(SaveManager::Instance()->TakeProfileResetNotice());
}

// --play: once the lobby is up, the run starts by itself with the character and difficulty asked for.
TEST_F(StartupPathTest, PlayStartsTheRunAskedForOnceTheLobbyIsUp) {
  engine::Store().SetInt(PrivacyScene::kAgreedKey, 1);
  GameStartup::Launch();
  GameStartup::PlayOnceTheLobbyIsUp(Options({"--play", "--difficulty", "1"}));
  ASSERT_TRUE(Settle([] {
    const engine::Scene* active = engine::SceneManager::GetActiveScene();
    return active && active->name() == StartupScenes::kRunScene && PlayerRunData::Difficulty;
  }));
  EXPECT_EQ(PlayerRunData::Difficulty->DifficultyLevel, 1);
  const PlayerEntry* me = PlayerRoster::GetMyPlayer();
  ASSERT_NE(me, nullptr);
  ASSERT_NE(me->Character, nullptr);
  EXPECT_EQ(me->Character->CardNumber, 1001);
}

TEST_F(StartupPathTest, CommandLineIsReadOrRefused) {
  EXPECT_TRUE(Options({}).paced);
  EXPECT_FALSE(Options({}).headless);
  EXPECT_FALSE(Options({}).window);
  const GameStartup::Options options = Options(
      {"--headless", "--fast", "--frames", "12", "--screenshot", "a.png", "--tap", "4:10.5,20", "--tap", "6:0,1135.5"});
  EXPECT_TRUE(options.headless);
  EXPECT_FALSE(options.paced);
  EXPECT_TRUE(options.framesGiven);
  EXPECT_EQ(options.frames, 12u);
  EXPECT_EQ(options.screenshot, "a.png");
  // Taps are read from the top-left corner, as a screenshot counts; the engine counts from the bottom.
  ASSERT_EQ(options.taps.events().size(), 4u);
  EXPECT_EQ(options.taps.events()[0].frame, 4u);
  EXPECT_EQ(options.taps.events()[0].position, (engine::Vec2{10.5f, 1136.f - 20.f}));
  EXPECT_EQ(options.taps.events()[1].frame, 5u);
  EXPECT_EQ(options.taps.events()[2].position, (engine::Vec2{0.f, 0.5f}));
  EXPECT_TRUE(Options({"--window", "--frames", "3"}).window);
  // A tap may come before the --frames that makes room for it.
  EXPECT_EQ(Options({"--tap", "400:1,1", "--frames", "401"}).taps.events().size(), 2u);
  EXPECT_EQ(Options({"--screenshot", "Shot.PNG"}).screenshot, "Shot.PNG");

  std::string error;
  for (std::string_view help : {"--help", "-h"}) {
    const std::vector<std::string_view> args = {"--frames", "2", help, "--bogus"};
    const std::optional<GameStartup::Options> asked = GameStartup::Parse(args, error);
    ASSERT_TRUE(asked.has_value()) << help;
    EXPECT_TRUE(asked->help);
  }

  struct Wrong {
    std::vector<std::string_view> args;
    const char* says;
  };
  for (const Wrong& wrong : std::vector<Wrong>{
           {{"--frames", "ten"}, "whole number"},
           {{"--frames"}, "--frames"},
           {{"--bogus"}, "--bogus"},
           {{"--tap", "0:1,1"}, "FRAME:X,Y"},
           {{"--tap", "5:1"}, "FRAME:X,Y"},
           {{"--tap", "x:1,2"}, "FRAME:X,Y"},
           {{"--tap", "3:640,10"}, "off the screen"},
           {{"--tap", "3:10,1136"}, "off the screen"},
           {{"--tap", "3:-1,10"}, "off the screen"},
           {{"--tap", "3:10,-0.5"}, "off the screen"},
           // Pressed at the last frame, released after it; past the last frame altogether.
           {{"--frames", "10", "--tap", "10:5,5"}, "after the last frame"},
           {{"--tap", "300:5,5"}, "after the last frame"},
           {{"--tap", "3:5,5", "--tap", "500:5,5", "--frames", "400"}, "after the last frame"},
           {{"--screenshot", "lobby.jpg"}, ".png"},
           {{"--screenshot", "lobby"}, ".png"},
           {{"--screenshot", ".png"}, ".png"},
           {{"--screenshot", "a.png", "--frames", "0"}, "at least one frame"},
           {{"--headless", "--window"}, "exclude"},
           {{"--window", "--tap", "3:5,5"}, "headless only"},
       }) {
    SCOPED_TRACE(::testing::PrintToString(wrong.args));
    error.clear();
    EXPECT_FALSE(GameStartup::Parse(wrong.args, error).has_value());
    EXPECT_NE(error.find(wrong.says), std::string::npos) << error;
  }
}

// The same path in a real window on a virtual display, on the stored consent.
TEST_F(StartupPathTest, WindowRunReachesTheLobbyOnAVirtualDisplay) {
  rendertest::PinXLibraries();
  std::optional<rendertest::VirtualDisplay> xvfb;
  std::optional<rendertest::EnvOverride> display, driver;
  if (!engine::WindowDriver::DisplayAvailable()) {
    if (!rendertest::FindXvfb()) GTEST_SKIP() << "no display and no Xvfb";
    xvfb.emplace();
    if (!xvfb->Start()) GTEST_SKIP() << "Xvfb did not start";
    display.emplace("DISPLAY", xvfb->display().c_str());
    driver.emplace("SDL_VIDEODRIVER", "x11");
  }
  engine::WindowOptions windowOptions;
  windowOptions.width = 450;
  windowOptions.height = 800;
  auto window = engine::WindowDriver::TryCreate(windowOptions);
  ASSERT_NE(window, nullptr);
  engine::Store().SetInt(PrivacyScene::kAgreedKey, 1);
  LogCapture log;
  GameStartup::Launch();
  // Paced at 60 frames a second: about three seconds of the path, five at most.
  EXPECT_EQ(GameStartup::RunWindow(*window, Options({"--frames", "300", "--screenshot", shot})), 300u);
  ExpectLobbyReached(log);

  const std::optional<engine::Image> image = engine::Image::Load(shot);
  ASSERT_TRUE(image.has_value()) << "no screenshot at " << shot;
  const engine::Letterbox box =
      engine::Screen::FitTo(static_cast<float>(image->width()), static_cast<float>(image->height()));
  lobbyshot::ExpectLobby([&](float x, float y) {
    const engine::Vec2 t = box.ToTarget({x, y}, engine::Screen::height());
    return image->At(static_cast<int>(t.x), static_cast<int>(t.y));
  });
  window.reset();
}

}  // namespace
