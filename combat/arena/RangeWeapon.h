#pragma once
// A weapon that fires projectiles.
#include "combat/arena/WeaponBase.h"

namespace engine {
class GameObject;
}

class RangeWeapon : public WeaponBase {
 public:
  const RangedWeaponStats* RangedStats() const { return rangedStats_.get(); }
  const std::shared_ptr<const RangedWeaponStats>& RangedStatsPtr() const { return rangedStats_; }

  void WeaponEnable(PlayerBody* owner, const WeaponCard* card) override;
  void InitWeaponStats(PlayerBody* owner, bool resetCooldown) override;
  // After each projectile: when the card has effects, the projectile reports its kills here.
  void OnProjectileShot(PlayerProjectile* projectile);

  // A weapon object as the controllers' ranged template builds it: sprite, muzzle, grip, body,
  // range trigger, strike area and the ranged shooting behaviour.
  static void BuildTemplate(engine::GameObject& object);

 private:
  std::shared_ptr<const RangedWeaponStats> rangedStats_;
};
