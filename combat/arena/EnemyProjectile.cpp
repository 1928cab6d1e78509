/*
 * Scales monster projectiles' damage and decides what a hit does to them. The hit box calls back
 * into OnHitTarget, which the orbiting kind overrides, and that kind sets its own damage each time
 * it is enabled.
 */
#include "combat/arena/EnemyProjectile.h"

#include "combat/arena/ArenaRandom.h"
#include "combat/units/HitBox.h"
#include "combat/units/PlayerRunData.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace {
const StatKey kEnemyHealth{"enemy_health"};
}

void EnemyProjectile::OnCreated() {
  Projectile::OnCreated();
  if (::HitBox* hit = GetHitBox()) hit->OnHitSomeThins = [this](Unit* u) { OnHitTarget(u); };
}

void EnemyProjectile::SetDamage(int damage, float accuracy, float critChance, float critDamage,
                                const std::optional<BurningData>& burning, bool healing) {
  const PlayerRunData* mine = PlayerRunData::Mine();
  const float s = mine ? mine->GetStat(kEnemyHealth) : 0.f;
  const float w = PlayerRunData::WaveScaling(-1);
  // With a stat of 20, a wave scaling of 0.5 and a damage of 10 this gives (0.2 + 1 + 0.5) × 10 =
  // 17. Without a local player the stat counts as 0.
  const int scaled = engine::math::RoundToInt((s * 0.01f + 1.f + w) * static_cast<float>(damage));
  Projectile::SetDamage(scaled, accuracy, critChance, critDamage, burning, healing);
}

void EnemyProjectile::OnHitTarget(Unit*) { SetTobeDisabled(); }

void EnemyProjectileRotating::OnEnable() {
  // Truncated before SetDamage scales it: 1 + 1.5 × 3 = 5.5 goes in as 5.
  const int damage = engine::math::TruncToInt(Damage + DamageIncreaseEachWave * static_cast<float>(PlayerRunData::WaveIndex));
  SetDamage(damage, 1.f, 0.f, 0.f, std::nullopt, false);
  OrbitDistance = static_cast<float>(ArenaRandom::Range(MinTargetDistance, MaxTargetDistance));
}

void EnemyProjectileRotating::OnHitTarget(Unit*) {
  if (DetroyOnHit) SetTobeDisabled();
}

void EnemyProjectileRotating::OnUpdate(float dt) {
  engine::Transform& t = CachedTransform();
  engine::Vec2 p = t.localPosition();
  // Moves outwards only. The last step may pass OrbitDistance: from 99 towards 100, at speed 100
  // and 0.02 s, x ends at 101 and stays.
  if (p.x < OrbitDistance) {
    p.x += static_cast<float>(Speed) * dt;
    t.SetLocalPosition(p);
  }
}
