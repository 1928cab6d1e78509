// The store menu in a headless game: its buttons reach the store's rules and show only what was
// granted (a bought box is in the profile before its presentation opens, and opening it grants
// nothing more), the free and advert buttons follow their flags (an advert that does not finish
// spends nothing), the offers shown are the day's and stay sold, the countdown, the box level page,
// and the links to the navigation bar.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "data/PrefKey.h"
#include "data/ShopData.h"
#include "engine/ui/Button.h"
#include "framework/MetaClock.h"
#include "meta/MenuShop.h"
#include "meta/ShopModel.h"
#include "meta/UIMenuGetGoods.h"
#include "meta/UIShowGetGoods.h"
#include "meta/UIStoreItem.h"
#include "tests/run/RewardPageFixture.h"

namespace {

// Runs the store menu on a clock, random draws and adverts that the test controls, and compares
// its labels and buttons with the saved profile. SetUp points the static hooks of MetaClock and
// MenuShop at fixture members: now is the time, draws supplies the random numbers, and two
// counters record the red point calls. A test first writes the prefs it needs, opens the menu with
// Store(), presses buttons and finishes adverts through ads, then reads the profile, at times
// again after Relaunch(). TearDown clears the hooks because they refer to the fixture.
constexpr int64_t kStart = 1798718400;
constexpr int64_t kDay = 86400;

// A failed ASSERT leaves just this helper: the test is marked as failed, but the caller carries on
// with its next line.
void Press(engine::GameObject* object) {
  ASSERT_NE(object, nullptr);
  auto* button = object->GetComponent<engine::Button>();
  ASSERT_NE(button, nullptr) << object->name();
  button->Press();
}

// A null object counts as not interactable; an existing one must carry a Button.
bool Interactable(engine::GameObject* object) { return object && object->GetComponent<engine::Button>()->interactable(); }

class MenuShopTest : public rewardpage::RewardPageTest {
 protected:
  void SetUp() override {
    RewardPageTest::SetUp();
    MenuShop::RegisterTemplateReaders();
    UIMenuGetGoods::RegisterTemplateReaders();
    ShopData::SetInstance(nullptr);
    // Midnight comes from MetaClock itself, so the tests and the store agree on where a day
    // begins. The time is then set to noon, twelve hours from either boundary, and the day changes
    // just where a test moves now.
    midnight = kStart + MetaClock::SecondsToMidnight(kStart);
    now = midnight + kDay / 2;
    // The lambda reads the member at the time of the call, so assigning now is enough to move the
    // store's clock.
    MetaClock::source = [this] { return now; };
    MenuShop::random = &draws;
    MenuShop::ChangeShopRedPoint = [this] { ++shopPoints; };
    MenuShop::ChangeBagRedPoint = [this] { ++bagPoints; };
    Profile().GoldsNumber = 1000;
    Profile().DiamondNumber = 1000;
    Profile().WeaponDebries.clear();
    ASSERT_TRUE(Saves().Save());
  }
  void TearDown() override {
    MenuShop::random = nullptr;
    MenuShop::ChangeShopRedPoint = nullptr;
    MenuShop::ChangeBagRedPoint = nullptr;
    MetaClock::source = nullptr;
    RewardPageTest::TearDown();
  }
  // Prefs and clock have to be set before this call if the menu's first drawing is to reflect
  // them.
  MenuShop& Store() {
    MenuShop* shop = Open<MenuShop>(MenuId::MenuShop);
    EXPECT_NE(shop, nullptr);
    Frames(1);
    return *shop;
  }
  // The reward display once it shows lines; null when it does not.
  UIMenuGetGoods* Display() {
    // The display can appear some frames after the grant, so this polls up to 2000 times and asks
    // for an active menu whose line panel is active too. Callers check for null, which means the
    // wait ran out.
    for (int i = 0; i < 2000; ++i) {
      UIMenuGetGoods* m = menus->GetMenu<UIMenuGetGoods>(MenuId::MenuGetGoods);
      if (m && m->gameObject().activeInHierarchy() && m->ShowPanel && m->ShowPanel->gameObject().activeSelf()) return m;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      Frames(1);
    }
    return nullptr;
  }
  // Which weapons receive fragments depends on the draws, so the tests compare the total over all
  // weapons.
  int Fragments() {
    int n = 0;
    for (const WeaponDebris& d : Profile().WeaponDebries) n += d.Count;
    return n;
  }

  rewardpage::Draws draws;
  int64_t midnight = 0, now = 0;
  int shopPoints = 0, bagPoints = 0;
};

TEST_F(MenuShopTest, ABoxBoughtThroughItsButtonsIsInTheProfileBeforeItIsOpened) {
  MenuShop& shop = Store();
  ASSERT_EQ(shop.BoxBtns.size(), 2u);
  // This press just opens the panel with the price; nothing is paid until its BuyBtn is pressed.
  Press(shop.BoxBtns[1].get());
  ASSERT_TRUE(shop.BoxReward->activeSelf()) << "the box panel";
  EXPECT_EQ(shop.BoxCost->text(), "200");
  engine::Transform* buy = shop.BoxReward->transform().Find("Panel")->Find("BuyBtn");
  ASSERT_NE(buy, nullptr);
  Press(&buy->gameObject());
  EXPECT_FALSE(shop.BoxReward->activeSelf());
  ASSERT_TRUE(shop.ShowBox->activeSelf()) << "the box presentation";
  EXPECT_FALSE(Interactable(shop.BtnOpen.get())) << "the open button waits";
  // Taken between buying and opening: the box has already paid out here, so the same total after
  // opening proves that nothing was granted twice. Diamonds went from 1000 to 800 for the price of
  // 200, gold from 1000 to 1500.
  const int fragments = Fragments();
  EXPECT_GT(fragments, 0);
  EXPECT_EQ(Profile().DiamondNumber, 800);
  EXPECT_EQ(Profile().GoldsNumber, 1500);
  EXPECT_EQ(bagPoints, 1);
  // A copy, because opening the box empties OpenedRewards and the number of lines is still needed
  // for the comparison.
  const std::vector<RewardEntry> opened = shop.OpenedRewards;
  ASSERT_FALSE(opened.empty());

  Frames(40);  // two thirds of a second
  ASSERT_TRUE(Interactable(shop.BtnOpen.get()));
  Press(shop.BtnOpen.get());
  EXPECT_FALSE(shop.ShowBox->activeSelf());
  UIMenuGetGoods* display = Display();
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(display->ShowPanel->Entries.size(), opened.size());
  EXPECT_TRUE(shop.OpenedRewards.empty()) << "shown once";
  EXPECT_EQ(Fragments(), fragments) << "opening grants nothing more";
  EXPECT_EQ(Profile().GoldsNumber, 1500);
  // The handler is called a second time with no rewards waiting, which must leave the profile
  // alone.
  shop.OnClickOpenBox();
  EXPECT_EQ(Fragments(), fragments);

  Relaunch();
  EXPECT_EQ(Fragments(), fragments) << "after a restart";
  EXPECT_EQ(Profile().DiamondNumber, 800);
  EXPECT_EQ(Profile().GoldsNumber, 1500);
}

TEST_F(MenuShopTest, TheFreeButtonsFollowTheirFlagsAndAdvertsSpendOnlyWhenWatched) {
  // One gold advert is allowed, enough to see a failed attempt keep it and a completed one use it
  // up.
  prefs::SetInt(ShopModel::kGoldAdTimes, 1);
  MenuShop& shop = Store();
  // The free claim comes first; the advert button takes its place once that claim is used.
  EXPECT_TRUE(shop.GoldFreeBtn->activeSelf());
  EXPECT_FALSE(shop.GoldADFreeBtn->activeSelf());
  Press(shop.GoldFreeBtn.get());
  EXPECT_EQ(Profile().GoldsNumber, 1500);
  EXPECT_EQ(shopPoints, 1);
  EXPECT_FALSE(shop.GoldFreeBtn->activeSelf());
  ASSERT_TRUE(shop.GoldADFreeBtn->activeSelf());
  EXPECT_EQ(shop.GoldADFreeTimes->text(), "(1)");
  ASSERT_NE(Display(), nullptr) << "the free gold is shown";

  // Pressing just asks for the advert. The outcome is decided by the test with ads.Fail() or
  // ads.Complete(), so the state in between can be checked.
  Press(shop.GoldADFreeBtn.get());
  EXPECT_EQ(ads.asked, 1);
  EXPECT_EQ(ads.lastKind, 3);
  ads.Fail();
  EXPECT_EQ(Profile().GoldsNumber, 1500) << "a failed advert gives nothing";
  EXPECT_EQ(ShopModel::GoldAdsLeft(), 1) << "and spends nothing";
  Press(shop.GoldADFreeBtn.get());
  ads.Complete();
  EXPECT_EQ(Profile().GoldsNumber, 2000);
  EXPECT_EQ(ShopModel::GoldAdsLeft(), 0);
  EXPECT_EQ(shop.GoldADFreeTimes->text(), "(0)");
  Press(shop.GoldADFreeBtn.get());
  // The two requests are the failed advert and the completed one; the press at zero adds none.
  EXPECT_EQ(ads.asked, 2) << "no advert once none is left";

  EXPECT_TRUE(shop.GemFreeBtn->activeSelf());
  Press(shop.GemFreeBtn.get());
  EXPECT_EQ(Profile().DiamondNumber, 1100);
  EXPECT_TRUE(shop.GemADFreeBtn->activeSelf());
  Relaunch();
  EXPECT_EQ(Profile().GoldsNumber, 2000) << "after a restart";
  EXPECT_EQ(Profile().DiamondNumber, 1100) << "after a restart";
}

TEST_F(MenuShopTest, ABoxOpensForAnAdvertOnceADay) {
  // The flag is set for box 1 alone, so box 2's button shows the state without a free advert.
  prefs::SetInt(ShopModel::kBox1AdFree, 1);
  MenuShop& shop = Store();
  EXPECT_TRUE(Interactable(shop.Box1AdFreeBtn.get()));
  EXPECT_FALSE(Interactable(shop.Box2AdFreeBtn.get()));
  Press(shop.Box1AdFreeBtn.get());
  EXPECT_FALSE(shop.ShowBox->activeSelf()) << "nothing before the advert finishes";
  ads.Complete();
  EXPECT_TRUE(shop.ShowBox->activeSelf());
  EXPECT_EQ(Profile().DiamondNumber, 1000) << "no diamonds";
  EXPECT_GT(Fragments(), 0);
  // The fallback of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(prefs::GetInt(ShopModel::kBox1AdFree, -1), 0);
  EXPECT_FALSE(Interactable(shop.Box1AdFreeBtn.get()));
  shop.OnClickBox(0);
  EXPECT_FALSE(Interactable(shop.BoxFreeBtn.get())) << "the panel's free button too";
}

TEST_F(MenuShopTest, TheOffersShownAreTheDaysAndStaySold) {
  MenuShop& shop = Store();
  // Asked after the menu has opened, the model must return the very offers the menu already shows.
  const std::vector<StoreGoods> today = ShopModel::TodayOffers(draws);
  ASSERT_EQ(shop.StoreItems.size(), today.size());
  for (size_t i = 0; i < today.size(); ++i) EXPECT_EQ(shop.StoreItems[i]->itemData, today[i]) << "slot " << i;
  UIStoreItem& slot = *shop.StoreItems[2];
  // Copied before the purchase, so the expected amounts do not depend on what buying does to the
  // slot's data.
  const int price = slot.itemData.Price, amount = slot.itemData.Amount;
  Press(slot.BuyBtn.get());
  EXPECT_EQ(Profile().DiamondNumber, 1000 - price);
  EXPECT_EQ(Fragments(), amount);
  EXPECT_FALSE(slot.BuyBtn->activeSelf());
  EXPECT_TRUE(slot.TxtSelled->gameObject().activeSelf());
  EXPECT_EQ(bagPoints, 1);
  ASSERT_NE(Display(), nullptr);

  // Shown again the same day: the same offers, the sold one sold.
  shop.Init();
  EXPECT_TRUE(shop.StoreItems[2]->itemData.Sold);
  EXPECT_FALSE(shop.StoreItems[2]->BuyBtn->activeSelf());
  // The button is hidden by now, so the direct call tests the refusal inside the handler.
  slot.OnClickBuy();
  EXPECT_EQ(Fragments(), amount) << "a sold offer is not bought again";

  // Past midnight with the store open: the next day's offers.
  now = midnight + kDay + 5;
  // Other draws than before, so that the new day's offers can be told from the old ones.
  draws.offsets = {0, 1, 5, 4};
  // At 60 frames a second this is a little over one second, in which the open store must notice
  // the new day without being shown again.
  Frames(70);
  EXPECT_FALSE(shop.StoreItems[2]->itemData.Sold);
  EXPECT_NE(shop.StoreItems[0]->itemData, today[0]);
}

TEST_F(MenuShopTest, TheCountdownReadsTheTimeToMidnight) {
  // The clock stands 59 seconds before midnight. Running frames does not move it; they give the
  // menu time to rewrite its labels.
  now = midnight + kDay - 59;
  MenuShop& shop = Store();
  EXPECT_EQ(shop.Box1FreeCd->text(), "00:00:59");
  EXPECT_EQ(shop.Box2FreeCd->text(), "00:00:59");
  now += 10;
  Frames(70);
  EXPECT_EQ(shop.Box1FreeCd->text(), "00:00:49");
  // 10 + 50 seconds put the clock 1 second past midnight, so 86400 - 1 = 86399 seconds remain,
  // read as 23:59:59.
  now += 50;
  Frames(70);
  EXPECT_EQ(shop.Box1FreeCd->text(), "23:59:59") << "the next midnight once this one has passed";
}

TEST_F(MenuShopTest, TheBoxLevelShowsItsProgressAndItsPageStepsThroughTheLevels) {
  prefs::SetInt(ShopModel::kBoxLevel, 2);
  prefs::SetInt(ShopModel::kBoxExp, 150);
  MenuShop& shop = Store();
  EXPECT_EQ(shop.TxtBoxLv->text(), "Lv.2");
  EXPECT_EQ(shop.TxtBoxProgress->text(), "150/1300");
  shop.OnClickBoxLv();
  ASSERT_TRUE(shop.ShowBoxLevel->activeSelf());
  EXPECT_EQ(shop.ShownLevel, 2);
  ASSERT_EQ(shop.TxtBoxAdds.size(), 2u);
  // The first index is the box, the second the row, so [1] is box 2. A row to which the level adds
  // nothing has no bracket, as in "x0".
  ASSERT_EQ(shop.TxtBoxAdds[1].size(), 3u);
  // Box 2's rows: rarity 3, 2 and 1, each the draws at that level and what the level adds.
  EXPECT_EQ(shop.TxtBoxAdds[1][0]->text(), "x0");
  EXPECT_EQ(shop.TxtBoxAdds[1][1]->text(), "x10 (+5)");
  EXPECT_EQ(shop.TxtBoxAdds[1][2]->text(), "x50 (+10)");
  shop.OnClickBoxLevelStep(-1);
  EXPECT_EQ(shop.ShownLevel, 1);
  EXPECT_FALSE(shop.LevelBtnLeft->activeSelf());
  // Twelve steps up from level 1 would lead to 13; the page must stop at 10 and hide its right
  // arrow.
  for (int i = 0; i < 12; ++i) shop.OnClickBoxLevelStep(1);
  EXPECT_EQ(shop.ShownLevel, 10);
  EXPECT_FALSE(shop.LevelBtnRight->activeSelf());
  EXPECT_EQ(shop.TxtBoxAdds[1][0]->text(), "x4 (+4)");
  EXPECT_EQ(shop.TxtBoxAdds[1][2]->text(), "x150 (+110)");
  EXPECT_EQ(shop.TxtBoxAdds[0][1]->text(), "x30 (+18)");

  // At the top level there is no next goal, so the label reads "Max" in place of a fraction such
  // as 150/1300.
  prefs::SetInt(ShopModel::kBoxLevel, 10);
  shop.Init();
  EXPECT_FALSE(shop.ShowBoxLevel->activeSelf()) << "shown again, the page is closed";
  EXPECT_EQ(shop.TxtBoxProgress->text(), "Max");
  shop.SetContentPos(120.f);
  EXPECT_EQ(shop.ContenctTrans->anchoredPosition().y, 120.f);
}

TEST_F(MenuShopTest, RefusalsChangeNothing) {
  // Ten diamonds are too few for the first gold pack and for the first box, and no refresh is
  // left, so the three calls below must each be refused.
  Profile().DiamondNumber = 10;
  ASSERT_TRUE(Saves().Save());
  prefs::SetInt(ShopModel::kRefreshTimes, 0);
  MenuShop& shop = Store();
  const std::vector<StoreGoods> shown = ShopModel::TodayOffers(draws);
  shop.OnClickBuyGold(0);
  shop.OnClickBuyBox(0);
  shop.OnClickRefresh();
  EXPECT_EQ(ads.asked, 0) << "no refresh advert with none left";
  EXPECT_FALSE(shop.ShowBox->activeSelf());
  EXPECT_EQ(Profile().DiamondNumber, 10);
  EXPECT_EQ(Profile().GoldsNumber, 1000);
  EXPECT_EQ(ShopModel::TodayOffers(draws), shown);
  // A refused box must not add box experience either.
  EXPECT_EQ(ShopModel::BoxExp(), 0);
}

}  // namespace
