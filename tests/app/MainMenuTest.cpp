// The main menu as the game wires it, reached from the lobby page's back button: the three mode
// starts and where each leaves the player, the network modes' matching on real time, the mode
// buttons the configuration opens, the day's advert progress and its reset, a screenshot, and the
// feedback panel sending what the player types.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ads/Advertisement.h"
#include "combat/units/RunEvents.h"
#include "data/ClientStaticConfig.h"
#include "data/CurrentSettings.h"
#include "engine/core/Time.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/services/HttpClient.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "framework/GameUtils.h"
#include "framework/InitGame.h"
#include "framework/MatchSettings.h"
#include "framework/MetaClock.h"
#include "framework/PrivacyScene.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UISystem.h"
#include "live/UIPlayerInfo.h"
#include "meta/MenuUI.h"
#include "platform/UIFeedBack.h"
#include "platform/AnalyticsLog.h"
#include "tests/app/AppFixture.h"
#include "tests/run/ScreenChecks.h"

namespace {

// 2026-03-10 12:00 UTC.
constexpr int64_t kNoon = 1773144000;

class MainMenuTest : public AppTest {
 protected:
  void TearDown() override {
    engine::Time::SetTimeScale(1.f);
    AnalyticsLog::Install(nullptr);
    MetaClock::source = nullptr;
    Advertisement::NOAD = false;
    ClientStaticConfig::SetInstance(ClientStaticConfig{});
    MatchSettings::Set(GameMode::Single, false, false);
    AppTest::TearDown();
  }
  // The lobby as the start-up opens it, then its back button: the main menu, opened with the
  // configuration given (the start-up reads its own first).
  MenuUI* OpenMainMenu(const ClientStaticConfig* config = nullptr) {
    // The menu's own events; the ad networks' load reports ("ev_AD...") come and go on their own,
    // and the analytics host reports its own start.
    AnalyticsLog::Install([this](std::string_view name, std::string_view value) {
      if (!name.starts_with("ev_AD") && name != "scene_Splash") events.emplace_back(name, value);
    });
    engine::Store().SetInt(PrivacyScene::kAgreedKey, 1);
    GameStartup::Launch();
    EXPECT_TRUE(Settle([] { return LobbyShown(); }));
    if (config) ClientStaticConfig::SetInstance(*config);
    UIManagers* menus = UIManagers::Instance();
    menus->GetMenu<UIChoicePage>(MenuId::MenuChoicePage)->OnClickBack();
    MenuUI* menu = nullptr;
    EXPECT_TRUE(Settle([&] {
      menu = menus->GetMenu<MenuUI>(MenuId::MenuUI);
      return menu && menus->GetTopMenu() == menu && menu->gameObject().activeInHierarchy();
    }));
    return menu;
  }
  static bool LobbyOnTop() {
    UIManagers* menus = UIManagers::Instance();
    UIMenuBase* top = menus->GetTopMenu();
    return top && top->MenuID == MenuId::MenuChoicePage && top->gameObject().activeInHierarchy();
  }
  static bool BarShown() {
    UIManagers* menus = UIManagers::Instance();
    return menus->IsOverlayMenu(menus->GetMenu<Navigation>(MenuId::MenuNavigation));
  }
  static bool MatchingShown(const MenuUI& menu) { return menu.TxtMatching->transform().parent()->gameObject().activeSelf(); }

  std::vector<std::pair<std::string, std::string>> events;
};

TEST_F(MainMenuTest, TheSingleStartOpensTheLobbyWithTheBarAtOnce) {
  MenuUI* menu = OpenMainMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(BarShown()) << "the back button took the bar away";
  events.clear();
  MatchSettings::Set(GameMode::Live, true, true);
  menu->OnClickStartGame();
  EXPECT_EQ(MatchSettings::mode, GameMode::Single);
  EXPECT_FALSE(MatchSettings::IsLiveMatch);
  EXPECT_FALSE(MatchSettings::NeutralAIPlayers);
  ASSERT_TRUE(Settle([] { return LobbyOnTop() && BarShown(); }));
  EXPECT_EQ(events, (std::vector<std::pair<std::string, std::string>>{{"GameClick", "Single"}}));
}

// Both network starts match for 3 to 7 seconds of real time, counting the whole seconds, then
// open the lobby without the bar, even with the game's clock stopped.
TEST_F(MainMenuTest, TheNetworkStartsMatchOnRealTimeThenOpenTheLobbyWithoutTheBar) {
  struct Case {
    const char* name;
    void (MenuUI::*start)();
    GameMode mode;
    bool live;
  };
  for (const Case& c : {Case{"Live", &MenuUI::OnClickStartLiveGame, GameMode::Live, true},
                        Case{"Cooperation", &MenuUI::OnClickStartNetWorkGame, GameMode::Cooperation, false}}) {
    SCOPED_TRACE(c.name);
    Prepare();
    UseJsonTemplates();
    events.clear();
    MenuUI* menu = OpenMainMenu();
    ASSERT_NE(menu, nullptr);
    engine::Time::SetTimeScale(0.f);
    (menu->*c.start)();
    EXPECT_EQ(MatchSettings::mode, c.mode);
    EXPECT_EQ(MatchSettings::IsLiveMatch, c.live);
    EXPECT_EQ(MatchSettings::NeutralAIPlayers, c.live);
    EXPECT_EQ(events, (std::vector<std::pair<std::string, std::string>>{{"GameClick", c.name}}));
    EXPECT_GE(menu->MatchingSeconds(), MenuUI::kMatchingMinSeconds);
    EXPECT_LE(menu->MatchingSeconds(), MenuUI::kMatchingMaxSeconds);
    EXPECT_FALSE(menu->Btns->activeSelf());
    EXPECT_TRUE(MatchingShown(*menu));
    EXPECT_EQ(menu->TxtMatching->text(), GameUtils::Localize("Txt_GameUI_Matching", 0));
    EXPECT_NE(menu->TxtMatching->text(), "Txt_GameUI_Matching") << "the matching text has a translation";

    // A second press while matching starts nothing more.
    (menu->*c.start)();
    EXPECT_EQ(events.size(), 1u);

    Frames(90);  // a second and a half
    EXPECT_TRUE(menu->Matching());
    EXPECT_EQ(menu->TxtMatching->text(), GameUtils::Localize("Txt_GameUI_Matching", 1));
    const int frames = static_cast<int>(menu->MatchingSeconds() * 60.0);
    ASSERT_TRUE(RunUntil([&] { return !menu->Matching(); }, frames + 5)) << "time scale 0 does not stop the matching";
    ASSERT_TRUE(Settle([] { return LobbyOnTop(); }));
    Frames(5);
    EXPECT_FALSE(BarShown());
    EXPECT_TRUE(MatchingShown(*menu)) << "the panel stays under the lobby";
    // The page opened its match lobby for the mode, whose countdown runs on the game's clock.
    const UIPlayerInfo* panel = LobbyPage()->gameObject().GetComponentInChildren<UIPlayerInfo>(true);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->gameObject().activeInHierarchy());
    EXPECT_FALSE(panel->Stopped());
    EXPECT_EQ(panel->NetWorkTime->text(), "(30)");
    EXPECT_EQ(panel->TxtPlayerNums->transform().parent()->gameObject().activeSelf(), c.live);
  }
}

TEST_F(MainMenuTest, TheConfigurationOpensTheModeButtons) {
  ClientStaticConfig config;
  config.OpenMode = {1, 0, 1};
  MenuUI* menu = OpenMainMenu(&config);
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->ModeBtns.size(), 3u);
  EXPECT_TRUE(menu->ModeBtns[0]->activeSelf());
  EXPECT_FALSE(menu->ModeBtns[1]->activeSelf());
  EXPECT_TRUE(menu->ModeBtns[2]->activeSelf());
  EXPECT_TRUE(menu->Btns->activeSelf());
  EXPECT_FALSE(MatchingShown(*menu));
  EXPECT_TRUE(menu->ADProgressObject->activeSelf()) << "shown while the purchase switch is off";
}

// The day's advert count starts again on a new day of the game's clock, not when the clock goes
// back; the no-advert switch follows the count; a watched advert shows at once.
TEST_F(MainMenuTest, TheAdvertProgressResetsOnANewDay) {
  ClientStaticConfig config;
  config.PauseADNumber = 3;
  int64_t now = kNoon;
  MetaClock::source = [&] { return now; };
  const int32_t today = MetaClock::TodayStamp();
  struct Case {
    const char* what;
    std::string storedDay;
    int32_t progress;
    int32_t progressAfter;
    bool noAd;
  };
  const Case cases[] = {
      {"yesterday", std::to_string(today - 1), 5, 0, false},
      {"never", "", 5, 0, false},
      {"unreadable", "yesterday", 4, 0, false},
      {"today", std::to_string(today), 3, 3, true},
      {"today, below the number", std::to_string(today), 2, 2, false},
      {"a clock moved back", std::to_string(today + 1), 4, 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Prepare();
    UseJsonTemplates();
    if (c.storedDay.empty()) engine::Store().DeleteKey(MenuUI::kLastDayKey);
    else engine::Store().SetString(MenuUI::kLastDayKey, c.storedDay);
    engine::Store().SetInt(MenuUI::kWatchRewardProgressKey, c.progress);
    Advertisement::NOAD = !c.noAd;
    MenuUI* menu = OpenMainMenu(&config);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(engine::Store().GetInt(MenuUI::kWatchRewardProgressKey, -1), c.progressAfter);
    EXPECT_EQ(Advertisement::NOAD, c.noAd);
    EXPECT_EQ(menu->ADProgress->text(), std::to_string(c.progressAfter) + "/3");
    const std::string expectedDay = c.storedDay == std::to_string(today + 1) ? c.storedDay : std::to_string(today);
    EXPECT_EQ(engine::Store().GetString(MenuUI::kLastDayKey, ""), expectedDay);
  }
  RunEvents::CountRewardWatch();
  EXPECT_EQ(UIManagers::Instance()->GetMenu<MenuUI>(MenuId::MenuUI)->ADProgress->text(), "5/3");
}

TEST_F(MainMenuTest, AScreenshotShowsTheModeButtonsAndTheProgress) {
  MenuUI* menu = OpenMainMenu();
  ASSERT_NE(menu, nullptr);
  Frames(30);
  const Screenshot shot = TakeScreenshot("main_menu");
  if (!shot.drawable) GTEST_SKIP() << "no offscreen drawing here";
  ASSERT_TRUE(shot.image.has_value()) << "no screenshot at " << shot.path;
  const engine::Image* image = &*shot.image;
  const screencheck::Screen screen{image->width(), image->height()};
  for (size_t i = 0; i < menu->ModeBtns.size(); ++i) {
    engine::GameObject& button = *menu->ModeBtns[i];
    screen.ExpectDrawn(*image, button, button.name());
    engine::Text* label = button.transform().Find("Text")->gameObject().GetComponent<engine::Text>();
    EXPECT_NE(label->text().rfind("Txt_", 0), 0u) << "translated: " << label->text();
    EXPECT_GT(screen.Ink(*image, *label, button.GetComponent<engine::UIImage>()->color()), 20) << button.name();
  }
  screen.ExpectDrawn(*image, *menu->ADProgressObject, "advert progress");
  EXPECT_GT(screen.Ink(*image, *menu->ADProgress, menu->ADProgressObject->GetComponent<engine::UIImage>()->color()), 5);
  EXPECT_FALSE(MatchingShown(*menu));
  EXPECT_FALSE(menu->Feedback->activeSelf());
}

// The feedback button opens the panel; the player types a phone number and a suggestion, and Send
// sends them; the service's answer clears and closes the panel.
TEST_F(MainMenuTest, TheFeedbackPanelSendsWhatThePlayerTypes) {
  MenuUI* menu = OpenMainMenu();
  ASSERT_NE(menu, nullptr);
  auto centre = [](engine::Transform& t) { return engine::RectTransform::Of(t.gameObject()).WorldRect().center(); };
  engine::Transform* open = menu->Feedback->transform().parent()->Find("BtnFeedback");
  ASSERT_NE(open, nullptr);
  // The loading screen fades out over the menu first.
  ASSERT_TRUE(Settle([&] {
    engine::RaycastResult top;
    return engine::UISystem::Raycast(centre(*open), top) && top.gameObject == &open->gameObject();
  }));
  Tap(centre(*open));
  ASSERT_TRUE(menu->Feedback->activeInHierarchy());
  UIFeedBack* panel = menu->Feedback->GetComponent<UIFeedBack>();
  ASSERT_TRUE(panel && panel->phoneInput && panel->contentInput);

  const uint64_t f = engine::Time::frameCount() + 1;
  engine::InputScript script;
  script.Tap(f, centre(panel->phoneInput->transform()));
  script.Type(f + 2, "13800138000");
  script.Tap(f + 3, centre(panel->contentInput->transform()));
  script.Type(f + 5, "好玩 & fun");
  Play(script, 6);
  EXPECT_EQ(panel->phone(), "13800138000");
  EXPECT_EQ(panel->content(), "好玩 & fun");

  const std::string address = fmt::format("{}appname=qmvr&source=0&info={}", panel->baseAddress,
                                          UIFeedBack::EncodeInfo("PhoneNumber:13800138000 Suggestion:好玩 & fun"));
  transport->SetResponse(address, engine::HttpResponse::Answer(200, "ok"));
  Tap(centre(*panel->transform().Find("BtnSend")));
  ASSERT_TRUE(RunUntil([menu] { return !menu->Feedback->activeSelf(); }, 30));
  ASSERT_FALSE(transport->requests().empty());
  EXPECT_EQ(transport->requests().back().url, address);
  EXPECT_EQ(panel->phoneInput->text(), "");
  EXPECT_EQ(panel->contentInput->text(), "");
}

}  // namespace
