#pragma once
// The timing of one attack, shared by the strike animation and the cooldown text. Prepare takes
// the attack-speed bonus from the run (or none) and derives the durations from a stats record.
class PlayerRunData;
class WeaponStats;

class AttackSpeedHelper {
 public:
  virtual ~AttackSpeedHelper() = default;

  float SpeedBonus = 0.f;      // attack-speed bonus as a fraction
  float ActionDuration = 0.f;  // seconds

  // SpeedBonus = ("stat_attack_speed" + the stats' AttackSpeedMod) × 0.01 when useRunStats (and
  // there is run data), else 0; then the kind's durations.
  virtual void Prepare(const PlayerRunData* runData, const WeaponStats& stats, bool useRunStats);
};

class RangedAttackSpeed : public AttackSpeedHelper {
 public:
  // ActionDuration = RecoilDuration × 2.
  void Prepare(const PlayerRunData* runData, const WeaponStats& stats, bool useRunStats) override;
};

class MeleeAttackTiming : public AttackSpeedHelper {
 public:
  float RangeFactor = 0.f;
  float RecoilTime = 0.f;      // seconds
  float ReturnDuration = 0.f;  // seconds

  void Prepare(const PlayerRunData* runData, const WeaponStats& stats, bool useRunStats) override;
  // max(0, r / clamp(70 × (SpeedBonus / 3 + 1), 70, 120)).
  float RangeFactorOf(float range) const;
  // max(0.01, 0.2 − 0.1 × SpeedBonus) + 0.15 × RangeFactor.
  float StrikeDuration() const;
  void SetStrikeRange(float range);
  // ActionDuration × 0.5 + ReturnDuration + RecoilTime.
  float GetTotalTime() const { return ActionDuration * 0.5f + ReturnDuration + RecoilTime; }
};
