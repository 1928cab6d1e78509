// The lobby's round rewards and the sweep's cost: which wave unlocks which reward on each level,
// what a reward holds at each level, a claim that grants once and marks the reward claimed only
// once the grant is on disk, the level arrows' red points, and a sweep that takes its stamina and
// free sweep only when it grants. Grants are checked again after the game is killed and reloaded.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/ClientStaticConfig.h"
#include "data/CurrentSettings.h"
#include "data/DifficultyCard.h"
#include "data/LocalPrefs.h"
#include "data/SaveManager.h"
#include "data/WeaponCard.h"
#include "meta/ChoicePageRewards.h"
#include "meta/LobbyRewards.h"
#include "meta/RoundRewardTable.h"
#include "tests/run/RewardPageFixture.h"

namespace {

using rewardpage::Draws;
using rewardpage::RewardPageTest;
using Pair = LobbyRewards::Pair;

// --- the table as the data file gives it ---

TEST(RoundRewardTableTest, TheShippedTableHasARowPerLevelAndTheBaseRewards) {
  engine::Assets::SetRoot(GAME_ASSETS_DIR);
  // Drops a table that may already be loaded, so that Instance() reads the file under the root
  // just set.
  RoundRewardTable::SetInstance(nullptr);
  const RoundRewardTable* table = RoundRewardTable::Instance();
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->RoundRewardWaves.size(), 13u);
  EXPECT_EQ(table->RoundRewardWaves[0], (std::vector<int>{2, 3, 5}));
  EXPECT_EQ(table->RoundRewardWaves[1], (std::vector<int>{3, 7, 10}));
  EXPECT_EQ(table->RoundRewardWaves[2], (std::vector<int>{5, 10, 15}));
  for (size_t level = 3; level < 13; ++level) EXPECT_EQ(table->RoundRewardWaves[level], (std::vector<int>{5, 10, 20})) << level;
  // A reward is a list of code and amount pairs. Judging by the draws tested further down, 0 is
  // gold, 1 diamonds, 2 stamina, and 3 and 4 weapon fragments of rarity 1 and 2.
  EXPECT_EQ(table->RoundRewardItems[0], (std::vector<Pair>{{0, 500}}));
  EXPECT_EQ(table->RoundRewardItems[1], (std::vector<Pair>{{0, 1000}, {2, 10}}));
  EXPECT_EQ(table->RoundRewardItems[2], (std::vector<Pair>{{1, 100}, {3, 20}, {4, 10}}));
  EXPECT_EQ(table->WaveOf(13, 0), 0) << "a level past the table has no reward";
  engine::Assets::SetRoot("");
}

TEST(RoundRewardTableTest, BadRowsAreLeftOutAndABadDocumentIsRefused) {
  // Stays a list of lists because its inner pairs begin with numbers. nlohmann turns a braced list
  // of pairs into an object only when each pair begins with a string, as "Waves" and "Items" do
  // below.
  const nlohmann::json items = {{0, 500}, {0, 1000}, {1, 100}};
  struct Case {
    const char* what;
    nlohmann::json doc;
    bool ok;
    std::vector<std::vector<int>> waves;
    std::vector<std::vector<Pair>> items;
  };
  // A bad wave row becomes an empty one and keeps its place, so {5, 10, 20} is still level 3. In
  // the items, {0, 0, 2, 10} loses its zero amount and keeps {2, 10}, and the last 3 of {1, 100,
  // 3} has no amount to go with. A wrong number of reward lists or a wave of the wrong type
  // refuses the whole document.
  const Case cases[] = {
      {"a short row and a zero wave leave those levels empty",
       {{"Waves", {{2, 3, 5}, {3, 7}, {0, 4, 6}, {5, 10, 20}}}, {"Items", items}},
       true,
       {{2, 3, 5}, {}, {}, {5, 10, 20}},
       {{{0, 500}}, {{0, 1000}}, {{1, 100}}}},
      {"an unknown code, a zero amount and an odd value are skipped",
       {{"Waves", {{2, 3, 5}}}, {"Items", {{0, 500, 7, 3}, {0, 0, 2, 10}, {1, 100, 3}}}},
       true,
       {{2, 3, 5}},
       {{{0, 500}}, {{2, 10}}, {{1, 100}}}},
      {"two reward lists", {{"Waves", {{2, 3, 5}}}, {"Items", {{0, 500}, {0, 1000}}}}, false, {}, {}},
      {"waves that are not numbers", {{"Waves", {{"a", 3, 5}}}, {"Items", items}}, false, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto table = RoundRewardTable::LoadFromAsset(c.doc);
    ASSERT_EQ(table.ok(), c.ok);
    if (!c.ok) {
      // The error has to name the data file, and the loop goes on here because a refused load has
      // no value to read.
      EXPECT_NE(table.error().find("Singletons/RoundRewardTable.json"), std::string::npos) << table.error();
      continue;
    }
    EXPECT_EQ(table.value().RoundRewardWaves, c.waves);
    EXPECT_EQ(table.value().RoundRewardItems, c.items);
  }
}

// --- the rules on the shipped game ---

class LobbyRewardsTest : public RewardPageTest {
 protected:
  void SetUp() override {
    RewardPageTest::SetUp();
    RoundRewardTable::SetInstance(nullptr);
    ASSERT_NE(RoundRewardTable::Instance(), nullptr);
    // The claim test counts from this figure: 20 plus the 10 of a reward gives the 30 it expects.
    // It is saved because Relaunch reads the profile back from disk.
    Profile().StrengthNumber = 20;
    ASSERT_TRUE(Saves().Save());
  }
  void TearDown() override {
    // The callback is static and a test sets it to a lambda that refers to a local counter. Left
    // in place, a claim in a later test would write to a variable that no longer exists.
    LobbyRewards::onRoundRewardClaimed = nullptr;
    RoundRewardTable::SetInstance(nullptr);
    RewardPageTest::TearDown();
  }
  // The states of one level in reward order: 0 is not reached, 1 can be claimed, 2 is claimed.
  static std::vector<int> States(int level) {
    std::vector<int> out;
    for (int i = 0; i < LobbyRewards::kRewards; ++i) out.push_back(LobbyRewards::StateOf(level, i));
    return out;
  }
  static void Best(int level, int wave) { LocalPrefs::Instance().SetDifficultyMaxLevel(level, wave); }
  // Opens levels 0 to `top` of the shipped difficulties (each one's previous level cleared).
  void OpenUpTo(int top) {
    // A level opens when the one before it has been cleared to its last wave. For `top` 2 this
    // records levels 0 and 1 as cleared and leaves level 2 open with no best wave set here.
    for (int level = 0; level < top; ++level) Best(level, shipped->AllDifficulty[static_cast<size_t>(level)]->MaxWave);
    ASSERT_EQ(shipped->GetTopUnlockedDifficulty(), top);
  }
};

TEST_F(LobbyRewardsTest, TheBestWaveUnlocksTheRewardsOfItsLevelOnly) {
  struct Case {
    int level;
    int best;
    std::vector<int> states;
  };
  // Stored states do not go back, so the cases of one level must come in rising order of best
  // wave: level 0 goes 0, 2, 3, 5 against its waves 2, 3, 5. Level 13 lies past the table, and its
  // wave of 0 must not count as reached by a best of 20.
  const Case cases[] = {
      {0, 0, {0, 0, 0}},  {0, 2, {1, 0, 0}},   {0, 3, {1, 1, 0}},   {0, 5, {1, 1, 1}},
      {1, 6, {1, 0, 0}},  {1, 10, {1, 1, 1}},  {2, 14, {1, 1, 0}},  {2, 15, {1, 1, 1}},
      {7, 19, {1, 1, 0}}, {12, 20, {1, 1, 1}}, {13, 20, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + ", best wave " + std::to_string(c.best));
    Best(c.level, c.best);
    LobbyRewards::RefreshStates(c.level);
    EXPECT_EQ(States(c.level), c.states);
  }
  EXPECT_EQ(LobbyRewards::StateKey(7, 2), "Level7_Reward2_State");
  // Reads the stored key directly, with -1 as the fallback, to tell a state that was written from
  // one that is merely absent.
  EXPECT_EQ(prefs::GetInt("Level0_Reward1_State", -1), 1);
  // The states only move forward: a lower best wave later locks nothing again.
  Best(0, 1);
  LobbyRewards::RefreshStates(0);
  EXPECT_EQ(States(0), (std::vector<int>{1, 1, 1}));
}

TEST_F(LobbyRewardsTest, EachRewardGrowsWithTheLevel) {
  struct Case {
    int index;
    int level;
    std::vector<Pair> pairs;
  };
  // The amounts fit a base plus a fixed step per level: gold 500 + 200 * 5 = 1500 for reward 0 and
  // 1000 + 400 * 9 = 4600 for reward 1, fragments 20 + 5 * 9 = 65 and 10 + 9 = 19 for reward 2.
  // Stamina and diamonds are still at their base on level 9 and doubled on level 12.
  const Case cases[] = {
      {0, 0, {{0, 500}}},
      {0, 5, {{0, 1500}}},
      {1, 9, {{0, 4600}, {2, 10}}},
      {1, 12, {{0, 5800}, {2, 20}}},
      {2, 9, {{1, 100}, {3, 65}, {4, 19}}},
      {2, 12, {{1, 200}, {3, 80}, {4, 22}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("reward " + std::to_string(c.index) + " of level " + std::to_string(c.level));
    EXPECT_EQ(LobbyRewards::Contents(c.index, c.level), c.pairs);
  }
}

TEST_F(LobbyRewardsTest, FragmentCodesDrawUnlockedWeaponsOfTheirRarity) {
  Draws draws;
  const std::vector<Pair> pairs{{0, 300}, {1, 40}, {2, 6}, {3, 20}, {4, 10}};
  const std::vector<RewardEntry> entries = LobbyRewards::Entries(pairs, draws);
  // Five is the least, not the exact count: fragments of one code may be spread over several
  // weapons. The loop below therefore adds them up per rarity and compares the totals.
  ASSERT_GE(entries.size(), 5u);
  EXPECT_EQ(entries[0].Kind, RewardKind::Golds);
  EXPECT_EQ(entries[0].Amount, 300);
  EXPECT_EQ(entries[1].Kind, RewardKind::Diamond);
  EXPECT_EQ(entries[2].Kind, RewardKind::Strength);
  EXPECT_EQ(entries[2].Amount, 6);
  std::map<int, int> fragments;
  for (size_t i = 3; i < entries.size(); ++i) {
    ASSERT_EQ(entries[i].Kind, RewardKind::WeaponDebris);
    const WeaponCard* weapon = shipped->GetWeaponByName(entries[i].Name);
    ASSERT_NE(weapon, nullptr) << entries[i].Name;
    EXPECT_FALSE(weapon->IsLock()) << entries[i].Name;
    EXPECT_EQ(weapon->Rarity, entries[i].Rarity);
    fragments[entries[i].Rarity] += entries[i].Amount;
  }
  EXPECT_EQ(fragments, (std::map<int, int>{{1, 20}, {2, 10}}));

  // A rarity without an unlocked weapon gives nothing, the rest is kept.
  for (WeaponCard* w : shipped->GetWeaponsOfRarity(2, false)) w->Rarity = 9;
  // With the cards moved to rarity 9, code 4 has nothing left to draw from, while code 3 still
  // finds its weapons of rarity 1.
  ASSERT_TRUE(shipped->GetWeaponsOfRarity(2, true).empty());
  const std::vector<RewardEntry> without = LobbyRewards::Entries(pairs, draws);
  for (const RewardEntry& e : without) EXPECT_NE(e.Rarity, 2) << e.Name;
  EXPECT_EQ(without.front().Amount, 300);
}

TEST_F(LobbyRewardsTest, AClaimGrantsOnceAndIsMarkedOnlyOnceSavedAcrossARestart) {
  Draws draws;
  Profile().GoldsNumber = 10;
  ASSERT_TRUE(Saves().Save());
  int heard = 0;
  LobbyRewards::onRoundRewardClaimed = [&] { ++heard; };

  // Not reached yet: nothing.
  EXPECT_FALSE(LobbyRewards::Claim(0, 1, draws));
  EXPECT_EQ(Profile().GoldsNumber, 10);

  // Wave 3 reaches the first two rewards of level 0. The test does not call RefreshStates, so the
  // claim has to work from the recorded best wave alone.
  Best(0, 3);
  const auto granted = LobbyRewards::Claim(0, 0, draws);
  ASSERT_TRUE(granted);
  ASSERT_EQ(granted->size(), 1u);
  EXPECT_EQ((*granted)[0].Amount, 500);
  EXPECT_FALSE(LobbyRewards::Claim(0, 0, draws)) << "a second press finds it claimed";
  // Two of the three claims so far were refused, and only the one that granted may call the
  // listener.
  EXPECT_EQ(heard, 1);

  Relaunch();
  EXPECT_EQ(Profile().GoldsNumber, 510);
  // Reward 0 is claimed, reward 1 is still waiting and reward 2 needs wave 5. Reward 1 is then
  // claimed after the restart, so a waiting reward must outlive it.
  EXPECT_EQ(States(0), (std::vector<int>{2, 1, 0}));
  EXPECT_FALSE(LobbyRewards::Claim(0, 0, draws));
  ASSERT_TRUE(LobbyRewards::Claim(0, 1, draws));

  Relaunch();
  // 510 plus the 1000 gold of reward 1. Its second pair is the 10 stamina in the next check.
  EXPECT_EQ(Profile().GoldsNumber, 1510);
  EXPECT_EQ(Profile().StrengthNumber, 30);
  EXPECT_EQ(States(0), (std::vector<int>{2, 2, 0}));
}

TEST_F(LobbyRewardsTest, TheArrowsShowClaimableRewardsOfOtherOpenLevels) {
  OpenUpTo(2);
  struct Case {
    const char* what;
    std::map<int, int> claimable;  // level -> reward index in state 1
    int shown;
    bool left, right;
  };
  const Case cases[] = {
      {"none", {}, 1, false, false},
      {"the shown level's own", {{1, 2}}, 1, false, false},
      {"a lower level", {{0, 0}}, 1, true, false},
      {"a higher open level", {{2, 1}}, 1, false, true},
      {"both sides", {{0, 2}, {2, 0}}, 1, true, true},
      {"from the first level", {{1, 0}}, 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each state starts as claimed, so the ones in the case are the only claimable ones. A 0 would
    // not do as well: levels 0 and 1 have their best waves recorded, and a refresh could turn it
    // into 1.
    for (int level = 0; level < 3; ++level)
      for (int i = 0; i < LobbyRewards::kRewards; ++i) prefs::SetInt(LobbyRewards::StateKey(level, i), 2);
    for (auto [level, index] : c.claimable) prefs::SetInt(LobbyRewards::StateKey(level, index), 1);
    const LobbyRewards::Arrows arrows = LobbyRewards::ArrowRedPoints(c.shown);
    EXPECT_EQ(arrows.left, c.left);
    EXPECT_EQ(arrows.right, c.right);
    // This counts the shown level too, unlike the arrows: a reward waiting on level 1 while level
    // 1 is shown lights neither arrow but still makes this true.
    EXPECT_EQ(LobbyRewards::AnyClaimable(), !c.claimable.empty());
  }
}

TEST_F(LobbyRewardsTest, ASweepTakesItsStaminaAndFreeSweepOnlyWhenItGrants) {
  const std::vector<RewardEntry> rewards{{RewardKind::Golds, 0, 120, {}, 1}};
  struct Case {
    const char* what;
    int stamina;
    int freeSweeps;  // -1: the key is absent
    LobbyRewards::SweepPaid paid;
    bool granted;
    int staminaAfter, freeAfter, goldAfter;
  };
  // A sweep costs 5 stamina: 5 becomes 0 and 12 becomes 7. An absent key counts as five free
  // sweeps, so one use leaves 4. An advert sweep works with a free count of 0 and does not lower
  // it. The two refused cases must leave stamina, free sweeps and gold as they were.
  const Case cases[] = {
      {"a free sweep of an absent key", 5, -1, LobbyRewards::SweepPaid::FreeSweep, true, 0, 4, 120},
      {"a free sweep", 12, 2, LobbyRewards::SweepPaid::FreeSweep, true, 7, 1, 120},
      {"an advert sweep keeps the free count", 12, 0, LobbyRewards::SweepPaid::Advert, true, 7, 0, 120},
      {"four stamina", 4, 3, LobbyRewards::SweepPaid::FreeSweep, false, 4, 3, 0},
      {"no free sweep left", 12, 0, LobbyRewards::SweepPaid::FreeSweep, false, 12, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Profile().StrengthNumber = c.stamina;
    Profile().GoldsNumber = 0;
    ASSERT_TRUE(Saves().Save());
    // Deleting the key is not the same as setting 0: an absent key reads as the full default, a
    // stored 0 means that the free sweeps are used up.
    if (c.freeSweeps < 0) engine::Store().DeleteKey(LobbyRewards::FreeSweep.key);
    else LobbyRewards::FreeSweep.Set(c.freeSweeps);
    // The check depends on stamina alone. Whether a free sweep is left is decided in GrantSweep,
    // which refuses the last case although its stamina is enough.
    EXPECT_EQ(LobbyRewards::CanSweep(), c.stamina > CurrentSettings::kStrengthSpendFloor);
    EXPECT_EQ(Profile().StrengthNumber, c.stamina) << "checking spends nothing";
    EXPECT_EQ(LobbyRewards::GrantSweep(rewards, c.paid), c.granted);

    Relaunch();
    EXPECT_EQ(Profile().StrengthNumber, c.staminaAfter);
    EXPECT_EQ(Profile().GoldsNumber, c.goldAfter);
    EXPECT_EQ(LobbyRewards::FreeSweep.Get(), c.freeAfter);
  }
}

}  // namespace

TEST_F(LobbyRewardsTest, TheSidebarRewardIsClaimableOnceAfterASidebarLaunch) {
  struct Case {
    const char* what;
    int state;  // -1: the key is absent
    bool launched;
    bool granted;
    int stateAfter;
  };
  // A sidebar launch moves the state from 0 to 1 and a claim from 1 to 2. A launch does not bring
  // 2 back to 1, so the last case pays nothing, and an ordinary launch leaves the absent key
  // reading as 0.
  const Case cases[] = {
      {"a first launch from the sidebar", -1, true, true, 2},
      {"an ordinary launch", -1, false, false, 0},
      {"claimable already", 1, false, true, 2},
      {"claimed before, launched again", 2, true, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Profile().GoldsNumber = 0;
    ASSERT_TRUE(Saves().Save());
    if (c.state < 0) engine::Store().DeleteKey(LobbyRewards::SidebarReward.key);
    else LobbyRewards::SidebarReward.Set(c.state);
    LobbyRewards::OnSidebarLaunch(c.launched);
    EXPECT_EQ(LobbyRewards::ClaimSidebarReward(), c.granted);
    EXPECT_FALSE(LobbyRewards::ClaimSidebarReward()) << "claimed once";
    Relaunch();
    // Read after a relaunch, so the gold and the claimed state are both what reached the disk.
    EXPECT_EQ(Profile().GoldsNumber, c.granted ? LobbyRewards::kSidebarGold : 0);
    EXPECT_EQ(LobbyRewards::SidebarReward.Get(), c.stateAfter);
  }
}

// --- kept gift offers ---

namespace {

class GiftOfferTest : public RewardPageTest {
 protected:
  void SetUp() override {
    RewardPageTest::SetUp();
    // A fixed clock keeps the test independent of the day it runs. The offers below carry a time
    // 3600 past it.
    SaveManager::clock = [] { return int64_t{1'700'000'000}; };
    ClientStaticConfig config;
    GiftConfig gold;
    gold.Id = 7;
    gold.TypeId = GiftType::Goods;
    gold.Name = "Txt_Gift_Gold";
    // Code 1 pays gold in a gift, as the claim below shows, while in the round reward table 1
    // stands for diamonds. The two code lists must not be mixed.
    gold.Items = {1, 500};
    gold.LimitTime = 24;
    // Copied from the first gift, so type and time limit are the same and only the id, name and
    // items differ.
    GiftConfig gems = gold;
    gems.Id = 8;
    gems.Name = "Txt_Gift_Gems";
    gems.Items = {2, 30};
    config.Gifts = {gold, gems};
    ClientStaticConfig::SetInstance(config);
    Profile().GoldsNumber = 0;
    Profile().DiamondNumber = 0;
    Profile().GiftDatas = {{7, 1'700'003'600, 1}, {8, 1'700'003'600, 1}};
    ASSERT_TRUE(Saves().Save());
  }
  void TearDown() override {
    // Clock and configuration are static, so they are put back here or the next test would run
    // with this one's time and gifts.
    SaveManager::clock = nullptr;
    ClientStaticConfig::SetInstance(ClientStaticConfig{});
    RewardPageTest::TearDown();
  }
};

TEST_F(GiftOfferTest, AnAcceptedOfferIsGrantedOnceAndLeavesTheKeptOffersAcrossARestart) {
  // A copy and not a reference, because claiming removes the entry from GiftDatas and the test
  // goes on using the offer afterwards.
  const GiftData offer = Profile().GiftDatas[0];
  ChoicePageRewards::ClaimGiftOffer(offer);
  ChoicePageRewards::ClaimGiftOffer(offer);  // a second report of the same offer
  EXPECT_EQ(Profile().GoldsNumber, 500);
  ASSERT_EQ(Profile().GiftDatas.size(), 1u);
  EXPECT_EQ(Profile().GiftDatas[0].Id, 8) << "the other offer is kept";

  Relaunch();
  EXPECT_EQ(Profile().GoldsNumber, 500);
  ASSERT_EQ(Profile().GiftDatas.size(), 1u);
  EXPECT_EQ(Profile().GiftDatas[0].Id, 8);
  // The repeat guard has to hold after a reload as well: offer 7 is no longer among the kept ones,
  // so the gold stays at 500.
  ChoicePageRewards::ClaimGiftOffer(offer);
  EXPECT_EQ(Profile().GoldsNumber, 500);
}

}  // namespace
