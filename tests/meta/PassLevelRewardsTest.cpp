// The progress rewards: which reward is claimable at which progress, a stored index out of range,
// a claim that is not reached or past the last reward, and a claim granted and saved before the
// index moves on (killed and reloaded).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "data/DifficultyCard.h"
#include "data/GameData.h"
#include "data/LocalPrefs.h"
#include "data/PassLevelData.h"
#include "data/RewardEntry.h"
#include "meta/PassLevelRewards.h"
#include "tests/run/RewardPageFixture.h"

namespace {

// Builds one reward row in memory. The item list is taken by value and moved into the row, so
// callers can pass a braced list, and an empty one gives a row that serves for testing the
// thresholds alone.
PassLevelItemData Reward(int bigLevel, int level, std::vector<ItemData> items) {
  PassLevelItemData r;
  r.BigLevel = bigLevel;
  r.Level = level;
  r.Datas = std::move(items);
  return r;
}

class PassLevelRewardsTest : public rewardpage::RewardPageTest {
 protected:
  void SetUp() override {
    RewardPageTest::SetUp();
    // The hook is a static that claims pay through, so it has to be set before a test claims and
    // put back to null in TearDown, or it would leak into the next test.
    ItemData::grant = &reward::GrantItem;
    auto table = std::make_shared<PassLevelData>();
    // The rows ask for wave 3 of difficulty 0, then difficulty 1 at wave 0, then wave 15 of
    // difficulty 2. Claimed together they pay 100 + 20 = 120 gold and 7 + 9 = 16 diamonds, the
    // totals the claim test ends on.
    table->LevelData = {Reward(0, 3, {{RewardKind::Golds, 100}}),
                        Reward(1, 0, {{RewardKind::Diamond, 7}, {RewardKind::Golds, 20}}),
                        Reward(2, 15, {{RewardKind::Diamond, 9}})};
    PassLevelData::SetInstance(table);
    // Reach(2, ...) and the third row use difficulty index 2, so the shipped list needs at least
    // three entries.
    ASSERT_GE(shipped->AllDifficulty.size(), 3u);
  }
  void TearDown() override {
    PassLevelData::SetInstance(nullptr);
    ItemData::grant = nullptr;
    RewardPageTest::TearDown();
  }
  // Difficulties 0 ... top unlocked, with `wave` as the best wave on the top one.
  void Reach(int top, int wave) {
    // Recording MaxWave on the lower difficulties is what makes the top one count as unlocked.
    // Reach(2, 7) fills 0 and 1 and then writes 7 for difficulty 2, while Reach(0, 3) skips this
    // loop.
    for (int d = 0; d < top; ++d) {
      const DifficultyCard& card = *shipped->AllDifficulty[static_cast<size_t>(d)];
      LocalPrefs::Instance().SetDifficultyMaxLevel(card.Level(), card.MaxWave);
    }
    LocalPrefs::Instance().SetDifficultyMaxLevel(shipped->AllDifficulty[static_cast<size_t>(top)]->Level(), wave);
  }
  // Gold comes first and diamonds second in the pairs compared below.
  std::pair<int, int> Wallet() { return {Profile().GoldsNumber, Profile().DiamondNumber}; }
};

TEST_F(PassLevelRewardsTest, ARewardIsReachedByAHigherDifficultyOrTheLevelOnItsOwn) {
  struct Case {
    int bigLevel, level, difficulty, wave;
    bool reached;
  };
  // A higher difficulty is enough whatever the wave, so 1/99 is reached at 2/0. On the same
  // difficulty the wave decides, inclusively: 15 and 16 reach 2/15 and 14 does not. A lower
  // difficulty does not make up for it with waves, so 2/40 misses 3/0.
  for (const Case& c : {Case{1, 99, 2, 0, true}, Case{2, 15, 2, 15, true}, Case{2, 15, 2, 16, true},
                        Case{2, 15, 2, 14, false}, Case{3, 0, 2, 40, false}, Case{0, 0, 0, 0, true}}) {
    EXPECT_EQ(PassLevelRewards::IsReached(Reward(c.bigLevel, c.level, {}), {c.difficulty, c.wave}), c.reached)
        << "reward " << c.bigLevel << "/" << c.level << " at " << c.difficulty << "/" << c.wave;
  }
}

TEST_F(PassLevelRewardsTest, TheProgressIsTheTopUnlockedDifficultyAndItsBestWave) {
  EXPECT_EQ(PassLevelRewards::PlayerProgress().difficulty, 0);
  Reach(2, 7);
  const PassLevelRewards::Progress p = PassLevelRewards::PlayerProgress();
  EXPECT_EQ(p.difficulty, 2);
  EXPECT_EQ(p.level, 7);
}

TEST_F(PassLevelRewardsTest, AStoredIndexOutsideTheRewardsIsClamped) {
  struct Case {
    int stored, index;
    bool current;
  };
  // Index 3 equals the number of rows and means that no reward is left, so Current() is null
  // there. A stored 7 is read as 3, and -5 as 0, which has a reward again.
  for (const Case& c : {Case{0, 0, true}, Case{2, 2, true}, Case{3, 3, false}, Case{7, 3, false}, Case{-5, 0, true}}) {
    SaveManager::PassLevelRewardIndex.Set(c.stored);
    EXPECT_EQ(PassLevelRewards::Index(), c.index) << c.stored;
    EXPECT_EQ(PassLevelRewards::Current() != nullptr, c.current) << c.stored;
  }
}

TEST_F(PassLevelRewardsTest, AClaimIsGrantedAndSavedBeforeTheIndexMovesOn) {
  // The zeros are saved as well, so the totals after a relaunch can be compared as absolute
  // numbers.
  Profile().GoldsNumber = 0;
  Profile().DiamondNumber = 0;
  ASSERT_TRUE(Saves().Save());
  EXPECT_FALSE(PassLevelRewards::Claim()) << "wave 3 of difficulty 0 is not reached";
  EXPECT_EQ(SaveManager::PassLevelRewardIndex.Get(), 0);
  EXPECT_EQ(Wallet(), std::make_pair(0, 0));

  // Wave 3 meets the first row exactly; its 100 gold is the one item returned.
  Reach(0, 3);
  const auto first = PassLevelRewards::Claim();
  ASSERT_TRUE(first);
  ASSERT_EQ(first->size(), 1u);
  EXPECT_EQ(Wallet(), std::make_pair(100, 0));
  // The test makes no save of its own after the claim, so both the gold and index 1 must have been
  // written by Claim() itself.
  Relaunch();
  EXPECT_EQ(Wallet(), std::make_pair(100, 0)) << "after a restart";
  EXPECT_EQ(PassLevelRewards::Index(), 1);
  EXPECT_FALSE(PassLevelRewards::Claim()) << "difficulty 1 is not unlocked";

  Reach(2, 15);
  // One call takes one row, so reaching the last row still needs two claims here.
  ASSERT_TRUE(PassLevelRewards::Claim());
  ASSERT_TRUE(PassLevelRewards::Claim());
  EXPECT_EQ(Wallet(), std::make_pair(120, 16));
  EXPECT_EQ(PassLevelRewards::Index(), 3);
  EXPECT_FALSE(PassLevelRewards::Claim()) << "past the last reward";
  Relaunch();
  EXPECT_EQ(Wallet(), std::make_pair(120, 16)) << "after a restart";
  EXPECT_EQ(SaveManager::PassLevelRewardIndex.Get(), 3);

  SaveManager::PassLevelRewardIndex.Set(9);
  EXPECT_FALSE(PassLevelRewards::Claim()) << "an index past the end claims nothing";
  EXPECT_EQ(Wallet(), std::make_pair(120, 16));
}

TEST_F(PassLevelRewardsTest, WithoutAGrantNothingIsClaimed) {
  ItemData::grant = nullptr;
  Reach(0, 3);
  // A refused claim must leave the index alone; moving it would lose a reward that was not paid.
  EXPECT_FALSE(PassLevelRewards::Claim());
  EXPECT_EQ(PassLevelRewards::Index(), 0) << "the reward stays to claim";
}

TEST_F(PassLevelRewardsTest, TheShippedRewardsCanEachBeReachedInOrder) {
  // Dropping the fixture's table makes Instance() supply the shipped one.
  PassLevelData::SetInstance(nullptr);
  const PassLevelData* shippedRewards = PassLevelData::Instance();
  ASSERT_NE(shippedRewards, nullptr);
  ASSERT_FALSE(shippedRewards->LevelData.empty());
  std::pair<int, int> previous{0, 0};
  for (size_t i = 0; i < shippedRewards->LevelData.size(); ++i) {
    const PassLevelItemData& r = shippedRewards->LevelData[i];
    // Checked before BigLevel is used as an index. A negative value becomes a huge size_t in the
    // cast and fails here too.
    ASSERT_LT(static_cast<size_t>(r.BigLevel), shipped->AllDifficulty.size()) << "reward " << i;
    EXPECT_LE(r.Level, shipped->AllDifficulty[static_cast<size_t>(r.BigLevel)]->MaxWave) << "reward " << i;
    // Pairs compare by difficulty first and then by wave, and equal rows pass. Claims follow the
    // row order, so an easier row behind a harder one would be held back by it.
    EXPECT_GE(std::make_pair(r.BigLevel, r.Level), previous) << "reward " << i << " needs less than the one before";
    previous = {r.BigLevel, r.Level};
    for (const ItemData& d : r.Datas) {
      // For these two kinds Value is a card number and has to exist in the shipped database.
      if (d.ItemCardType == RewardKind::Weapon || d.ItemCardType == RewardKind::Equip) {
        EXPECT_NE(shipped->GetCardByNumber(d.Value), nullptr) << "reward " << i << " names card " << d.Value;
      }
    }
  }
}

TEST_F(PassLevelRewardsTest, BadRowsOfTheRewardsAreLeftOut) {
  // The first and last rows are good. Those between them break one rule each: a negative BigLevel,
  // no items, an amount of 0, and the kind None.
  const engine::Result<PassLevelData> read = PassLevelData::LoadFromAsset(nlohmann::json::parse(R"({"LevelData": [
    {"BigLevel": 0, "Level": 1, "Datas": [{"ItemCardType": "Golds", "Value": 10}]},
    {"BigLevel": -1, "Level": 1, "Datas": [{"ItemCardType": "Golds", "Value": 10}]},
    {"BigLevel": 0, "Level": 2, "Datas": []},
    {"BigLevel": 0, "Level": 3, "Datas": [{"ItemCardType": "Diamond", "Value": 0}]},
    {"BigLevel": 0, "Level": 4, "Datas": [{"ItemCardType": "None", "Value": 5}]},
    {"BigLevel": 1, "Level": 0, "Datas": [{"ItemCardType": "Diamond", "Value": 5}]}]})"));
  ASSERT_TRUE(read);
  ASSERT_EQ(read.value().LevelData.size(), 2u);
  // The second survivor is the last row, so reading goes on after a bad row and keeps the order.
  EXPECT_EQ(read.value().LevelData[1].BigLevel, 1);
}

}  // namespace
