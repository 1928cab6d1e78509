/*
 * Converts an attack-speed bonus and a weapon's stats into attack timings in seconds: the base
 * Prepare settles SpeedBonus first, and the ranged and melee versions derive their durations from
 * it.
 */
#include "combat/arena/AttackSpeedHelper.h"

#include <algorithm>

#include "combat/arena/WeaponStats.h"
#include "combat/units/PlayerRunData.h"

namespace {
const StatKey kAttackSpeed{"stat_attack_speed"};
}

void AttackSpeedHelper::Prepare(const PlayerRunData* runData, const WeaponStats& stats, bool useRunStats) {
  SpeedBonus = useRunStats && runData ? (runData->GetStat(kAttackSpeed) + stats.AttackSpeedMod) * 0.01f : 0.f;
}

void RangedAttackSpeed::Prepare(const PlayerRunData* runData, const WeaponStats& stats, bool useRunStats) {
  AttackSpeedHelper::Prepare(runData, stats, useRunStats);
  ActionDuration = stats.RecoilDuration * 2.f;
}

void MeleeAttackTiming::Prepare(const PlayerRunData* runData, const WeaponStats& stats, bool useRunStats) {
  AttackSpeedHelper::Prepare(runData, stats, useRunStats);
  // RangeFactor must be set before StrikeDuration, which reads it.
  RangeFactor = RangeFactorOf(static_cast<float>(stats.maxRange));
  ActionDuration = StrikeDuration();
  RecoilTime = stats.RecoilDuration;
  // A bonus of 0.5 gives 0.2 / 2.5 = 0.08 s; a zero or negative bonus keeps the full 0.2 s.
  ReturnDuration = SpeedBonus > 0.f ? 0.2f / (3.f * SpeedBonus + 1.f) : 0.2f;
}

float MeleeAttackTiming::RangeFactorOf(float range) const {
  return std::max(0.f, range / std::clamp(70.f * (SpeedBonus / 3.f + 1.f), 70.f, 120.f));
}

float MeleeAttackTiming::StrikeDuration() const {
  return std::max(0.01f, 0.2f - 0.1f * SpeedBonus) + 0.15f * RangeFactor;
}

// Needs an earlier Prepare for SpeedBonus; ReturnDuration and RecoilTime stay as they were.
void MeleeAttackTiming::SetStrikeRange(float range) {
  RangeFactor = RangeFactorOf(range);
  ActionDuration = StrikeDuration();
}
