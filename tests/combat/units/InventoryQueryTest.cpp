// Weapon slots, equipment admission, backpack level-up sums and neighbour marks, shop
// recommendations, appearance merging and item explosions.
#include <gtest/gtest.h>

#include "data/AppearanceData.h"
#include "data/EquipCard.h"
#include "data/EquipData.h"
#include "tests/combat/units/RunDataFixture.h"

namespace rundata {
namespace {

// Exercises the inventory queries of the local player's run data by setting stats, weapons and
// items directly and then asking for a verdict, a sum or an effect. Backpack queries need pieces
// with neighbours, so this stand-alone shape carries a weapon and a hand-filled list of adjacent
// occupants instead of a real grid. Separate fixtures add helpers for level-up entries and a fixed
// set of cards for shop recommendations. Stats and items accumulate within a test, so later
// expectations often depend on what earlier lines left in place.
class Shape final : public BagShape {
 public:
  explicit Shape(WeaponCard* weapon) : weapon_(weapon) {}
  std::vector<const BagShape*> near;  // occupant of each cell around the shape (null: empty)
  WeaponCard* Weapon() const override { return weapon_; }
  int PlaceBagItem() const override { return 0; }
  std::span<const int> CellIds() const override { return {}; }
  size_t NearCellCount() const override { return near.size(); }
  // The index must be below `NearCellCount`; there is no bounds check. Null is a valid answer and
  // stands for an empty cell.
  const BagShape* NearCellOccupant(size_t i) const override { return near[i]; }

 private:
  WeaponCard* weapon_;
};

using Inventory = RunDataTest;

TEST_F(Inventory, WeaponSlotsCountAllWeaponsAndEachKind) {
  WeaponCard& gun = Weapon(20001, "gun", {}, {}, AttackType::SHOOT);
  WeaponCard& blade = Weapon(20002, "blade", {}, {}, AttackType::SWEEP);
  // Even turns add the blade and odd turns the gun, giving three of each and six weapons in total.
  for (int i = 0; i < 6; ++i) local->AddWeapon(i % 2 ? &gun : &blade, false);
  EXPECT_FALSE(local->HasFreeWeaponSlot(true));
  EXPECT_FALSE(local->HasFreeWeaponSlot(false));

  local->RemoveAllWeapons();
  // Two blades reach this melee limit while other slots remain, so only the query with `true`,
  // which asks for a melee slot, is refused.
  local->SetStat(RunStats::MaxMeleeWeapons, 2);
  local->AddWeapon(&blade, false);
  local->AddWeapon(&blade, false);
  EXPECT_FALSE(local->HasFreeWeaponSlot(true));
  EXPECT_TRUE(local->HasFreeWeaponSlot(false));
}

TEST_F(Inventory, EquipmentAdmissionFollowsSlotsBansAndTiers) {
  auto helmet = std::make_unique<EquipCard>();
  helmet->CardNumber = 30001;
  helmet->EquipType = EquipType::Head;
  // The database stores a raw pointer while the test owns the card, so the entry has to be removed
  // before `helmet` goes out of scope.
  db->AllEquips.push_back(helmet.get());
  Weapon(20003, "axe", {}, {}, AttackType::SWEEP, 2);
  Weapon(20004, "rifle", {}, {}, AttackType::SHOOT, 3);
  EquipData head, axe, rifle;
  head.CardNumber = 30001;
  axe.CardNumber = 20003;
  rifle.CardNumber = 20004;

  // With no weapon slots the helmet is still accepted, because slots restrict weapons only.
  local->SetStat(RunStats::WeaponSlot, 0);
  EXPECT_TRUE(local->CanTakeEquipment(head));
  EXPECT_FALSE(local->CanTakeEquipment(axe));
  local->SetStat(RunStats::WeaponSlot, 6);
  EXPECT_TRUE(local->CanTakeEquipment(axe));
  local->SetStat(RunStats::NoMeleeWeapons, 1);
  EXPECT_FALSE(local->CanTakeEquipment(axe));
  EXPECT_TRUE(local->CanTakeEquipment(rifle));
  // The melee ban is still set, so the tier limits are tested with the rifle, whose tier 3 exceeds
  // this maximum of 2.
  local->SetStat(RunStats::MaxWeaponTier, 2);
  EXPECT_FALSE(local->CanTakeEquipment(rifle));
  // The maximum is raised out of the way so that only the minimum of 4 can refuse the tier 3
  // rifle.
  local->SetStat(RunStats::MaxWeaponTier, 99);
  local->SetStat(RunStats::MinWeaponTier, 4);
  EXPECT_FALSE(local->CanTakeEquipment(rifle));
  db->AllEquips.clear();
}

class Backpack : public RunDataTest {
 protected:
  // For the `near_` keys, `type` is the neighbour's weapon type and `custom` names the stat that
  // is raised. For a plain key, `type` is the weapon's own type and the key itself is the stat.
  EffectDef Entry(std::string_view key, WeaponType type, int value, std::string_view custom = {}) {
    EffectDef d = Def(EffectKind::LevelUpEffect, key, value, {{"WeaponType", std::string(EnumName(type))}});
    if (!custom.empty()) d.CustomKey = engine::Name(custom);
    return d;
  }
  WeaponCard& Of(int number, WeaponType type, WeaponAttackType attack) {
    WeaponCard& w = Weapon(number, std::string(EnumName(type)));
    w.WeaponType = type;
    w.WeaponAttackType = attack;
    return w;
  }
};

TEST_F(Backpack, BagSumsCountEachNeighbourEntryOnce) {
  WeaponCard& sword = Of(20010, WeaponType::Sword, WeaponAttackType::Melee);
  WeaponCard& pistol = Of(20011, WeaponType::Pistol, WeaponAttackType::Range);
  WeaponCard& shield = Of(20012, WeaponType::Shield, WeaponAttackType::Defense);
  local->AddItem(&Prop(100200, {Entry("near_meleeweapon_stat", WeaponType::Pistol, 3, "damage"),
                                Entry("near_meleeweapon_stat", WeaponType::Shield, 1, "crit"),
                                Entry("near_rangeweapon_stat", WeaponType::Sword, 4, "damage"),
                                Entry("damage", WeaponType::Sword, 2), Entry("damage", WeaponType::Shield, 7)}));
  Shape a(&sword), b(&pistol), c(&shield);
  // Each query reads a shape's own list, so touching pieces are entered on both sides. The pistol
  // fills two cells next to the sword to show that repeats are not added twice.
  a.near = {&b, &b, nullptr, &c};
  b.near = {&a};
  c.near = {&a};
  const StatKey damage("damage");
  // The sword gets 3 from the pistol beside it and 2 from its own type's entry; the shield's entry
  // raises crit, so it adds nothing to damage.
  EXPECT_EQ(local->SumBagLevelUpEffect(&a, damage), 3 + 2);  // two cells of the pistol count once
  // The pistol gets 4 from the sword beside it and has no damage entry of its own type.
  EXPECT_EQ(local->SumBagLevelUpEffect(&b, damage), 4);
  EXPECT_EQ(local->SumBagLevelUpEffect(&c, damage), 7);      // no neighbour part for defence
  EXPECT_EQ(local->SumBagLevelUpEffect(nullptr, damage), 0);
  // Asked by card instead of by shape, the sum has no neighbours to look at, leaving only the
  // sword's own 2.
  EXPECT_EQ(local->SumLevelUpEffect(&sword, damage), 2);
  EXPECT_EQ(local->SumLevelUpEffect(nullptr, damage), 0);

  EXPECT_TRUE(local->HasNearBonus(b, a));   // the pistol gives the sword its bonus
  // The giver comes first and the receiver second. The shield's entry is for crit, so the mark is
  // not tied to the damage stat.
  EXPECT_TRUE(local->HasNearBonus(c, a));
  EXPECT_TRUE(local->HasNearBonus(a, b));
  EXPECT_FALSE(local->HasNearBonus(a, c));  // a defence weapon never shows the mark
  // This shape holds the same pistol card as `b` but appears in no neighbour list, so adjacency
  // goes by shape and not by card.
  Shape lone(&pistol);
  EXPECT_FALSE(local->HasNearBonus(lone, a));  // not touching
}

TEST_F(Backpack, TheGreatestEntryWinsAndTheFirstOfEqualOnes) {
  WeaponCard& sword = Of(20020, WeaponType::Sword, WeaponAttackType::Melee);
  local->AddItem(&Prop(100201, {Entry("crit", WeaponType::Sword, 2), Entry("crit", WeaponType::Sword, 4),
                                Entry("crit", WeaponType::Sword, 4), Entry("crit", WeaponType::Pistol, 9)}));
  Shape a(&sword);
  const auto& list = *local->GetList<EffectList<LevelUpEffect>>(RunStats::LevelUpEffect);
  // The pistol's 9 is skipped as the wrong type. Of the sword's 2, 4 and 4, the first 4 wins,
  // which is index 1.
  EXPECT_EQ(local->FindBagLevelUpEffect(&a, StatKey("crit")), list[1].effect);
  // This lookup ignores the values and returns the first entry that matches the type and key, the
  // one worth 2.
  EXPECT_EQ(local->FindLevelUpEffect(&a, StatKey("crit")), list[0].effect);
  EXPECT_EQ(local->FindBagLevelUpEffect(nullptr, StatKey("crit")), nullptr);
}

class Recommend : public RunDataTest {
 protected:
  void SetUp() override {
    RunDataTest::SetUp();
    pistol1 = &Weapon(20001, "pistol", {}, {}, AttackType::SHOOT, 1);
    pistol2 = &Weapon(20002, "pistol", {}, {}, AttackType::SHOOT, 2);
    sword1 = &Weapon(20005, "sword", {}, {}, AttackType::SWEEP, 1);
    sword2 = &Weapon(20006, "sword", {}, {}, AttackType::SWEEP, 2);
    smg = &Weapon(20009, "smg", {}, {}, AttackType::SHOOT, 1);
    bow = &Weapon(20012, "bow", {}, {}, AttackType::SHOOT, 1);
    // Only the tier 1 sword carries recommendation lists. The first entry is not a number and the
    // second has spaces around it, to test how the lists are parsed.
    sword1->RecommendProps = {"oops", " 100300 "};
    sword1->RecommendWeapons = {"20009"};
    sword1->RecommendLevelUps = {"205"};
    harvest = &Prop(100300, {Sum("stat_harvesting", 5)});
    plain = &Prop(100001);
    unlisted = &Prop(100005);
    weak = &LevelUp(205, 1);
    strong = &LevelUp(212, 2);
  }
  WeaponCard *pistol1, *pistol2, *sword1, *sword2, *smg, *bow;
  PropCard *harvest, *plain, *unlisted;
  LevelUpCard *weak, *strong;
};

TEST_F(Recommend, EarlyHarvestingThenLateWeakUpgradesThenNoSlots) {
  // The index counts from 0, so 5 is wave 6, the last one in which harvesting is favoured.
  PlayerRunData::WaveIndex = 5;
  EXPECT_TRUE(local->IsCardRecommended(*harvest));
  EXPECT_FALSE(local->IsCardRecommended(*plain));
  PlayerRunData::WaveIndex = 6;  // wave 7: the later rules decide
  EXPECT_FALSE(local->IsCardRecommended(*harvest));
  // Going back to the first wave would favour harvesting again, so the refusal here comes from the
  // negative gain.
  local->SetStat(RunStats::GainHarvesting, -10);
  PlayerRunData::WaveIndex = 0;
  EXPECT_FALSE(local->IsCardRecommended(*harvest));

  // From here no weapon can be taken. `plain` and `unlisted` are built alike except for their card
  // numbers, so the number decides which one is recommended.
  local->SetStat(RunStats::WeaponSlot, 0);
  EXPECT_TRUE(local->IsCardRecommended(*plain));
  EXPECT_FALSE(local->IsCardRecommended(*unlisted));
  EXPECT_TRUE(local->IsCardRecommended(*strong));
  EXPECT_FALSE(local->IsCardRecommended(*pistol1));
  PlayerRunData::WaveIndex = 12;  // wave 13
  EXPECT_FALSE(local->IsCardRecommended(*weak));
  EXPECT_TRUE(local->IsCardRecommended(*strong));
}

TEST_F(Recommend, TheMostOwnedWeaponNamesDecide) {
  // Wave 9 lies after the early harvesting rule and before the late rule against weak upgrades, so
  // owned weapons decide the outcome.
  PlayerRunData::WaveIndex = 8;
  // Ownership is counted by name across tiers: two pistols and two swords tie for the most, and
  // the single bow falls behind.
  local->AddWeapon(pistol1, false);
  local->AddWeapon(pistol2, false);
  local->AddWeapon(sword1, false);
  local->AddWeapon(sword2, false);
  local->AddWeapon(bow, false);
  EXPECT_TRUE(local->IsCardRecommended(*pistol2));  // both names with two copies are kept
  EXPECT_TRUE(local->IsCardRecommended(*sword2));
  EXPECT_FALSE(local->IsCardRecommended(*bow));     // owned once only
  EXPECT_TRUE(local->IsCardRecommended(*smg));      // named by the sword family's list
  EXPECT_TRUE(local->IsCardRecommended(*harvest));  // " 100300 " parses, "oops" is skipped
  EXPECT_FALSE(local->IsCardRecommended(*plain));
  // Card 205 is in the sword's level-up list and 212 is not, which reverses the preference seen in
  // the late waves.
  EXPECT_TRUE(local->IsCardRecommended(*weak));
  EXPECT_FALSE(local->IsCardRecommended(*strong));
}

TEST_F(Inventory, AppearancesKeepOnePiecePerPositionByPriority) {
  std::vector<AppearanceData> first(2), second(2);
  first[0].Position = "head"; first[0].DisplayPriority = 2;
  first[1].Position = "body"; first[1].DisplayPriority = 5;
  second[0].Position = "head"; second[0].DisplayPriority = 2;  // equal: replaces
  second[1].Position = "body"; second[1].DisplayPriority = 1;  // lower: dropped
  local->AddAppearances(first);
  local->AddAppearances(second);
  ASSERT_EQ(local->Appearances.size(), 2u);
  // The list holds pointers into the caller's vectors, so those must stay in place. Replacing the
  // head removes the old piece and puts the new one at the end: head, body becomes body, new head.
  EXPECT_EQ(local->Appearances[0], &first[1]);
  EXPECT_EQ(local->Appearances[1], &second[0]);
}

TEST_F(Inventory, ItemExplosionsFireAtTheirSummedChance) {
  int fired = 0;
  PlayerRunData::hooks().spawnItemExplosion = [&](PlayerRunData&, const EffectList<ItemExplodingEffect>& list, engine::Vec2) {
    EXPECT_EQ(list.size(), 2u);
    ++fired;
  };
  // Without any matching effect the hook must not be called at all.
  local->TriggerExplodingEffects(RunStats::ExplodeOnConsumable, {});
  EXPECT_EQ(fired, 0);
  EffectDef boom = Def(EffectKind::ItemExplodingEffect, "explode_on_consumable", 0, {{"Chance", 0.1}});
  local->AddItem(&Prop(100400, {boom, boom}));
  // Two chances of 0.1 add up to 0.2, so about 400 of 2000 triggers fire. The bounds of 300 and
  // 500 leave ample room for random variation. One firing passes both effects to the hook in a
  // single call.
  for (int i = 0; i < 2000; ++i) local->TriggerExplodingEffects(RunStats::ExplodeOnConsumable, {});
  EXPECT_GT(fired, 300);
  EXPECT_LT(fired, 500);
  fired = 0;
  local->AddItem(&Prop(100401, {Def(EffectKind::ItemExplodingEffect, "explode_on_hit", 0, {{"Chance", 0.5}}),
                                Def(EffectKind::ItemExplodingEffect, "explode_on_hit", 0, {{"Chance", 0.5}})}));
  // The chances sum to 1, so every trigger must fire. Rolling each 0.5 separately would fire only
  // about 75 times in 100. The list size of 2 also shows that effects under the other key are not
  // mixed in.
  for (int i = 0; i < 100; ++i) local->TriggerExplodingEffects(StatKey("explode_on_hit"), {});
  EXPECT_EQ(fired, 100);
}

}  // namespace
}  // namespace rundata
