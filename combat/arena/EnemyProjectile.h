#pragma once
// The monsters' projectiles: the pooled kind scales its damage with the run and retires on a hit;
// the orbiting kind is part of a monster (a child of a Pivot that moves it), moves out to its
// orbit distance and retires on a hit only when asked to.
#include "combat/arena/Projectile.h"

class EnemyProjectile : public Projectile {
 public:
  // Damage handed on = round((("enemy_health" of the local player) × 0.01 + 1 + wave scaling) × d).
  void SetDamage(int damage, float accuracy, float critChance, float critDamage,
                 const std::optional<BurningData>& burning, bool healing) override;
  void OnHitTarget(Unit* unit) override;
  void OnCreated() override;
};

class EnemyProjectileRotating : public EnemyProjectile {
 public:
  EnemyProjectileRotating() { ownFrameStep_ = true; }

  int MinTargetDistance = 100;
  int MaxTargetDistance = 100;  // exclusive
  int Speed = 100;              // local units per second
  bool DetroyOnHit = false;
  float Damage = 1.f;
  float DamageIncreaseEachWave = 1.f;
  float OrbitDistance = 0.f;

  void OnHitTarget(Unit* unit) override;
  // Replaces the base move: out along local x to OrbitDistance; never retires off screen.
  void OnUpdate(float dt) override;
  void OnEnable() override;
};
