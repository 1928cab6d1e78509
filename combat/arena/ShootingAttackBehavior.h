#pragma once
// A monster that fires projectiles from the run's projectile pool: when its cooldown is over and
// the player is within [MinRange, MaxRange] it plays "Shoot", and the animation's "Shoot" event
// fires NumberProjectiles shots, aimed, spread or random, starting at the monster or around the
// aim point. Cooldowns count sixtieths of a second in the monster's fixed steps.
#include "combat/arena/Behavior.h"

namespace engine {
class Prefab;
}

class ShootingAttackBehavior : public AttackBehavior {
 public:
  const engine::Prefab* ProjectileScene = nullptr;
  int ProjectileSpeed = 3000;
  float CoolDown = 60.f;
  int Damage = 1;
  float DamageInCreaseEachWave = 1.f;
  int MaxCDRandomization = 10;
  int MinRange = 0;
  int MaxRange = 500;
  float AttackAnimSpeed = 1.f;
  bool RandomDirection = false;
  int NumberProjectiles = 1;
  float ProjectileSpread = 0.f;  // radians, half-angle
  bool SpawnProjectilesOnTarget = false;
  int ProjectileSpawnSpread = 0;
  bool ProjectileSpawnOnlyOnBorders = false;
  bool ConstantSpread = false;
  bool AtleastOneProjectileOnTarget = false;
  int InitialCoolDown = 0;
  bool ShootInUnitDirection = false;
  bool RotateProjectile = true;
  bool DeleteProjectileOnDeath = false;
  int InitialCooldownLeft = 0;
  float CooldownLeft = 0.f;

  void Init(Unit* unit) override;
  void OnFixUpdate() override;
  void AnimationFinished(std::string_view name) override;
  void Shoot() override;

  float NextCooldown() const { return DrawCooldown(CoolDown, MaxCDRandomization); }
  // One shot in direction theta (radians) from the position.
  void FireProjectile(float theta, engine::Vec2 position);
};
