#pragma once
// The ranged attack: the projectiles of one attack, each at its own random angle inside the
// spread, and a recoil kick of the weapon sprite out and back.
#include "combat/arena/AttackSpeedHelper.h"
#include "combat/arena/WeaponShootingBehavior.h"

class PlayerProjectile;
class RangeWeapon;

class RangedWeaponShootingBehavior : public WeaponShootingBehavior {
 public:
  RangeWeapon* Parent = nullptr;
  RangedAttackSpeed Timing;  // created with the behaviour; the attack does not use it
  engine::Vec2 initial_position;

  void Init(WeaponBase* weapon) override;
  void Shoot(float distance) override;
  // One projectile at `rotationDegrees` with that knockback direction.
  PlayerProjectile* ShootProjectile(float rotationDegrees, engine::Vec2 knockbackDirection);

 protected:
  void OnMoveDone(int step) override;
};
