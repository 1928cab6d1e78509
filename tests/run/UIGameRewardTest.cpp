// The diamond lottery: its zones, the slider that opens it, and the claim after a completed, a
// failed and a missing advert. Every claim is on disk when it is shown, and is made once.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Button.h"
#include "run/UIGameReward.h"
#include "tests/run/RewardPageFixture.h"

namespace {

using rewardpage::RewardPageTest;

// Drives the diamond lottery from the slider to the claim: the slider's value decides whether the
// lottery opens, the cursor's position picks the multiplier, and a claim adds the multiplied or
// the plain amount to the profile. The adverts come from a fake whose answers the tests trigger by
// hand, which lets them put a claim before, after or between adverts. Balances are read from the
// live profile and, through a relaunch, from the save.
struct Zone {
  float x;
  int multiplier;
};

TEST(LotteryZones, TheMultiplierFallsFromTheCentreOut) {
  // The sign of x does not matter, and a limit belongs to the zone outside it: 49.9 still gives 5
  // but 50 gives 4, and from 215 on the multiplier is 0.
  const Zone zones[] = {{0.f, 5},    {49.9f, 5},  {-49.9f, 5}, {50.f, 4},   {-114.f, 4}, {115.f, 3}, {159.9f, 3},
                        {160.f, 2},  {-214.9f, 2}, {215.f, 0}, {-215.f, 0}, {400.f, 0}};
  for (const Zone& z : zones) EXPECT_EQ(UIGameReward::ZoneMultiplier(z.x), z.multiplier) << "x = " << z.x;
}

class UIGameRewardTest : public RewardPageTest {
 protected:
  void SetUp() override {
    RewardPageTest::SetUp();
    UIGameReward::RegisterTemplateReaders();
    UIGameReward::continueRun = [this] { ++continued; };
    Profile().DiamondNumber = 5;
    // Saved before the page opens, so a relaunch starts from 5 and the expected balances are 5
    // plus the grant.
    ASSERT_TRUE(Saves().Save());
    page = Open<UIGameReward>(MenuId::UIGameReward);
    ASSERT_NE(page, nullptr);
  }
  void TearDown() override {
    UIGameReward::continueRun = nullptr;
    RewardPageTest::TearDown();
  }
  // The lottery opened with 20 collected diamonds, its cursor stopped at x for the advert.
  void OpenAt(float x) {
    page->UpdateSlider(UIGameReward::CollectTarget);
    page->ShowLottery();
    ASSERT_TRUE(page->LotteryOpen());
    // Set last and with no frame run afterwards, so the sweep cannot move the cursor before the
    // test asks for the advert.
    page->SetCursorX(x);
  }
  int StoredDiamonds() {
    Relaunch();
    EXPECT_EQ(Profile().DiamondCollect, 0) << "the collected diamonds are spent";
    return Profile().DiamondNumber;
  }

  UIGameReward* page = nullptr;
  int continued = 0;
};

TEST_F(UIGameRewardTest, NineteenDiamondsGoOnWithoutALotteryAndTwentyOpenIt) {
  page->UpdateSlider(19);
  page->ShowLottery();
  EXPECT_FALSE(page->LotteryOpen());
  EXPECT_EQ(continued, 1);
  Relaunch();
  EXPECT_EQ(Profile().DiamondCollect, 19) << "the collected diamonds are kept across waves";
}

TEST_F(UIGameRewardTest, TheCursorSweepsAndShowsTheMultipliedAmount) {
  OpenAt(-215.f);
  page->SetCursorX(-215.f);
  Frames(30);
  EXPECT_TRUE(page->CursorRunning());
  EXPECT_GT(page->CursorX(), -215.f);
  const std::string shown = page->RewardAddText->text();
  // The expected text is worked out from the cursor's present place, so the test does not depend
  // on the sweep's speed.
  EXPECT_EQ(shown, "X" + std::to_string(UIGameReward::ZoneMultiplier(page->CursorX()) * 20));
  EXPECT_EQ(page->RewardText->text(), "X20");
}

TEST_F(UIGameRewardTest, ACompletedAdvertGrantsTheMultipliedAmountOnce) {
  OpenAt(0.f);
  page->LookAD();
  EXPECT_EQ(ads.asked, 1);
  EXPECT_EQ(ads.lastKind, 3);
  EXPECT_FALSE(page->CursorRunning());
  // The centre gives 5 x 20 = 100. The amount is set when the advert is asked for, but the balance
  // grows to 5 + 100 only on completion.
  EXPECT_EQ(page->RewardAmount, 100);
  ads.Complete();
  EXPECT_TRUE(page->Claimed);
  EXPECT_EQ(Profile().DiamondNumber, 105);
  EXPECT_EQ(page->TipDiamondValue->text(), "X100");
  // A second grant of the plain 20 would show here as 125.
  page->GetReward(false);
  EXPECT_EQ(Profile().DiamondNumber, 105) << "one claim";
  EXPECT_EQ(continued, 0);
  Frames(120);  // the tip shows for 1.5 s, then the run goes on
  EXPECT_EQ(continued, 1);
  EXPECT_FALSE(page->LotteryOpen());
  EXPECT_EQ(StoredDiamonds(), 105);
}

TEST_F(UIGameRewardTest, AfterAFailedAdvertTheNoThanksButtonGrantsThePlainAmount) {
  OpenAt(0.f);
  page->LookAD();
  ads.Fail();
  EXPECT_FALSE(page->Claimed);
  EXPECT_EQ(page->RewardAmount, 20) << "the multiplier is not kept without the advert";
  page->NoThanks->GetComponent<engine::Button>()->onClick().Invoke();
  EXPECT_TRUE(page->Claimed);
  EXPECT_EQ(continued, 1);
  EXPECT_EQ(StoredDiamonds(), 25);
}

TEST_F(UIGameRewardTest, AnAdvertThatIsNotShownKeepsThePlainAmountAndASecondTryCanStillMultiply) {
  OpenAt(60.f);
  ads.shows = false;
  page->LookAD();
  EXPECT_EQ(page->RewardAmount, 20);
  EXPECT_FALSE(page->Claimed);
  ads.shows = true;
  page->LookAD();
  // 60 lies between 50 and 115, so 4 x 20 = 80, and the stored balance becomes 5 + 80 = 85.
  EXPECT_EQ(page->RewardAmount, 80) << "the cursor stopped on the x4 zone";
  ads.Complete();
  EXPECT_EQ(StoredDiamonds(), 85);
}

TEST_F(UIGameRewardTest, AnAdvertFinishingAfterNoThanksChangesNothing) {
  OpenAt(0.f);
  page->LookAD();
  page->GetReward(false);
  ads.Complete();
  EXPECT_EQ(Profile().DiamondNumber, 25);
  EXPECT_EQ(continued, 1);
  EXPECT_EQ(StoredDiamonds(), 25);
}

TEST_F(UIGameRewardTest, AnEarlierLotterysLateAdvertGrantsNothingInTheNextOne) {
  OpenAt(0.f);
  page->LookAD();
  page->GetReward(false);  // 25
  OpenAt(0.f);
  // The second opening makes a claim possible again, so the Claimed flag alone cannot turn this
  // answer away; it has to be told apart by the lottery that asked for it.
  ads.Complete();
  EXPECT_FALSE(page->Claimed);
  EXPECT_EQ(Profile().DiamondNumber, 25);
}

TEST_F(UIGameRewardTest, TheEdgeOfTheSweepMultipliesByNothing) {
  OpenAt(215.f);
  page->LookAD();
  // 0 x 20 = 0: the balance stays at 5, yet the collected diamonds are spent all the same.
  EXPECT_EQ(page->RewardAmount, 0);
  ads.Complete();
  EXPECT_EQ(StoredDiamonds(), 5);
}

}  // namespace
