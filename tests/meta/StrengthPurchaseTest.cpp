// The stamina purchase: diamonds for stamina at most three times a day and an advert refill at
// most five times a day, each refill on disk when it is shown (a killed and restarted game finds
// it, once), counters taken from the store at the moment of the grant, and the day's refill.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "data/SaveManager.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "framework/EventCenter.h"
#include "framework/GameUtils.h"
#include "framework/UIMenuToast.h"
#include "meta/MenuBuyStrength.h"
#include "meta/StrengthPurchase.h"
#include "tests/data/SaveTestSupport.h"
#include "tests/run/RewardPageFixture.h"

namespace {

constexpr const char* kBuys = "BuyStrengthTimes";
constexpr const char* kFree = "FreeStrengthTimes";

struct Wallet {
  int diamonds = 0, stamina = 0, buys = 0, free = 0;
  bool operator==(const Wallet&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Wallet& w) {
  return os << "{diamonds " << w.diamonds << ", stamina " << w.stamina << ", buys " << w.buys << ", free " << w.free
            << "}";
}

class StrengthPurchaseTest : public rewardpage::RewardPageTest {
 protected:
  void SetUp() override {
    RewardPageTest::SetUp();
    MenuBuyStrength::RegisterTemplateReaders();
    UIMenuToast::RegisterTemplateReaders();
  }
  Wallet Now() {
    return {Profile().DiamondNumber, Profile().StrengthNumber, StrengthPurchase::BuysLeft(),
            StrengthPurchase::AdRefillsLeft()};
  }
  // Diamonds and stamina saved; a counter of nullopt is left absent.
  void Give(int diamonds, int stamina, std::optional<int> buys, std::optional<int> free) {
    Profile().DiamondNumber = diamonds;
    Profile().StrengthNumber = stamina;
    ASSERT_TRUE(Saves().Save());
    if (buys) engine::Store().SetInt(kBuys, *buys);
    else engine::Store().DeleteKey(kBuys);
    if (free) engine::Store().SetInt(kFree, *free);
    else engine::Store().DeleteKey(kFree);
  }
  MenuBuyStrength& Menu() {
    MenuBuyStrength* menu = Open<MenuBuyStrength>(MenuId::MenuBuyStrength);
    EXPECT_NE(menu, nullptr);
    return *menu;
  }
  // The toast shown, or "" when none opens.
  std::string ToastText() {
    for (int i = 0; i < 200; ++i) {
      UIMenuToast* toast = menus->GetMenu<UIMenuToast>(MenuId::MenuToast);
      if (toast && menus->IsOverlayMenu(toast)) return toast->text();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      Frames(1);
    }
    return "";
  }
  void CloseToast() {
    if (UIMenuToast* toast = menus->GetMenu<UIMenuToast>(MenuId::MenuToast)) toast->UIResponse_Close();
    Frames(2);
  }
  // The game killed and started again, then the profile as it was read from disk.
  Wallet AfterRelaunch() {
    Relaunch();
    return Now();
  }
};

// One press of the purchase from a fresh menu: what it leaves and what it says.
struct BuyCase {
  const char* name;
  int diamonds, stamina;
  std::optional<int> buys;  // nullopt: never stored
  Wallet after;
  const char* toast;  // nullptr: none
};
void PrintTo(const BuyCase& c, std::ostream* os) { *os << c.name; }

class BuyTest : public StrengthPurchaseTest, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(BuyTest, APurchaseIsCheckedThenSavedWholeBeforeItShows) {
  const BuyCase& c = GetParam();
  Give(c.diamonds, c.stamina, c.buys, 5);
  MenuBuyStrength& menu = Menu();
  const Wallet before = Now();
  menu.OnClickBuy();
  EXPECT_EQ(Now(), c.after);
  EXPECT_EQ(menu.BuyTimes, c.after.buys) << "the menu shows the counter as stored";
  EXPECT_EQ(menu.TxtRemainingBuyTimes->text(), GameUtils::Localize("Txt_BackpackGameUI_Remaintime3", c.after.buys));
  EXPECT_EQ(ToastText(), c.toast ? GameUtils::Localize(c.toast) : std::string());
  EXPECT_EQ(AfterRelaunch(), c.after) << "killed and reloaded: " << (c.after == before ? "nothing" : "the purchase")
                                       << " on disk, once";
}

INSTANTIATE_TEST_SUITE_P(
    Purchases, BuyTest,
    ::testing::Values(
        BuyCase{"exactly_the_price", 150, 10, 3, {0, 25, 2, 5}, nullptr},
        // bought stamina passes the cap of 30
        BuyCase{"over_the_cap", 400, 28, 3, {250, 43, 2, 5}, nullptr},
        BuyCase{"an_absent_counter_reads_three", 300, 0, std::nullopt, {150, 15, 2, 5}, nullptr},
        BuyCase{"the_last_of_the_day", 300, 0, 1, {150, 15, 0, 5}, nullptr},
        BuyCase{"one_diamond_short", 149, 10, 3, {149, 10, 3, 5}, "Txt_BackpackGameUI_DiamondTip2"},
        BuyCase{"none_left_today", 1000, 10, 0, {1000, 10, 0, 5}, "Txt_BackpackGameUI_BuyTip1"},
        BuyCase{"none_left_and_short", 0, 10, 0, {0, 10, 0, 5}, "Txt_BackpackGameUI_BuyTip1"}),
    [](const ::testing::TestParamInfo<BuyCase>& info) { return std::string(info.param.name); });

TEST_F(StrengthPurchaseTest, TheDailyLimitHoldsOverPresses) {
  Give(10000, 0, std::nullopt, std::nullopt);
  MenuBuyStrength& menu = Menu();
  EXPECT_EQ(menu.BuyTimes, 3);
  EXPECT_EQ(menu.FreeTimes, 5);
  for (int i = 0; i < 5; ++i) menu.OnClickBuy();
  EXPECT_EQ(Now(), (Wallet{10000 - 3 * 150, 45, 0, 5}));
  EXPECT_EQ(AfterRelaunch(), (Wallet{10000 - 3 * 150, 45, 0, 5}));
}

// The counter is read again at the moment of the grant: a counter lowered elsewhere after the
// menu opened is the one that counts.
TEST_F(StrengthPurchaseTest, ACounterChangedElsewhereAfterOpeningIsTheOneSpent) {
  Give(1000, 0, 3, 5);
  MenuBuyStrength& menu = Menu();
  ASSERT_EQ(menu.BuyTimes, 3);
  engine::Store().SetInt(kBuys, 1);
  menu.OnClickBuy();
  EXPECT_EQ(Now(), (Wallet{850, 15, 0, 5})) << "one left, one spent";
  Give(1000, 15, 2, 5);
  menu.Refresh();
  engine::Store().SetInt(kBuys, 0);
  menu.OnClickBuy();
  EXPECT_EQ(Now(), (Wallet{1000, 15, 0, 5})) << "shown 2, but none left when pressed";
  EXPECT_EQ(ToastText(), GameUtils::Localize("Txt_BackpackGameUI_BuyTip1"));
  CloseToast();

  // The same for the advert: the advert's end finds the refills used up meanwhile.
  menu.OnClickADFree();
  ASSERT_EQ(ads.asked, 1);
  engine::Store().SetInt(kFree, 0);
  ads.Complete();
  EXPECT_EQ(Now(), (Wallet{1000, 15, 0, 0}));
  EXPECT_EQ(ToastText(), GameUtils::Localize("Txt_BackpackGameUI_FreeTip1"));
}

TEST_F(StrengthPurchaseTest, AnAdvertRefillsOnlyWhenWatchedToTheEnd) {
  Give(0, 28, 0, std::nullopt);
  MenuBuyStrength& menu = Menu();
  EXPECT_EQ(menu.TxtRemainingFreeTimes->text(), GameUtils::Localize("Txt_BackpackGameUI_Remaintime5", 5));

  // Failed or skipped: nothing; a press while one shows asks for no second advert.
  menu.OnClickADFree();
  menu.OnClickADFree();
  EXPECT_EQ(ads.asked, 1);
  EXPECT_EQ(ads.lastKind, MenuBuyStrength::kRewardAdKind);
  ads.Fail();
  EXPECT_EQ(Now(), (Wallet{0, 28, 0, 5}));
  // No advert to show: nothing.
  ads.shows = false;
  menu.OnClickADFree();
  EXPECT_EQ(Now(), (Wallet{0, 28, 0, 5}));
  ads.shows = true;

  // Watched: 15 more (past the cap), one refill fewer, shown and on disk.
  menu.OnClickADFree();
  ads.Complete();
  EXPECT_EQ(Now(), (Wallet{0, 43, 0, 4}));
  EXPECT_EQ(menu.FreeTimes, 4);
  EXPECT_EQ(menu.TxtRemainingFreeTimes->text(), GameUtils::Localize("Txt_BackpackGameUI_Remaintime5", 4));
  EXPECT_EQ(AfterRelaunch(), (Wallet{0, 43, 0, 4}));
}

TEST_F(StrengthPurchaseTest, AnAdvertThatEndsAfterTheMenuClosedStillRefills) {
  Give(0, 0, 0, 1);
  MenuBuyStrength& menu = Menu();
  menu.OnClickADFree();
  menu.UIResponse_Close();
  Frames(2);
  ads.Complete();
  EXPECT_EQ(Now(), (Wallet{0, 15, 0, 0}));
  // With none left the advert is not even asked for.
  Menu().OnClickADFree();
  EXPECT_EQ(ads.asked, 1);
  EXPECT_EQ(ToastText(), GameUtils::Localize("Txt_BackpackGameUI_FreeTip1"));
  EXPECT_EQ(AfterRelaunch(), (Wallet{0, 15, 0, 0}));
}

// A store that refuses the purchase's transaction: the refill is not shown, and neither the profile
// in memory nor the store has any part of it.
TEST_F(StrengthPurchaseTest, ARefillTheStoreRefusesChangesNothing) {
  auto faulty = std::make_unique<savetest::FaultyStore>();
  savetest::FaultyStore& store = *faulty;
  engine::SetStore(std::move(faulty));
  Give(500, 10, 3, 5);
  store.failWritesOf = {kBuys, kFree};
  int strengthEvents = 0;
  const auto count = [&](const MetaEventArg&) { ++strengthEvents; };
  EventCallback<MetaEventArg> listener = EventCallback<MetaEventArg>::Lambda(this, &strengthEvents, count);
  EventCenter::AddListener<MetaEventArg>(MetaEventType::ChangeStrength, listener);
  EXPECT_EQ(StrengthPurchase::Buy(), StrengthRefill::NotSaved);
  EXPECT_EQ(StrengthPurchase::GrantAdRefill(), StrengthRefill::NotSaved);
  EventCenter::RemoveListener<MetaEventArg>(MetaEventType::ChangeStrength, listener);
  EXPECT_EQ(Now(), (Wallet{500, 10, 3, 5}));
  EXPECT_EQ(strengthEvents, 0) << "nothing announced";
  Saves().Load();
  EXPECT_EQ(Now(), (Wallet{500, 10, 3, 5})) << "the stored profile";
}

TEST_F(StrengthPurchaseTest, ANewDayRefillsBothCounters) {
  Give(0, 0, 0, 2);
  ASSERT_TRUE(engine::Store().Atomically([](engine::KeyValueStore::Batch& batch) { SaveManager::WriteDailyReset(batch, 7); }));
  EXPECT_EQ(AfterRelaunch(), (Wallet{0, 0, 3, 5}));
}

}  // namespace
