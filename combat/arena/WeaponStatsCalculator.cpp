/*
 * Works out a weapon's stats for one owner by copying a base record and folding upgrades, class
 * bonuses, effects and run stats into the copy, then spawns projectiles and explosions from such
 * results. The ranged and melee functions run the common calculation first and then finish the
 * fields of their kind. The order of steps matters, since later ones multiply, round or clamp what
 * earlier ones added. The Into forms write to a record the caller supplies, while the others
 * allocate one. InstallUnitHooks connects effects, units and run data to this code and has to run
 * before they use those hooks.
 */
#include "combat/arena/WeaponSounds.h"
#include "combat/arena/WeaponStatsCalculator.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "combat/arena/ArenaRandom.h"
#include "combat/arena/EntitySpawnerManager.h"
#include "combat/arena/PlayerExplosion.h"
#include "combat/arena/PlayerProjectile.h"
#include "combat/arena/ProjectilesPool.h"
#include "combat/arena/WeaponBase.h"
#include "combat/arena/WeaponStatsRecords.h"
#include "combat/units/BurningEffects.h"
#include "combat/units/Effect.h"
#include "combat/units/HitBox.h"
#include "combat/units/PlayerRunData.h"
#include "combat/units/SpecialEffects.h"
#include "combat/units/Unit.h"
#include "data/CardBase.h"
#include "data/GameData.h"
#include "data/WeaponCard.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "combat/units/PlayerEntry.h"
#include "combat/arena/ArenaHost.h"
#include "combat/arena/PlayerBody.h"

namespace {

using engine::math::RoundToInt;
using engine::math::TruncToInt;

namespace keys {
// The exact spelling counts: some keys carry a "stat_" prefix and others do not, and a changed
// text would name a different stat.
const StatKey WeaponClassBonus{"weapon_class_bonus"};
const StatKey BurnChance{"burn_chance"};
const StatKey BurningSpread{"burning_spread"};
const StatKey NoMinRange{"no_min_range"};
const StatKey AttackSpeed{"stat_attack_speed"};
const StatKey PercentDamage{"stat_percent_damage"};
const StatKey ExplosionDamage{"explosion_damage"};
const StatKey Knockback{"knockback"};
const StatKey CritChance{"stat_crit_chance"};
const StatKey GiantCritDamage{"giant_crit_damage"};
const StatKey ProjectileSize{"projectile_size"};
const StatKey ProjectileNum{"projectile_num"};
const StatKey ProjectileNum1{"projectile_num1"};
const StatKey Lifesteal{"stat_lifesteal"};
const StatKey Range{"stat_range"};
const StatKey PiercingDamage{"piercing_damage"};
const StatKey BounceDamage{"bounce_damage"};
const StatKey Piercing{"piercing"};
const StatKey Bounce{"bounce"};
const StatKey ElementalDamage{"stat_elemental_damage"};
const StatKey EffectBurning{"effect_burning"};
const StatKey EffectBurningDamage{"effect_burning_damage"};
const StatKey ExplosionSize{"explosion_size"};
const StatKey AttackSameTarget{"attack_sametarget_increases_damage"};
const StatKey AttackIncreasesBounce{"attack_increases_bounce"};
}  // namespace keys

// Rounded to 2 decimals, halves to even, through double as the number text does.
float Round2(float v) { return static_cast<float>(std::nearbyint(static_cast<double>(v) * 100.0) / 100.0); }

// The stored int of a key (0, logged, when absent).
int Raw(const PlayerRunData* data, StatKey key) { return data ? data->GetInt(key) : 0; }
// Reads through GetStat, whereas Raw reads through GetInt. Missing run data counts as 0 in both,
// so the formulas below need no null check.
float Stat(const PlayerRunData* data, StatKey key) { return data ? data->GetStat(key) : 0.f; }

// A property named in data that is not a numeric one is reported once per name.
std::optional<WeaponStatProperty> PropertyNamed(std::string_view name, const char* what) {
  const auto property = WeaponStats::FindProperty(name);
  if (!property) {
    static std::mutex lock;
    // One set serves class bonuses and weapon stacks alike, so a name reported by one is not
    // reported again by the other. The lock covers both the set and the log call.
    static std::set<std::string, std::less<>> reported;
    std::lock_guard guard(lock);
    if (reported.emplace(name).second)
      engine::log::Warn("{}: \"{}\" names no numeric weapon stat; the bonus is skipped", what, name);
  }
  return property;
}

// Gives null for a missing effect or one of another kind. The cast itself is unchecked, so T must
// be the class that belongs to the given kind.
template <typename T>
const T* As(const Effect* e, EffectKind kind) {
  return e && e->IsA(kind) ? static_cast<const T*>(e) : nullptr;
}

// The stats an absent asset stands for, built once.
template <typename T>
const T& Defaults() {
  // Lives for the rest of the process, so pointers to it may be kept, as StandInExplosions does.
  static const T defaults;
  return defaults;
}

// The stand-in explosion as a list of one, the same for every death.
const std::vector<const Effect*>& StandInExplosions() {
  static const std::vector<const Effect*> one{&Defaults<ExplodingEffect>()};
  return one;
}

}  // namespace

WeaponStatsCalculator::Hooks& WeaponStatsCalculator::hooks() {
  // A function static exists from the first call on, whatever the order in which other globals are
  // set up.
  static Hooks h;
  return h;
}

Unit* WeaponStatsCalculator::RandomEnemy(EntitySpawnerManager* spawner, const Unit* exclude) {
  // Without a spawner the current arena's is used. An installed hook then replaces the spawner's
  // own search, and it can still be handed a null spawner when the arena has none.
  if (!spawner) spawner = ArenaHost::Current().Spawner();
  if (hooks().getRandEnemy) return hooks().getRandEnemy(spawner, exclude);
  return spawner ? spawner->GetRandEnemy(exclude) : nullptr;
}

// --- tables ---

std::optional<int> WeaponStatsCalculator::ParticleSlotOf(std::string_view itemName) {
  static constexpr std::array<std::pair<std::string_view, int>, 4> kParticles = {{
      {"Txt_Weapon_Name_Torch", 1},
      {"Txt_Weapon_Name_FlamingBrassKnuckles", 1},
      {"Txt_Weapon_Name_Wand", 1},
      {"Txt_Weapon_Name_GhostScepter", 0},
  }};
  for (const auto& [name, slot] : kParticles)
    if (name == itemName) return slot;
  // No entry is different from slot 0, which is a real slot in the table.
  return std::nullopt;
}

// The number in a tag is the stat's position in kKeys: "stat_armor" gives [0] and "stat_range"
// gives [12]. Reordering the list or inserting in the middle would therefore change the icons of
// other stats.
const std::string& WeaponStatsCalculator::StatIconTag(StatKey key) {
  struct Table {
    std::vector<std::string> tags;  // by key index
    std::set<uint32_t> reported;
    std::mutex lock;
    Table() {
      static constexpr std::array<std::string_view, 16> kKeys = {
          "stat_armor",          "stat_attack_speed", "stat_lifesteal",        "stat_crit_chance",
          "stat_percent_damage", "stat_dodge",        "stat_elemental_damage", "stat_engineering",
          "stat_harvesting",     "stat_max_hp",       "stat_luck",             "stat_melee_damage",
          "stat_range",          "stat_ranged_damage", "stat_hp_regeneration", "stat_speed"};
      for (size_t i = 0; i < kKeys.size(); ++i) {
        const StatKey k(kKeys[i]);
        // Key indexes need not be contiguous, so the list can have gaps; an empty string marks a
        // key without a tag.
        if (tags.size() <= k.index()) tags.resize(k.index() + 1);
        tags[k.index()] = fmt::format("[{}]", i);
      }
    }
  };
  static Table table;
  static const std::string kNone;
  // Read without the lock because the tags do not change once the table is built; the lock guards
  // only the reported set.
  if (key.valid() && key.index() < table.tags.size() && !table.tags[key.index()].empty())
    return table.tags[key.index()];
  std::lock_guard guard(table.lock);
  // The insertion succeeds only the first time, so a stat without a tag is logged once and not at
  // every text.
  if (table.reported.insert(key.index()).second)
    engine::log::Error("weapon texts: stat \"{}\" has no icon tag", key.str());
  return kNone;
}

// --- calculations ---

void WeaponStatsCalculator::CardEffects(const CardBase& card, EffectPtrs& out) {
  // Clearing keeps the list's storage for reuse. The list holds plain pointers from Effect::Of and
  // owns none of them.
  out.clear();
  out.reserve(card.Effects.size());
  for (const EffectDef& def : card.Effects) out.push_back(Effect::Of(def));
}

std::unique_ptr<WeaponStats> WeaponStatsCalculator::CalculateWeaponStats(
    PlayerRunData* runData, const WeaponStats* baseStats, int weaponId, const std::vector<CardType>* weaponClasses,
    const EffectPtrs* effects, bool skipPlayerStats, const WeaponBase* weapon) {
  // Cloning fixes the kind of the new record, which the Into form needs for its own copy to take
  // effect. With no base the result is a plain record.
  std::unique_ptr<WeaponStats> s = baseStats ? baseStats->Clone() : std::make_unique<WeaponStats>();
  CalculateWeaponStatsInto(*s, runData, baseStats, weaponId, weaponClasses, effects, skipPlayerStats, weapon);
  return s;
}

// The kind of out must match that of baseStats: with another kind CopyFrom takes nothing, and the
// steps would add to whatever the record held before. When they match, a reused record is
// overwritten in full and keeps nothing of its last calculation.
void WeaponStatsCalculator::CalculateWeaponStatsInto(WeaponStats& out, PlayerRunData* runData, const WeaponStats* baseStats,
                                                     int weaponId, const std::vector<CardType>* weaponClasses,
                                                     const EffectPtrs* effects, bool skipPlayerStats,
                                                     const WeaponBase* weapon) {
  // 1. Copy; meta-game upgrades only for the local player.
  WeaponStats* const s = &out;
  if (baseStats) out.CopyFrom(*baseStats);
  else if (out.IsRanged()) out.CopyFrom(Defaults<RangedWeaponStats>());
  else if (out.IsMelee()) out.CopyFrom(Defaults<MeleeWeaponStats>());
  else out.CopyFrom(Defaults<WeaponStats>());
  // Callers without a card pass -1 as the weapon id and so get no upgrades. Added this early, the
  // upgrades are also scaled by the percentage steps further down.
  if (baseStats && runData && runData == PlayerRunData::Mine() && weaponId >= 0) ApplyWeaponUpgradeLevels(out, weaponId);
  // Null for the other kinds. The kind is set by the constructor, which is what makes the
  // unchecked cast hold.
  RangedWeaponStats* ranged = s->IsRanged() ? static_cast<RangedWeaponStats*>(s) : nullptr;
  // Gives 0 without a weapon, so the level-up terms simply drop out of the sums.
  const auto lvl = [weapon](StatKey key) { return weapon ? weapon->GetLevelUpEffectStat(key) : 0; };

  // 2. Class bonuses.
  if (weaponClasses && runData) {
    if (const auto* bonuses = runData->GetList<EffectList<ClassBonusEffect>>(keys::WeaponClassBonus)) {
      for (const EffectRef<ClassBonusEffect>& ref : *bonuses) {
        // The bonus applies if its type is among the weapon's classes. Several matching bonuses
        // add up, each counted once however many classes the weapon has.
        if (std::find(weaponClasses->begin(), weaponClasses->end(), ref->Type) == weaponClasses->end()) continue;
        const auto property = PropertyNamed(ref->StatName, "class bonus");
        if (!property) continue;
        // Life steal is stored as a fraction but given in percent here: a value of 5 adds 0.05.
        // The other properties take the value as it stands.
        if (*property == WeaponStatProperty::LifeSteal) s->lifeSteal += static_cast<float>(ref->value) * 0.01f;
        else s->AddToProperty(*property, static_cast<float>(ref->value));
      }
    }
  }

  // 3. Card effects.
  bool explodes = false;
  if (effects) {
    for (const Effect* e : *effects) {
      if (!e) continue;
      if (e->kind() == EffectKind::BurningEffect) {
        // Replaces the asset's burning instead of adding to it; with several such effects the last
        // in the list counts.
        s->BurningData = static_cast<const BurningEffect*>(e)->Burning.Clone();
      } else if (const auto* stack = As<WeaponStackEffect>(e, EffectKind::WeaponStackEffect)) {
        int n = 0;
        if (runData)
          for (const WeaponCard* w : runData->Weapons)
            if (w && w->ItemName == stack->WeaponStackedID) ++n;
        const auto property = PropertyNamed(stack->StatName, "weapon stack");
        // The first copy earns nothing: with 3 held and a value of 4 the property gains 2 × 4 = 8.
        // The max keeps a run holding none at 0, where the plain formula would subtract one value.
        if (property) s->AddToProperty(*property, static_cast<float>(std::max(0, n - 1) * stack->value));
      } else if (e->IsA(EffectKind::ExplodingEffect)) {
        // Only noted here; the explosion damage stat joins the damage factor in step 10.
        explodes = true;
      }
    }
  }

  // 4. Level-up burning of the backpack item.
  if (weapon) {
    // The level-up is looked up in the local player's data, whoever runData belongs to. It comes
    // after the card effects, so its burning replaces theirs.
    const PlayerRunData* mine = PlayerRunData::Mine();
    const LevelUpEffect* up = mine ? mine->FindLevelUpEffect(weapon->DragItem, keys::EffectBurning) : nullptr;
    if (const auto* burning = As<BurningLevelUpEffect>(up, EffectKind::BurningLevelUpEffect)) {
      s->BurningData = burning->Burning.Clone();
      // A stat of 50 turns a burning damage of 4 into 6, before the run's own bonuses join in step
      // 6.
      s->BurningData.Damage *= 1.f + static_cast<float>(lvl(keys::EffectBurningDamage)) * 0.01f;
    }
  }

  // 5. Attack speed.
  const float la = static_cast<float>(lvl(keys::AttackSpeed));
  // Percent points become a fraction: 10 from level-ups, 25 from the run and -5 from the weapon
  // make 0.3. Skipping player stats also drops the weapon's own AttackSpeedMod.
  const float speed = skipPlayerStats ? 0.f : (la + (Stat(runData, keys::AttackSpeed) + s->AttackSpeedMod)) * 0.01f;

  // 6. Burning.
  s->BurningData = CalculateBurningData(runData, &s->BurningData, false, skipPlayerStats);

  // 7.
  if (runData && Raw(runData, keys::NoMinRange) >= 1) s->minRange = 0;

  // 8. Cooldown: a bonus shortens it hyperbolically, a malus lengthens it linearly; never under 2.
  if (speed > 0.f) {
    // At a speed of 1 a cooldown of 60 becomes 30 ticks, a recoil of 25 becomes 12 with the
    // fraction cut, and its duration of 0.1 becomes 0.05.
    const float k = 1.f + speed;
    s->coolDown = TruncToInt(std::max(2.f, static_cast<float>(s->coolDown) * (1.f / k)));
    s->Recoil = TruncToInt(static_cast<float>(s->Recoil) / k);
    s->RecoilDuration = s->RecoilDuration / k;
  } else {
    // At -0.5 a cooldown of 60 becomes 90 ticks, and the recoil is left alone. A speed of 0 also
    // comes here and keeps the cooldown, apart from the floor.
    s->coolDown = TruncToInt(std::max(2.f, (std::fabs(speed) + 1.f) * static_cast<float>(s->coolDown)));
  }

  // 9. Scaling stats.
  s->damage += TruncToInt(SumScalingStats(runData, s->ScalingStats));

  // 10. Percent damage.
  float g = 1.f;
  // Structures keep a factor of 1, although the scaling stats of step 9 have already counted for
  // them.
  if (!skipPlayerStats) {
    g = 1.f + Stat(runData, keys::PercentDamage) * 0.01f;
    if (weapon) g += static_cast<float>(lvl(keys::PercentDamage)) * 0.01f;
  }
  // This share is added to the percent damage and not multiplied with it: 20 % and 30 % turn a
  // damage of 10 into 15. It lies outside the check above, so it counts for structures too.
  const float e = explodes ? Stat(runData, keys::ExplosionDamage) * 0.01f : 0.f;
  // The floor of 1 applies before rounding, so no malus brings the damage to 0 or below.
  s->damage = RoundToInt(std::max(1.f, (g + e) * static_cast<float>(s->damage)));

  // 11. Structures stop here.
  if (skipPlayerStats) {
    s->knockback = std::max(0, s->knockback + Raw(runData, keys::Knockback));
    // Crit, life steal and range keep the values gathered so far. The ranged and melee functions
    // still run their own steps after this return.
    return;
  }

  // 12. Crit and level-up bonuses.
  s->critChance += Stat(runData, keys::CritChance) * 0.01f;
  if (weapon) {
    s->critChance += static_cast<float>(lvl(keys::CritChance)) * 0.01f;
    // Percent points again: 25 raises a crit factor of 1.5 to 1.75.
    s->critDamage += static_cast<float>(lvl(keys::GiantCritDamage)) * 0.01f;
    s->effectScale += static_cast<float>(lvl(keys::ProjectileSize)) * 0.01f;
    if (ranged) {
      const int num = lvl(keys::ProjectileNum);
      if (num > 0) {
        // This stat counts the weapon's first projectile, so a value of 3 adds only 2, whereas
        // ProjectileNum1 below adds its full value. Both may apply together, and each sets the
        // spread to the same fixed width instead of widening it.
        ranged->NbProjectiles += num - 1;
        ranged->ProjectileSpread = 0.5f;
      }
      const int num1 = lvl(keys::ProjectileNum1);
      if (num1 > 0) {
        ranged->NbProjectiles += num1;
        ranged->ProjectileSpread = 0.5f;
      }
    }
  }

  // 13.
  s->critChance = Round2(s->critChance);
  // Class bonuses from step 2 are already in, so the rounding covers the whole sum: 0.031 with a
  // stat of 2 gives 0.05.
  s->lifeSteal = Round2(s->lifeSteal + Stat(runData, keys::Lifesteal) * 0.01f);

  // 14. Range.
  s->maxRange = TruncToInt(std::max(25.f, Stat(runData, keys::Range) + static_cast<float>(s->maxRange)));

  // 15. Knockback.
  s->knockback = std::max(0, s->knockback + lvl(keys::Knockback) + Raw(runData, keys::Knockback));
}

std::unique_ptr<RangedWeaponStats> WeaponStatsCalculator::CalculateRangedStats(
    PlayerRunData* runData, const RangedWeaponStats* baseStats, int weaponId, const std::vector<CardType>* weaponClasses,
    const EffectPtrs* effects, bool skipPlayerStats, const WeaponBase* weapon) {
  std::unique_ptr<RangedWeaponStats> s = (baseStats ? *baseStats : Defaults<RangedWeaponStats>()).CloneRanged();
  CalculateRangedStatsInto(*s, runData, baseStats, weaponId, weaponClasses, effects, skipPlayerStats, weapon);
  return s;
}

void WeaponStatsCalculator::CalculateRangedStatsInto(RangedWeaponStats& out, PlayerRunData* runData,
                                                     const RangedWeaponStats* baseStats, int weaponId,
                                                     const std::vector<CardType>* weaponClasses, const EffectPtrs* effects,
                                                     bool skipPlayerStats, const WeaponBase* weapon) {
  // The base stays untouched while out changes, so the damage reductions and the speed below start
  // from the asset's own numbers. A missing base is replaced by the shared defaults, and the
  // common calculation therefore receives a base in either case.
  const RangedWeaponStats& base = baseStats ? *baseStats : Defaults<RangedWeaponStats>();
  CalculateWeaponStatsInto(out, runData, &base, weaponId, weaponClasses, effects, skipPlayerStats, weapon);
  RangedWeaponStats* const s = &out;

  const float pd = runData ? runData->GetBaseStat(keys::PiercingDamage) : 0.f;
  const float bd = runData ? runData->GetBaseStat(keys::BounceDamage) : 0.f;
  s->Piercing += Raw(runData, keys::Piercing);
  // A reduction of 0.3 with 10 points of piercing damage falls to 0.2; the clamp keeps it between
  // 0 and 1.
  s->PiercingDmgReduction = std::clamp(base.PiercingDmgReduction - pd * 0.01f, 0.f, 1.f);
  s->Bounce += Raw(runData, keys::Bounce);
  s->BounceDmgReduction = std::clamp(base.BounceDmgReduction - bd * 0.01f, 0.f, 1.f);

  if (weapon) {
    if (const auto* pierce = As<TwoParamLevelUpEffect>(weapon->GetLevelUpEffectMaxStat(keys::Piercing),
                                                       EffectKind::TwoParamLevelUpEffect)) {
      // The level-up replaces both the count and the reduction, run bonuses included, while the
      // bounce level-up below adds to its count. The sign is turned: a value of -20 gives a
      // reduction of 0.2.
      s->Piercing = pierce->TwoParams;
      s->PiercingDmgReduction = static_cast<float>(-pierce->value) * 0.01f;
    }
    // The first lookup only tells whether such a level-up exists; the amount added comes from the
    // second.
    if (weapon->GetLevelUpEffectMaxStat(keys::Bounce)) s->Bounce += weapon->GetLevelUpEffectStat(keys::Bounce);
  }

  int v = base.ProjectileSpeed;
  // With this flag the range stat raises the speed in proportion: 3000 with a range stat of 100
  // becomes about 3990. The cap of 6000 belongs to this branch, so a weapon without the flag keeps
  // its base speed even above it.
  if (base.InCreaseProjectileSpeedWithRange) {
    const float fv = static_cast<float>(v);
    v = TruncToInt(std::min(6000.f, fv * 0.0033f * Stat(runData, keys::Range) + fv));
  }
  s->ProjectileSpeed = v;
}

std::unique_ptr<MeleeWeaponStats> WeaponStatsCalculator::CalculateMeleeStats(
    PlayerRunData* runData, const MeleeWeaponStats* baseStats, int weaponId, const std::vector<CardType>* weaponClasses,
    const EffectPtrs* effects, bool skipPlayerStats, const WeaponBase* weapon) {
  // Clone returns the base type. The cast holds because a melee record clones itself as a melee
  // record, and release passes the ownership to the new pointer.
  std::unique_ptr<MeleeWeaponStats> s(
      static_cast<MeleeWeaponStats*>((baseStats ? *baseStats : Defaults<MeleeWeaponStats>()).Clone().release()));
  CalculateMeleeStatsInto(*s, runData, baseStats, weaponId, weaponClasses, effects, skipPlayerStats, weapon);
  return s;
}

void WeaponStatsCalculator::CalculateMeleeStatsInto(MeleeWeaponStats& out, PlayerRunData* runData,
                                                    const MeleeWeaponStats* baseStats, int weaponId,
                                                    const std::vector<CardType>* weaponClasses, const EffectPtrs* effects,
                                                    bool skipPlayerStats, const WeaponBase* weapon) {
  const MeleeWeaponStats& base = baseStats ? *baseStats : Defaults<MeleeWeaponStats>();
  CalculateWeaponStatsInto(out, runData, &base, weaponId, weaponClasses, effects, skipPlayerStats, weapon);
  out.AlternateAttackType = baseStats && baseStats->AlternateAttackType;
  // The common calculation has put the full range stat in, and half is taken back here: a range of
  // 150 with a stat of 40 goes to 190 and then to 170. The floor of 25 is applied again because
  // the subtraction can fall below it.
  out.maxRange = TruncToInt(std::max(25.f, static_cast<float>(out.maxRange) - 0.5f * Stat(runData, keys::Range)));
}

void WeaponStatsCalculator::CalculateItemExplosionInto(WeaponStats& out, PlayerRunData* runData, const nlohmann::json& block) {
  const auto asset = WeaponStatsAssetOf(block, WeaponStats::Kind::Plain);
  CalculateWeaponStatsInto(out, runData, asset.get(), -1, nullptr, &StandInExplosions(), false, nullptr);
}

std::unique_ptr<WeaponStats> WeaponStatsCalculator::CalculateCardStats(PlayerRunData* runData, const WeaponCard& card,
                                                                       bool skipPlayerStats, const WeaponBase* weapon) {
  EffectPtrs effects;
  CardEffects(card, effects);
  if (card.IsRangedWeapon()) {
    // Asking for the ranged kind is what makes the cast on the next line valid. The local pointer
    // keeps the asset alive during the calculation, even if the block's entry is rebuilt.
    const auto asset = WeaponStatsAssetOf(card.Stats, WeaponStats::Kind::Ranged);
    return CalculateRangedStats(runData, static_cast<const RangedWeaponStats*>(asset.get()), card.CardNumber,
                                &card.CardTypes, &effects, skipPlayerStats, weapon);
  }
  // A card that is not ranged is read as melee; there is no third case.
  const auto asset = WeaponStatsAssetOf(card.Stats, WeaponStats::Kind::Melee);
  return CalculateMeleeStats(runData, static_cast<const MeleeWeaponStats*>(asset.get()), card.CardNumber,
                             &card.CardTypes, &effects, skipPlayerStats, weapon);
}

// Adds the upgrade entries one after another up to the card's level, so level 3 gives the sum of
// the first three and not just the third. Without a database or a card of that number the stats
// stay as they are.
void WeaponStatsCalculator::ApplyWeaponUpgradeLevels(WeaponStats& stats, int weaponId) {
  const GameData* db = GameData::Instance();
  if (!db) return;
  const WeaponCard* card = nullptr;
  for (const WeaponCard* w : db->AllWeapon)
    if (w && w->CardNumber == weaponId) {
      card = w;
      break;
    }
  if (!card) return;
  const int levelUp = card->LevelUp();
  const int entries = static_cast<int>(card->UpgradeDatas.size());
  if (entries >= 1 && levelUp >= 1) {
    int levels = levelUp;
    if (levels > entries) {
      engine::log::Warn("weapon {}: upgrade level {} is past its {} upgrade entries; the entries it has apply",
                        card->ItemName, levelUp, entries);
      levels = entries;
    }
    for (int i = 1; i <= levels; ++i) {
      // Level i uses entry i - 1. An entry of another type adds nothing but still uses up its
      // level.
      const auto* d = dynamic_cast<const WeaponUpgradeData*>(card->UpgradeDatas[static_cast<size_t>(i - 1)].get());
      if (!d) continue;
      stats.coolDown += d->CoolDown;
      stats.damage += d->Damage;
      stats.accuracy += d->Accuracy;
      stats.critChance += d->CritChance;
      stats.critDamage += d->CritDamage;
      stats.minRange += d->MinRange;
      stats.maxRange += d->MaxRange;
      stats.knockback += d->Knockback;
      stats.lifeSteal += d->LifeSteal;
      // Only scaling stats the weapon already has are raised; an upgrade for any other stat is
      // ignored and adds no new entry.
      for (WeaponScalingStat& own : stats.ScalingStats)
        for (const ScalingStat& up : d->ScalingStats)
          if (own.StatName == up.StatName) own.StatScale += up.StatScale;
    }
  }
  // Outside the level check, so a ranged weapon gets this total even at level 0 or without upgrade
  // entries.
  if (stats.IsRanged()) stats.damage += card->GetUpgradeTotal();
}

// The weapon's own chance decides how the run's burning joins. At 0 the run's chance, damage and
// duration replace the weapon's, above 0 only the run's damage is added, and below 0 the run's
// burning is left out.
BurningData WeaponStatsCalculator::CalculateBurningData(const PlayerRunData* runData, const BurningData* burning,
                                                        bool skipRunBurn, bool skipPlayerStats) {
  // Works on a clone, so the caller may assign the result over the very data it passed in, as the
  // common calculation does.
  BurningData result = burning ? burning->Clone() : BurningData{};
  // Kept apart because result.Chance may be replaced below, while the later test needs the
  // weapon's own chance.
  const float c = burning ? burning->Chance : 0.f;
  const BurningData* run = runData ? runData->GetList<BurningData>(keys::BurnChance) : nullptr;
  if (!skipRunBurn && run) {
    if (c == 0.f) {
      result.Chance = run->Chance;
      result.Damage = run->Damage;
      result.Duration = run->Duration;
    } else if (c > 0.f) {
      result.Damage += run->Damage;
    }
  }
  result.Spread += Raw(runData, keys::BurningSpread);
  // When player stats are skipped, a weapon with its own burning stops here. One with a chance of
  // 0 goes on, so burning taken from the run still gets the elemental and percent damage.
  if (c != 0.f && skipPlayerStats) return result;
  result.Damage += Stat(runData, keys::ElementalDamage);
  // Weapon damage 3, run damage 2 and elemental damage 5 make 10, and 50 % more gives 15. The
  // floor of 1 holds even for a weapon that does not burn, so the damage alone does not tell
  // whether burning is active.
  result.Damage = static_cast<float>(
      std::max(1, RoundToInt(result.Damage * (1.f + Stat(runData, keys::PercentDamage) * 0.01f))));
  return result;
}

float WeaponStatsCalculator::SumScalingStats(const PlayerRunData* runData, std::span<const WeaponScalingStat> stats) {
  float sum = 0.f;
  // The sum stays fractional and the damage step cuts it once: two stats of 3 at a scale of 0.5
  // add 3, where cutting each term would give 2.
  for (const WeaponScalingStat& s : stats) sum += Stat(runData, s.StatName) * s.StatScale;
  return sum;
}

// --- texts ---

std::string WeaponStatsCalculator::GetScalingStatsText(std::span<const WeaponScalingStat> stats) {
  // A scale of 0.5 on "stat_range" reads 50%[12] between the tags. An empty list still gives the
  // pair of colour tags and not an empty string.
  std::string out = "<color=white>";
  for (const WeaponScalingStat& s : stats) {
    out += std::to_string(RoundToInt(s.StatScale * 100.f));
    out += '%';
    out += StatIconTag(s.StatName);
  }
  out += "</color>";
  return out;
}

std::string WeaponStatsCalculator::GetScalingStatText(StatKey key, float scale) {
  std::string out;
  // At a scale of exactly 1 the percentage is left out and the icon stands alone.
  if (scale != 1.f) {
    out += "<color=white>";
    out += std::to_string(RoundToInt(scale * 100.f));
    out += "%</color>";
  }
  out += StatIconTag(key);
  return out;
}

// --- arena ---

PlayerProjectile* WeaponStatsCalculator::SpawnProjectile(float rotationDegrees,
                                                         const std::shared_ptr<const RangedWeaponStats>& stats,
                                                         engine::Vec2 position, engine::Vec2 knockbackDirection,
                                                         const EffectPtrs* effects, PlayerBody* owner,
                                                         bool isFromStructure, WeaponBase* weapon) {
  ProjectilesPool* pool = ProjectilesPool::Instance();
  if (!pool || !stats) {
    LOG_ERROR_LIMITED("projectiles: no pool or no stats to fire with");
    return nullptr;
  }
  Projectile* taken = pool->DequeueProjectile(stats->ProjectileScene());
  auto* projectile = dynamic_cast<PlayerProjectile*>(taken);
  if (!projectile) {
    LOG_ERROR_LIMITED("projectiles: the template is not a player projectile");
    // The object has already been taken from the pool, so it is told to disable itself before the
    // shot is given up.
    if (taken) taken->SetTobeDisabled();
    return nullptr;
  }
  engine::Transform& t = projectile->CachedTransform();
  t.SetLocalRotation(rotationDegrees);
  projectile->SetWeaponStats(stats);

  // Angle 0 points along +x, so 90 degrees at a speed of 3000 gives a velocity of about (0, 3000).
  const float r = rotationDegrees * engine::math::kDeg2Rad;
  const engine::Vec2 velocity = engine::Vec2{std::cos(r), std::sin(r)} * static_cast<float>(stats->ProjectileSpeed);
  projectile->InitData(velocity, position, stats->ProjectileScene(), nullptr);

  PlayerRunData* ownerData = owner && owner->Info ? owner->Info->RunData.get() : nullptr;
  projectile->SetEffect(ownerData, effects, weapon);
  projectile->SetKnockbackVector(knockbackDirection, static_cast<float>(stats->knockback));
  projectile->SetEffectScale(stats->effectScale);
  t.SetLocalScale({stats->effectScale, stats->effectScale});

  // The level-up bonus goes into this local value, because the stats record is const and may be
  // shared with other projectiles. The fraction is cut only when the damage is handed over.
  float d = static_cast<float>(stats->damage);
  if (weapon) {
    const PlayerRunData* mine = PlayerRunData::Mine();
    if (mine) {
      const LevelUpEffect* same = mine->FindLevelUpEffect(weapon->DragItem, keys::AttackSameTarget);
      if (const auto* a = As<AttackSameTargetEffect>(same, EffectKind::AttackSameTargetEffect)) {
        // Attacks on the same target count only up to Overlay: a value of 10, an Overlay of 5 and
        // 7 attacks give 1.5 times the damage.
        const int times = std::min(a->Overlay, weapon->AttackSameTargetTimes);
        d = (1.f + static_cast<float>(a->value * times) * 0.01f) * d;
      }
      const LevelUpEffect* more = mine->FindLevelUpEffect(weapon->DragItem, keys::AttackIncreasesBounce);
      if (const auto* b = As<TwoParamLevelUpEffect>(more, EffectKind::TwoParamLevelUpEffect)) {
        // TwoParams is the number of attacks between two boosted ones, so 2 boosts every third.
        // The check for 0 covers a TwoParams of -1, which would otherwise divide by zero.
        const int every = b->TwoParams + 1;
        if (every != 0 && weapon->AttackTimes % every == 0) projectile->BouncesLeft += b->value;
      }
    }
  }
  const std::optional<BurningData> burning = stats->BurningData;
  projectile->SetDamage(TruncToInt(d), stats->accuracy, stats->critChance, stats->critDamage, burning, stats->IsHealing);
  projectile->SetFrom(owner, isFromStructure, weapon);
  return projectile;
}

PlayerProjectile* WeaponStatsCalculator::SpawnProjectileFromUnit(PlayerBody* owner, Unit& unit,
                                                                 const std::shared_ptr<const RangedWeaponStats>& stats,
                                                                 bool aimAtRandomEnemy, EntitySpawnerManager* spawner,
                                                                 float angleRadians, Unit* ignored) {
  if (!stats) return nullptr;
  const engine::Vec2 p = unit.transform().position();
  WeaponSounds::PlayAt(stats->GetShootingSound(), p, 0.f, 0.2f);
  // An angle of exactly 0 means that none was given, and a random whole degree is drawn. The draw
  // takes place even if the aim below replaces it; moving it into an else branch would shift the
  // later draws of a seeded run.
  float a = angleRadians != 0.f ? angleRadians * 57.29578f : static_cast<float>(ArenaRandom::Range(-180, 180));
  if (aimAtRandomEnemy) {
    // The firing unit is excluded from the search. If no enemy is found, the angle from above
    // stays.
    if (Unit* e = RandomEnemy(spawner, &unit)) {
      const engine::Vec2 d = e->transform().position() - p;
      a = std::atan2(d.y, d.x) * engine::math::kRad2Deg;
    }
  }
  const float r = a * engine::math::kDeg2Rad;
  const float c = std::cos(r), s = std::sin(r);
  const engine::Vec2 knockback{c - s, s + c};  // (1, 1) turned by a, not normalised
  // No effects and no weapon are passed, so the same-target and bounce level-ups do not touch this
  // projectile.
  PlayerProjectile* projectile = SpawnProjectile(a, stats, p, knockback, nullptr, owner, false, nullptr);
  if (projectile && ignored) projectile->IgnoreUnit(ignored);
  return projectile;
}

PlayerExplosion* WeaponStatsCalculator::SpawnExplosion(Unit* owner, const ExplodingEffect& effect, engine::Vec2 position,
                                                       int damage, float accuracy, float critChance, float critDamage,
                                                       const std::optional<BurningData>& burning, bool healing,
                                                       std::span<Unit* const> ignored, const WeaponBase* weapon) {
  ProjectilesPool* pool = ProjectilesPool::Instance();
  if (!pool) {
    LOG_ERROR_LIMITED("explosions: no projectile pool");
    return nullptr;
  }
  PlayerExplosion* explosion = pool->DequeueExplosion();
  if (!explosion) return nullptr;
  explosion->CachedTransform().SetLocalPosition(position);
  explosion->SoundDBMod = effect.SoundDBMod;
  explosion->SetDamage(owner, damage, accuracy, critChance, critDamage, burning, healing, ignored);
  float s = effect.Scale;
  // The level-up enlarges the effect's scale by percent: 1.5 with a stat of 20 gives 1.8. Smoke
  // and area both use the enlarged scale.
  if (weapon) s *= 1.f + static_cast<float>(weapon->GetLevelUpEffectStat(keys::ExplosionSize)) * 0.01f;
  explosion->SetSmokeAmount(RoundToInt(s * static_cast<float>(effect.BaseSmokeAmount)));
  // The area depends on the player's run data; for any other owner, or a player without that data,
  // it is not set here.
  if (auto* player = dynamic_cast<PlayerBody*>(owner)) {
    if (player->Info && player->Info->RunData) explosion->SetArea(*player->Info->RunData, s);
  }
  return explosion;
}

void WeaponStatsCalculator::ArrangeWeapons(std::span<WeaponBase* const> weapons) {
  // Each weapon gets the same offset and angle, whatever its place in the list; null entries are
  // skipped.
  for (WeaponBase* w : weapons)
    if (w) w->AttachWeapon({0.f, -30.f}, 0.f);
}

// --- links into the units layer ---

void WeaponStatsCalculator::InstallUnitHooks() {
  // The stand-in explosion of the damage hooks below is made now, not at the fight's first death.
  (void)StandInExplosions();
  Effect::Hooks& e = Effect::hooks();
  e.scalingStatText = [](StatKey stat, float scale) { return GetScalingStatText(stat, scale); };
  e.scalingStatsText = [](const nlohmann::json& block) {
    // The asset pointer is a temporary that lives until the call returns, long enough for the list
    // read through it.
    return GetScalingStatsText(WeaponStatsAssetOf(block, WeaponStats::Kind::Plain)->ScalingStats);
  };
  e.sumScalingStats = [](const PlayerRunData& data, StatKey stat, float scale) {
    const WeaponScalingStat one{stat, scale};
    return SumScalingStats(&data, std::span<const WeaponScalingStat>(&one, 1));
  };
  e.weaponDamage = [](const PlayerRunData* data, const nlohmann::json& block, bool ranged,
                      const ExplodingEffect* explosion) {
    // Computed into a pooled record, free again as soon as the damage is read.
    auto* run = const_cast<PlayerRunData*>(data);
    if (ranged) {
      const auto asset = WeaponStatsAssetOf(block, WeaponStats::Kind::Ranged);
      const std::shared_ptr<RangedWeaponStats> s = WeaponStatsRecords::TakeRanged(asset.get());
      CalculateRangedStatsInto(*s, run, static_cast<const RangedWeaponStats*>(asset.get()), -1, nullptr, nullptr, false,
                               nullptr);
      return s->damage;
    }
    const EffectPtrs one{explosion ? explosion : &Defaults<ExplodingEffect>()};
    const auto asset = WeaponStatsAssetOf(block, WeaponStats::Kind::Plain);
    const std::shared_ptr<WeaponStats> s = WeaponStatsRecords::Take(WeaponStats::Kind::Plain, asset.get());
    CalculateWeaponStatsInto(*s, run, asset.get(), -1, nullptr, &one, false, nullptr);
    return s->damage;
  };
  // The hook takes its two flags in the opposite order to CalculateBurningData, so the call swaps
  // them. Both are bool, and the compiler would not notice a mix-up.
  e.calculateBurningData = [](const PlayerRunData* data, const BurningData& burning, bool skipPlayerStats,
                              bool skipRunBurn) { return CalculateBurningData(data, &burning, skipRunBurn, skipPlayerStats); };

  Unit::Hooks& u = Unit::hooks();
  u.spawnExplosion = [](Unit* from, const ExplodingEffect& effect, engine::Vec2 position, const HitBox& hit) {
    // The cast gives null when the hit does not come from a weapon, and the explosion size
    // level-up then does not apply.
    SpawnExplosion(from, effect, position, hit.Damage, hit.accuracy, hit.Crit_chance, hit.Crit_damage, hit.Burning_data,
                   hit.is_healing, {}, dynamic_cast<const WeaponBase*>(hit.WeaponBase.get()));
  };
  u.spawnProjectileFromUnit = [](Unit* playerSource, Unit& from, const ProjectileSpawnData& data) {
    // The null spawner stands for the current arena's, and the angle of 0 asks for a random
    // direction. The unit the projectile starts from is also the one it ignores.
    SpawnProjectileFromUnit(dynamic_cast<PlayerBody*>(playerSource), from, data.Stats, data.AutoTarget, nullptr,
                            0.f, &from);
  };

  PlayerRunData::hooks().spawnItemExplosion = [](PlayerRunData& data, const EffectList<ItemExplodingEffect>& list,
                                                 engine::Vec2 position) {
    // The code after the loop reads the first record and the front of the list, so an empty list
    // has to leave here.
    if (list.empty()) return;
    int total = 0;
    std::shared_ptr<WeaponStats> first;  // pooled records, free again once the explosion is made
    for (const EffectRef<ItemExplodingEffect>& ref : list) {
      const auto asset = WeaponStatsAssetOf(ref->WeaponStats, WeaponStats::Kind::Plain);
      std::shared_ptr<WeaponStats> s = WeaponStatsRecords::Take(WeaponStats::Kind::Plain, asset.get());
      CalculateItemExplosionInto(*s, &data, ref->WeaponStats);
      // The items go off as one explosion: damages of 10 and 15 make 25, while crit, burning,
      // healing and the effect itself come from the first entry.
      total += s->damage;
      if (!first) first = std::move(s);
    }
    Unit* owner = data.GetController();
    SpawnExplosion(owner, *list.front(), position, total, first->accuracy, first->critChance, first->critDamage,
                   first->BurningData, first->IsHealing, {}, nullptr);
  };
}
