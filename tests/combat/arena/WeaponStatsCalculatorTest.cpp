// Live weapon numbers: each step of the calculation against hand-worked values, in single
// precision, for the local player's run data.
#include <memory>
#include <string>

#include "WeaponFixture.h"
#include "combat/arena/WeaponStats.h"
#include "combat/units/BurningData.h"
#include "data/PrefKey.h"
#include "data/UpgradeData.h"
#include "engine/core/Log.h"

namespace weapons {
namespace {

using rundata::Def;
using K = WeaponStats::Kind;

// Feeds small JSON stat blocks through the weapon stats calculator and compares the results with
// numbers worked out by hand. A test first writes run stats to the local player with Set, then
// calls Ranged or Melee, which parse the block into base stats and calculate live ones from it.
// Run stats, applied effects and carried weapons stay on the player for the rest of the test, so
// later expectations include what earlier lines set. Other tests call the calculator directly
// where they need a card number, another player, burning data or texts.
class Calculator : public WeaponTest {
 protected:
  // Overwrites the stat rather than adding to it, which lets table rows follow each other without
  // a reset.
  void Set(std::string_view key, int value) { local->SetStat(StatKey(key), value); }
  // Passing skip as true asks for the structure case, in which the player's stats are mostly left
  // out. The base stats live only until the return; the caller owns the calculated copy.
  std::unique_ptr<RangedWeaponStats> Ranged(const nlohmann::json& block, bool skip = false,
                                            const WeaponStatsCalculator::EffectPtrs* effects = nullptr,
                                            const std::vector<CardType>* classes = nullptr) {
    const std::unique_ptr<WeaponStats> base = WeaponStats::FromJson(block, K::Ranged);
    return WeaponStatsCalculator::CalculateRangedStats(local, static_cast<const RangedWeaponStats*>(base.get()), -1,
                                                       classes, effects, skip, nullptr);
  }
  std::unique_ptr<MeleeWeaponStats> Melee(const nlohmann::json& block) {
    const std::unique_ptr<WeaponStats> base = WeaponStats::FromJson(block, K::Melee);
    return WeaponStatsCalculator::CalculateMeleeStats(local, static_cast<const MeleeWeaponStats*>(base.get()), -1,
                                                      nullptr, nullptr, false, nullptr);
  }
};

TEST_F(Calculator, AttackSpeedShortensHyperbolicallyLengthensLinearlyAndFloorsAtTwoTicks) {
  struct Row {
    int speed, coolDown;
    int wantCoolDown, wantRecoil;
    float wantRecoilDuration;
  };
  // A bonus divides and a malus multiplies: at 100, 60 / (1 + 1) = 30 and a recoil of 25 / 2 =
  // 12.5 becomes 12; at -50, 60 × (1 + 0.5) = 90. The last row shows that the floor of 2 also
  // lifts a base cooldown of 1 without any bonus.
  const Row rows[] = {
      {100, 60, 30, 12, 0.05f},  // halves the cooldown and the recoil
      {-50, 60, 90, 25, 0.1f},   // a malus leaves the recoil alone
      {200, 3, 2, 8, 0.1f / 3.f},  // 3 × 1/3 is just above 1: the floor of 2 holds
      {0, 1, 2, 25, 0.1f},
  };
  for (const Row& r : rows) {
    Set("stat_attack_speed", r.speed);
    const auto s = Ranged({{"coolDown", r.coolDown}, {"Recoil", 25}, {"RecoilDuration", 0.1}});
    EXPECT_EQ(s->coolDown, r.wantCoolDown) << "speed " << r.speed;
    EXPECT_EQ(s->Recoil, r.wantRecoil) << "speed " << r.speed;
    EXPECT_FLOAT_EQ(s->RecoilDuration, r.wantRecoilDuration) << "speed " << r.speed;
  }
}

TEST_F(Calculator, PercentDamageRoundsHalvesToEvenAndNeverGoesBelowOne) {
  struct Row {
    int damage, percent, want;
  };
  // Ties go to the even neighbour: 10 × 1.25 = 12.5 gives 12, 10 × 1.35 = 13.5 gives 14, 3 × 1.5 =
  // 4.5 gives 4 and 5 × 1.5 = 7.5 gives 8. At -200 percent the product is -10, which is raised to
  // 1.
  const Row rows[] = {{10, 25, 12}, {10, 35, 14}, {10, 0, 10}, {10, -200, 1}, {3, 50, 4}, {5, 50, 8}};
  for (const Row& r : rows) {
    Set("stat_percent_damage", r.percent);
    EXPECT_EQ(Ranged({{"damage", r.damage}})->damage, r.want) << r.damage << " with " << r.percent << "%";
  }
}

TEST_F(Calculator, ExplodingWeaponsAddTheExplosionStatEvenForStructures) {
  Set("explosion_damage", 50);
  Set("stat_percent_damage", 100);
  const WeaponStatsCalculator::EffectPtrs exploding{Live(Def(EffectKind::ExplodingEffect, "explode", 0))};
  EXPECT_EQ(Ranged({{"damage", 10}}, false, &exploding)->damage, 25);  // (2 + 0.5) × 10
  EXPECT_EQ(Ranged({{"damage", 10}}, true, &exploding)->damage, 15);   // (1 + 0.5) × 10
  // Without the exploding effect the explosion stat plays no part, and only the percent damage
  // doubles the 10.
  EXPECT_EQ(Ranged({{"damage", 10}}, false)->damage, 20);
}

TEST_F(Calculator, StructuresSkipThePlayerStatsButKeepFloorsScalingAndFlatKnockback) {
  Set("stat_attack_speed", 100);
  Set("stat_percent_damage", 100);
  Set("stat_crit_chance", 50);
  Set("stat_lifesteal", 10);
  Set("stat_range", 100);
  Set("stat_engineering", 10);
  Set("knockback", 3);
  const nlohmann::json block = {{"coolDown", 1}, {"damage", 5}, {"maxRange", 100}, {"knockback", 1},
                                {"ScalingStats", {{{"StatName", "stat_engineering"}, {"StatScale", 0.5}}}}};
  const auto s = Ranged(block, true);
  // The attack speed of 100 is ignored, but the floor still lifts 1 to 2.
  EXPECT_EQ(s->coolDown, 2);
  EXPECT_EQ(s->damage, 10);  // 5 + 10 × 0.5, no percent
  // The block names no crit chance, so this is the default, without the 50 of the run.
  EXPECT_FLOAT_EQ(s->critChance, 0.03f);
  EXPECT_FLOAT_EQ(s->lifeSteal, 0.f);
  EXPECT_EQ(s->maxRange, 100);
  // Knockback is the flat stat that structures do keep: 1 + 3.
  EXPECT_EQ(s->knockback, 4);
}

TEST_F(Calculator, RangeAndCritFollowTheRunAndRound) {
  struct Row {
    int range, weaponRange;
    bool melee;
    int want;
  };
  // Ranged weapons take the whole range stat and melee weapons half: 100 + 50 = 150, but 150 + 25
  // = 175. The minimum differs too: 100 - 100 = 0 ends at 25 for a ranged weapon, while 100 - 50 =
  // 50 ends at 75 for a melee one.
  const Row rows[] = {{-100, 100, false, 25}, {50, 100, false, 150}, {50, 150, true, 175}, {-100, 100, true, 75}};
  for (const Row& r : rows) {
    Set("stat_range", r.range);
    const nlohmann::json block = {{"maxRange", r.weaponRange}};
    EXPECT_EQ(r.melee ? Melee(block)->maxRange : Ranged(block)->maxRange, r.want)
        << (r.melee ? "melee " : "ranged ") << r.weaponRange << " with " << r.range;
  }
  // The last row left the range at -100, so it is cleared before the next checks.
  Set("stat_range", 0);
  Set("stat_crit_chance", 0);
  // Crit chance is rounded to two decimals, so 0.034999 falls to 0.03.
  EXPECT_FLOAT_EQ(Ranged({{"critChance", 0.034999}})->critChance, 0.03f);
  Set("stat_lifesteal", 5);
  // The run stat counts in percent and the weapon's value is a fraction: 0.1 + 5 / 100.
  EXPECT_FLOAT_EQ(Ranged({{"lifeSteal", 0.1}})->lifeSteal, 0.15f);
}

TEST_F(Calculator, ProjectileSpeedGrowsWithRangeUpToSixThousand) {
  struct Row {
    int speed, range;
    bool flag;
    int want;
  };
  // The range bonus is a third of the range stat, in whole percent: range 100 gives 33 percent,
  // and 3000 × 1.33 = 3990. Range 400 would pass 6000 and is cut. The cap also holds for a base
  // speed of 7000 with no range at all.
  const Row rows[] = {{3000, 100, true, 3990}, {3000, 400, true, 6000}, {3000, 400, false, 3000}, {7000, 0, true, 6000}};
  for (const Row& r : rows) {
    Set("stat_range", r.range);
    const auto s = Ranged({{"ProjectileSpeed", r.speed}, {"InCreaseProjectileSpeedWithRange", r.flag}});
    EXPECT_EQ(s->ProjectileSpeed, r.want) << r.speed << " with range " << r.range;
  }
}

TEST_F(Calculator, PiercingAndBounceTakeTheRunAndTheBackpackReward) {
  Set("piercing", 1);
  Set("bounce", 2);
  Set("piercing_damage", 10);
  const auto s = Ranged({{"Piercing", 1}, {"PiercingDmgReduction", 0.3}, {"BounceDmgReduction", 0.05}});
  EXPECT_EQ(s->Piercing, 2);
  // 0.3 - 10 / 100; the piercing damage stat lowers the piercing reduction and leaves the bounce
  // reduction below untouched.
  EXPECT_FLOAT_EQ(s->PiercingDmgReduction, 0.2f);
  EXPECT_EQ(s->Bounce, 2);
  EXPECT_FLOAT_EQ(s->BounceDmgReduction, 0.05f);

  // A piercing reward replaces the run's piercing and reduction.
  WeaponCard& gun = Card(20001, {{"Piercing", 0}});
  Shape shape(&gun);
  LevelUpReward(EffectKind::TwoParamLevelUpEffect, "piercing", -20, gun, {{"TwoParams", 2}});
  PlayerBody& player = Player();
  RangeWeapon& weapon = MakeWeapon<RangeWeapon>(&player, gun);
  // The weapon was enabled without a backpack item, so its stats must be calculated again once the
  // shape is attached; the reward is reached through it.
  weapon.DragItem = &shape;
  weapon.InitWeaponStats(&player, true);
  // 0 from the card plus 2 from the reward; adding the run's 1 as well would give 3.
  EXPECT_EQ(weapon.RangedStats()->Piercing, 2);
  EXPECT_FLOAT_EQ(weapon.RangedStats()->PiercingDmgReduction, 0.2f);
}

TEST_F(Calculator, ClassBonusesAddToTheNamedPropertyAndSkipOtherNamesWithOneLogLine) {
  const std::vector<CardType> gun{CardType::Gun};
  const std::vector<CardType> blade{CardType::Blade};
  // The same value of 10 means ten whole points for damage but 0.1 for life steal, which is a
  // fraction.
  for (const auto& [stat, value] : std::vector<std::pair<std::string, int>>{{"LifeSteal", 10}, {"Damage", 10}}) {
    auto def = std::make_unique<EffectDef>(
        Def(EffectKind::ClassBonusEffect, "", value, {{"CardType", "Gun"}, {"StatName", stat}}));
    Effect::Of(*def)->Apply(*local, {local->NewEffectOwner(), 0});
    // Moving the pointer leaves the definition at its address, so the applied effect stays valid
    // after the loop.
    defs.push_back(std::move(def));
  }
  const auto boosted = Ranged({{"damage", 5}}, false, nullptr, &gun);
  EXPECT_EQ(boosted->damage, 15);
  EXPECT_FLOAT_EQ(boosted->lifeSteal, 0.1f);
  EXPECT_EQ(Ranged({{"damage", 5}}, false, nullptr, &blade)->damage, 5) << "only weapons of the class";

  // A bonus on a property that is no number (or no property at all) is bad data: skipped, told once.
  auto bad = std::make_unique<EffectDef>(
      Def(EffectKind::ClassBonusEffect, "", 10, {{"CardType", "Gun"}, {"StatName", "BurningData"}}));
  Effect::Of(*bad)->Apply(*local, {local->NewEffectOwner(), 0});
  defs.push_back(std::move(bad));
  // Read before the first calculation that meets the bad bonus. Both calls below meet it, yet the
  // count may rise by one only, while the good damage bonus still applies.
  const uint64_t warnings = engine::log::counters().warn.load();
  EXPECT_EQ(Ranged({{"damage", 5}}, false, nullptr, &gun)->damage, 15);
  EXPECT_EQ(Ranged({{"damage", 5}}, false, nullptr, &gun)->damage, 15);
  EXPECT_EQ(engine::log::counters().warn.load() - warnings, 1u);
}

TEST_F(Calculator, WeaponStacksCountTheOtherCopiesOfTheWeapon) {
  WeaponCard& knife = Card(20002, {{"damage", 10}}, AttackType::THRUST);
  const WeaponStatsCalculator::EffectPtrs stack{
      Live(Def(EffectKind::WeaponStackEffect, "stack", 5, {{"WeaponStackedID", knife.ItemName}, {"StatName", "Damage"}}))};
  // Each entry of the list counts as a copy, even when it is the same card. One copy is the weapon
  // itself and adds nothing; three copies give 10 + 2 × 5 = 20.
  local->Weapons = {&knife};
  EXPECT_EQ(Ranged({{"damage", 10}}, false, &stack)->damage, 10);
  local->Weapons = {&knife, &knife};
  EXPECT_EQ(Ranged({{"damage", 10}}, false, &stack)->damage, 15);
  local->Weapons = {&knife, &knife, &knife};
  EXPECT_EQ(Ranged({{"damage", 10}}, false, &stack)->damage, 20);
}

TEST_F(Calculator, UpgradeLevelsAddTheirEntriesAndLevelsPastTheEntriesAreClamped) {
  WeaponCard& gun = Card(20003, {{"damage", 10}, {"coolDown", 60}});
  for (int i = 0; i < 3; ++i) {
    auto up = std::make_unique<WeaponUpgradeData>();
    up->Damage = 1 << i;  // 1, 2, 4
    up->CoolDown = -1;
    gun.UpgradeDatas.push_back(std::move(up));
  }
  gun.UpgradeValues = {0.f, 0.f, 0.f};
  // The shared pointer must outlive the lambda below, which passes only the raw address on.
  const std::shared_ptr<const WeaponStats> asset = WeaponStatsAssetOf(gun.Stats, K::Ranged);
  const auto at = [&](int level) {
    // The level is stored in the preferences and stays there, so the simulated player at the end
    // is tested with level 7 still set.
    prefs::SetInt(gun.Keys().LevelUp, level);
    return WeaponStatsCalculator::CalculateRangedStats(local, static_cast<const RangedWeaponStats*>(asset.get()),
                                                       gun.CardNumber, nullptr, nullptr, false, nullptr);
  };
  EXPECT_EQ(at(1)->damage, 11) << "the first entry applies at the default level";
  // Levels add up: 10 + 1 + 2 + 4 = 17 damage, and three times -1 takes the cooldown from 60 to
  // 57.
  EXPECT_EQ(at(3)->damage, 17);
  EXPECT_EQ(at(3)->coolDown, 57);
  const uint64_t warnings = engine::log::counters().warn.load();
  EXPECT_EQ(at(7)->damage, 17) << "a level past the entries applies the entries there are";
  EXPECT_GT(engine::log::counters().warn.load(), warnings);
  // Simulated players never get the meta-game levels.
  EXPECT_EQ(WeaponStatsCalculator::CalculateRangedStats(other, static_cast<const RangedWeaponStats*>(asset.get()),
                                                        gun.CardNumber, nullptr, nullptr, false, nullptr)
                ->damage,
            10);
}

TEST_F(Calculator, BurningTakesTheRunsBurningAndTheElementalStat) {
  // Points at the run's own burning record, so writing through it changes what the calculator
  // reads.
  BurningData* run = local->GetList<BurningData>(StatKey("burn_chance"));
  ASSERT_NE(run, nullptr);
  *run = BurningData(0.5f, 3.f, 4, 0, BurningKind::ELEMENTAL);
  Set("stat_elemental_damage", 2);
  Set("stat_percent_damage", 50);
  Set("burning_spread", 1);

  // A null weapon record means the weapon has no burning of its own, and the run's values are used
  // alone.
  const BurningData none = WeaponStatsCalculator::CalculateBurningData(local, nullptr, false, false);
  EXPECT_FLOAT_EQ(none.Chance, 0.5f);
  EXPECT_FLOAT_EQ(none.Damage, 8.f);  // (3 + 2) × 1.5 = 7.5 -> 8
  EXPECT_EQ(none.Duration, 4);
  EXPECT_EQ(none.Spread, 1);

  const BurningData own(0.2f, 2.f, 6, 0, BurningKind::ELEMENTAL);
  const BurningData both = WeaponStatsCalculator::CalculateBurningData(local, &own, false, false);
  // Only the damage is summed; chance and duration come out as the weapon's 0.2 and 6, not as 0.7
  // and 10.
  EXPECT_FLOAT_EQ(both.Chance, 0.2f);
  EXPECT_FLOAT_EQ(both.Damage, 10.f);  // (2 + 3 + 2) × 1.5 = 10.5 -> 10
  EXPECT_EQ(both.Duration, 6);
  const BurningData structure = WeaponStatsCalculator::CalculateBurningData(local, &own, false, true);
  // A structure adds the run's burning, 2 + 3, but neither the elemental stat nor the percent
  // damage.
  EXPECT_FLOAT_EQ(structure.Damage, 5.f);
}

TEST_F(Calculator, TimingObjectsFollowTheAttackSpeed) {
  Set("stat_attack_speed", 50);
  const auto stats = WeaponStats::FromJson({{"RecoilDuration", 0.1}, {"maxRange", 150}}, K::Melee);
  MeleeAttackTiming melee;
  melee.Prepare(local, *stats, true);
  EXPECT_FLOAT_EQ(melee.SpeedBonus, 0.5f);
  // With a bonus of 0.5 this is 150 / 81.67, about 1.837, which makes the action about 0.426
  // seconds.
  EXPECT_FLOAT_EQ(melee.RangeFactor, 150.f / (70.f * (0.5f / 3.f + 1.f)));
  EXPECT_FLOAT_EQ(melee.ActionDuration, 0.15f + 0.15f * melee.RangeFactor);
  // The divisor is 1 + 3 × 0.5, so the return takes 0.08 seconds. Half the action, the return and
  // 0.1 then make a total of about 0.393.
  EXPECT_FLOAT_EQ(melee.ReturnDuration, 0.2f / 2.5f);
  EXPECT_FLOAT_EQ(melee.GetTotalTime(), melee.ActionDuration * 0.5f + melee.ReturnDuration + 0.1f);
  // Preparing the same object again works from the base duration, so the shortened 0.08 does not
  // linger when the flag is off.
  melee.Prepare(local, *stats, false);
  EXPECT_FLOAT_EQ(melee.ReturnDuration, 0.2f);
  RangedAttackSpeed ranged;
  ranged.Prepare(local, *stats, true);
  EXPECT_FLOAT_EQ(ranged.ActionDuration, 0.2f);
}

TEST_F(Calculator, ScalingStatTextsUseTheIconTags) {
  const std::vector<WeaponScalingStat> two{{StatKey("stat_melee_damage"), 1.f}, {StatKey("stat_range"), 0.5f}};
  // A list shares one colour tag and prints every percentage, even 100%, in the order of the
  // vector.
  EXPECT_EQ(WeaponStatsCalculator::GetScalingStatsText(two), "<color=white>100%[11]50%[12]</color>");
  // A single stat at full scale is just its icon; at any other scale, as below, the percentage
  // stands in the colour tag with the icon after it.
  EXPECT_EQ(WeaponStatsCalculator::GetScalingStatText(StatKey("stat_range"), 1.f), "[12]");
  EXPECT_EQ(WeaponStatsCalculator::GetScalingStatText(StatKey("stat_speed"), 0.25f), "<color=white>25%</color>[15]");
}

}  // namespace
}  // namespace weapons
