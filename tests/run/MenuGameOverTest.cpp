// The run's reward page: what a run earns, the claim that grants it once and drops the saved run,
// and the advert double that acts once and only when its advert completes. After each step the
// game is killed and started again from the store on disk: nothing is granted twice and nothing
// granted is lost.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "data/DifficultyCard.h"
#include "data/GameSave.h"
#include "data/LocalPrefs.h"
#include "data/WeaponCard.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "run/MenuGameOver.h"
#include "run/RunLinks.h"
#include "run/UIMatchInfor.h"
#include "tests/run/RewardPageFixture.h"

namespace {

using rewardpage::Draws;
using rewardpage::Earned;
using rewardpage::RewardPageTest;
using rewardpage::Sum;


// Checks the reward page in two layers. The table feeds plans and scripted draws straight into
// BuildRewards and compares the summed gold and fragments. The page tests open the menu, click
// through its handlers with a fake advert service, and compare the profile before and after a
// relaunch. They share static state (the difficulty, the doubles counter, the lobby hook), which
// SetUp and TearDown set and clear. Amounts are read from the page before the relaunch, and the
// page is not touched after it.
struct PlanCase {
  const char* what;
  MenuGameOver::Plan plan;
  std::vector<int> draws;  // the extra fragments of rarity 2 (0-1), then of rarity 1 (0-2)
  Earned earned;
};

// Joins the shared fixture, which supplies the shipped weapon cards, with one table row per test.
class RewardPlanTest : public RewardPageTest, public ::testing::WithParamInterface<PlanCase> {};

// Sum folds the entries into gold and a count per rarity, so a row does not depend on which
// weapons were picked. The loop then checks that a fragment entry names a shipped weapon and
// carries that weapon's rarity.
TEST_P(RewardPlanTest, TheRunEarnsGoldAndFragments) {
  const PlanCase& c = GetParam();
  Draws draws;
  draws.offsets.assign(c.draws.begin(), c.draws.end());
  const std::vector<RewardEntry> rewards = MenuGameOver::BuildRewards(c.plan, draws);
  EXPECT_EQ(Sum(rewards), c.earned);
  for (const RewardEntry& e : rewards) {
    if (e.Kind != RewardKind::WeaponDebris) continue;
    const WeaponCard* weapon = shipped->GetWeaponByName(e.Name);
    ASSERT_NE(weapon, nullptr) << e.Name;
    EXPECT_EQ(weapon->Rarity, e.Rarity);
  }
}

// A plan reads level, bonus percent, reward type, best wave, wave count. At level 1 the draws {1,
// 2} give 7 + 2 = 9 fragments of rarity 1, and the 1 drawn for rarity 2 adds nothing there.
// Halving the 7 gives 3.5, taken up to 4. With a wave count of 0 there is no share to work out,
// and the run earns nothing.
INSTANTIATE_TEST_SUITE_P(
    Plans, RewardPlanTest,
    ::testing::Values(
        PlanCase{"level_1_won", {1, 0, MenuGameOver::kFullReward, 0, 20}, {1, 2}, {100, {{1, 9}}}},
        PlanCase{"level_1_no_extra_draws", {1, 0, MenuGameOver::kFullReward, 0, 20}, {0, 0}, {100, {{1, 7}}}},
        // d = 3: 130 gold and a fifth more, taken upward
        PlanCase{"level_7_with_a_bonus", {7, 20, MenuGameOver::kFullReward, 0, 20}, {1, 2}, {156, {{2, 3}, {1, 12}}}},
        PlanCase{"level_11_has_the_top_rarity", {11, 0, MenuGameOver::kFullReward, 0, 20}, {0, 0},
                 {150, {{3, 1}, {2, 4}, {1, 12}}}},
        // best wave 10 of 20: everything halved, taken upward
        PlanCase{"lost_at_half_the_waves", {1, 0, MenuGameOver::kScaledReward, 10, 20}, {0, 0}, {50, {{1, 4}}}},
        PlanCase{"lost_without_a_wave_count", {1, 0, MenuGameOver::kScaledReward, 10, 0}, {0, 0}, {0, {}}}),
    [](const auto& info) { return std::string(info.param.what); });

class MenuGameOverTest : public RewardPageTest {
 protected:
  // Starts from 40 gold and a stored run, both already on disk, so a relaunch has something to
  // read back and a claim has a run to drop. The lobby hook only counts calls. The size check
  // guards the index 1 used right after it.
  void SetUp() override {
    RewardPageTest::SetUp();
    MenuGameOver::RegisterTemplateReaders();
    MenuGameOver::leaveToLobby = [this] { ++leftForLobby; };
    ASSERT_GT(shipped->AllDifficulty.size(), 1u);
    PlayerRunData::Difficulty = shipped->AllDifficulty[1];
    Profile().GoldsNumber = 40;
    ASSERT_TRUE(Saves().Save());
    ASSERT_TRUE(Saves().SaveGameData(std::make_shared<GameSave>()));
  }
  // The hook captures this fixture, so it must be gone before the fixture is destroyed; the static
  // difficulty is cleared with it.
  void TearDown() override {
    MenuGameOver::leaveToLobby = nullptr;
    PlayerRunData::Difficulty = nullptr;
    RewardPageTest::TearDown();
  }

  // Opens the page and gives it its type, which decides the reward. Calling it again returns the
  // same menu object as a new, unclaimed page.
  MenuGameOver& Page(int type) {
    MenuGameOver* page = Open<MenuGameOver>(MenuId::MenuGameOver);
    EXPECT_NE(page, nullptr);
    page->SetTypeId(type);
    return *page;
  }
  static int Gold(const MenuGameOver& page) { return Sum(page.Rewards).gold; }
  // Total over the weapons in the profile. The tests compare it directly with the page's total,
  // which relies on the profile starting without fragments.
  int Fragments() {
    int n = 0;
    for (const WeaponDebris& d : Profile().WeaponDebries) n += d.Count;
    return n;
  }
  // The page's counterpart of the profile total: adds the rarities together, since the weapons
  // drawn vary between runs.
  static int Fragments(const MenuGameOver& page) {
    int n = 0;
    for (auto [rarity, count] : Sum(page.Rewards).fragments) n += count;
    return n;
  }
  // Loads from the store first, so the answer reflects what is on disk and not what is left in
  // memory. This replaces GameSaveData.
  bool RunSaved() {
    Saves().LoadGameData();
    return Saves().GameSaveData != nullptr;
  }

  // Raised by the leaveToLobby hook; a value of 1 after two clicks shows that the second click did
  // not leave again.
  int leftForLobby = 0;
};

TEST_F(MenuGameOverTest, TheClaimGrantsTheRewardOnceSavesTheFragmentsAndDropsTheSavedRun) {
  MenuGameOver& page = Page(MenuGameOver::kFullReward);
  const int gold = Gold(page);
  const int fragments = Fragments(page);
  // Lower bounds only: the page draws its extra fragments at random, and 100 gold with 7 fragments
  // is the level 1 reward without extras.
  ASSERT_GE(gold, 100);
  ASSERT_GE(fragments, 7);
  ASSERT_TRUE(RunSaved());

  // The second click stands for a double tap and must neither grant nor leave again.
  page.OnClickGet();
  page.OnClickGet();
  EXPECT_TRUE(page.Claimed());
  EXPECT_EQ(leftForLobby, 1);
  EXPECT_FALSE(page.BtnGet->activeSelf());
  EXPECT_FALSE(page.BtnDouble->activeSelf());
  EXPECT_EQ(Profile().GoldsNumber, 40 + gold);

  Relaunch();
  EXPECT_EQ(Profile().GoldsNumber, 40 + gold);
  EXPECT_EQ(Fragments(), fragments);
  EXPECT_FALSE(RunSaved()) << "the run cannot be resumed and claimed again";
  // A plain claim uses up none of the ten doubles.
  EXPECT_EQ(MenuGameOver::DoubleRewardTimes.Get(), 10);
}

TEST_F(MenuGameOverTest, TheClaimButtonOfTheTemplateClaims) {
  MenuGameOver& page = Page(MenuGameOver::kFullReward);
  const int gold = Gold(page);
  // Goes through the button's listener instead of calling OnClickGet, so it fails if the
  // template's button is not wired to the claim.
  page.BtnGet->GetComponent<engine::Button>()->onClick().Invoke();
  EXPECT_TRUE(page.Claimed());
  Relaunch();
  EXPECT_EQ(Profile().GoldsNumber, 40 + gold);
}

TEST_F(MenuGameOverTest, ACompletedAdvertDoublesOnceAndTheClaimGrantsTheDoubledReward) {
  MenuGameOver& page = Page(MenuGameOver::kFullReward);
  // Both figures are copied now because the double changes the page's rewards in place.
  const int gold = Gold(page);
  const int fragments = Fragments(page);
  page.OnClickDouble();
  EXPECT_EQ(ads.asked, 1);
  EXPECT_EQ(ads.lastKind, 3);
  EXPECT_EQ(Gold(page), gold) << "nothing changes before the advert completes";
  page.OnClickDouble();
  EXPECT_EQ(ads.asked, 1) << "one advert at a time";

  // Only completion doubles the entries, hides the button and takes the counter from 10 to 9.
  ads.Complete();
  EXPECT_TRUE(page.Doubled());
  EXPECT_EQ(Gold(page), 2 * gold);
  EXPECT_EQ(Fragments(page), 2 * fragments);
  EXPECT_FALSE(page.BtnDouble->activeSelf());
  EXPECT_EQ(MenuGameOver::DoubleRewardTimes.Get(), 9);
  page.OnClickDouble();
  EXPECT_EQ(ads.asked, 1) << "a page doubles once";

  // The claim grants what the page shows at that moment: with 100 gold earned, the profile ends at
  // 40 + 200 = 240.
  page.OnClickGet();
  Relaunch();
  EXPECT_EQ(Profile().GoldsNumber, 40 + 2 * gold);
  EXPECT_EQ(Fragments(), 2 * fragments);
  EXPECT_EQ(MenuGameOver::DoubleRewardTimes.Get(), 9);
  EXPECT_FALSE(RunSaved());
}

// The counter has to be saved when the advert completes, not at the claim. If it waited, the
// relaunch would show 10 again and the same double could be had twice.
TEST_F(MenuGameOverTest, ADoubleIsSpentOnceEvenWhenTheGameIsKilledBeforeTheClaim) {
  MenuGameOver& page = Page(MenuGameOver::kFullReward);
  page.OnClickDouble();
  ads.Complete();
  Relaunch();
  EXPECT_EQ(MenuGameOver::DoubleRewardTimes.Get(), 9);
  EXPECT_EQ(Profile().GoldsNumber, 40) << "an unclaimed page grants nothing";
}

TEST_F(MenuGameOverTest, AFailedOrMissingAdvertChangesNothing) {
  MenuGameOver& page = Page(MenuGameOver::kFullReward);
  const std::vector<RewardEntry> before = page.Rewards;
  page.OnClickDouble();
  // A failed advert must also end the pending request. If it stayed pending, the next click would
  // be ignored as a second advert and the count below would stay at 1.
  ads.Fail();
  EXPECT_FALSE(page.Doubled());
  EXPECT_TRUE(page.BtnDouble->activeSelf());
  EXPECT_EQ(Gold(page), Sum(before).gold);
  EXPECT_EQ(MenuGameOver::DoubleRewardTimes.Get(), 10);

  // Here the service is asked but shows nothing, so the request count rises to 2 while the page
  // and the counter stay as they were.
  ads.shows = false;
  page.OnClickDouble();
  EXPECT_EQ(ads.asked, 2);
  EXPECT_FALSE(page.Doubled());
  EXPECT_EQ(MenuGameOver::DoubleRewardTimes.Get(), 10);

  ads.shows = true;
  page.OnClickDouble();
  ads.Complete();
  EXPECT_EQ(Gold(page), 2 * Sum(before).gold) << "a later advert still doubles";
}

TEST_F(MenuGameOverTest, WithNoDoublesLeftNoAdvertIsShown) {
  // Set before the page opens, so the page meets an empty counter from the start.
  ASSERT_TRUE(MenuGameOver::DoubleRewardTimes.Set(0));
  MenuGameOver& page = Page(MenuGameOver::kFullReward);
  const int gold = Gold(page);
  page.OnClickDouble();
  EXPECT_EQ(ads.asked, 0);
  EXPECT_EQ(Gold(page), gold);
  EXPECT_EQ(MenuGameOver::DoubleRewardTimes.Get(), 0);
}

// The claim comes while the advert is still running. Its late completion must not spend a double
// or add gold to a reward already granted.
TEST_F(MenuGameOverTest, AnAdvertThatFinishesAfterTheClaimChangesNothing) {
  MenuGameOver& page = Page(MenuGameOver::kFullReward);
  const int gold = Gold(page);
  page.OnClickDouble();
  page.OnClickGet();
  ads.Complete();
  EXPECT_EQ(MenuGameOver::DoubleRewardTimes.Get(), 10);
  Relaunch();
  EXPECT_EQ(Profile().GoldsNumber, 40 + gold);
}

TEST_F(MenuGameOverTest, TheNextRunsPageCanBeClaimedAndALateAdvertOfTheLastPageChangesNothing) {
  // The menu outlives the run scene: the next run opens the same page.
  MenuGameOver& page = Page(MenuGameOver::kFullReward);
  const int first = Gold(page);
  page.OnClickDouble();
  page.OnClickGet();
  // The first claim dropped the stored run, so a new one is saved; the last check can then show
  // that the second claim drops it too.
  ASSERT_TRUE(Saves().SaveGameData(std::make_shared<GameSave>()));
  MenuGameOver& next = Page(MenuGameOver::kFullReward);
  ASSERT_EQ(&next, &page);
  EXPECT_FALSE(next.Claimed());
  EXPECT_TRUE(next.BtnGet->activeSelf());
  const int second = Gold(next);
  // The page is open and unclaimed again, so its claimed and doubled flags alone cannot turn this
  // callback away. It has to be recognised as belonging to the earlier opening.
  ads.Complete();  // the first page's advert
  EXPECT_FALSE(next.Doubled());
  EXPECT_EQ(Gold(next), second);
  next.OnClickGet();
  Relaunch();
  // Both runs count once: with 100 gold each the profile ends at 40 + 100 + 100 = 240.
  EXPECT_EQ(Profile().GoldsNumber, 40 + first + second);
  EXPECT_EQ(MenuGameOver::DoubleRewardTimes.Get(), 10);
  EXPECT_FALSE(RunSaved());
}

TEST_F(MenuGameOverTest, TheSameWeaponDrawnTwiceMakesOneCell) {
  MenuGameOver& page = Page(MenuGameOver::kFullReward);
  Draws draws;  // every draw the first weapon of its rarity
  // Replaces the page's random rewards with a fixed plan. The same weapon comes up for each
  // fragment draw, so its 7 fragments must merge into one entry beside the gold.
  page.Rewards = MenuGameOver::BuildRewards({1, 0, MenuGameOver::kFullReward, 0, 20}, draws);
  page.ShowRewards();
  ASSERT_EQ(page.Rewards.size(), 2u);
  EXPECT_EQ(page.Rewards[1].Amount, 7);
  engine::GameObject& cell = *page.ItemViews[1];
  EXPECT_TRUE(cell.activeSelf());
  EXPECT_EQ(cell.transform().Find("Num")->gameObject().GetComponent<engine::Text>()->text(), "x7");
  EXPECT_TRUE(cell.transform().Find("debris")->gameObject().activeSelf());
  EXPECT_FALSE(page.ItemViews[0]->transform().Find("debris")->gameObject().activeSelf());
  // ShowRewards has to hide the cells it does not fill, as the first opening may have used more of
  // them.
  for (size_t i = 2; i < page.ItemViews.size(); ++i) EXPECT_FALSE(page.ItemViews[i]->activeSelf()) << i;
}

TEST_F(MenuGameOverTest, TheWavePanelOpensThePageWithItsType) {
  RunLinks::ConnectShared();
  // Half the waves as the best record, so the lost page pays a scaled reward that is neither
  // nothing nor the full one.
  LocalPrefs::Instance().SetDifficultyMaxLevel(PlayerRunData::Difficulty->Level(), PlayerRunData::Difficulty->MaxWave / 2);
  MenuGameOver* page = Open<MenuGameOver>(MenuId::MenuGameOver);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(UIMatchInfor::links().gameOverOpened);
  // The menu was opened without a type, so the type it ends up with comes from this link alone.
  UIMatchInfor::links().gameOverOpened(*page, UIMatchInfor::kGameOverLost);
  EXPECT_EQ(page->TypeId, MenuGameOver::kScaledReward);
  EXPECT_FALSE(page->TitleObjects[0]->activeSelf());
  EXPECT_TRUE(page->TitleObjects[1]->activeSelf());
  EXPECT_TRUE(page->TxtMaxRecord->gameObject().activeSelf());
  const int halfGold = Gold(*page);

  // The same page is switched from lost to won, so the titles, the record line and the rewards
  // must be set anew and not keep the lost state.
  UIMatchInfor::links().gameOverOpened(*page, UIMatchInfor::kGameOverWon);
  EXPECT_EQ(page->TypeId, MenuGameOver::kFullReward);
  EXPECT_TRUE(page->TitleObjects[0]->activeSelf());
  EXPECT_FALSE(page->TxtMaxRecord->gameObject().activeSelf());
  EXPECT_LT(halfGold, Gold(*page));
  // The links are static; left connected, they would carry over into later tests.
  UIMatchInfor::links() = {};
}

}  // namespace
