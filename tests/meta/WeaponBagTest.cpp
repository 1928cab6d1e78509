// The weapon bag and the weapon page: the upgrade's price and fragments per level from the
// weapon's tables (short and damaged tables included), each upgrade on disk when it shows (a
// killed and restarted game finds it once), refusals that take nothing, the deploy rule with
// eight cells, the grids' sizes, the skill rows by level and the stat rows by weapon class.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "data/PrefKey.h"
#include "data/SaveManager.h"
#include "data/WeaponCard.h"
#include "engine/services/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "meta/MenuEquipBag.h"
#include "meta/UIEquipItem.h"
#include "meta/UIEquipLvUpInfo.h"
#include "meta/WeaponBag.h"
#include "meta/WeaponUpgrade.h"
#include "run/UIWeaponInfoItem.h"
#include "tests/run/RewardPageFixture.h"

namespace {

using rewardpage::RewardPageTest;
using Outcome = WeaponUpgrade::Outcome;

// Base of the tests below. Cards come from the shared shipped list, so a test changes levels,
// flags and tables on the very objects that the menus show, and reads the results back through the
// same references.
class WeaponBagTest : public RewardPageTest {
 protected:
  void SetUp() override {
    RewardPageTest::SetUp();
    MenuEquipBag::RegisterTemplateReaders();
    ASSERT_TRUE(Saves().Save());
    // The store on disk starts empty: deploy the run fixture's four weapons in it.
    for (int n : {20001, 20005, 20009, 20016}) Weapon(n).SetIsEquiped(true);
  }
  // The shipped tier-1 weapon with that number.
  WeaponCard& Weapon(int number) {
    // The macros that abort a test need a function returning void. This one returns a reference,
    // so it can only record the failure, with the number, and go on.
    WeaponCard* w = shipped->FindWeapon(number);
    EXPECT_NE(w, nullptr) << number;
    return *w;
  }
  // The save manager takes a change rather than a total, so the wanted count is turned into a
  // difference: with 8 held and 3 wanted it adds -5. Tests assign GoldsNumber before calling this,
  // so the Save at the end comes after both changes.
  void SetFragments(const WeaponCard& w, int count) {
    const int have = Saves().GetWeaponDebrisCountByName(w.ItemName);
    ASSERT_TRUE(Saves().AddWeaponDebrisByName(w.ItemName, count - have));
    ASSERT_TRUE(Saves().Save());
  }
  // The three figures an upgrade moves. Comparing them as one value means that gold taken without
  // a level, or a level gained for nothing, fails the same single check.
  struct Stored {
    int gold = 0, fragments = 0, level = 0;
    bool operator==(const Stored&) const = default;
  };
  Stored Now(const WeaponCard& w) {
    return {Profile().GoldsNumber, Saves().GetWeaponDebrisCountByName(w.ItemName), w.LevelUp()};
  }
  // What a killed and restarted game finds.
  Stored AfterRelaunch(const WeaponCard& w) {
    // Nothing is saved here first, so a change that lived only in memory shows up as a difference.
    // The menus are made anew, which is why tests call this before opening the bag or as their
    // last step, and keep no cell or page across it.
    Relaunch();
    MakeMenus();
    return Now(w);
  }
  // A null button ends only this helper, with a failure recorded; the calling test carries on.
  static void Press(engine::Button* button) {
    ASSERT_NE(button, nullptr);
    button->onClick().Invoke();
  }
  MenuEquipBag& Bag() {
    MenuEquipBag* bag = Open<MenuEquipBag>(MenuId::MenuEquipBag);
    EXPECT_NE(bag, nullptr);
    return *bag;
  }
  // Opens the page as a player would, through the cell's info button, then runs the game until the
  // page is ready for that cell's weapon.
  UIEquipLvUpInfo& PageOf(UIEquipItem& cell) {
    Press(cell.infoButton());
    UIEquipLvUpInfo* page = nullptr;
    // The menu appears some frames after the press, so the loop steps one frame at a time. The
    // bound of 2000 turns a page that never opens into a failed check instead of a hang.
    for (int i = 0; i < 2000 && !page; ++i) {
      Frames(1);
      page = menus->GetMenu<UIEquipLvUpInfo>(MenuId::UIEquipLvUpInfo);
      // A page that exists is not enough: it must be on the overlay and hold this cell's weapon.
      // Otherwise the pointer is cleared again, which keeps the loop running.
      if (page && (!menus->IsOverlayMenu(page) || page->data != cell.data)) page = nullptr;
    }
    EXPECT_NE(page, nullptr);
    return *page;
  }
  static UIEquipItem* CellOf(const std::vector<UIEquipItem*>& cells, const WeaponCard& w) {
    for (UIEquipItem* c : cells)
      if (c->data == &w && c->gameObject().activeSelf()) return c;
    return nullptr;
  }
  // Finds the weapon in the deploy row, or null when it is not on show there. Slots may be empty,
  // and a hidden cell does not count even if its data still points to the weapon.
  static UIEquipItem* DeployCellOf(const MenuEquipBag& bag, const WeaponCard& w) {
    for (const auto& c : bag.TakeItems)
      if (c && c->data == &w && c->gameObject().activeSelf()) return c.get();
    return nullptr;
  }
  // Counts active cells only, so the result can be lower than the size of the list.
  static size_t Shown(const std::vector<UIEquipItem*>& cells) {
    size_t n = 0;
    for (UIEquipItem* c : cells) n += c->gameObject().activeSelf() ? 1 : 0;
    return n;
  }
  static size_t ShownDeployCells(const MenuEquipBag& bag) {
    size_t n = 0;
    // The conditional binds more loosely than &&, so this reads as (c && active) ? 1 : 0, and an
    // empty slot adds nothing.
    for (const auto& c : bag.TakeItems) n += c && c->gameObject().activeSelf() ? 1 : 0;
    return n;
  }
  // Deploys or withdraws weapons until exactly `count` unlocked ones are deployed.
  void Deploy(size_t count) {
    // The pool starts with the weapons already deployed, so a higher count keeps those and adds
    // from the undeployed ones.
    WeaponBag::Lists lists = WeaponBag::Sort(*shipped);
    std::vector<WeaponCard*> unlocked = lists.deployed;
    unlocked.insert(unlocked.end(), lists.undeployed.begin(), lists.undeployed.end());
    ASSERT_GE(unlocked.size(), count + 1) << "the shipped weapons leave one to deploy";
    // The flags are set on the cards directly, past WeaponBag::SetDeployed and its limit of eight.
    // That is what lets a test start with ten deployed.
    for (size_t i = 0; i < unlocked.size(); ++i) unlocked[i]->SetIsEquiped(i < count);
    ASSERT_EQ(WeaponBag::DeployedCount(*shipped), static_cast<int>(count));
  }
};

// --- the cost of the next level ---

struct CostCase {
  const char* what;
  std::vector<int> prices, fragments;
  int level;
  // Each is judged on its own table, and nullopt stands for an entry that is missing, zero or
  // negative. One can be present without the other, but the step is offered only with both.
  std::optional<int> price, need;
  bool upgrade;  // NextCost offers the step
};

// GoogleTest finds this overload by its name and uses it to print the parameter. Without it a
// failing case would be shown as raw bytes, and the generated names carry just an index.
void PrintTo(const CostCase& c, std::ostream* os) { *os << c.what; }

// WeaponBagTest is already a test fixture, so only the parameter interface is added here;
// TestWithParam would bring in a second Test base.
class CostTableTest : public WeaponBagTest, public ::testing::WithParamInterface<CostCase> {};

TEST_P(CostTableTest, PriceAndFragmentsComeFromTheTablesWithinTheirBounds) {
  const CostCase& c = GetParam();
  // This card is built by hand and is not in the shipped list. Its own item name keeps its stored
  // level and fragments apart from those of real weapons.
  WeaponCard w;
  w.ItemName = "Txt_Test_CostTable";
  w.UpgradePrices = c.prices;
  w.UpgradeDebris = c.fragments;
  SaveManager::SaveCardLevelUp(w.ItemName, c.level);
  EXPECT_EQ(WeaponUpgrade::NextPrice(w), c.price);
  EXPECT_EQ(WeaponUpgrade::NextFragments(w), c.need);
  const std::optional<WeaponUpgrade::Cost> cost = WeaponUpgrade::NextCost(w);
  // This has to stop the test on a mismatch: the next check dereferences c.price and c.need, which
  // are both set only in the rows that expect an upgrade.
  ASSERT_EQ(cost.has_value(), c.upgrade);
  if (cost) {
    EXPECT_EQ(*cost, (WeaponUpgrade::Cost{*c.price, *c.need}));
  }

  // The upgrade asks the same tables: with plenty of both, it happens exactly when offered.
  Profile().GoldsNumber = 100000;
  // 100000 gold and 1000 fragments are far above the largest entries, 68 and 7, so a refusal here
  // can only come from the tables.
  SetFragments(w, 1000);
  // The starting state is read back rather than built from the case, so the refused rows compare
  // like with like whatever is reported for a stored level such as -2.
  const Stored before = Now(w);
  const Outcome outcome = WeaponUpgrade::Upgrade(w);
  EXPECT_EQ(outcome, c.upgrade ? Outcome::Upgraded : Outcome::NoUpgrade);
  if (c.upgrade) {
    // For the first row, level 1 costs 54 gold and 5 fragments, so the restarted game must find
    // 99946 gold, 995 fragments and level 2.
    EXPECT_EQ(AfterRelaunch(w), (Stored{before.gold - *c.price, before.fragments - *c.need, c.level + 1}));
  } else {
    EXPECT_EQ(AfterRelaunch(w), before) << "nothing is spent without an upgrade";
  }
}

// The rows sit on both sides of each table's end: with three entries, level 2 is the last step and
// level 3 has none. Test names may hold only letters, digits and underscores, so the suffix is the
// index and not the case's text.
INSTANTIATE_TEST_SUITE_P(
    Levels, CostTableTest,
    ::testing::Values(
        CostCase{"first step of a new weapon", {40, 54, 68}, {3, 5, 7}, 1, 54, 5, true},
        CostCase{"level 0 reads entry 0", {40, 54, 68}, {3, 5, 7}, 0, 40, 3, true},
        CostCase{"last entry", {40, 54, 68}, {3, 5, 7}, 2, 68, 7, true},
        CostCase{"past the tables: Max", {40, 54, 68}, {3, 5, 7}, 3, std::nullopt, std::nullopt, false},
        CostCase{"a stored level far past the end", {40, 54, 68}, {3, 5, 7}, 99999, std::nullopt, std::nullopt, false},
        CostCase{"a negative stored level", {40, 54, 68}, {3, 5, 7}, -2, std::nullopt, std::nullopt, false},
        CostCase{"fragments shorter than prices", {40, 54, 68}, {3, 5}, 2, 68, std::nullopt, false},
        CostCase{"prices shorter than fragments", {40, 54}, {3, 5, 7}, 2, std::nullopt, 7, false},
        CostCase{"empty tables", {}, {}, 1, std::nullopt, std::nullopt, false},
        CostCase{"a zero price", {40, 0, 68}, {3, 5, 7}, 1, std::nullopt, 5, false},
        CostCase{"a negative price", {40, -54, 68}, {3, 5, 7}, 1, std::nullopt, 5, false},
        CostCase{"a zero fragment count", {40, 54, 68}, {3, 0, 7}, 1, 54, std::nullopt, false},
        CostCase{"a negative fragment count", {40, 54, 68}, {3, -5, 7}, 1, 54, std::nullopt, false}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// --- the upgrade through the weapon page ---

TEST_F(WeaponBagTest, EachUpgradeIsOnDiskOnceAndRefusalsTakeNothing) {
  WeaponCard& pistol = Weapon(20005);
  SaveManager::SaveCardLevelUp(pistol.ItemName, 1);
  // Reading with at() makes a shipped table that is too short fail the test with an exception
  // instead of reading past its end.
  const int price1 = pistol.UpgradePrices.at(1), need1 = pistol.UpgradeDebris.at(1);
  const int price2 = pistol.UpgradePrices.at(2), need2 = pistol.UpgradeDebris.at(2);
  // One gold short of two upgrades, while the fragments below cover both. The first press must
  // succeed, and the second can fail for gold alone.
  Profile().GoldsNumber = price1 + price2 - 1;
  SetFragments(pistol, need1 + need2);
  MenuEquipBag& bag = Bag();
  UIEquipItem* cell = DeployCellOf(bag, pistol);
  ASSERT_NE(cell, nullptr) << "the pistol is deployed";
  // The label is the count held over the count needed for the next step.
  EXPECT_EQ(cell->TxtPieceCount->text(), std::to_string(need1 + need2) + "/" + std::to_string(need1));
  EXPECT_TRUE(cell->AnimLevelUp->activeSelf()) << "enough fragments: the upgrade mark shows";
  UIEquipLvUpInfo& page = PageOf(*cell);
  EXPECT_EQ(page.TxtUpCost->text(), std::to_string(price1));

  // One upgrade: gold and fragments spent once, the level raised, all of it on disk.
  Press(page.UpButton->GetComponent<engine::Button>());
  EXPECT_EQ(page.lastOutcome, Outcome::Upgraded);
  EXPECT_TRUE(page.UpgradeEffect->activeSelf());
  EXPECT_EQ(page.TxtUpCost->text(), std::to_string(price2)) << "the page shows the next price";
  EXPECT_EQ(cell->LevelText->text(), "Lv.2") << "the cell that opened the page refreshed";
  // Gold was price1 + price2 - 1 and price1 has gone, leaving price2 - 1. Fragments were need1 +
  // need2, leaving need2.
  const Stored once{price2 - 1, need2, 2};
  EXPECT_EQ(Now(pistol), once);

  // A price the text no longer matches is of no account: the table's price is charged.
  page.TxtUpCost->SetText("1");
  // The press is made while the label reads 1. The refusal shows that the charge was worked out
  // from the table again, since a price taken from the label would ask for just one gold.
  Press(page.UpButton->GetComponent<engine::Button>());
  EXPECT_EQ(page.lastOutcome, Outcome::NotEnoughGold);
  EXPECT_EQ(Now(pistol), once) << "short of gold: nothing is taken";
  EXPECT_EQ(AfterRelaunch(pistol), once) << "the killed game finds the one upgrade, not two";
}

TEST_F(WeaponBagTest, RefusalsByOrderGoldFirstThenFragments) {
  WeaponCard& pistol = Weapon(20005);
  SaveManager::SaveCardLevelUp(pistol.ItemName, 1);
  const int price = pistol.UpgradePrices.at(1), need = pistol.UpgradeDebris.at(1);
  struct Case {
    const char* what;
    int gold, fragments;
    Outcome outcome;
  };
  // The first case is short of both, so its outcome fixes the order of the checks: gold is looked
  // at before fragments. In the others a single shortage, by one unit or down to zero, decides.
  for (const Case& c : {Case{"neither", price - 1, need - 1, Outcome::NotEnoughGold},
                        Case{"gold short", price - 1, need, Outcome::NotEnoughGold},
                        Case{"fragments short", price, need - 1, Outcome::NotEnoughFragments},
                        Case{"no fragments at all", price, 0, Outcome::NotEnoughFragments}}) {
    Profile().GoldsNumber = c.gold;
    SetFragments(pistol, c.fragments);
    const Stored before = Now(pistol);
    EXPECT_EQ(WeaponUpgrade::Upgrade(pistol), c.outcome) << c.what;
    // Wrapping the toast in a string compares its characters. Each refusal must have some text to
    // show.
    EXPECT_NE(std::string(WeaponUpgrade::ToastOf(c.outcome)), "") << c.what;
    EXPECT_EQ(Now(pistol), before) << c.what;
    // The restart belongs inside the loop, before a menu is opened, because it replaces the menus.
    EXPECT_EQ(AfterRelaunch(pistol), before) << c.what;
  }
  // At the last level the page has no upgrade button.
  SaveManager::SaveCardLevelUp(pistol.ItemName, static_cast<int>(pistol.UpgradePrices.size()));
  // A table of n prices has entries 0 to n - 1, so a stored level of n has no next step. The large
  // amounts rule out a shortage as the reason for the missing button.
  Profile().GoldsNumber = 1'000'000;
  SetFragments(pistol, 100000);
  MenuEquipBag& bag = Bag();
  UIEquipItem* cell = DeployCellOf(bag, pistol);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->TxtPieceCount->text(), "Max");
  EXPECT_FALSE(cell->AnimLevelUp->activeSelf());
  UIEquipLvUpInfo& page = PageOf(*cell);
  EXPECT_FALSE(page.UpButton->activeSelf());
  EXPECT_EQ(WeaponUpgrade::Upgrade(pistol), Outcome::NoUpgrade);

  // A fragment table shorter than the price table: past its end the page offers no upgrade.
  SaveManager::SaveCardLevelUp(pistol.ItemName, 2);
  // Entries 0 and 1 stay, so level 2 now points just past the fragments.
  pistol.UpgradeDebris.resize(2);
  // The page and the cell were filled before the table was cut, so both are given the weapon again
  // to work out their state from it.
  page.SetData(&pistol, nullptr);
  EXPECT_FALSE(page.UpButton->activeSelf());
  cell->InitData(&pistol);
  EXPECT_EQ(cell->TxtPieceCount->text(), "Max");
  const Stored before = Now(pistol);
  // The handler is called directly, past the hidden button, so the refusal has to come from the
  // upgrade itself and not from the button being out of reach.
  page.OnClickLvUp();
  EXPECT_EQ(Now(pistol), before);
}

TEST_F(WeaponBagTest, TheUpgradeMarkHidesFiveSecondsAfterTheLastUpgrade) {
  WeaponCard& pistol = Weapon(20005);
  SaveManager::SaveCardLevelUp(pistol.ItemName, 1);
  Profile().GoldsNumber = 1'000'000;
  SetFragments(pistol, 100000);
  MenuEquipBag& bag = Bag();
  UIEquipLvUpInfo& page = PageOf(*DeployCellOf(bag, pistol));
  engine::Button* up = page.UpButton->GetComponent<engine::Button>();
  Press(up);
  // Sixty frames make a second. The first upgrade is at 0 s and the second at 3 s, inside the
  // first one's five seconds.
  Frames(60 * 3);
  Press(up);
  EXPECT_EQ(pistol.LevelUp(), 3);
  // Now at 7 s: a timer still running from the first upgrade would have hidden the mark at 5 s, so
  // seeing it shows that the second press started the wait again.
  Frames(60 * 4);
  EXPECT_TRUE(page.UpgradeEffect->activeSelf()) << "4 s after the second upgrade";
  // At 9 s the second upgrade's deadline of 8 s has passed.
  Frames(60 * 2);
  EXPECT_FALSE(page.UpgradeEffect->activeSelf());
}

// --- deploying ---

TEST_F(WeaponBagTest, AtMostEightWeaponsAreDeployed) {
  // The flags are set before the bag opens, so its lists are built from them.
  Deploy(7);
  MenuEquipBag& bag = Bag();
  EXPECT_EQ(bag.TakeCount->text(), "7/8");
  EXPECT_EQ(ShownDeployCells(bag), 7u);
  const size_t grid = Shown(bag.unlockedCells());

  // The eighth deploy through its cell's button.
  UIEquipItem* first = bag.unlockedCells().at(0);
  // The card is kept, not just the cell, because deploying takes the weapon out of this grid and
  // the later checks must still follow it.
  WeaponCard* eighth = first->data;
  Press(first->deployButton());
  EXPECT_TRUE(eighth->IsEquiped());
  EXPECT_EQ(bag.TakeCount->text(), "8/8");
  EXPECT_NE(DeployCellOf(bag, *eighth), nullptr);
  // The list itself must be one shorter; hiding the cell would not be enough.
  EXPECT_EQ(bag.unlockedCells().size(), grid - 1);

  // A ninth is refused with the toast; nothing changes.
  UIEquipItem* next = bag.unlockedCells().at(0);
  // The refused weapon stays where it was, so this same cell can be pressed again once a place is
  // free.
  Press(next->deployButton());
  EXPECT_FALSE(next->data->IsEquiped());
  EXPECT_EQ(WeaponBag::DeployedCount(*shipped), 8);
  EXPECT_EQ(bag.TakeCount->text(), "8/8");
  EXPECT_EQ(WeaponBag::SetDeployed(*shipped, *next->data, true), WeaponBag::Outcome::Full)
      << "the rule is the model's, not the menu's";

  // Withdrawing one moves it to the end of the grid and allows a deploy again.
  UIEquipItem* deployed = DeployCellOf(bag, *eighth);
  Press(deployed->withdrawButton());
  EXPECT_FALSE(eighth->IsEquiped());
  EXPECT_EQ(bag.TakeCount->text(), "7/8");
  EXPECT_EQ(bag.unlockedCells().back()->data, eighth);
  Press(next->deployButton());
  EXPECT_TRUE(next->data->IsEquiped());
  EXPECT_EQ(bag.TakeCount->text(), "8/8");

  // The flags are on disk.
  Relaunch();
  // Seven at the start, one deployed, one withdrawn and one more deployed make eight. Only flags
  // are read here, so no menus are made after the restart.
  EXPECT_EQ(WeaponBag::DeployedCount(*shipped), 8);
  EXPECT_FALSE(eighth->IsEquiped());
}

TEST_F(WeaponBagTest, OlderProfilesWithMoreThanEightDeployedFillTheCellsAndRefuseMore) {
  // Ten is reached by writing the flags directly, since the rule itself stops at eight.
  Deploy(10);
  MenuEquipBag& bag = Bag();
  // The counter tells the real number while the row shows just its eight cells, so two deployed
  // weapons have no cell.
  EXPECT_EQ(bag.TakeCount->text(), "10/8");
  EXPECT_EQ(ShownDeployCells(bag), 8u);
  ASSERT_FALSE(bag.unlockedCells().empty());
  UIEquipItem* cell = bag.unlockedCells().at(0);
  Press(cell->deployButton());
  EXPECT_FALSE(cell->data->IsEquiped());
  // The limit must hold at eight or more: a test for exactly eight would let an eleventh weapon
  // in. The surplus is left deployed, not withdrawn.
  EXPECT_EQ(WeaponBag::DeployedCount(*shipped), 10);
}

TEST_F(WeaponBagTest, LockedWeaponsAreListedByUnlockConditionAndNeverDeployed) {
  const WeaponBag::Lists lists = WeaponBag::Sort(*shipped);
  ASSERT_GE(lists.locked.size(), 2u) << "the shipped weapons include locked ones";
  // Equal conditions may stand side by side, so neighbours are compared with less-or-equal.
  for (size_t i = 1; i < lists.locked.size(); ++i)
    EXPECT_LE(lists.locked[i - 1]->UnLockCondition, lists.locked[i]->UnLockCondition);
  for (const auto* list : {&lists.deployed, &lists.undeployed, &lists.locked})
    for (const WeaponCard* w : *list) EXPECT_NE(w->WeaponType, WeaponType::Money) << w->ItemName;
  WeaponCard& locked = *lists.locked.front();
  EXPECT_EQ(WeaponBag::SetDeployed(*shipped, locked, true), WeaponBag::Outcome::Locked);
  EXPECT_FALSE(locked.IsEquiped());

  engine::Localization& texts = engine::Localization::Main();
  texts.Clear();
  // The text is added before the bag opens, because the cells fill their labels while it is built.
  // {0} takes the weapon's unlock condition.
  texts.AddLanguage("en", {{"Txt_BackpackGameUI_FinishTip", "Clear Danger {0} to unlock"}});
  ASSERT_TRUE(texts.SetCurrentLanguage("en"));
  MenuEquipBag& bag = Bag();
  // The texts are shared by the whole process, so they are cleared for the tests that follow. The
  // labels already hold their finished strings, which the check below reads.
  texts.Clear();
  ASSERT_EQ(Shown(bag.lockedCells()), lists.locked.size());
  UIEquipItem& cell = *bag.lockedCells().front();
  EXPECT_EQ(cell.data, &locked);
  EXPECT_TRUE(cell.StateLocked->activeSelf());
  EXPECT_FALSE(cell.StateNormal->activeSelf());
  EXPECT_EQ(cell.TxtUnlockTips->text(), "Clear Danger " + std::to_string(locked.UnLockCondition) + " to unlock");
  EXPECT_FALSE(cell.onDeploy) << "locked cells have no deploy";
  // Both handlers are called directly, so they must cope with the empty deploy callback and leave
  // the flag alone.
  cell.OnClickItem();
  cell.OnClickTakeOn();
  EXPECT_FALSE(locked.IsEquiped());
}

TEST_F(WeaponBagTest, OneSelectionMenuIsOpenAtATime) {
  MenuEquipBag& bag = Bag();
  ASSERT_GE(bag.unlockedCells().size(), 2u);
  UIEquipItem& a = *bag.unlockedCells()[0];
  UIEquipItem& b = *bag.unlockedCells()[1];
  UIEquipItem& deployed = *bag.TakeItems[0];
  // The three taps go from one grid cell to another and then to the deploy row, so the single
  // selection is shown to be shared between the two areas and not kept for each.
  a.OnClickItem();
  EXPECT_TRUE(a.SelectShown());
  EXPECT_TRUE(a.deployButton()->gameObject().activeSelf());
  EXPECT_FALSE(a.withdrawButton()->gameObject().activeSelf());
  b.OnClickItem();
  EXPECT_FALSE(a.SelectShown());
  EXPECT_TRUE(b.SelectShown());
  deployed.OnClickItem();
  EXPECT_FALSE(b.SelectShown());
  EXPECT_TRUE(deployed.SelectShown());
  EXPECT_TRUE(deployed.withdrawButton()->gameObject().activeSelf());
  deployed.OnClickItem();
  EXPECT_FALSE(deployed.SelectShown()) << "a second tap closes it";
}

// The height is the number of rows, rounded up, times 210, and never less than one row: 5 cells
// need two rows, 420, and 9 need three, 630. These whole numbers are exact as floats, so plain
// equality is fine.
TEST(WeaponBagGrid, FourCellsToARowOf210) {
  struct Case {
    size_t cells;
    float height;
  };
  for (const Case& c : {Case{0, 210.f}, Case{1, 210.f}, Case{4, 210.f}, Case{5, 420.f}, Case{8, 420.f}, Case{9, 630.f}})
    EXPECT_EQ(WeaponBag::GridHeight(c.cells), c.height) << c.cells << " cells";
}

TEST_F(WeaponBagTest, TheUnlockedGridIsSizedFromItsCells) {
  // Five cells come first and four second, so the grid also has to shrink, from 420 back to 210.
  for (size_t undeployed : {5u, 4u}) {
    WeaponBag::Lists lists = WeaponBag::Sort(*shipped);
    std::vector<WeaponCard*> unlocked = lists.deployed;
    unlocked.insert(unlocked.end(), lists.undeployed.begin(), lists.undeployed.end());
    ASSERT_GE(unlocked.size(), undeployed);
    // The comparison is the reverse of the one in Deploy: the first ones are withdrawn and the
    // rest deployed, with no regard to the limit of eight.
    for (size_t i = 0; i < unlocked.size(); ++i) unlocked[i]->SetIsEquiped(i >= undeployed);
    MenuEquipBag& bag = Bag();
    // On the second pass the bag was already opened with the five-cell lists, so it must sort the
    // weapons again by their new flags.
    bag.Rebuild();
    EXPECT_EQ(Shown(bag.unlockedCells()), undeployed);
    EXPECT_EQ(bag.UnlockParent->sizeDelta(), (engine::Vec2{640.f, WeaponBag::GridHeight(undeployed)})) << undeployed;
  }
  EXPECT_EQ(WeaponBag::GridHeight(5), 420.f);
}

// --- the page's rows ---

TEST_F(WeaponBagTest, SkillRowsUnlockAtLevelsOneThreeAndFive) {
  WeaponCard& pistol = Weapon(20005);
  ASSERT_EQ(pistol.LevelUpProps.size(), UIEquipLvUpInfo::kSkillRows);
  MenuEquipBag& bag = Bag();
  UIEquipLvUpInfo& page = PageOf(*DeployCellOf(bag, pistol));
  // Row n opens at level 1 + 2n. Level 2 therefore still has one open row, level 3 has two and
  // level 5 all three.
  for (int level : {1, 2, 3, 5}) {
    SaveManager::SaveCardLevelUp(pistol.ItemName, level);
    // The stored level changes behind the open page, which shows it only after a refresh.
    page.Refresh();
    for (size_t row = 0; row < UIEquipLvUpInfo::kSkillRows; ++row) {
      engine::Transform& skill = *page.Skills[row];
      const bool open = level >= 1 + 2 * static_cast<int>(row);
      EXPECT_EQ(skill.Find("Locked")->gameObject().activeSelf(), !open) << "level " << level << " row " << row;
      const auto* desc = engine::RectTransform::Find(*skill.Find("Desc"));
      // The left edge of the description moves with the lock: 140 when open, 245 while locked.
      EXPECT_EQ(desc->offsetMin().x, open ? 140.f : 245.f) << "level " << level << " row " << row;
      const std::string text = skill.Find("Desc")->gameObject().GetComponent<engine::Text>()->text();
      EXPECT_EQ(text.find("\r\n"), std::string::npos);
      // Searching backwards from position 0 can match only at the start, so this is a prefix test:
      // row 2 must begin with "Lv5".
      EXPECT_EQ(skill.Find("Locked")->gameObject().GetComponent<engine::Text>()->text().rfind(
                    "Lv" + std::to_string(1 + 2 * row), 0),
                0u);
    }
  }
  // A weapon listing fewer skills than rows: the rows without one are hidden, not read past.
  pistol.LevelUpProps.resize(1);
  page.Refresh();
  EXPECT_TRUE(page.Skills[0]->gameObject().activeSelf());
  EXPECT_FALSE(page.Skills[1]->gameObject().activeSelf());
  EXPECT_FALSE(page.Skills[2]->gameObject().activeSelf());
}

TEST_F(WeaponBagTest, StatRowsFollowTheWeaponClass) {
  static const engine::Name kMaxHp("stat_max_hp"), kHeal("stat_heal"), kDef("stat_def"), kSilver("stat_silver");
  // One weapon for each class, with the label and icon expected in rows 2 and 3.
  struct Case {
    int number;
    UIWeaponInfoItem::WeaponClass type;
    const char* target;
    const char* name2;
    int icon2;
    const char* name3;  // null: row 3 hidden
    int icon3;
  };
  using C = UIWeaponInfoItem::WeaponClass;
  engine::GameObject& host = engine::GameObject::Create("Rows");
  engine::RectTransform::Create("Area", &host.transform());
  for (const Case& c : {Case{20013, C::Healer, "Txt_UIWeaponInfo_Target2", "Txt_UIWeaponInfo_HP", 1, "Txt_UIWeaponInfo_Heal", 2},
                        Case{20015, C::Shield, "Txt_UIWeaponInfo_Target2", "Txt_UIWeaponInfo_HP", 1, "Txt_UIWeaponInfo_Def", 3},
                        Case{20010, C::MoneyMaker, "Txt_UIWeaponInfo_Target2", "Txt_UIWeaponInfo_Money", 5, nullptr, 0},
                        Case{20014, C::Plain, "Txt_UIWeaponInfo_Target1", "Txt_UIWeaponInfo_Attack", 0, "Txt_UIWeaponInfo_Range", 4}}) {
    const WeaponCard& w = Weapon(c.number);
    SCOPED_TRACE(w.ItemName);
    EXPECT_EQ(UIWeaponInfoItem::ClassOf(w), c.type);
    std::vector<UIWeaponInfoItem*> rows;
    // Kind 0 is the target and kind 1 the cooldown, for every class. Kinds 2 and 3 change with the
    // class, so all four rows are built for each weapon.
    for (int kind = 0; kind < 4; ++kind) {
      rows.push_back(&UIWeaponInfoItem::Create(host.transform(), "Row", {0.f, 0.f}, {1.f, 1.f}));
      rows.back()->Init(kind, w);
    }
    EXPECT_EQ(rows[0]->TxtNum->text(), c.target);
    // The table counts in sixtieths of a second: 90 would read "1.5s", and a weapon without the
    // entry gets 60, "1.0s".
    const double cooldown = w.Stats.value("coolDown", 60.0) / 60.0;
    EXPECT_EQ(rows[1]->TxtNum->text(), fmt::format("{:.1f}s", cooldown));
    EXPECT_EQ(rows[2]->TxtName->text(), c.name2);
    EXPECT_EQ(rows[2]->iconIndex, c.icon2);
    // A plain weapon's damage includes what its upgrades add, a money maker shows its silver
    // effect, and healer and shield both show the health effect.
    const int number2 = c.type == C::Plain        ? w.Stats.value("damage", 1) + w.GetUpgradeTotal()
                        : c.type == C::MoneyMaker ? w.SumEffectValue(kSilver)
                                                  : w.SumEffectValue(kMaxHp);
    EXPECT_EQ(rows[2]->TxtNum->text(), std::to_string(number2));
    EXPECT_EQ(rows[3]->gameObject().activeSelf(), c.name3 != nullptr);
    // With no third row expected, name3 is null and must not reach the text comparison below.
    if (!c.name3) continue;
    EXPECT_EQ(rows[3]->TxtName->text(), c.name3);
    EXPECT_EQ(rows[3]->iconIndex, c.icon3);
    // For a plain weapon the range is taken from its stats as it stands, without the upgrade total
    // that was added to the damage.
    const int number3 = c.type == C::Plain ? w.Stats.value("maxRange", 0) : w.SumEffectValue(c.type == C::Healer ? kHeal : kDef);
    EXPECT_EQ(rows[3]->TxtNum->text(), std::to_string(number3));
  }
}

}  // namespace
