// The lobby page's rewards as the game wires them, under real touches: the sweep button of a
// cleared level opens the sweep menu, whose collect grants the sweep and only then takes its
// stamina and free sweep; with no free sweep left it asks for an advert first; at 4 stamina it
// opens nothing. A reached round reward is granted once and shown in the reward display.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "ads/AdShowService.h"
#include "data/ClientStaticConfig.h"
#include "data/CurrentSettings.h"
#include "data/DifficultyCard.h"
#include "data/GameData.h"
#include "data/LocalPrefs.h"
#include "data/SaveManager.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/EventCenter.h"
#include "framework/InitGame.h"
#include "meta/UIMenuGift.h"
#include "meta/ChoicePageRewards.h"
#include "meta/LobbyRewards.h"
#include "meta/MenuSweep.h"
#include "meta/UIMenuGetGoods.h"
#include "meta/UIShowGetGoods.h"
#include "tests/app/AppFixture.h"

namespace {

// Fixture for the lobby page's rewards. SetUp replaces the advert service with a recorder,
// OpenLobby starts the game up to the lobby page, and each test then taps or calls the page's
// handlers and compares the profile before and after. An advert finishes only when a test runs the
// stored callback, so the state between request and reward can be checked.
class LobbyRewardsWiringTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // The handler captures this fixture, so TearDown must remove it before the fixture goes. Every
    // request is counted, but only kind 3 leaves its completion callback in advert; the other two
    // callbacks are dropped. Returning true without calling anything leaves the request pending.
    AdShowService::Install([this](int kind, AdShowService::Action completed, AdShowService::Action, AdShowService::Action) {
      ++adverts;
      if (kind == 3) advert = std::move(completed);
      return true;
    });
  }
  void TearDown() override {
    // The sidebar hooks are static and outlive a test. One of them refers to a local variable of
    // the sidebar test, so they are reset before the base teardown can reach them.
    ChoicePageRewards::sidebar = {};
    AdShowService::Install(nullptr);
    AppTest::TearDown();
  }
  // Every shipped level cleared, so the page shows the last one with its sweep button.
  static void ClearEveryLevel() {
    for (const DifficultyCard* card : GameData::Instance()->AllDifficulty)
      LocalPrefs::Instance().SetDifficultyMaxLevel(card->Level(), card->MaxWave);
  }
  // The menu manager and the settings exist before InitGame is added, because the start-up opens
  // its menus through them. Failures here are EXPECTs, since gtest's ASSERT cannot be used in a
  // function that returns a value; callers therefore check the returned page for null themselves.
  UIChoicePage* OpenLobby() {
    // The menus on a screen canvas, so that touches find the page's buttons where they are drawn.
    engine::RectTransform& root = engine::RectTransform::Create("UIManagers");
    root.gameObject().AddComponent<engine::Canvas>().PlaceOnScreen();
    root.gameObject().AddComponent<UIManagers>();
    CurrentSettings::Instance();
    engine::GameObject::Create("InitGame").AddComponent<InitGame>();
    EXPECT_TRUE(Settle([] {
      UIManagers* menus = UIManagers::Instance();
      return menus->IsMenu(menus->GetMenu<UIChoicePage>(MenuId::MenuChoicePage)) &&
             menus->IsOverlayMenu(menus->GetMenu<Navigation>(MenuId::MenuNavigation));
    }));
    Frames(30);
    UIChoicePage* page = UIManagers::Instance()->GetMenu<UIChoicePage>(MenuId::MenuChoicePage);
    EXPECT_TRUE(page && page->Rewards);
    return page;
  }
  // Measured at the moment of the call, so the object must already be at its final place. Without
  // a rect the test is marked failed and a default point is returned instead of following a null
  // pointer.
  static engine::Vec2 CentreOf(const engine::GameObject& object) {
    engine::RectTransform* rect = engine::RectTransform::Find(object.transform());
    EXPECT_NE(rect, nullptr) << object.name();
    return rect ? rect->WorldRect().center() : engine::Vec2{};
  }
  // Serves both as the condition to wait for and as the accessor. A menu that is known to the
  // manager but not shown, or shown with its rewards not yet filled in, counts as not open.
  static MenuSweep* OpenSweep() {
    UIManagers* menus = UIManagers::Instance();
    MenuSweep* menu = menus->GetMenu<MenuSweep>(MenuId::MenuSweep);
    return menu && menus->IsOverlayMenu(menu) && !menu->Rewards.empty() ? menu : nullptr;
  }
  static PlayerSave& Profile() { return SaveManager::Instance()->state; }

  int adverts = 0;
  AdShowService::Action advert;
};

TEST_F(LobbyRewardsWiringTest, TheSweepButtonOpensTheSweepWhoseCollectGrantsAndPays) {
  ClearEveryLevel();
  UIChoicePage* page = OpenLobby();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->SweepButton && page->SweepButton->activeInHierarchy());
  ChoicePageRewards& rewards = *page->Rewards;
  // The day's five free sweeps, shown as a count, no advert mark.
  ASSERT_EQ(LobbyRewards::FreeSweep.Get(), 5);
  EXPECT_TRUE(rewards.SweepCount->gameObject().activeSelf());
  EXPECT_NE(rewards.SweepCount->text().find('5'), std::string::npos) << rewards.SweepCount->text();
  EXPECT_FALSE(rewards.SweepAD->activeSelf());

  // A sweep costs 5 stamina, so 12 pays for exactly two: 12 to 7 with the free sweep, 7 to 2 with
  // the advert, and the third try finds only 2.
  Profile().StrengthNumber = 12;
  const int gold = Profile().GoldsNumber;
  Tap(CentreOf(*page->SweepButton));
  ASSERT_TRUE(Settle([] { return OpenSweep() != nullptr; }));
  MenuSweep& menu = *OpenSweep();
  EXPECT_EQ(adverts, 0) << "a free sweep needs no advert";
  EXPECT_EQ(Profile().StrengthNumber, 12) << "nothing is spent before the grant";
  int swept = 0;
  for (const RewardEntry& e : menu.Rewards)
    if (e.Kind == RewardKind::Golds) swept += e.Amount;
  // The division is between integers, so the gold rises by 10 every second level: levels 5 and 6
  // both give 2 * 10 + 100 = 120.
  EXPECT_EQ(swept, ((page->SelectedDifficulty->Level() - 1) / 2) * 10 + 100);

  Frames(120);  // the menu and its cells have popped in
  Tap(CentreOf(*menu.BtnGet));
  EXPECT_TRUE(menu.Granted());
  EXPECT_FALSE(UIManagers::Instance()->IsOverlayMenu(&menu));
  EXPECT_EQ(Profile().GoldsNumber, gold + swept);
  EXPECT_EQ(Profile().StrengthNumber, 7);
  EXPECT_EQ(LobbyRewards::FreeSweep.Get(), 4);
  EXPECT_NE(rewards.SweepCount->text().find('4'), std::string::npos) << rewards.SweepCount->text();

  // The last free sweep used: the next one asks for an advert, and opens only when it completes.
  LobbyRewards::FreeSweep.Set(0);
  // Setting the counter directly does not go through the page, so the page is told to redraw its
  // count and advert mark.
  rewards.RefreshFreeSweeps();
  EXPECT_TRUE(rewards.SweepAD->activeSelf());
  Tap(CentreOf(*page->SweepButton));
  // That nothing opens cannot be waited for, so a few frames are run to give a wrongly opened menu
  // time to appear.
  Frames(5);
  EXPECT_EQ(adverts, 1);
  EXPECT_EQ(OpenSweep(), nullptr);
  EXPECT_EQ(Profile().StrengthNumber, 7);
  ASSERT_TRUE(advert);
  // The callback is taken out of advert before it runs, so it can complete only once and a later
  // check of advert sees only a new request.
  std::exchange(advert, nullptr)();
  ASSERT_TRUE(Settle([] { return OpenSweep() != nullptr; }));
  OpenSweep()->UIResponse_Close();  // closed without collecting: granted all the same
  EXPECT_EQ(Profile().StrengthNumber, 2);
  // The sweep paid for by an advert takes stamina but leaves the free count at 0, not below it.
  EXPECT_EQ(LobbyRewards::FreeSweep.Get(), 0);
  EXPECT_GT(Profile().GoldsNumber, gold + swept);

  // Two stamina: refused, nothing opens, no advert.
  Tap(CentreOf(*page->SweepButton));
  Frames(5);
  EXPECT_EQ(adverts, 1);
  EXPECT_EQ(OpenSweep(), nullptr);
  EXPECT_EQ(Profile().StrengthNumber, 2);
}

TEST_F(LobbyRewardsWiringTest, AReachedRoundRewardIsGrantedOnceAndShown) {
  // With 3 as the best round of level 0, the first reward is within reach and the third is not,
  // which gives one claimable and one locked button on the same page.
  LocalPrefs::Instance().SetDifficultyMaxLevel(0, 3);
  UIChoicePage* page = OpenLobby();
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->SelectedDifficulty->Level(), 0);
  ChoicePageRewards& rewards = *page->Rewards;
  ASSERT_EQ(rewards.BtnPassRound.size(), 3u);
  EXPECT_EQ(LobbyRewards::StateOf(0, 0), LobbyRewards::kClaimable);
  EXPECT_EQ(LobbyRewards::StateOf(0, 2), LobbyRewards::kLocked);

  // Not reached: its tips, nothing granted.
  const int gold = Profile().GoldsNumber;
  Tap(CentreOf(rewards.BtnPassRound[2]->gameObject()));
  EXPECT_EQ(rewards.TipsIndex, 2);
  EXPECT_TRUE(rewards.RewardTips->activeInHierarchy());
  EXPECT_EQ(Profile().GoldsNumber, gold);

  Tap(CentreOf(rewards.BtnPassRound[0]->gameObject()));
  // Checked straight after the tap: the gold and the claimed state are set by the touch itself,
  // before the display has opened.
  EXPECT_EQ(Profile().GoldsNumber, gold + 500);
  EXPECT_EQ(LobbyRewards::StateOf(0, 0), LobbyRewards::kClaimed);
  UIManagers* menus = UIManagers::Instance();
  ASSERT_TRUE(Settle([&] {
    auto* shown = menus->GetMenu<UIMenuGetGoods>(MenuId::MenuGetGoods);
    return shown && menus->IsOverlayMenu(shown) && shown->ShowPanel && shown->ShowPanel->Entries.size() == 1;
  }));
  EXPECT_EQ(Profile().GoldsNumber, gold + 500) << "the display grants nothing again";
  menus->GetMenu<UIMenuGetGoods>(MenuId::MenuGetGoods)->UIResponse_Close();
  // The handler is called directly, so the claimed state alone has to stop a second grant,
  // whatever lies over the button.
  rewards.OnClickRoundReward(0);
  EXPECT_EQ(Profile().GoldsNumber, gold + 500);
}

TEST_F(LobbyRewardsWiringTest, KeptGiftOffersAlternateBetweenTheColumnsAndAnAcceptedOneIsGranted) {
  UIChoicePage* page = OpenLobby();
  ASSERT_NE(page, nullptr);
  ChoicePageRewards& rewards = *page->Rewards;
  const int64_t now = SaveManager::Now();
  // This is a copy; the page sees the edited gifts only after SetInstance.
  ClientStaticConfig config = ClientStaticConfig::Instance();
  config.Gifts.clear();
  for (int id : {7, 8, 9}) {
    GiftConfig gift;
    gift.Id = id;
    gift.TypeId = GiftType::Goods;
    gift.Name = "Txt_Gift_" + std::to_string(id);
    // The second number is the amount, so gift 8 gives 100 * 8 = 800 gold, the sum expected after
    // its advert.
    gift.Items = {1, 100 * id};
    gift.LimitTime = 24;
    config.Gifts.push_back(gift);
  }
  ClientStaticConfig::SetInstance(config);
  Profile().GiftDatas = {{7, now + 3600, 1}, {8, now + 3600, 1}, {9, now + 3600, 1}};
  // The broadcast rebuilds the buttons before it returns, so no frame is run before they are
  // counted. Even positions go to the left column and odd ones to the right.
  EventCenter::Broadcast(MetaEventType::RefreshGift);
  ASSERT_EQ(rewards.GiftButtons.size(), 3u);
  EXPECT_EQ(rewards.GiftButtons[0]->transform().parent(), rewards.LeftBtns.get());
  EXPECT_EQ(rewards.GiftButtons[1]->transform().parent(), rewards.RightBtns.get());
  EXPECT_EQ(rewards.GiftButtons[2]->transform().parent(), rewards.LeftBtns.get());

  const int gold = Profile().GoldsNumber;
  // Position 1 holds gift 8, the middle of the three, so a mix-up of position and identifier would
  // show.
  Tap(CentreOf(*rewards.GiftButtons[1]));
  UIManagers* menus = UIManagers::Instance();
  ASSERT_TRUE(Settle([&] {
    auto* gift = menus->GetMenu<UIMenuGift>(MenuId::MenuGift);
    return gift && menus->IsOverlayMenu(gift) && gift->Config.Id == 8;
  }));
  menus->GetMenu<UIMenuGift>(MenuId::MenuGift)->OnClickBuy();
  ASSERT_TRUE(advert);
  std::exchange(advert, nullptr)();
  EXPECT_EQ(Profile().GoldsNumber, gold + 800);
  // The accepted offer leaves the profile and its button leaves the page together, both going from
  // 3 to 2.
  ASSERT_EQ(Profile().GiftDatas.size(), 2u);
  EXPECT_EQ(rewards.GiftButtons.size(), 2u);
  ClientStaticConfig::SetInstance(ClientStaticConfig{});
}

// Without a platform sidebar the entry stays hidden; with one, a launch from it makes the 50 gold
// claimable once through the entry's panel.
TEST_F(LobbyRewardsWiringTest, TheSidebarEntryShowsOnlyWhereThePlatformHasASidebar) {
  {
    UIChoicePage* page = OpenLobby();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->Rewards->BtnDYSidebar->activeSelf());
  }
  std::function<void(bool)> launch;
  ChoicePageRewards::sidebar.check = [](std::function<void(bool)> answer) { answer(true); };
  ChoicePageRewards::sidebar.launchedFromSidebar = [] { return true; };
  ChoicePageRewards::sidebar.setLaunchCallback = [&](std::function<void(bool)> callback) { launch = std::move(callback); };
  UIChoicePage* page = UIManagers::Instance()->GetMenu<UIChoicePage>(MenuId::MenuChoicePage);
  // The page's own rewards were built while no hooks were set, so a second instance is created on
  // the same page to pick them up.
  ChoicePageRewards& rewards = ChoicePageRewards::Create(*page);
  ASSERT_TRUE(launch);
  EXPECT_TRUE(rewards.BtnDYSidebar->activeSelf());
  EXPECT_FALSE(rewards.DYSidebarPanel->activeSelf());
  EXPECT_TRUE(rewards.DYSidebarPanelBtn2->activeSelf());
  EXPECT_FALSE(rewards.DYSidebarPanelBtn1->activeSelf());

  const int gold = Profile().GoldsNumber;
  rewards.OnClickGetDYReward();
  // The second call must add nothing: the gold checked below is one reward, not two.
  rewards.OnClickGetDYReward();
  EXPECT_EQ(Profile().GoldsNumber, gold + LobbyRewards::kSidebarGold);
  EXPECT_FALSE(rewards.BtnDYSidebar->activeSelf());
  rewards.RefreshSidebar();
  EXPECT_FALSE(rewards.BtnDYSidebar->activeSelf()) << "claimed: the entry stays hidden";
  // The hooks are still installed here, so when the destroyed rewards clear their callback, the
  // empty function arrives in launch. The frame after it lets the destruction take place.
  engine::Destroy(&rewards);
  Frames(1);
  EXPECT_FALSE(launch) << "the page's launch callback is cleared with it";
}

}  // namespace
