// Runs launched from outside the lobby page's own button, as the game wires them: the navigation
// bar's start button and the mixed-run popup go through the page's gates (weapons deployed,
// stamina, mode, level lock) and leave what a refused start leaves; the popup's ticket is spent
// once, and only on an accepted start; the popup's advert tickets.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "combat/units/PlayerRunData.h"
#include "data/ClientStaticConfig.h"
#include "data/CurrentSettings.h"
#include "data/DifficultyCard.h"
#include "data/GameData.h"
#include "data/GameSave.h"
#include "data/LocalPrefs.h"
#include "data/SaveManager.h"
#include "data/WeaponCard.h"
#include "ads/AdShowService.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/InitGame.h"
#include "framework/MatchSettings.h"
#include "framework/SceneMgr.h"
#include "framework/StartupScenes.h"
#include "meta/MenuBuyStrength.h"
#include "meta/MixModeTips.h"
#include "platform/AnalyticsLog.h"
#include "tests/app/RunSceneFixture.h"

namespace {

class NavigationLaunchTest : public RunSceneTest {
 protected:
  void TearDown() override {
    AnalyticsLog::Install(nullptr);
    AdShowService::Install(nullptr);
    ClientStaticConfig::SetInstance(ClientStaticConfig{});
    MatchSettings::Set(GameMode::Single, false, false);
    RunSceneTest::TearDown();
  }
  UIChoicePage* OpenLobby() {
    AnalyticsLog::Install([this](std::string_view name, std::string_view value) { events.emplace_back(name, value); });
    return OpenLobbyWithScenes();
  }
  // The popup the lobby page's template holds.
  static MixModeTips* Popup() {
    UIChoicePage* page = LobbyPage();
    engine::Transform* t = page ? page->transform().Find("Wrapper/MixModeTips") : nullptr;
    return t ? t->gameObject().GetComponent<MixModeTips>() : nullptr;
  }
  static int32_t Stamina() { return SaveManager::Instance()->state.StrengthNumber; }
  static int32_t Tickets() { return LocalPrefs::Instance().GetMixModeTicket(); }
  static bool RunSaved() { return engine::Store().HasKey(SaveManager::kRunKey); }

  std::vector<std::pair<std::string, std::string>> events;
};

// Each case from a fresh lobby with a run saved and two tickets, started by the bar's button or
// the popup's: a refused start spends no stamina and no ticket and keeps the saved run; an
// accepted one spends 5 stamina, and a ticket when it came from the popup. In Cooperation and Live
// the start only readies the player, whatever the gates: the match lobby starts the run.
TEST_F(NavigationLaunchTest, TheBarAndThePopupStartThroughTheLobbyPagesGates) {
  enum class Way { Bar, Popup };
  struct Case {
    size_t weapons;
    int32_t stamina;
    GameMode mode;
    bool locked;
    bool starts;
  };
  const Case cases[] = {
      {8, 5, GameMode::Single, false, true},       {8, 30, GameMode::Single, false, true},
      {8, 4, GameMode::Single, false, false},      {7, 30, GameMode::Single, false, false},
      {8, 30, GameMode::Single, true, false},      {8, 5, GameMode::Cooperation, false, true},
      {7, 30, GameMode::Cooperation, false, true}, {8, 4, GameMode::Live, false, true},
      {8, 30, GameMode::Live, true, true},         {8, 30, GameMode::Live, false, true},
  };
  for (Way way : {Way::Bar, Way::Popup}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << (way == Way::Bar ? "bar: " : "popup: ") << c.weapons << " weapons, "
                                        << c.stamina << " stamina, " << GameModeName(c.mode)
                                        << (c.locked ? ", locked level" : ", open level"));
      Prepare();
      UseJsonTemplates();
      events.clear();
      UIChoicePage* page = OpenLobby();
      ASSERT_NE(page, nullptr);
      Deploy(c.weapons);
      SaveManager::Instance()->state.StrengthNumber = c.stamina;
      ASSERT_TRUE(SaveManager::Instance()->SaveGameData(std::make_shared<GameSave>()));
      LocalPrefs::Instance().SetMixModeTicket(2);
      MatchSettings::Set(c.mode, c.mode == GameMode::Live, false);
      page->SelectDifficulty(c.locked ? 1 : 0);
      ASSERT_EQ(page->SelectedDifficulty->IsLock(), c.locked);

      bool started = false;
      if (way == Way::Bar) {
        started = Navigation::ins()->GameStart();
      } else {
        MixModeTips* popup = Popup();
        ASSERT_NE(popup, nullptr);
        popup->Show(page);
        ASSERT_TRUE(popup->gameObject().activeInHierarchy());
        popup->OnClickEnterGame();
        EXPECT_FALSE(popup->gameObject().activeSelf()) << "entering hides the popup";
        started = Stamina() != c.stamina;
      }

      const bool network = c.mode != GameMode::Single;
      const bool loads = c.starts && !network;
      EXPECT_EQ(page->IsReady(), network);
      if (way == Way::Bar || !network) {
        EXPECT_EQ(started, c.starts);
      }
      EXPECT_EQ(Stamina(), loads ? c.stamina - UIChoicePage::kRunStamina : c.stamina);
      if (!network) {
        EXPECT_EQ(Tickets(), way == Way::Popup && c.starts ? 1 : 2) << "a ticket goes only with an accepted start";
      }
      EXPECT_TRUE(RunSaved()) << "a start from here does not end the saved run";
      EXPECT_EQ(SceneMgr::Instance()->switching(), loads);
      using Events = std::vector<std::pair<std::string, std::string>>;
      const Events logged = loads ? Events{{"EnterGame", "Single_Normal_Normal"}} : Events{};
      EXPECT_EQ(events, logged);
      if (!loads && !network && c.stamina < UIChoicePage::kRunStamina && c.weapons >= UIChoicePage::kWeaponsNeeded &&
          !c.locked) {
        // Refused for stamina: the purchase opens by itself, showing the day's counters.
        UIManagers* menus = UIManagers::Instance();
        MenuBuyStrength* offer = nullptr;
        ASSERT_TRUE(Settle([&] {
          offer = menus->GetMenu<MenuBuyStrength>(MenuId::MenuBuyStrength);
          return offer && menus->IsOverlayMenu(offer);
        }));
        EXPECT_EQ(offer->BuyTimes, 3);
        EXPECT_EQ(offer->FreeTimes, 5);
      }
    }
  }
}

// The bar's start button under a real touch launches the run of the lobby page's selection.
TEST_F(NavigationLaunchTest, TheBarsStartButtonLaunchesTheRun) {
  UIChoicePage* page = OpenLobby();
  ASSERT_NE(page, nullptr);
  Deploy(8);
  SaveManager::Instance()->state.StrengthNumber = 30;
  engine::Transform* start = Navigation::ins()->transform().Find("Start");
  ASSERT_NE(start, nullptr);
  Tap(engine::RectTransform::Find(*start)->WorldRect().center());
  ASSERT_TRUE(Settle([] { return SceneMgr::Instance()->switching(); }));
  EXPECT_EQ(SceneMgr::Instance()->target(), StartupScenes::kRunScene);
  EXPECT_EQ(Stamina(), 25);
  EXPECT_EQ(events, (std::vector<std::pair<std::string, std::string>>{{"EnterGame", "Single_Normal_Normal"}}));
}

// The ticket is spent once: a second press while the run scene loads starts nothing and spends
// nothing; without a ticket the popup starts nothing.
TEST_F(NavigationLaunchTest, ThePopupSpendsOneTicketPerAcceptedStart) {
  UIChoicePage* page = OpenLobby();
  ASSERT_NE(page, nullptr);
  Deploy(8);
  SaveManager::Instance()->state.StrengthNumber = 30;
  MixModeTips* popup = Popup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Tickets(), 1) << "a new profile has one ticket";

  popup->Show(page);
  EXPECT_EQ(popup->TxtTicketsNum->text(), "x1");
  popup->OnClickEnterGame();
  EXPECT_EQ(Tickets(), 0);
  EXPECT_EQ(Stamina(), 25);
  popup->Show(page);
  EXPECT_EQ(popup->TxtTicketsNum->text(), "x0");
  LocalPrefs::Instance().SetMixModeTicket(1);
  popup->OnClickEnterGame();
  EXPECT_EQ(Tickets(), 1) << "the second start, while the first loads, is refused";
  EXPECT_EQ(Stamina(), 25);

  LocalPrefs::Instance().SetMixModeTicket(0);
  EXPECT_FALSE(MixModeTips::EnterGame(*page));
  EXPECT_EQ(Tickets(), 0);
  EXPECT_EQ(Stamina(), 25);
}

TEST_F(NavigationLaunchTest, WatchedAdvertsEarnTicketsAtThePrice) {
  ClientStaticConfig config;
  config.MixModePrice = 3;
  ClientStaticConfig::SetInstance(config);
  std::function<void()> completed, failed;
  int asked = 0;
  AdShowService::Install([&](int kind, AdShowService::Action done, AdShowService::Action fail, AdShowService::Action) {
    ++asked;
    EXPECT_EQ(kind, MixModeTips::kRewardAdKind);
    completed = std::move(done);
    failed = std::move(fail);
    return true;
  });
  UIChoicePage* page = OpenLobby();
  ASSERT_NE(page, nullptr);
  MixModeTips* popup = Popup();
  ASSERT_NE(popup, nullptr);
  popup->Show(page);
  EXPECT_EQ(popup->TxtTicketsAdNum->text(), "(0/3)");

  popup->OnClickAd();
  popup->OnClickAd();
  EXPECT_EQ(asked, 1) << "one advert at a time";
  failed();
  EXPECT_EQ(LocalPrefs::Instance().GetMixModeAdNum(), 0) << "a failed advert counts nothing";
  for (int watched = 1; watched <= 3; ++watched) {
    popup->OnClickAd();
    ASSERT_TRUE(completed);
    std::exchange(completed, nullptr)();
    const bool ticket = watched == 3;
    EXPECT_EQ(LocalPrefs::Instance().GetMixModeAdNum(), ticket ? 0 : watched);
    EXPECT_EQ(Tickets(), ticket ? 2 : 1);
  }
  EXPECT_EQ(popup->TxtTicketsNum->text(), "x2");
  EXPECT_EQ(popup->TxtTicketsAdNum->text(), "(0/3)");
  popup->OnClickBack();
  EXPECT_FALSE(popup->gameObject().activeSelf());

  // A price of 0 from the configuration offers no advert and grants nothing.
  config.MixModePrice = 0;
  ClientStaticConfig::SetInstance(config);
  LogCapture log;
  popup->Show(page);
  popup->OnClickAd();
  EXPECT_EQ(asked, 4);
  EXPECT_FALSE(MixModeTips::OnTicketAdWatched());
  EXPECT_EQ(Tickets(), 2);
  EXPECT_TRUE(log.Contains("not positive"));
}

}  // namespace
