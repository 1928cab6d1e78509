#pragma once
// The melee attack: a thrust (wind-up, strike out to the full range, return) or a sweep (wind-up
// to one side, swing across, return), with the weapon's hit area on for the damaging part.
#include "combat/arena/AttackSpeedHelper.h"
#include "combat/arena/WeaponShootingBehavior.h"

class MeleeWeapon;

class MeleeWeaponShootingBehavior : public WeaponShootingBehavior {
 public:
  MeleeWeapon* Parent = nullptr;
  MeleeAttackTiming Timing;  // the behaviour's own timing object

  // Values of one attack.
  engine::Vec2 initial_position;
  float thrust_half_duration = 0.f;
  float attack_distance = 0.f;
  float sweep_half_duraion = 0.f;
  float angle_b = 0.f;
  float recoil = 0.f;
  float side_b = 0.f;

  void Init(WeaponBase* weapon) override;
  void Shoot(float distance) override;
  void DoThrust();
  void DoSweep(float distance);

 protected:
  void OnMoveDone(int step) override;
  void OnChainCut() override;

 private:
  void PlayShotSound();
};
