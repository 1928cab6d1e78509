// The equipment rules for one character: prices by tier and level, equipping and taking off with
// the exact stat changes on the run state, upgrades of worn and unworn pieces, single and bulk
// recycling (each one write, nothing lost or doubled through a restart), filling the empty slots,
// taking everything off, the full-slots mission and the stable order of the lists.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "combat/units/EquipRules.h"
#include "data/LocalPrefs.h"
#include "framework/StatKey.h"
#include "meta/EquipmentBench.h"
#include "tests/meta/CharacterFixture.h"

namespace {

using charactertest::CharacterTest;
using charactertest::CountingStore;
using charactertest::Mission;
using Piece = std::shared_ptr<EquipData>;
using Result = EquipmentBench::Result;

constexpr int kHero = 1002;
constexpr int kCap = 30002;        // Head, tier 1
// It shares the Head slot with kCap but has a higher tier, and the tests for replacing, filling
// and comparing pieces rest on that gap. Another card put here must keep both the slot and the
// higher tier.
constexpr int kCrownHelm = 30017;  // Head, tier 4
constexpr int kBoots = 30009;      // Legs, tier 2
constexpr int kShirt = 30003;      // Body, tier 1
constexpr int kRing = 30001;       // Ring, tier 1
constexpr int kWristband = 30005;  // Arm, tier 1
constexpr int kLegs = 30004;       // Legs, tier 1

// Checks EquipmentBench on two sides at once: the profile tells which pieces exist and are worn,
// and the run state `local` shows the stats they add. Most tests read a stat first, act through
// the bench, and compare the difference.
class EquipmentBenchTest : public CharacterTest {
 protected:
  void SetUp() override {
    CharacterTest::SetUp();
    LocalPrefs::Instance().SetCurCharacterId(kHero);
  }
  // Builds a new bench at each call, so nothing is carried from one step to the next except
  // through the profile and `local`.
  EquipmentBench Bench() { return EquipmentBench(kHero, local); }
  // An owned piece of the card at a level, with one line of harvesting (no equipment card lists
  // harvesting, so the line and its level bonus are all a worn piece adds to it).
  // `key` names another line (luck grows with the level; harvesting does not).
  Piece Make(int card, int level = 0, int harvesting = 4, const char* key = "stat_harvesting") {
    // Level and extra line are in place before InitEffect runs, and the save comes last, so that a
    // later Restart finds the finished piece on disk.
    Piece piece = Saves().CreateEquip(CardNumbered(card));
    piece->Level = level;
    piece->ExtraEffects = {{key, harvesting}};
    piece->InitEffect();
    EXPECT_TRUE(Saves().Save());
    return piece;
  }
  // Unlike Make, this adds no extra line and makes no save of its own. `at(0)` throws if the tier
  // has no weapon, where plain indexing would be undefined.
  Piece Weapon(int tier) {
    const WeaponCard* card = shipped->GetWeaponsOfRarity(tier, false).at(0);
    return Saves().CreateEquip(*card);
  }
  int Harvesting() const { return local->GetInt(StatKey("stat_harvesting")); }
  int Luck() const { return local->GetInt(StatKey("stat_luck")); }
  // The bonus of the piece's first effect at a given level, cut toward zero to a whole number.
  // Cutting happens on the total and not per level: a growth of 0.4 a level would give 0, 0 and 1
  // at levels 1, 2 and 3.
  static int Bonus(const EquipData& piece, int level) {
    return static_cast<int>(std::trunc(EquipRules::GetLevelUpProp(piece, *piece.Effects.at(0), level)));
  }
  // Searches by Id, so it also answers for a piece that has left the profile while the test still
  // holds its pointer.
  bool OwnedId(int id) const {
    for (const Piece& p : SaveManager::Instance()->state.EquipDatas)
      if (p->Id == id) return true;
    return false;
  }
};

TEST_F(EquipmentBenchTest, PricesFollowTheTierAndLevelAndRecyclingRefundsEveryUpgrade) {
  // `upgrade` is the price of the next level only, while `recycle` is the tier's own value plus
  // the price of each level already bought. Tier 1 doubles from 50, so ten levels add up to 50 *
  // 1023 = 51150.
  struct Case {
    const char* what;
    int card, level, upgrade;
    int64_t recycle;
  };
  for (const Case c : {Case{"tier 2 at level 3", kBoots, 3, 800, 100 + 200 + 400 + 100},
                       Case{"new tier 4", kCrownHelm, 0, 500, 10000}, Case{"new tier 1", kCap, 0, 50, 50},
                       Case{"tier 1 at the top", kCap, 10, 0, 51150 + 50}}) {
    // This piece is not in the profile: both price functions are static and are given just its
    // card and level here.
    EquipData piece;
    piece.CardNumber = c.card;
    piece.Level = c.level;
    EXPECT_EQ(EquipmentBench::UpgradePrice(piece), c.upgrade) << c.what;
    EXPECT_EQ(EquipmentBench::RecycleValue(piece), c.recycle) << c.what;
  }
  // Entries the configuration gives as zero or below are refused, not paid or refunded.
  ClientStaticConfig config = Config();
  // Costs lie in runs of ten per tier, so 10 + 1 is tier 2 going from level 1 to level 2. Recycle
  // prices have one entry per tier, so index 3 is tier 4.
  config.WeaponLevelUpCost[10 + 1] = 0;
  config.RecyclePrice[3] = -1;
  ClientStaticConfig::SetInstance(config);
  EquipData boots;
  boots.CardNumber = kBoots;
  boots.Level = 1;
  EXPECT_EQ(EquipmentBench::UpgradePrice(boots), 0);
  // Level 3 sums the entries 10, 11 and 12, and entry 11 is now 0. One bad price on the way spoils
  // the whole value, which is reported as -1 and not as a smaller sum.
  boots.Level = 3;
  EXPECT_EQ(EquipmentBench::RecycleValue(boots), -1) << "an upgrade price of 0 on its way";
  EquipData helm;
  helm.CardNumber = kCrownHelm;
  EXPECT_EQ(EquipmentBench::RecycleValue(helm), -1);

  const Piece owned = Make(kBoots, 1);
  // Far more gold than an upgrade could need here, so the refusal below comes from the missing
  // price and not from an empty purse.
  SetGold(100000);
  EXPECT_EQ(Bench().Upgrade(owned), Result::NoPrice);
  const Piece crown = Make(kCrownHelm);
  EXPECT_EQ(Bench().Recycle(crown), Result::NoPrice);
  EXPECT_EQ(Profile().GoldsNumber, 100000);
  EXPECT_EQ(owned->Level, 1);
  EXPECT_TRUE(OwnedId(crown->Id));
}

TEST_F(EquipmentBenchTest, EquippingPutsExactlyThePiecesLinesOnTheRunAndTheOldPieceComesOff) {
  const int base = Harvesting();
  const Piece first = Make(kCap, 0, 4);
  // The two pieces carry different amounts, 4 and 9, so the checks can tell a swap (base + 9) from
  // a sum (base + 13) and from a swap that did not happen (base + 4).
  const Piece second = Make(kCrownHelm, 0, 9);
  ASSERT_EQ(Bench().Equip(first), Result::Done);
  EXPECT_EQ(Harvesting(), base + 4);
  EXPECT_EQ(Bench().Slot(EquipType::Head), first);
  EXPECT_TRUE(first->IsEquip);

  ASSERT_EQ(Bench().Equip(second), Result::Done);
  EXPECT_EQ(Harvesting(), base + 9) << "the old piece's line came off first";
  EXPECT_FALSE(first->IsEquip);
  EXPECT_EQ(EquipmentBench::Unworn(true), std::vector<Piece>{first}) << "the old piece is in the owned list again";
  EXPECT_EQ(Bench().Equip(second), Result::Refused) << "a worn piece is not equipped twice";
  EXPECT_EQ(Harvesting(), base + 9);

  ASSERT_EQ(Bench().Unequip(second), Result::Done);
  EXPECT_EQ(Harvesting(), base);
  EXPECT_EQ(Bench().Unequip(second), Result::NotOwned) << "a piece not in the slot is not taken off again";
  EXPECT_EQ(Harvesting(), base);
  EXPECT_EQ(SaveManager::GetEquipWeaponId(kHero, EquipType::Head), 0);

  ASSERT_EQ(Bench().Equip(first), Result::Done);
  Restart();
  // Checks after a restart go by Id, since `first` and `second` were obtained from the profile as
  // it stood before the restart.
  EXPECT_EQ(SaveManager::GetEquipWeaponId(kHero, EquipType::Head), first->Id);
  ASSERT_EQ(Profile().EquipDatas.size(), 2u);
  EXPECT_TRUE(Saves().GetEquipData(first->Id)->IsEquip);
  EXPECT_FALSE(Saves().GetEquipData(second->Id)->IsEquip);
}

TEST_F(EquipmentBenchTest, UpgradingAWornPieceMovesTheRunByItsLevelBonusAndAnUnwornOneLeavesItAlone) {
  const int base = Luck();
  const Piece worn = Make(kCap, 0, 4, "stat_luck");
  const Piece spare = Make(kCap, 0, 4, "stat_luck");
  ASSERT_EQ(Bench().Equip(worn), Result::Done);
  // The first five prices take 1550 for the worn piece, and the last 50 pays for the spare's first
  // level. Nothing is left for the spare's second, which costs 100.
  SetGold(50 + 100 + 200 + 400 + 800 + 50);
  int changed = 0;
  for (int level = 0; level < 5; ++level) {
    const int before = Luck();
    ASSERT_EQ(Bench().Upgrade(worn), Result::Done) << "from level " << level;
    EXPECT_EQ(worn->Level, level + 1);
    // The run has to move by the difference of two cut totals. That difference can be 0 for a
    // single level, which is why `changed` counts the levels where the stat really moved.
    EXPECT_EQ(Luck() - before, Bonus(*worn, level + 1) - Bonus(*worn, level)) << "from level " << level;
    if (Luck() != before) ++changed;
  }
  EXPECT_GT(changed, 0) << "the bonus must grow somewhere on the way, or this proves nothing";
  EXPECT_EQ(Luck(), base + 4 + Bonus(*worn, 5));
  EXPECT_EQ(Profile().GoldsNumber, 50);

  const int before = Luck();
  ASSERT_EQ(Bench().Upgrade(spare), Result::Done);
  EXPECT_EQ(Luck(), before) << "an unworn piece changes no stat";
  EXPECT_EQ(Profile().GoldsNumber, 0);
  EXPECT_EQ(Bench().Upgrade(spare), Result::NoGolds);
  EXPECT_EQ(spare->Level, 1);
  // Five upgrades of the worn piece and one of the spare. The attempt refused for lack of gold
  // reports no mission.
  EXPECT_EQ(missions, std::vector<Mission>(6, Mission{EquipmentBench::kUpgradeMission, 1, 0, 0}));

  // The level is set by hand to reach the cap without paying for it, and put back to 5 before the
  // save, so that the restart below reads the level that was really bought.
  worn->Level = 10;
  SetGold(1000000);
  EXPECT_EQ(Bench().Upgrade(worn), Result::MaxLevel);
  EXPECT_EQ(Profile().GoldsNumber, 1000000);
  worn->Level = 5;
  ASSERT_TRUE(Saves().Save());

  Restart();
  EXPECT_EQ(Saves().GetEquipData(worn->Id)->Level, 5);
  EXPECT_EQ(Saves().GetEquipData(spare->Id)->Level, 1);
}

TEST_F(EquipmentBenchTest, RecyclingAWornPieceGivesItsValueAndFreesTheSlotInOneWrite) {
  const int base = Harvesting();
  const Piece piece = Make(kBoots, 3, 4);
  ASSERT_EQ(Bench().Equip(piece), Result::Done);
  SetGold(5);
  // Making and equipping the piece may have written already, so the count is compared with this
  // starting point.
  const int writes = CountingStore::profileWrites;
  ASSERT_EQ(Bench().Recycle(piece), Result::Done);
  EXPECT_EQ(CountingStore::profileWrites - writes, 1) << "the piece, the gold and the slot go in one write";
  EXPECT_EQ(Profile().GoldsNumber, 5 + 800);
  EXPECT_FALSE(OwnedId(piece->Id));
  EXPECT_EQ(Harvesting(), base);
  EXPECT_EQ(Bench().Slot(EquipType::Legs), nullptr);
  // The shared pointer keeps the object alive after the profile dropped it, so the same piece can
  // be offered again. The answer must come from ownership, not from the object itself.
  EXPECT_EQ(Bench().Recycle(piece), Result::NotOwned) << "a piece is recycled once";
  EXPECT_EQ(Profile().GoldsNumber, 805);

  Restart();
  EXPECT_EQ(Profile().GoldsNumber, 805);
  EXPECT_FALSE(OwnedId(piece->Id));
  EXPECT_EQ(SaveManager::GetEquipWeaponId(kHero, EquipType::Legs), 0);
}

TEST_F(EquipmentBenchTest, ARecycleTheStoreRefusesKeepsThePieceAndTheGoldTogether) {
  const int base = Harvesting();
  const Piece piece = Make(kBoots, 3, 4);
  ASSERT_EQ(Bench().Equip(piece), Result::Done);
  const int worn = Harvesting();
  EXPECT_EQ(worn, base + 4 + Bonus(*piece, 3));
  const Piece spare = Make(kCap);
  SetGold(5);
  CountingStore::refuse = true;  // the game dies in the write: nothing of it is stored
  EXPECT_EQ(Bench().Recycle(piece), Result::NotSaved);
  EXPECT_EQ(Bench().BulkRecycle({spare}), 0);
  // The store has to accept writes again before the restart. The checks that follow look first at
  // the memory, then at what the disk holds, and both must show the state before the attempt.
  CountingStore::refuse = false;
  EXPECT_EQ(Profile().GoldsNumber, 5);
  EXPECT_TRUE(OwnedId(piece->Id));
  EXPECT_TRUE(OwnedId(spare->Id));
  EXPECT_EQ(Bench().Slot(EquipType::Legs), piece);
  EXPECT_EQ(Harvesting(), worn);

  Restart();
  EXPECT_EQ(Profile().GoldsNumber, 5);
  EXPECT_EQ(Profile().EquipDatas.size(), 2u);
  EXPECT_EQ(SaveManager::GetEquipWeaponId(kHero, EquipType::Legs), piece->Id);
}

TEST_F(EquipmentBenchTest, BulkRecyclingTakesOnlyUnwornPiecesAndSavesOnce) {
  const Piece worn = Make(kShirt);
  ASSERT_EQ(Bench().Equip(worn), Result::Done);
  const Piece a = Make(kBoots, 3);   // 800
  const Piece b = Make(kCrownHelm);  // 10000
  const Piece c = Make(kCap, 1);     // 50 + 50
  const std::vector<Piece> list = EquipmentBench::Unworn(false);
  EXPECT_EQ(list, (std::vector<Piece>{c, a, b})) << "the bulk list: lowest tier first, no worn piece";
  SetGold(0);
  const int writes = CountingStore::profileWrites;
  // Of five entries, `worn` is skipped for being equipped and the second `a` because it is already
  // gone, which leaves 800 + 10000 + 100 gold.
  EXPECT_EQ(Bench().BulkRecycle({a, b, c, worn, a}), 3) << "the worn piece and the repeat are skipped";
  EXPECT_EQ(CountingStore::profileWrites - writes, 1);
  EXPECT_EQ(Profile().GoldsNumber, 800 + 10000 + 100);
  EXPECT_EQ(Profile().EquipDatas, std::vector<Piece>{worn});
  EXPECT_EQ(Bench().Slot(EquipType::Body), worn) << "bulk recycling never touches the slots";
  EXPECT_EQ(Bench().BulkRecycle({a}), 0);

  Restart();
  EXPECT_EQ(Profile().GoldsNumber, 10900);
  ASSERT_EQ(Profile().EquipDatas.size(), 1u);
  EXPECT_EQ(Profile().EquipDatas[0]->Id, worn->Id);
}

TEST_F(EquipmentBenchTest, AutoFillTakesTheBestPieceForEachEmptySlotButNeverTheWeapon) {
  const Piece weapon = Weapon(1);
  const Piece cap = Make(kCap);
  const Piece crown = Make(kCrownHelm);
  const Piece shirt = Make(kShirt);
  const Piece legs = Make(kLegs);
  const Piece ring = Make(kRing);
  const Piece arm = Make(kWristband);
  // Taken after all pieces are made and before any is worn. Five filled slots with a line of 4
  // each must then add exactly 20.
  const int base = Harvesting();
  EXPECT_EQ(Bench().AutoFill(), 5);
  EXPECT_EQ(Bench().Slot(EquipType::Weapon), nullptr);
  EXPECT_EQ(Bench().Slot(EquipType::Head), crown);
  EXPECT_FALSE(cap->IsEquip);
  EXPECT_EQ(Harvesting(), base + 5 * 4);
  EXPECT_TRUE(missions.empty()) << "five of six slots are not all";
  EXPECT_EQ(Bench().AutoFill(), 0) << "nothing left to fill";

  const int beforeWeapon = Harvesting();
  ASSERT_EQ(Bench().Equip(weapon), Result::Done);
  // The weapon is an ordinary shipped card, so what it adds to harvesting is measured here and not
  // assumed to be 0.
  const int weaponAdds = Harvesting() - beforeWeapon;
  EXPECT_EQ(local->EquippedWeapon, weapon);
  EXPECT_EQ(missions, (std::vector<Mission>{Mission{EquipmentBench::kFullSlotsMission, 1, 0, 0}}));
  // Equip accepts a lower tier over a higher one: the cap replaces the crown. Picking the best
  // piece is AutoFill's work.
  ASSERT_EQ(Bench().Equip(cap), Result::Done);
  EXPECT_EQ(missions.size(), 2u) << "each equip that leaves all six filled reports it";

  EXPECT_EQ(Bench().TakeOffAll(), 5);
  EXPECT_EQ(Bench().Slot(EquipType::Weapon), weapon) << "the weapon stays on";
  EXPECT_EQ(Harvesting(), base + weaponAdds);
  EXPECT_EQ(Bench().TakeOffAll(), 0);

  Restart();
  EXPECT_EQ(SaveManager::GetEquipWeaponId(kHero, EquipType::Weapon), weapon->Id);
  for (EquipType slot : {EquipType::Head, EquipType::Body, EquipType::Legs, EquipType::Ring, EquipType::Arm})
    EXPECT_EQ(SaveManager::GetEquipWeaponId(kHero, slot), 0);
}

TEST_F(EquipmentBenchTest, TheOwnedListSortsByTierThenSlotThenCardAndKeepsTheProfilesOrderForEquals) {
  // The three caps differ only in level (3, 0, 7) and are made in that order, so a sort that
  // looked at the level or was not stable would move them.
  const Piece capA = Make(kCap, 3);
  const Piece boots = Make(kBoots);
  const Piece capB = Make(kCap, 0);
  const Piece shirt = Make(kShirt);
  const Piece capC = Make(kCap, 7);
  const Piece crown = Make(kCrownHelm);
  EXPECT_EQ(EquipmentBench::Unworn(true), (std::vector<Piece>{crown, boots, capA, capB, capC, shirt}));
  // Only the tier order turns round. Within tier 1 the caps still come before the shirt, so this
  // list is not the reverse of the one above.
  EXPECT_EQ(EquipmentBench::Unworn(false), (std::vector<Piece>{capA, capB, capC, shirt, boots, crown}));
}

TEST_F(EquipmentBenchTest, APieceIsBetterForAnEmptySlotOrOverALowerTier) {
  const Piece cap = Make(kCap);
  const Piece crown = Make(kCrownHelm);
  EXPECT_TRUE(Bench().IsBetter(*cap)) << "the slot is empty";
  ASSERT_EQ(Bench().Equip(cap), Result::Done);
  EXPECT_TRUE(Bench().IsBetter(*crown)) << "a higher tier than the worn piece";
  ASSERT_EQ(Bench().Equip(crown), Result::Done);
  EXPECT_FALSE(Bench().IsBetter(*cap));
}

}  // namespace
