// The prop box and level-up choice: boxes first, each taken or dropped, then three items for each
// pending level; a level that arrives while the choice is being set up waits its turn; the advert
// reroll and take-all; what taking a card gives the run; and the unopened boxes refunded when the
// next wave starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

#include "RunFixture.h"
#include "ads/AdShowService.h"
#include "data/PropCard.h"
#include "data/WeaponCard.h"
#include "run/MainService.h"
#include "run/PropChoice.h"

namespace {

using View = PropChoice::View;

class PropChoiceTest : public runtest::RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    local->SetCharacter(shipped->AllCharacter[0]);
    PlayerRunData::Difficulty = shipped->AllDifficulty[0];
    StartupHooks::ReportMission = [this](int32_t kind, int32_t add, int32_t, int32_t) {
      missions.push_back(kind * 10 + add);
    };
    choice.links.pause = [this](bool pause) { pauses.push_back(pause); };
    choice.links.shown = [this](View view) { shown.push_back(view); };
  }
  void TearDown() override {
    AdShowService::Install(nullptr);
    RunTest::TearDown();
  }
  PropCard* ShippedProp(size_t index) { return shipped->AllProp.at(index); }
  bool Owns(const CardBase* card) const {
    return std::find(local->Items.begin(), local->Items.end(), card) != local->Items.end();
  }
  // An advert service that keeps each request's completion and failure for the test to run.
  void KeepAdverts() {
    AdShowService::Install([this](int kind, AdShowService::Action done, AdShowService::Action failed, AdShowService::Action) {
      kinds.push_back(kind);
      completions.push_back(std::move(done));
      failures.push_back(std::move(failed));
      return true;
    });
  }
  std::set<const CardBase*> Offered() const {
    std::set<const CardBase*> cards;
    for (const ShopItem& item : choice.Choices()) cards.insert(item.Card);
    return cards;
  }

  std::vector<PropCard*> boxes;
  std::vector<int> levels;
  PropChoice choice{boxes, levels};
  std::vector<bool> pauses;
  std::vector<View> shown;
  std::vector<int> missions;  // kind * 10 + amount
  std::vector<int> kinds;
  std::vector<AdShowService::Action> completions, failures;
};

TEST_F(PropChoiceTest, TwoBoxesAndOneLevelShowEachBoxThenThreeChoicesThenResume) {
  PropCard* first = ShippedProp(0);
  PropCard* second = ShippedProp(1);
  boxes = {first, second};
  levels = {2};
  ASSERT_TRUE(choice.Open());
  EXPECT_EQ(pauses, std::vector<bool>{true});
  EXPECT_EQ(choice.view(), View::Box);
  EXPECT_EQ(choice.CurrentBox(), first);

  ASSERT_TRUE(choice.TakeBox());
  EXPECT_TRUE(Owns(first));
  EXPECT_EQ(choice.CurrentBox(), second);
  EXPECT_EQ(missions, std::vector<int>{10031});

  // Dropping gains nothing and shows the next view.
  const size_t owned = local->Items.size();
  ASSERT_TRUE(choice.DropBox());
  EXPECT_EQ(local->Items.size(), owned);
  EXPECT_FALSE(Owns(second));
  EXPECT_EQ(missions.size(), 1u) << "a dropped box reports nothing";

  EXPECT_EQ(choice.view(), View::Level);
  EXPECT_EQ(choice.CurrentLevel(), 2);
  ASSERT_EQ(choice.Choices().size(), 3u);
  EXPECT_EQ(Offered().size(), 3u) << "three different items";
  const CardBase* taken = choice.Choices()[1].Card;
  ASSERT_TRUE(choice.Choose(1));
  EXPECT_TRUE(Owns(taken));
  EXPECT_TRUE(levels.empty());
  EXPECT_FALSE(choice.IsOpen());
  EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
  EXPECT_EQ(shown, (std::vector<View>{View::Box, View::Box, View::Level, View::Closed}));
  EXPECT_EQ(missions, (std::vector<int>{10031, 10031}));
}

TEST_F(PropChoiceTest, NothingWaitingOpensNothingAndPausesNothing) {
  EXPECT_FALSE(choice.Open());
  EXPECT_FALSE(choice.IsOpen());
  EXPECT_TRUE(pauses.empty());
  EXPECT_FALSE(choice.Choose(0));
  EXPECT_FALSE(choice.TakeBox());
}

TEST_F(PropChoiceTest, ALevelGainedWhileTheChoiceIsSetUpIsShownAfterIt) {
  levels = {2};
  std::set<const CardBase*> firstOffer;
  // The level-up arrives while the first view is being put on screen: the run service queues it
  // and asks for the choice again.
  choice.links.shown = [&](View view) {
    shown.push_back(view);
    if (shown.size() == 1) {
      firstOffer = Offered();
      levels.push_back(3);
      EXPECT_TRUE(choice.Open());
    }
  };
  ASSERT_TRUE(choice.Open());
  EXPECT_EQ(choice.CurrentLevel(), 2);
  EXPECT_EQ(Offered(), firstOffer) << "the choice on show was not rolled again";
  EXPECT_EQ(pauses, std::vector<bool>{true}) << "paused once";
  EXPECT_EQ(shown.size(), 1u);

  ASSERT_TRUE(choice.Choose(0));
  EXPECT_EQ(choice.view(), View::Level);
  EXPECT_EQ(choice.CurrentLevel(), 3);
  ASSERT_TRUE(choice.Choose(2));
  EXPECT_FALSE(choice.IsOpen());
  EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
}

TEST_F(PropChoiceTest, TheRunServiceQueuesEveryLevelOfAnExperienceGainInOrder) {
  MainService& service = engine::GameObject::Create("MainService").AddComponent<MainService>();
  service.Start();
  PropChoice queued(service.BoxItems, service.UpgradesToProcess);
  int opened = 0;
  PlayerRunData::hooks().openLevelUpChoice = [&] {
    ++opened;
    queued.Open();
  };
  local->SetStat(StatKey("xp_gain"), 0);
  local->Level = 0;
  local->Experience = 0.f;
  local->NextLevelExperience = PlayerRunData::ExperienceForLevel(1);
  local->AddExperience(PlayerRunData::ExperienceForLevel(1) + PlayerRunData::ExperienceForLevel(2));
  EXPECT_EQ(opened, 1) << "once per experience gain";
  EXPECT_EQ(service.UpgradesToProcess, (std::vector<int>{1, 2}));
  EXPECT_EQ(queued.CurrentLevel(), 1);
  // Another level while the first choice is on show joins the queue.
  local->AddExperience(PlayerRunData::ExperienceForLevel(3) + 1);
  EXPECT_EQ(service.UpgradesToProcess, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(queued.CurrentLevel(), 1);
  for (int level : {2, 3}) {
    ASSERT_TRUE(queued.Choose(0));
    EXPECT_EQ(queued.CurrentLevel(), level);
  }
  ASSERT_TRUE(queued.Choose(0));
  EXPECT_FALSE(queued.IsOpen());
  EXPECT_TRUE(service.UpgradesToProcess.empty());
}

TEST_F(PropChoiceTest, TheAdvertButtonsActOnlyWhenTheAdvertCompletesAndOnlyOnce) {
  levels = {4, 5};
  ASSERT_TRUE(choice.Open());
  const std::vector<ShopItem> before = choice.Choices();
  // No advert service: nothing is shown and nothing changes.
  EXPECT_FALSE(choice.RequestTakeAll());
  EXPECT_FALSE(choice.RequestReroll());

  KeepAdverts();
  ASSERT_TRUE(choice.RequestTakeAll());
  EXPECT_EQ(kinds, std::vector<int>{PropChoice::kRewardedAd});
  EXPECT_FALSE(choice.RequestReroll()) << "one advert at a time";
  failures[0]();  // skipped: nothing is taken
  EXPECT_EQ(levels.size(), 2u);
  EXPECT_EQ(choice.Choices().size(), before.size());

  ASSERT_TRUE(choice.RequestTakeAll());
  completions[1]();
  for (const ShopItem& item : before) EXPECT_TRUE(Owns(item.Card)) << item.Card->ItemName;
  EXPECT_EQ(levels, std::vector<int>{5}) << "all three for one level";
  completions[1]();  // a second completion of the same advert gives nothing more
  EXPECT_EQ(levels, std::vector<int>{5});

  // The reroll: new choices for the same level.
  ASSERT_TRUE(choice.RequestReroll());
  const size_t owned = local->Items.size();
  completions[2]();
  EXPECT_EQ(choice.CurrentLevel(), 5);
  EXPECT_EQ(choice.Choices().size(), 3u);
  EXPECT_EQ(local->Items.size(), owned);
}

TEST_F(PropChoiceTest, TakingACardGivesTheRunWhatTheCardIs) {
  WeaponCard* knife = shipped->FindWeapon(20002);
  ASSERT_NE(knife, nullptr);
  local->AddWeapon(knife, true);

  // Silver from every silver effect of the item.
  PropCard& silver = Prop(900001, {rundata::Def(EffectKind::Effect, "stat_get_silver", 10),
                                   rundata::Def(EffectKind::Effect, "stat_get_silver", 10)});
  const float silverBefore = local->Silver;
  PropChoice::TakeCard(&silver, *local, {});
  EXPECT_FLOAT_EQ(local->Silver, silverBefore + 20.f);
  EXPECT_TRUE(Owns(&silver));

  // The starting weapon's copy adds the weapon and is not kept as an item.
  PropCard& copy = Prop(PropChoice::kStartingWeaponCopy);
  const size_t weapons = local->Weapons.size();
  PropChoice::TakeCard(&copy, *local, {});
  EXPECT_EQ(local->Weapons.size(), weapons + 1);
  EXPECT_EQ(local->Weapons.back(), knife);
  EXPECT_FALSE(Owns(&copy));

  // A weapon without a free slot is not taken; a missing card is logged and gives nothing.
  local->SetStat(StatKey("weapon_slot"), static_cast<int>(local->Weapons.size()));
  PropChoice::TakeCard(knife, *local, {});
  EXPECT_EQ(local->Weapons.size(), weapons + 1);
  PropChoice::TakeCard(nullptr, *local, {});
}

TEST_F(PropChoiceTest, UnopenedBoxesAreRefundedWhenTheNextWaveStartsAndTakenOnesAreNot) {
  MainService& service = engine::GameObject::Create("MainService").AddComponent<MainService>();
  PropCard* taken = ShippedProp(0);
  PropCard* left = ShippedProp(1);
  PropCard* dropped = ShippedProp(2);
  service.BoxItems = {taken, dropped, left};
  PropChoice boxChoice(service.BoxItems, service.UpgradesToProcess);
  ASSERT_TRUE(boxChoice.Open());
  ASSERT_TRUE(boxChoice.TakeBox());
  ASSERT_TRUE(boxChoice.DropBox());
  EXPECT_EQ(boxChoice.CurrentBox(), left);

  const int refund = items->GetRecycleValue(PlayerRunData::WaveIndex, left->CardPrice(), false, true);
  ASSERT_GT(refund, 0);
  const int before = local->Materials;
  service.ClearPendingPropCards();
  EXPECT_EQ(local->Materials, before + refund) << "only the box still waiting";
  EXPECT_TRUE(service.BoxItems.empty());
  EXPECT_TRUE(Owns(taken));
  EXPECT_FALSE(Owns(dropped));
}

}  // namespace
