// Applying and removing cards: symmetry under interleaved changes, per-owner state of shared
// effects, a weapon's extra maximum health, set bonuses and per-weapon bonuses as weapons come
// and go, and the card-changed events.
#include <gtest/gtest.h>

#include "combat/units/SpecialEffects.h"
#include "combat/units/StatEffects.h"
#include "data/SuitCardEffect.h"
#include "tests/combat/units/RunDataFixture.h"

namespace rundata {
namespace {

using CardApply = RunDataTest;

// Checks that taking a card off undoes exactly what putting it on did. Cards are added and removed
// on two players, local and other, and stats are read back through Int, which looks at local
// unless told otherwise. Each application has to remember its own effect, because other cards,
// gains or copies may change the stat before removal. Weapon changes also refresh set and
// per-weapon bonuses on top of the card's own effects. Here the pistol gives 2 armour and -3 luck,
// and its removal leaves just the 5 and 10 that came from elsewhere.
TEST_F(CardApply, RemovingAWeaponTakesOffItsSumsWhateverCameBetween) {
  WeaponCard& pistol = Weapon(20001, "pistol", {Sum("stat_armor", 2), Sum("stat_luck", -3)});
  local->AddWeapon(&pistol, false);
  local->AddItem(&Prop(100001, {Sum("stat_armor", 5)}));
  local->AddStat(RunStats::Luck, 10);
  local->RemoveWeapon(&pistol);
  EXPECT_EQ(Int("stat_armor"), 5);
  EXPECT_EQ(Int("stat_luck"), 10);
  EXPECT_TRUE(local->Weapons.empty());
}

// Mend: the value a replace overwrote used to live on the shared effect, so a second copy (or a
// second player) overwrote the first one's memory and removal restored the wrong value.
TEST_F(CardApply, ReplaceRestoresWhatEachApplicationReplaced) {
  // A replace overwrites the stat, so undoing it needs the old value. The two players start from 3
  // and 7 to make any mixing of their memories visible.
  WeaponCard& stick = Weapon(20010, "stick", {Replace("stat_speed", 10)});
  local->SetStat(RunStats::Speed, 3);
  other->SetStat(RunStats::Speed, 7);

  local->AddWeapon(&stick, false);   // replaces 3
  other->AddWeapon(&stick, false);   // replaces 7, same card, other owner
  local->AddWeapon(&stick, false);   // second copy replaces 10
  EXPECT_EQ(Int("stat_speed"), 10);

  // Copies come off last in, first out. The second copy replaced a 10 written by the first, so the
  // stat stays at 10 until the first copy goes and brings back 3.
  local->RemoveWeapon(&stick);  // the later copy: back to what it replaced
  EXPECT_EQ(Int("stat_speed"), 10);
  local->RemoveWeapon(&stick);
  EXPECT_EQ(Int("stat_speed"), 3);
  other->RemoveWeapon(&stick);
  EXPECT_EQ(Int("stat_speed", other), 7);
}

TEST_F(CardApply, TwoOwnersOfOneCardKeepTheirOwnListEntries) {
  // The EffectKey sends this effect to the list of that name, so the test counts list entries
  // instead of reading the armour stat.
  EffectDef onHit = Def(EffectKind::StatEffect, "stat_armor", 2, {{"EffectKey", "temp_stats_on_hit"}});
  WeaponCard& spiky = Weapon(20011, "spiky", {onHit});
  local->AddWeapon(&spiky, false);
  other->AddWeapon(&spiky, false);
  local->AddWeapon(&spiky, false);
  const StatKey list("temp_stats_on_hit");
  ASSERT_EQ(local->GetList<EffectList<StatEffect>>(list)->size(), 2u);
  ASSERT_EQ(other->GetList<EffectList<StatEffect>>(list)->size(), 1u);
  // Copied by value before the removal, because the entry it comes from is about to be erased.
  const EffectInstanceKey second = local->GetList<EffectList<StatEffect>>(list)->back().instance;
  local->RemoveWeapon(&spiky);
  const auto& left = *local->GetList<EffectList<StatEffect>>(list);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_NE(left.front().instance, second);  // the removed copy's entry went, not the first's
  EXPECT_EQ(other->GetList<EffectList<StatEffect>>(list)->size(), 1u);
}

// Mend: removal used to recompute the weapon's extra health from the gains of that moment, so a
// gain bought in between took off more than the weapon had given.
TEST_F(CardApply, AWeaponTakesOffExactlyTheMaxHealthItsAddingGave) {
  EffectDef gain = Def(EffectKind::WeaponEffect, "gain_stat_max_hp", 50, {{"EffectKey", "weapon_effect"}});
  local->AddItem(&Prop(100002, {gain}));
  WeaponCard& shield = Weapon(20020, "shield", {Sum("stat_max_hp", 5)});
  // The upgrade value adds 1 to the card's 5, so the 50 percent gain works on 6 and yields 3.
  shield.UpgradeValues = {1.f};
  local->AddWeapon(&shield, false);
  EXPECT_EQ(Int("stat_max_hp"), 10 + 5 + 1 + 3);  // 5, then 1 + round(6 × 50 × 0.01)

  local->AddItem(&Prop(100003, {gain}));  // the gain is now 100
  // The weapon gave 5 + 1 + 3 = 9, and 9 comes off again. Recomputing under the doubled gain would
  // take off 12 and leave 7 instead of 10.
  local->RemoveWeapon(&shield);
  EXPECT_EQ(Int("stat_max_hp"), 10);
}

// Two ties are needed to pin the rule: 2.5 must go down and 3.5 up. Truncation would give 2 and 3,
// and rounding half away from zero 3 and 4. The totals are 10 + 10 + 2 = 22 and 22 + 14 + 4 = 40.
TEST_F(CardApply, WeaponGainRoundsHalfToEven) {
  EffectDef gain = Def(EffectKind::WeaponEffect, "gain_stat_max_hp", 25, {{"EffectKey", "weapon_effect"}});
  local->AddItem(&Prop(100004, {gain}));
  local->AddWeapon(&Weapon(20021, "plate", {Sum("stat_max_hp", 10)}), false);  // 10 × 25 × 0.01 = 2.5 -> 2
  EXPECT_EQ(Int("stat_max_hp"), 22);
  local->AddWeapon(&Weapon(20022, "plate2", {Sum("stat_max_hp", 14)}), false);  // 3.5 -> 4
  EXPECT_EQ(Int("stat_max_hp"), 40);
}

// Mend: taking off one of two caps used to lift the cap altogether (and one of two speed
// removals to zero the shared maximum).
TEST_F(CardApply, OneOfTwoCapsRemovedLeavesTheOtherInForce) {
  WeaponCard& low = Weapon(20030, "low", {Def(EffectKind::HpCapEffect, "hp_cap", 20)});
  WeaponCard& high = Weapon(20031, "high", {Def(EffectKind::HpCapEffect, "hp_cap", 30)});
  local->AddWeapon(&low, false);
  local->AddWeapon(&high, false);
  // With several caps held, the lowest is in force. Removing it falls back to the next one, and
  // without any cap the stat returns to its open value of 999999.
  EXPECT_EQ(Int("hp_cap"), 20);
  local->RemoveWeapon(&low);
  EXPECT_EQ(Int("hp_cap"), 30);
  local->RemoveWeapon(&high);
  EXPECT_EQ(Int("hp_cap"), 999999);

  WeaponCard& taser = Weapon(20032, "taser", {Def(EffectKind::RemoveSpeedEffect, "remove_speed", 5, {{"MaxRemoved", 40}})});
  WeaponCard& zapper = Weapon(20033, "zapper", {Def(EffectKind::RemoveSpeedEffect, "remove_speed", 10, {{"MaxRemoved", 20}})});
  local->AddWeapon(&taser, false);
  local->AddWeapon(&zapper, false);
  // The reference is taken once and read after each removal, so the array has to be updated in
  // place.
  const auto& removed = *local->GetList<std::array<int, 2>>(RunStats::RemoveSpeed);
  // The first number is the sum of both removals, 5 + 10, and the second is the larger maximum,
  // 40. A maximum cannot be subtracted back out, so removing the taser has to find it anew among
  // the weapons still held, here 20.
  EXPECT_EQ(removed, (std::array<int, 2>{15, 40}));
  local->RemoveWeapon(&taser);
  EXPECT_EQ(removed, (std::array<int, 2>{10, 20}));
  local->RemoveWeapon(&zapper);
  EXPECT_EQ(removed, (std::array<int, 2>{0, 0}));
}

// Adds two sets to the run data: five gun levels worth 10 to 50 luck, and a single blade level
// worth 1 armour. The first level needs two weapons of the class, so index 0 serves two, index 1
// three, and index 4 six or more. The blade set is kept short on purpose, so that three blades ask
// for a level it does not have.
class SetBonuses : public RunDataTest {
 protected:
  void SetUp() override {
    RunDataTest::SetUp();
    SuitCardEffect guns;
    guns.WeaponClass = CardType::Gun;
    for (int level = 0; level < 5; ++level) {
      SetEffects e;
      e.Effects.push_back(Sum("stat_luck", (level + 1) * 10));
      guns.SetBonuses.push_back(std::move(e));
    }
    SuitCardEffect blades;
    blades.WeaponClass = CardType::Blade;
    SetEffects e;
    e.Effects.push_back(Sum("stat_armor", 1));
    blades.SetBonuses.push_back(std::move(e));
    items->Sets = {guns, blades};
  }
};

TEST_F(SetBonuses, OneLevelOfASetIsActiveAsWeaponsComeAndGo) {
  WeaponCard& a = Weapon(20101, "gun_a", {}, {CardType::Gun});
  WeaponCard& b = Weapon(20102, "gun_b", {}, {CardType::Gun, CardType::Blade});
  WeaponCard& c = Weapon(20103, "gun_c", {}, {CardType::Gun});
  local->AddWeapon(&a, false);
  // One gun is below the two that the first level needs, so no bonus applies yet.
  EXPECT_EQ(Int("stat_luck"), 0);
  local->AddWeapon(&b, false);
  EXPECT_EQ(Int("stat_luck"), 10);
  local->AddWeapon(&c, false);
  // The new level replaces the old one: three guns give 20, not 10 + 20.
  EXPECT_EQ(Int("stat_luck"), 20);
  EXPECT_EQ(local->SetBonusEffects.size(), 1u);
  local->AddWeapon(&Weapon(20104, "blade", {}, {CardType::Blade}), false);
  EXPECT_EQ(Int("stat_armor"), 1);  // b counts toward both sets
  local->RecomputeSetBonuses();     // recomputing never accumulates
  EXPECT_EQ(Int("stat_luck"), 20);
  EXPECT_EQ(Int("stat_armor"), 1);

  // Without a and c only b still counts as a gun, which is too few for a bonus, while b and the
  // blade still make two blades.
  local->RemoveWeapon(&a);
  local->RemoveWeapon(&c);
  EXPECT_EQ(Int("stat_luck"), 0);
  EXPECT_EQ(Int("stat_armor"), 1);
  local->RemoveAllWeapons();
  EXPECT_EQ(Int("stat_armor"), 0);
  EXPECT_TRUE(local->SetBonusEffects.empty());
}

TEST_F(SetBonuses, SixOrMoreWeaponsUseTheTopLevelAndAMissingLevelIsSkipped) {
  // Seven guns go past the fifth level, so the count is held at the top one instead of looking up
  // an index that does not exist.
  for (int i = 0; i < 7; ++i) local->AddWeapon(&Weapon(20200 + i, "g" + std::to_string(i), {}, {CardType::Gun}), false);
  EXPECT_EQ(Int("stat_luck"), 50);
  // The counter is shared and may already be above zero, so the test looks for growth rather than
  // a fixed number.
  const uint64_t errors = engine::log::counters().error.load();
  for (int i = 0; i < 3; ++i) local->AddWeapon(&Weapon(20300 + i, "b" + std::to_string(i), {}, {CardType::Blade}), false);
  // Two blades earned the 1 armour; the third asks for index 1, which is absent. The earlier bonus
  // still comes off, so the stat returns to 0, and an error is logged.
  EXPECT_EQ(Int("stat_armor"), 0);  // the blade set has no level for three
  EXPECT_GT(engine::log::counters().error.load(), errors);
}

// The two smg cards are different cards with one name. With the knife, four weapons are held under
// two names, so the unique bonus applies twice and the additional bonus four times.
TEST_F(CardApply, UniqueBonusesCountNamesAndAdditionalBonusesCountWeapons) {
  EffectDef unique = Def(EffectKind::StatEffect, "stat_armor", 1, {{"EffectKey", "unique_weapon_effects"}});
  EffectDef additional = Def(EffectKind::StatEffect, "stat_luck", 1, {{"EffectKey", "additional_weapon_effects"}});
  local->AddItem(&Prop(100010, {unique, additional}));
  WeaponCard& smg1 = Weapon(20401, "smg", {}, {}, AttackType::SHOOT, 1);
  WeaponCard& smg2 = Weapon(20402, "smg", {}, {}, AttackType::SHOOT, 2);
  WeaponCard& knife = Weapon(20403, "knife", {}, {}, AttackType::THRUST);
  local->AddWeapon(&smg1, false);
  local->AddWeapon(&smg2, false);
  local->AddWeapon(&smg1, false);
  local->AddWeapon(&knife, false);
  EXPECT_EQ(Int("stat_armor"), 2);
  EXPECT_EQ(Int("stat_luck"), 4);
  EXPECT_EQ(local->UniqueWeaponChanges.size(), 2u);

  // Removing the later smg keeps the earlier copy.
  local->RemoveWeapon(&smg1);
  // The held order was smg1, smg2, smg1, knife. The search for smg1 takes the copy at index 2, so
  // the knife moves up into that place and index 0 is untouched.
  ASSERT_EQ(local->Weapons.size(), 3u);
  EXPECT_EQ(local->Weapons[0], &smg1);
  EXPECT_EQ(local->Weapons[2], &knife);
  EXPECT_EQ(Int("stat_luck"), 3);
  // The item granting both bonuses is still held, but with no weapons left to count they fall to
  // 0.
  local->RemoveAllWeapons();
  EXPECT_EQ(Int("stat_armor"), 0);
  EXPECT_EQ(Int("stat_luck"), 0);
}

TEST_F(CardApply, UnapplyAndReapplyAllWeaponsUnderNewGains) {
  EffectDef gain = Def(EffectKind::WeaponEffect, "gain_stat_max_hp", 100, {{"EffectKey", "weapon_effect"}});
  WeaponCard& a = Weapon(20501, "a", {Sum("stat_max_hp", 2)});
  local->AddWeapon(&a, false);
  local->AddWeapon(&a, false);
  EXPECT_EQ(Int("stat_max_hp"), 14);
  // This takes the effects off but keeps the weapons in the list, so they can be applied again
  // once the gain has changed.
  local->UnapplyAllWeaponEffects();
  EXPECT_EQ(Int("stat_max_hp"), 10);
  local->AddItem(&Prop(100011, {gain}));
  local->ApplyAllWeaponEffects();
  // The reapplied copies must record their new amounts of 4 each. Removal then takes off 4 twice,
  // from 18 to 10; with the old records of 2 it would stop at 14.
  EXPECT_EQ(Int("stat_max_hp"), 18);  // each: 2 + round(2 × 100 × 0.01)
  local->RemoveWeapon(&a);
  local->RemoveWeapon(&a);
  EXPECT_EQ(Int("stat_max_hp"), 10);
}

TEST_F(CardApply, CardChangedIsToldForTheLocalPlayerOnly) {
  DifficultyCard& hard = Difficulty(2, {Sum("enemy_health", 20)});
  local->SetDifficulty(&hard);
  EXPECT_EQ(Int("enemy_health"), 20);
  // A difficulty changes stats like other cards but sends no card event.
  EXPECT_TRUE(events.cards.empty());
  CharacterCard& hero = Character(1001, {Sum("stat_armor", 1)});
  local->SetCharacter(&hero);
  other->SetCharacter(&hero);
  other->AddWeapon(&Weapon(20601, "w"), false);
  // Each pair is a card id and whether the card was put on. The other player's character and
  // weapon add nothing to the list.
  const std::vector<std::pair<int, bool>> expected = {{1001, true}};
  EXPECT_EQ(events.cards, expected);
  // A null card is accepted both ways: no stat changes, and taking it off is told as id -1 with
  // false.
  local->ApplyCard(nullptr, -1);
  local->UnapplyCard(nullptr, -1);
  EXPECT_EQ(events.cards.back(), (std::pair<int, bool>{-1, false}));
  EXPECT_EQ(Int("stat_armor"), 1);
  EXPECT_EQ(Int("stat_armor", other), 1);
}

TEST_F(CardApply, StartingItemsGoToTheirLists) {
  PropCard& gift = Prop(100020, {Sum("stat_luck", 1)});
  WeaponCard& knife = Weapon(20701, "knife");
  // The list mixes a prop, a null, a weapon and a difficulty. The null and the difficulty are
  // passed over, and the other two go through the normal adding, so the gift's luck counts at
  // once.
  local->Stats.FindObject<std::vector<CardBase*>>(RunStats::StartingItem)->assign({&gift, nullptr, &knife, &Difficulty(1)});
  local->GiveStartingItems();
  EXPECT_EQ(local->Items.size(), 1u);
  EXPECT_EQ(local->Weapons.size(), 1u);
  // A weapon handed out this way joins the held weapons without becoming the StartingWeapon.
  EXPECT_EQ(local->StartingWeapon, nullptr);
  EXPECT_EQ(Int("stat_luck"), 1);
}

}  // namespace
}  // namespace rundata
