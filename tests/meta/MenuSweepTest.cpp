// The sweep menu: what a sweep of each level gives (integer divisions truncating toward zero),
// the advert doubling that acts once and only when its advert completes, and the grant on collect
// or on closing, once, with the sweep's stamina taken at that moment. After each grant the game is
// killed and reloaded from the store on disk.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "data/WeaponCard.h"
#include "engine/services/Localization.h"
#include "engine/ui/Text.h"
#include "framework/UIManagers.h"
#include "meta/LobbyRewards.h"
#include "meta/MenuSweep.h"
#include "run/MenuGameOver.h"
#include "tests/run/RewardPageFixture.h"

namespace {

using rewardpage::Draws;
using rewardpage::Earned;
using rewardpage::RewardPageTest;
using rewardpage::Sum;


// Follows a sweep from its roll to its payment. Sweep() opens the menu and InitSweepReward fills
// Rewards; an advert may double them; then collecting, closing or starting another sweep grants
// them and takes 5 stamina. Since the grant happens at that late moment, the tests change stamina,
// counters and advert results in between and check that it happens once or not at all. Relaunch()
// then shows whether the result was saved.
class MenuSweepTest : public RewardPageTest {
 protected:
  void SetUp() override {
    RewardPageTest::SetUp();
    MenuSweep::RegisterTemplateReaders();
    engine::Localization& texts = engine::Localization::Main();
    texts.Clear();
    // One text is enough for the label the tests read; {0} is replaced by the doublings left.
    texts.AddLanguage("en", {{"Txt_BackpackGameUI_Remaintime", "{0} left today"}});
    ASSERT_TRUE(texts.SetCurrentLanguage("en"));
    // Twelve stamina pay for two sweeps and leave 2, so a grant made twice would show as 2 where 7
    // is expected.
    Profile().StrengthNumber = 12;
    Profile().GoldsNumber = 0;
    Profile().WeaponDebries.clear();
    ASSERT_TRUE(Saves().Save());
  }
  void TearDown() override {
    // The texts belong to a shared instance and would otherwise stay for the next test.
    engine::Localization::Main().Clear();
    RewardPageTest::TearDown();
  }
  // Calling this while an earlier sweep is still uncollected would grant that one first, because
  // InitSweepReward does so. Paid also matters at the grant: with FreeSweep one free sweep is used
  // up as well as the stamina.
  MenuSweep& Sweep(int level, LobbyRewards::SweepPaid paid = LobbyRewards::SweepPaid::Advert) {
    MenuSweep* menu = Open<MenuSweep>(MenuId::MenuSweep);
    EXPECT_NE(menu, nullptr);
    menu->Paid = paid;
    menu->InitSweepReward(level);
    return *menu;
  }
  int Fragments() {
    int n = 0;
    for (const WeaponDebris& d : Profile().WeaponDebries) n += d.Count;
    return n;
  }
  // Counts the cells that are switched on and skips null entries, so Cells may be longer than the
  // list of rewards.
  static size_t ShownCells(const MenuSweep& menu) {
    size_t n = 0;
    for (const auto& cell : menu.Cells) n += cell && cell->activeSelf() ? 1 : 0;
    return n;
  }
};

TEST_F(MenuSweepTest, EachLevelGivesItsGoldAndFragments) {
  struct Case {
    int level;
    std::vector<int> draws;  // the extra rarity-2 draw (0-1), then the extra rarity-1 draws (0-2)
    Earned earned;
  };
  // The figures fit 100 + 10 * ((level - 1) / 2) gold, 7 + (level - 1) / 2 fragments of rarity 1,
  // (level - 3) / 2 of rarity 2 and (level - 1) / 10 of rarity 3, before the extra draws. Level 10
  // gives 100 + 40 = 140 gold, 7 + 4 = 11, 7 / 2 = 3 and 9 / 10 = 0. The draws {1, 2} raise rarity
  // 2 to 4 and rarity 1 to 13.
  const Case cases[] = {
      // (1 - 1) / 2 = 0; rarity 2: (1 - 3) / 2 = -1, plus at most 1: nothing
      {1, {0, 0}, {100, {{1, 7}}}},
      {1, {1, 2}, {100, {{1, 9}}}},
      // (2 - 3) / 2 truncates to 0
      {2, {0, 0}, {100, {{1, 7}}}},
      {2, {1, 2}, {100, {{1, 9}, {2, 1}}}},
      {10, {0, 0}, {140, {{1, 11}, {2, 3}}}},
      {10, {1, 2}, {140, {{1, 13}, {2, 4}}}},
      {11, {0, 0}, {150, {{1, 12}, {2, 4}, {3, 1}}}},
      {21, {0, 0}, {200, {{1, 17}, {2, 9}, {3, 2}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    Draws draws;
    draws.offsets.assign(c.draws.begin(), c.draws.end());
    const std::vector<RewardEntry> rewards = MenuSweep::SweepRewards(c.level, draws);
    // The comparison is by totals per rarity, so it does not matter how the fragments are spread
    // over weapons.
    EXPECT_EQ(Sum(rewards), c.earned);
    ASSERT_FALSE(rewards.empty());
    EXPECT_EQ(rewards.front().Kind, RewardKind::Golds) << "the gold comes first";
    for (const RewardEntry& e : rewards) {
      if (e.Kind != RewardKind::WeaponDebris) continue;
      // Fragments must go to a known weapon of the stated rarity that is not locked.
      const WeaponCard* weapon = shipped->GetWeaponByName(e.Name);
      ASSERT_NE(weapon, nullptr) << e.Name;
      EXPECT_EQ(weapon->Rarity, e.Rarity);
      EXPECT_FALSE(weapon->IsLock());
    }
  }
}

TEST_F(MenuSweepTest, CollectingGrantsOnceTakesTheStaminaAndClosesAcrossARestart) {
  MenuSweep& menu = Sweep(10);
  const Earned shown = Sum(menu.Rewards);
  EXPECT_EQ(ShownCells(menu), menu.Rewards.size());
  EXPECT_TRUE(menu.BtnDouble->activeSelf());
  EXPECT_EQ(Profile().StrengthNumber, 12) << "opening the sweep spends nothing";

  menu.OnClickGet();
  // The second tap must do nothing: stamina ends at 12 - 5 = 7.
  menu.OnClickGet();
  EXPECT_TRUE(menu.Granted());
  EXPECT_FALSE(menus->IsOverlayMenu(&menu));
  EXPECT_EQ(Profile().GoldsNumber, shown.gold);
  EXPECT_EQ(Profile().StrengthNumber, 7);

  Relaunch();
  EXPECT_EQ(Profile().GoldsNumber, shown.gold);
  EXPECT_EQ(Profile().StrengthNumber, 7);
  int fragments = 0;
  for (auto [rarity, n] : shown.fragments) fragments += n;
  EXPECT_EQ(Fragments(), fragments);
}

TEST_F(MenuSweepTest, ClosingWithoutCollectingStillGrantsOnce) {
  MenuSweep& menu = Sweep(1, LobbyRewards::SweepPaid::FreeSweep);
  // Set after the menu has opened, so the later drop from 3 to 2 shows that the free sweep is
  // taken at the grant.
  LobbyRewards::FreeSweep.Set(3);
  int heard = 0;
  menu.onGranted = [&] { ++heard; };
  const Earned shown = Sum(menu.Rewards);
  menu.UIResponse_Close();
  EXPECT_FALSE(menus->IsOverlayMenu(&menu));
  menu.OnClickGet();  // a late tap on the closed menu
  menu.UIResponse_Close();
  // Three calls could each have granted; the callback is heard for the first close alone.
  EXPECT_EQ(heard, 1);

  Relaunch();
  EXPECT_EQ(Profile().GoldsNumber, shown.gold);
  EXPECT_EQ(Profile().StrengthNumber, 7);
  EXPECT_EQ(LobbyRewards::FreeSweep.Get(), 2);
}

TEST_F(MenuSweepTest, ASweepReplacedBeforeItWasCollectedIsGrantedFirst) {
  MenuSweep& menu = Sweep(1);
  const int first = Sum(menu.Rewards).gold;
  // The uncollected level 1 sweep is paid out here, before its rewards are overwritten by those of
  // level 10.
  menu.InitSweepReward(10);
  EXPECT_EQ(Profile().GoldsNumber, first);
  EXPECT_TRUE(menu.BtnDouble->activeSelf());
  menu.OnClickGet();
  EXPECT_EQ(Profile().GoldsNumber, first + 140);
  // Both sweeps cost stamina: 12 - 5 - 5 = 2.
  EXPECT_EQ(Profile().StrengthNumber, 2);
}

TEST_F(MenuSweepTest, TooLittleStaminaAtTheGrantGrantsNothingAndKeepsTheMenu) {
  MenuSweep& menu = Sweep(10);
  // One short of the 5 needed. The refusal has to be complete, with no gold granted and no stamina
  // taken, and the menu stays open so the rewards are not lost.
  Profile().StrengthNumber = 4;
  ASSERT_TRUE(Saves().Save());
  menu.OnClickGet();
  EXPECT_FALSE(menu.Granted());
  EXPECT_TRUE(menus->IsOverlayMenu(&menu));
  EXPECT_EQ(Profile().GoldsNumber, 0);
  EXPECT_EQ(Profile().StrengthNumber, 4);

  // Stamina bought meanwhile: the same sweep can be collected.
  Profile().StrengthNumber = 9;
  // The earlier refusal must not have marked the sweep as granted; now 9 - 5 = 4 stamina remain.
  menu.OnClickGet();
  EXPECT_TRUE(menu.Granted());
  EXPECT_EQ(Profile().GoldsNumber, 140);
  EXPECT_EQ(Profile().StrengthNumber, 4);
}

TEST_F(MenuSweepTest, TheAdvertDoublesOnceAndOnlyWhenItCompletes) {
  MenuGameOver::DoubleRewardTimes.Set(10);
  MenuSweep& menu = Sweep(10);
  const Earned before = Sum(menu.Rewards);
  EXPECT_EQ(menu.TxtDoubelTimes->text(), "10 left today");

  // A failed advert changes nothing.
  menu.OnClickDouble();
  EXPECT_EQ(ads.lastKind, MenuSweep::kRewardAdKind);
  ads.Fail();
  EXPECT_EQ(Sum(menu.Rewards), before);
  EXPECT_EQ(MenuGameOver::DoubleRewardTimes.Get(), 10);

  menu.OnClickDouble();
  menu.OnClickDouble();  // a second tap while the advert plays
  // The first request was the failed advert, the second this one; the tap while it plays is
  // ignored.
  EXPECT_EQ(ads.asked, 2);
  ads.Complete();
  // Worked out from the amounts before the advert, with gold and the fragments of each rarity
  // doubled: 140 becomes 280.
  Earned doubled = before;
  doubled.gold *= 2;
  for (auto& [rarity, n] : doubled.fragments) n *= 2;
  EXPECT_EQ(Sum(menu.Rewards), doubled);
  EXPECT_EQ(doubled.gold, 280);
  EXPECT_TRUE(menu.Doubled());
  EXPECT_FALSE(menu.BtnDouble->activeSelf());
  EXPECT_EQ(menu.TxtDoubelTimes->text(), "9 left today");
  menu.OnClickDouble();
  EXPECT_EQ(ads.asked, 2) << "one doubling per sweep";

  menu.OnClickGet();
  Relaunch();
  EXPECT_EQ(Profile().GoldsNumber, 280);
  EXPECT_EQ(MenuGameOver::DoubleRewardTimes.Get(), 9);
}

TEST_F(MenuSweepTest, AnAdvertThatFinishesTooLateChangesNothing) {
  struct Case {
    const char* what;
    std::function<void(MenuSweep&)> between;
  };
  const Case cases[] = {
      {"after the collect", [](MenuSweep& menu) { menu.OnClickGet(); }},
      {"after the next sweep began", [](MenuSweep& menu) { menu.InitSweepReward(1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MenuGameOver::DoubleRewardTimes.Set(5);
    // Refilled on each pass, as the second case pays for two sweeps: the replaced one and the one
    // granted on closing.
    Profile().StrengthNumber = 20;
    MenuSweep& menu = Sweep(10);
    menu.OnClickDouble();
    c.between(menu);
    // Recorded after the step in between and before the advert completes, so a difference below
    // can come from the late advert alone.
    const std::vector<RewardEntry> rewards = menu.Rewards;
    const int gold = Profile().GoldsNumber;
    ads.Complete();
    EXPECT_EQ(Sum(menu.Rewards), Sum(rewards));
    EXPECT_EQ(Profile().GoldsNumber, gold);
    EXPECT_EQ(MenuGameOver::DoubleRewardTimes.Get(), 5);
    // Leaves nothing pending for the next pass: the second case is granted here, the first already
    // was.
    menu.UIResponse_Close();
  }
}

TEST_F(MenuSweepTest, WithNoDoublingLeftTheButtonAnswersWithTheToast) {
  MenuGameOver::DoubleRewardTimes.Set(0);
  MenuSweep& menu = Sweep(10);
  const Earned before = Sum(menu.Rewards);
  // The button stays visible at zero, so the handler has to refuse without asking for an advert,
  // and collecting still pays the single 140 gold.
  EXPECT_TRUE(menu.BtnDouble->activeSelf());
  menu.OnClickDouble();
  EXPECT_EQ(ads.asked, 0);
  EXPECT_EQ(Sum(menu.Rewards), before);
  menu.OnClickGet();
  EXPECT_EQ(Profile().GoldsNumber, 140);
}

}  // namespace
