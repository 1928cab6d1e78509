// The NPC shop's model on the shipped database: prices (materials or health), the buy rules,
// locks and rerolls with their free rerolls, combining and recycling weapons, the level choices,
// and the panel's part of the run save.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "RunFixture.h"
#include "data/GameSave.h"
#include "data/LevelUpCard.h"
#include "data/PropCard.h"
#include "data/WeaponCard.h"
#include "run/NpcShop.h"

namespace {

using Refusal = NpcShop::Refusal;
using Context = NpcShop::Context;

// Runs one shop against the shipped cards and a run with plenty of materials and no weapons. Tests
// change the run between showing a card and pressing its button, since the shop must judge the run
// as it is at the press.
class NpcShopTest : public runtest::RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    local->SetCharacter(shipped->AllCharacter[0]);
    PlayerRunData::Difficulty = shipped->AllDifficulty[0];
    // The index counts from 0, so this is wave 3, the number the tests pass along with their goods
    // and prices.
    PlayerRunData::WaveIndex = 2;
    local->Materials = 10000;
    local->RemoveAllWeapons();
    // The shop keeps the address of this list. It takes used levels out of it, and sees at once
    // when a test changes it.
    shop.SetPendingLevelUps(&pending);
    // A weapon of the first tier with a next tier, and an item.
    for (WeaponCard* w : shipped->AllWeapon) {
      // The next tier is needed by the combining tests and by the purchase into full slots; being
      // ranged is needed by the row that bars ranged weapons.
      if (w && w->Level() == 1 && w->HigherLevelCard && w->IsRangedWeapon()) {
        weapon = w;
        break;
      }
    }
    ASSERT_NE(weapon, nullptr);
    for (PropCard* p : shipped->AllProp) {
      // A price above 0 lets a purchase show in the materials and leaves room for having too few.
      if (p && p->CardPrice() > 0) {
        prop = p;
        break;
      }
    }
    ASSERT_NE(prop, nullptr);
  }
  void TearDown() override {
    // These values are static and outlive the fixture, so they are put back for the next test.
    PlayerRunData::LoadedFromSave = false;
    PlayerRunData::WaveIndex = 0;
    PlayerRunData::Difficulty = nullptr;
    RunTest::TearDown();
  }
  // The shop NPC open with these goods, the first shown.
  void OpenWith(std::vector<ShopItem> goods) {
    // SetData prepares the shop for the wave before its goods are replaced. SetGoods ends by
    // hiding the panel, so it has to be shown again before the click can select slot 0.
    shop.SetData();
    SetGoods(std::move(goods));
    shop.ShowItems(NPCType::ShopNPC);
    shop.OnItemClicked(0);
  }
  void SetGoods(std::vector<ShopItem> goods) {
    // The goods of a roll are what the item service rolls; a test places its own by locking them
    // and rerolling around them.
    local->LockedShopItems = std::move(goods);
    shop.ShowItems(NPCType::ShopNPC);
    // Pays for the reroll in advance, so the materials end where they began: with 0 held and a
    // price of 5 they go to 5 and back to 0. A row that sets up an empty purse depends on this.
    local->Materials += shop.CurrentRerollPrice();
    ASSERT_EQ(shop.RefreshItems(), Refusal::None);
    // The locks were a means to place the goods. Left in place they would make the goods count as
    // locked in the test itself.
    local->LockedShopItems.clear();
    shop.HideItems();
  }
  // The comparison adds 1 for each weapon that is this very card; a higher tier is another card
  // and is not counted.
  int Count(const WeaponCard* card) const {
    int n = 0;
    for (const WeaponCard* w : local->Weapons) n += w == card;
    return n;
  }
  int ItemCount() const { return static_cast<int>(std::count(local->Items.begin(), local->Items.end(), prop)); }
  // Asks about both kinds of slot, so no slot of either kind stays free. The loop ends because
  // each weapon added takes up a slot.
  void FillWeaponSlots(WeaponCard* with) {
    while (local->HasFreeWeaponSlot(false) || local->HasFreeWeaponSlot(true)) local->AddWeapon(with, false);
  }

  NpcShop shop;
  std::vector<int> pending;
  WeaponCard* weapon = nullptr;
  PropCard* prop = nullptr;
};

TEST_F(NpcShopTest, PricesFollowTheItemServiceAndTheHealthShopTakesFivePercentRoundedUp) {
  // The expected price comes from the item service, so the test holds for whatever price the
  // shipped card has.
  const int base = items->GetItemPrice(3, prop->CardPrice(), true, false);
  EXPECT_EQ(shop.PriceOf(*prop, 3), base);
  EXPECT_FALSE(shop.PaysInHealth());
  local->SetStat("hp_shop", 1);
  EXPECT_TRUE(shop.PaysInHealth());
  // Rounding up keeps a cheap good from costing nothing: a base of 30 gives 1.5 and costs 2
  // health.
  EXPECT_EQ(shop.PriceOf(*prop, 3), static_cast<int>(std::ceil(base * 0.05)));
  EXPECT_EQ(static_cast<int>(std::ceil(37 * 0.05)), 2) << "a good of 37 costs 2 health";
}

// Buying: each row sets the run up, shows its good and presses buy.
TEST_F(NpcShopTest, BuyRules) {
  // setUp changes the run and returns the good to sell; check looks at the run after the purchase
  // was tried.
  struct Row {
    std::string name;
    std::function<CardBase*()> setUp;  // the good
    Refusal expected;
    std::function<void()> check;
  };
  // The lambdas run later, inside the loop, after the run was reset. They work on the fixture by
  // reference, so their changes reach the run that the shop reads.
  const std::vector<Row> rows = {
      {"an item with enough materials", [&] { return prop; }, Refusal::None,
       [&] { EXPECT_EQ(ItemCount(), 1); }},
      {"not enough materials", [&] { local->Materials = 0; return prop; }, Refusal::Gold,
       [&] { EXPECT_EQ(ItemCount(), 0); }},
      {"a weapon into a free slot", [&] { return weapon; }, Refusal::None, [&] { EXPECT_EQ(Count(weapon), 1); }},
      {"slots full, no copy owned", [&] { FillWeaponSlots(weapon->HigherLevelCard); return weapon; },
       Refusal::WeaponRoom, [&] { EXPECT_EQ(Count(weapon), 0); }},
      {"slots full with a copy: one copy of the next tier",
       [&] { FillWeaponSlots(weapon); return weapon; }, Refusal::None,
       [&] {
         // With six slots full of copies, the bought copy and one owned copy become one of the
         // next tier. That leaves 5 + 1 = 6 weapons, so the slots are not exceeded.
         EXPECT_EQ(Count(weapon->HigherLevelCard), 1);
         EXPECT_EQ(Count(weapon), static_cast<int>(local->Weapons.size()) - 1);
       }},
      {"slots full with a copy but the next tier is barred",
       [&] { FillWeaponSlots(weapon); local->SetStat("max_weapon_tier", 1); return weapon; }, Refusal::WeaponRoom, [] {}},
      {"ranged weapons barred", [&] { local->SetStat("no_ranged_weapons", 1); return weapon; }, Refusal::Barred,
       [&] { EXPECT_EQ(Count(weapon), 0); }},
      {"below the lowest tier", [&] { local->SetStat("min_weapon_tier", 2); return weapon; }, Refusal::Barred, [] {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Rows leave stats behind, such as the bar on ranged weapons, which would decide the rows
    // after them.
    local->ResetRun(false);
    local->SetCharacter(shipped->AllCharacter[0]);
    local->RemoveAllWeapons();
    local->Materials = 10000;
    // A new shop has no list of pending levels, so it must be given the list again.
    shop = NpcShop();
    shop.SetPendingLevelUps(&pending);
    CardBase* card = row.setUp();
    // Read after the row's set-up, because a row may empty the purse. OpenWith leaves the amount
    // unchanged, so the difference below comes from the purchase alone.
    const int materials = local->Materials;
    OpenWith({ShopItem(card, 3, false)});
    ASSERT_EQ(shop.SelectedCard(), card);
    // Read while the card is still shown, since a purchase that succeeds closes it.
    const int price = shop.BuyPrice();
    EXPECT_EQ(shop.ShopBuyCard(), row.expected);
    EXPECT_EQ(local->Materials, materials - (row.expected == Refusal::None ? price : 0));
    row.check();
  }
}

TEST_F(NpcShopTest, EveryActionChecksItsRuleAgainWhenPressed) {
  OpenWith({ShopItem(prop, 3, false), ShopItem(weapon, 3, false)});
  // Shown with enough materials, pressed with too few: refused, nothing paid.
  local->Materials = shop.BuyPrice() - 1;
  EXPECT_EQ(shop.ShopBuyCard(), Refusal::Gold);
  EXPECT_EQ(ItemCount(), 0);
  // A good bought cannot be bought again through a card panel left open on it.
  local->Materials = 10000;
  ASSERT_EQ(shop.ShopBuyCard(), Refusal::None);
  shop.ShowCardInfor(prop, 3, Context::Shop, nullptr);
  EXPECT_EQ(shop.ShopBuyCard(), Refusal::Gone);
  shop.HideCardInfor();
  shop.OnItemClicked(0);
  EXPECT_EQ(shop.SelectedCard(), nullptr) << "a bought slot does not open";
  // The price is taken when pressed: the health shop turned on since the card was shown.
  shop.OnItemClicked(1);
  const int materialsPrice = shop.BuyPrice();
  local->SetStat("hp_shop", 1);
  const int before = local->Materials;
  ASSERT_EQ(shop.ShopBuyCard(), Refusal::None);
  EXPECT_EQ(local->Materials, before) << "paid in health, not the " << materialsPrice << " materials shown";

  // Combining a weapon no longer held twice, recycling one no longer held.
  local->AddWeapon(weapon, false);
  shop.ShowCardInfor(weapon, 0, Context::Weapon, nullptr);
  // The weapon bought above and the one just added make two copies. Removing one leaves a single
  // copy while the card stays open, so CombineWeapon has to count again.
  EXPECT_TRUE(shop.CanCombine(*weapon));
  local->RemoveWeapon(weapon);
  EXPECT_EQ(shop.CombineWeapon(), Refusal::Gone);
  local->RemoveAllWeapons();
  const int materials = local->Materials;
  EXPECT_EQ(shop.RecycleCard(), Refusal::Gone);
  EXPECT_EQ(local->Materials, materials);
  // A level choice with no level-up left.
  pending = {4};
  // The choices are rolled here, so the pending level has to be in the list first.
  shop.SetData();
  shop.ShowItems(NPCType::LevelNPC);
  shop.OnItemClicked(0);
  ASSERT_EQ(shop.CardContext(), Context::Upgrade);
  // Empties the list behind the open choice. The shop reads the same list, so the press finds no
  // level left and the run gains no upgrade.
  pending.clear();
  EXPECT_EQ(shop.SelectUpgradeCard(), Refusal::NoLevelUp);
  EXPECT_TRUE(local->Upgrades.empty());
}

TEST_F(NpcShopTest, CombineAndRecycle) {
  // maxTier is the highest tier the run allows: 99 leaves the next tier open, 1 bars it.
  struct Row {
    const char* name;
    int copies;
    int maxTier;
    bool combines;
  };
  for (const Row& row : {Row{"two copies", 2, 99, true}, Row{"one copy", 1, 99, false},
                         Row{"next tier barred", 2, 1, false}}) {
    SCOPED_TRACE(row.name);
    // Drops the next-tier weapon that the row before may have made, so both counts start at 0.
    local->RemoveAllWeapons();
    local->SetStat("max_weapon_tier", row.maxTier);
    for (int i = 0; i < row.copies; ++i) local->AddWeapon(weapon, false);
    shop.ShowCardInfor(weapon, 0, Context::Weapon, nullptr);
    EXPECT_EQ(shop.CanCombine(*weapon), row.combines);
    // A missing copy and a barred tier are refused with the same answer, and both leave the
    // weapons as they were.
    EXPECT_EQ(shop.CombineWeapon(), row.combines ? Refusal::None : Refusal::Gone);
    EXPECT_EQ(Count(weapon->HigherLevelCard), row.combines ? 1 : 0);
    EXPECT_EQ(Count(weapon), row.combines ? 0 : row.copies);
  }
  // Recycling gives the recycle value once and takes the weapon.
  local->RemoveAllWeapons();
  local->AddWeapon(weapon, false);
  shop.ShowCardInfor(weapon, 0, Context::Weapon, nullptr);
  const int value = shop.RecycleValue(*weapon);
  // The value follows the current wave, index 2 + 1 = 3, and not the 0 that was given when the
  // card was shown.
  EXPECT_EQ(value, items->GetRecycleValue(PlayerRunData::WaveIndex + 1, weapon->CardPrice(), true, true));
  const int materials = local->Materials;
  EXPECT_EQ(shop.RecycleCard(), Refusal::None);
  EXPECT_EQ(local->Materials, materials + value);
  EXPECT_EQ(Count(weapon), 0);
  // Closing the card is what keeps a second press from paying the value twice.
  EXPECT_EQ(shop.RecycleCard(), Refusal::NotShown) << "the card panel closed";
  EXPECT_EQ(local->Materials, materials + value);
  // A box that is not there gives nothing.
  shop.ShowCardInfor(prop, 0, Context::Box, nullptr);
  EXPECT_EQ(shop.RecycleCard(), Refusal::Gone);
  EXPECT_EQ(shop.OnBoxItemSelect(), Refusal::Gone);
  EXPECT_EQ(ItemCount(), 0);
}

TEST_F(NpcShopTest, LocksSurviveRerollsAndFourLocksRefuseTheReroll) {
  shop.SetData();
  shop.ShowItems(NPCType::ShopNPC);
  ASSERT_EQ(shop.Goods().size(), 4u);
  for (int i = 0; i < 3; ++i) {
    // The lock acts on the selected good, so the slot is clicked first. Three locks leave one slot
    // for the reroll to fill.
    shop.OnItemClicked(i);
    ASSERT_EQ(shop.UpdateLockState(), Refusal::None);
  }
  ASSERT_EQ(local->LockedShopItems.size(), 3u);
  // A copy, because the reroll replaces the list it is compared with.
  const std::vector<ShopItem> before = shop.Goods();
  ASSERT_EQ(shop.RefreshItems(), Refusal::None);
  ASSERT_EQ(shop.Goods().size(), 4u);
  // Locked goods keep their slots as well as their cards. The fourth slot is not compared, since a
  // roll may bring the same card again.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(shop.Goods()[static_cast<size_t>(i)].Card, before[static_cast<size_t>(i)].Card);
  // Unlocking takes the good off the run's locked goods.
  shop.OnItemClicked(0);
  // The same call locks and unlocks: slot 0 was locked above, so this press frees it and leaves
  // two.
  ASSERT_EQ(shop.UpdateLockState(), Refusal::None);
  EXPECT_EQ(local->LockedShopItems.size(), 2u);
  EXPECT_FALSE(shop.IsLocked(*before[0].Card));
  // Four locked: refused, nothing spent.
  for (int i : {0, 3}) {
    // Slot 0 is locked a second time and slot 3 for the first: 2 + 2 = 4 locks, one for each good.
    shop.OnItemClicked(i);
    ASSERT_EQ(shop.UpdateLockState(), Refusal::None);
  }
  ASSERT_EQ(local->LockedShopItems.size(), 4u);
  const int materials = local->Materials;
  EXPECT_EQ(shop.RefreshItems(), Refusal::AllLocked);
  EXPECT_STREQ(NpcShop::TipKey(Refusal::AllLocked), "Txt_Warehouse_LockTip");
  EXPECT_EQ(local->Materials, materials);
  // A lock needs a good shown in the shop.
  shop.ShowCardInfor(prop, 0, Context::Weapon, nullptr);
  EXPECT_EQ(shop.UpdateLockState(), Refusal::NotShown);
}

TEST_F(NpcShopTest, FreeRerollsComeFirstThenPricesClimb) {
  // Set before SetData, which takes the number of free rerolls for the wave from the run.
  local->SetStat("free_rerolls", 2);
  shop.SetData();
  // Read before a reroll is made: it is the price that the first paid reroll, the third one here,
  // has to cost.
  const int paid = shop.LastRerollPrice();
  shop.ShowItems(NPCType::ShopNPC);
  std::vector<int> prices;
  for (int i = 0; i < 4; ++i) {
    prices.push_back(shop.CurrentRerollPrice());
    const int materials = local->Materials;
    ASSERT_EQ(shop.RefreshItems(), Refusal::None);
    // Holds for the free rerolls too, where the price shown is 0 and the materials stay the same.
    EXPECT_EQ(local->Materials, materials - prices.back());
  }
  EXPECT_EQ(prices[0], 0);
  EXPECT_EQ(prices[1], 0);
  EXPECT_EQ(prices[2], paid);
  EXPECT_GT(prices[3], prices[2]);
  // Not enough materials: refused with the gold tip.
  local->Materials = shop.CurrentRerollPrice() - 1;
  EXPECT_EQ(shop.RefreshItems(), Refusal::Gold);
}

TEST_F(NpcShopTest, BuyingTheLastGoodMakesTheNextRerollFree) {
  OpenWith({ShopItem(prop, 3, false)});
  shop.ShowItems(NPCType::ShopNPC);
  // One good was placed and the others are whatever was rolled, so the loop has to be able to buy
  // both items and weapons.
  for (size_t i = 0; i < shop.Goods().size(); ++i) {
    shop.OnItemClicked(static_cast<int>(i));
    // A rolled weapon needs a free slot, or the purchase would be refused for want of room and the
    // shop not emptied.
    if (shop.SelectedCard()->AsWeapon()) local->SetStat("weapon_slot", 99);
    ASSERT_EQ(shop.ShopBuyCard(), Refusal::None) << i;
  }
  EXPECT_EQ(shop.CurrentRerollPrice(), 0);
  const int materials = local->Materials;
  ASSERT_EQ(shop.RefreshItems(), Refusal::None);
  EXPECT_EQ(local->Materials, materials);
  // The free reroll is used up by the first one; the goods it brought have a price on their reroll
  // again.
  EXPECT_GT(shop.CurrentRerollPrice(), 0);
}

TEST_F(NpcShopTest, LevelChoicesOnePerPendingLevel) {
  pending = {3, 4};
  shop.SetData();
  shop.ShowItems(NPCType::LevelNPC);
  for (LevelUpCard* card : shop.LevelChoices()) EXPECT_NE(card, nullptr);
  // The reroll rolls new choices and climbs.
  const int price = shop.CurrentRerollPrice();
  ASSERT_EQ(shop.RefreshItems(), Refusal::None);
  EXPECT_GT(shop.CurrentRerollPrice(), price);
  shop.OnItemClicked(2);
  // Remembered before the choice is taken, because taking it puts new choices on offer for the
  // level that is left.
  LevelUpCard* taken = shop.LevelChoices()[2];
  ASSERT_EQ(shop.SelectUpgradeCard(), Refusal::None);
  // Levels are used from the front: of 3 and 4, the 3 is gone.
  EXPECT_EQ(pending, std::vector<int>{4});
  ASSERT_EQ(local->Upgrades.size(), 1u);
  EXPECT_EQ(local->Upgrades[0], taken);
  // A card not among the choices on offer is not taken.
  shop.ShowCardInfor(taken, 0, Context::Upgrade, nullptr);
  // The new roll may offer the same card again, and then taking it is allowed. The refusal is
  // checked just when the card is not on offer.
  if (std::find(shop.LevelChoices().begin(), shop.LevelChoices().end(), taken) == shop.LevelChoices().end()) {
    EXPECT_EQ(shop.SelectUpgradeCard(), Refusal::Gone);
  }
  shop.OnItemClicked(0);
  ASSERT_EQ(shop.SelectUpgradeCard(), Refusal::None);
  EXPECT_TRUE(pending.empty());
  // With no level left there is nothing to choose, so the reroll is refused as well.
  EXPECT_EQ(shop.RefreshItems(), Refusal::NoLevelUp);
}

TEST_F(NpcShopTest, TheSaveKeepsPricesGoodsAndChoicesSoARestoreDoesNotRerollForFree) {
  pending = {5};
  local->SetStat("free_rerolls", 1);
  shop.SetData();
  shop.ShowItems(NPCType::ShopNPC);
  ASSERT_EQ(shop.RefreshItems(), Refusal::None);  // the free one
  ASSERT_EQ(shop.RefreshItems(), Refusal::None);  // a paid one
  // A bought good makes the saved shop differ from a full one: the restore has to leave it out.
  // The extra slots below cover the case that slot 1 rolled a weapon.
  shop.OnItemClicked(1);
  local->SetStat("weapon_slot", 99);
  ASSERT_EQ(shop.ShopBuyCard(), Refusal::None);
  GameSave save;
  shop.SaveTo(save);
  EXPECT_GT(save.ShopRerollPrice, 0);
  EXPECT_GT(save.LastRerollPrice, 0);

  // The save and the flag together make SetData restore the panel instead of rolling it, so both
  // are set before the call.
  local->Save = std::make_shared<GameSave>(save);
  PlayerRunData::LoadedFromSave = true;
  NpcShop restored;
  restored.SetPendingLevelUps(&pending);
  restored.SetData();
  EXPECT_EQ(restored.ShopRerollPrice(), shop.ShopRerollPrice());
  EXPECT_EQ(restored.UpgradeRerollPrice(), shop.UpgradeRerollPrice());
  EXPECT_EQ(restored.LastRerollPrice(), shop.LastRerollPrice());
  EXPECT_EQ(restored.FreeRerolls(), shop.FreeRerolls());
  EXPECT_EQ(restored.InitialFreeRerolls(), shop.InitialFreeRerolls());
  EXPECT_EQ(restored.LevelChoices(), shop.LevelChoices());
  std::vector<CardBase*> left, back;
  for (const ShopItem& g : shop.Goods())
    if (!g.IsBought) left.push_back(g.Card);
  for (const ShopItem& g : restored.Goods()) back.push_back(g.Card);
  // Compares cards and order. With one of the four goods bought, three come back.
  EXPECT_EQ(back, left);

  // A save from before the panel kept its state, or with a damaged choice: rolled anew.
  for (int damage = 0; damage < 2; ++damage) {
    GameSave old = save;
    // Damage 0 clears the three prices that a saved panel has above 0; damage 1 names a level card
    // far outside the list. Either one makes the whole panel state unusable.
    if (damage == 0) old.ShopRerollPrice = old.UpgradeRerollPrice = old.LastRerollPrice = 0;
    else old.UpgradeCards[1] = 100000;
    NpcShop fresh;
    fresh.SetPendingLevelUps(&pending);
    EXPECT_FALSE(fresh.RestoreFromSave(old)) << damage;
    local->Save = std::make_shared<GameSave>(old);
    fresh.SetData();
    // Four goods show a fresh roll, since restoring this save would bring back the three unbought
    // ones.
    EXPECT_EQ(fresh.Goods().size(), 4u) << damage;
    EXPECT_GT(fresh.LastRerollPrice(), 0) << damage;
    for (LevelUpCard* card : fresh.LevelChoices()) EXPECT_NE(card, nullptr) << damage;
  }
}

}  // namespace
