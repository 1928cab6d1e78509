// The activity list and the daily challenge's page on the run's world: the entry's attempts and
// countdown on the meta clock, the tips, and the start that goes through the lobby's run start.
#include <gtest/gtest.h>

#include "framework/MetaClock.h"
#include "meta/ActivityConfig.h"
#include "meta/MenuActivities.h"
#include "meta/MenuActivityUI.h"
#include "tests/run/RewardPageFixture.h"

namespace {

class ActivitiesTest : public rewardpage::RewardPageTest {
 protected:
  void SetUp() override {
    RewardPageTest::SetUp();
    MenuActivities::RegisterTemplateReaders();
  }
  void TearDown() override {
    MetaClock::source = nullptr;
    RewardPageTest::TearDown();
  }
  // Local midnight of some day, from the clock's own rule.
  static int64_t Midnight() {
    const int64_t now = 1'790'000'000;
    return now + MetaClock::SecondsToMidnight(now);
  }
};

TEST_F(ActivitiesTest, TheEntryShowsTheAttemptsAndTheTimeToMidnight) {
  const int64_t midnight = Midnight();
  int64_t now = midnight - 30;
  MetaClock::source = [&now] { return now; };
  MenuActivities* list = Open<MenuActivities>(MenuId::MenuActivities);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Items.size(), 1u);
  UIActivityItem& item = *list->Items[0];
  EXPECT_EQ(item.TxtDayTimes->text(), GameUtils::Localize("Txt_Activity_TimesLeft", 3));
  EXPECT_EQ(item.countdown.text->text(), "00:00:30");
  now = midnight;  // the countdown goes on to the next midnight
  Frames(70);
  EXPECT_EQ(item.countdown.text->text(), "24:00:00");
  prefs::SetInt(ActivityConfig::DailyChallenge().TimesKey(), 1);
  list->RefreshList();
  EXPECT_EQ(item.TxtDayTimes->text(), GameUtils::Localize("Txt_Activity_TimesLeft", 1));
}

TEST_F(ActivitiesTest, ARewardTipListsThreeAmountsAndABufferTipOnlyItsText) {
  MenuActivityUI* page = Open<MenuActivityUI>(MenuId::MenuActivityUI);
  ASSERT_NE(page, nullptr);
  page->OnClickReward(1);
  ASSERT_TRUE(page->TipsTrans->activeSelf());
  EXPECT_FALSE(page->TipsText->gameObject().activeSelf());
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(page->TipRewards[static_cast<size_t>(i)]->activeSelf());
    EXPECT_EQ(page->TipRewardNums[static_cast<size_t>(i)]->text(), std::to_string(1000 * (i + 1)));
  }
  page->OnClickBuffer(0);
  EXPECT_TRUE(page->TipsText->gameObject().activeSelf());
  EXPECT_FALSE(page->TipsReward->activeSelf());
  page->HideTips();
  EXPECT_FALSE(page->TipsTrans->activeSelf());
}

TEST_F(ActivitiesTest, WithoutALobbyPageTheStartSpendsNothing) {
  Profile().StrengthNumber = 20;
  MenuActivityUI* page = Open<MenuActivityUI>(MenuId::MenuActivityUI);
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->OnClickStart());
  EXPECT_EQ(Profile().StrengthNumber, 20);
}

}  // namespace
