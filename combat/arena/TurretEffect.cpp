/*
 * Builds the effect from its definition, with defaults for absent fields, and turns its stats into
 * the strings of the item text. GetArgs picks one of three layouts by the flags, burning before
 * spawning, and gives an empty list when the stats it needs are not there. Both cooldowns it can
 * show pass through Reduced first, so the text follows the run data it is given.
 */
#include "combat/arena/TurretEffect.h"

#include <memory>

#include "combat/arena/ArenaStats.h"
#include "combat/arena/WeaponStats.h"
#include "combat/arena/WeaponStatsCalculator.h"
#include "combat/units/BurningEffects.h"
#include "combat/units/EffectFactory.h"
#include "combat/units/PlayerRunData.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "combat/arena/EntitySpawnerManager.h"

namespace {
std::string IntText(int v) { return std::to_string(v); }

// The cooldown with the data's structure cooldown reduction, when it has any.
float Reduced(const PlayerRunData* data, float cooldown) {
  // Without run data, or with a missing or empty reduction list, the cooldown comes back
  // unchanged.
  const auto* reduction = data ? data->GetList<EffectList<Effect>>(arena_stats::StructuresCooldownReduction) : nullptr;
  return reduction && !reduction->empty() ? static_cast<float>(EntitySpawnerManager::ReduceCooldown(cooldown, *reduction)) : cooldown;
}
}  // namespace

TurretEffect::TurretEffect(const EffectDef& def)
    : StructureEffect(EffectKind::TurretEffect, def),
      ShootingAnimationSpeed(FloatOr(def, "ShootingAnimationSpeed", 1.f)),
      IsBurning(BoolOr(def, "IsBurning", false)),
      IsSpawning(BoolOr(def, "IsSpawning", false)) {}

void TurretEffect::Register() {
  EffectFactory::SetMaker(EffectKind::TurretEffect,
                          [](const EffectDef& def) { return std::make_unique<TurretEffect>(def); });
}

std::vector<std::string> TurretEffect::GetArgs(const PlayerRunData* data, const CardBase*, int, int) const {
  const auto stats = std::static_pointer_cast<const RangedWeaponStats>(WeaponStatsAssetOf(Stats, WeaponStats::Kind::Ranged));
  if (!stats) return {};
  if (IsBurning) {
    const Effect* first = Effects.empty() ? nullptr : Effects.front();
    // The static_cast below relies on this check: only the first effect is looked at, so a burning
    // turret's definition must list its burning first.
    if (!first || first->kind() != EffectKind::BurningEffect) {
      engine::log::Error("burning turret effect '{}': its first effect is not a burning", Key.str());
      return {};
    }
    const BurningData& b = static_cast<const BurningEffect*>(first)->Burning;
    // Scaling is added before rounding and the result never drops below 1: scaling 2.6 with
    // burning damage 3 gives 5.6, shown as 6.
    const int d = std::max(1, engine::math::RoundToInt(WeaponStatsCalculator::SumScalingStats(data, stats->ScalingStats) +
                                                       b.Damage));
    return {IntText(d), WeaponStatsCalculator::GetScalingStatsText(stats->ScalingStats), IntText(b.Duration)};
  }
  if (IsSpawning) {
    const float c = Reduced(data, static_cast<float>(stats->coolDown));
    // Ticks become whole seconds by cutting off the fraction: 150 ticks are 2.5 s and show as 2.
    return {IntText(engine::math::TruncToInt(c / 60.f))};
  }
  const float c = Reduced(data, static_cast<float>(SpawnCooldown));
  const auto s = WeaponStatsCalculator::CalculateRangedStats(const_cast<PlayerRunData*>(data), stats.get(), -1, nullptr,
                                                             &Effects, true, nullptr);
  if (!s) return {};
  return {IntText(s->damage), WeaponStatsCalculator::GetScalingStatsText(stats->ScalingStats),
          IntText(engine::math::TruncToInt(c)), IntText(s->NbProjectiles), IntText(s->Bounce)};
}
