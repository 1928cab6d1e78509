#pragma once
// A weapon that strikes with its hit area: thrusts, sweeps, or both in turn.
#include "combat/arena/WeaponBase.h"
#include "data/CardEnums.h"

namespace engine {
class GameObject;
}

class MeleeWeapon : public WeaponBase {
 public:
  ::AttackType NextAttackType = ::AttackType::THRUST;
  const MeleeWeaponStats* MeleeStats() const { return meleeStats_.get(); }

  // maxRange when the next attack is a sweep, else maxRange + 50.
  int GetMaxRange() const override;
  void WeaponEnable(PlayerBody* owner, const WeaponCard* card) override;
  void InitWeaponStats(PlayerBody* owner, bool resetCooldown) override;
  // The attack, then (with AlternateAttackType) sweep and thrust change places.
  void Shoot() override;

  // A weapon object as the controllers' melee template builds it.
  static void BuildTemplate(engine::GameObject& object);

 private:
  std::shared_ptr<const MeleeWeaponStats> meleeStats_;
};
