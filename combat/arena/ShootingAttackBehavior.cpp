/*
 * Runs the attack as a cycle: OnFixUpdate counts the cooldown down and starts the animation, Shoot
 * fires the volley, and AnimationFinished draws the next cooldown. IsAttacking holds the countdown
 * still from the start of the animation until its end is reported. Init has to run first, since it
 * sets both countdowns and clears that flag.
 */
#include "combat/arena/ShootingAttackBehavior.h"

#include <algorithm>
#include <cmath>

#include "combat/arena/ArenaRandom.h"
#include "combat/arena/Projectile.h"
#include "combat/arena/ProjectilesPool.h"
#include "combat/units/PlayerRunData.h"
#include "combat/units/Unit.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace {
using engine::Vec2;
constexpr float kPi = engine::math::kPi;
}  // namespace

void ShootingAttackBehavior::Init(Unit* unit) {
  AttackBehavior::Init(unit);
  CooldownLeft = NextCooldown();
  IsAttacking = false;
  InitialCooldownLeft = InitialCoolDown;
}

void ShootingAttackBehavior::OnFixUpdate() {
  const float step = engine::Time::fixedDeltaTime() * 60.f;
  if (InitialCooldownLeft >= 1) {
    // The result is cut to a whole number at each step: with steps of 0.02 s, step is 1.2 and 10
    // becomes 8, not 8.8.
    InitialCooldownLeft = engine::math::TruncToInt(std::max(static_cast<float>(InitialCooldownLeft) - step, 0.f));
    return;
  }
  if (IsAttacking) return;
  CooldownLeft = std::max(CooldownLeft - step, 0.f);
  // The clamp above makes the exact comparison with zero reliable. Out of range, the cooldown
  // stays at zero, so the range is tested again on every step.
  if (CooldownLeft != 0.f) return;
  const float d = Vec2::Distance(OwnerPosition(), TargetPosition());
  if (d < static_cast<float>(MinRange) || d > static_cast<float>(MaxRange)) return;
  PlayShootAnimation(AttackAnimSpeed);
  IsAttacking = true;
}

void ShootingAttackBehavior::AnimationFinished(std::string_view name) {
  if (name != "Shoot") return;
  CooldownLeft = NextCooldown();
  IsAttacking = false;
}

void ShootingAttackBehavior::Shoot() {
  if (!OwnerUnit) return;
  const Vec2 u = OwnerPosition();
  // A unit with zero movement gives a zero aim vector, for which atan2 returns 0: the shots then
  // centre on the positive x axis.
  const Vec2 aim = ShootInUnitDirection ? u + OwnerUnit->GetMovement() : TargetPosition();
  const Vec2 toAim = aim - u;
  const float alpha = std::atan2(toAim.y, toAim.x);
  const int n = NumberProjectiles;
  for (int i = 0; i < n; ++i) {
    float theta = ArenaRandom::Range(alpha - ProjectileSpread, alpha + ProjectileSpread);
    if (RandomDirection) theta = ArenaRandom::Value() * ArenaRandom::Range(-kPi, kPi);
    // Even spacing overrides both random angles. Three shots with a spread of 0.5 leave at alpha -
    // 0.5, alpha and alpha + 0.5; a single shot keeps its earlier angle, as n - 1 would be zero.
    if (ConstantSpread && n >= 2) {
      theta = alpha - ProjectileSpread + static_cast<float>(i) * 2.f * ProjectileSpread / static_cast<float>(n - 1);
    }
    Vec2 start = u;
    if (SpawnProjectilesOnTarget) {
      if (ProjectileSpawnOnlyOnBorders) {
        // Dividing by n keeps the last shot off the first: four start at 0, 90, 180 and 270
        // degrees.
        const float phi = ConstantSpread ? 2.f * kPi * static_cast<float>(i) / static_cast<float>(n)
                                         : ArenaRandom::Range(0.f, 2.f * kPi);
        start = aim + Vec2{std::cos(phi), std::sin(phi)} * (static_cast<float>(ProjectileSpawnSpread) * 0.5f);
      } else if (AtleastOneProjectileOnTarget && i == 0) {
        start = aim;
      } else {
        const float half = static_cast<float>(ProjectileSpawnSpread) * 0.5f;
        start = aim + Vec2{ArenaRandom::Range(-half, half), ArenaRandom::Range(-half, half)};
      }
    }
    FireProjectile(theta, start);
  }
}

void ShootingAttackBehavior::FireProjectile(float theta, Vec2 position) {
  ProjectilesPool* pool = ProjectilesPool::Instance();
  if (!pool) {
    LOG_ERROR_LIMITED("monster '{}' shoots without a projectile pool", OwnerUnit ? OwnerUnit->name() : "?");
    return;
  }
  Projectile* projectile = pool->DequeueProjectile(ProjectileScene);
  if (!projectile) return;
  const float degrees = theta * engine::math::kRad2Deg;
  const Vec2 direction{std::cos(theta), std::sin(theta)};
  projectile->SetFrom(OwnerUnit, false, nullptr);
  projectile->InitData(direction * static_cast<float>(ProjectileSpeed), position, ProjectileScene, OwnerUnit);
  if (RotateProjectile) projectile->CachedTransform().SetLocalRotation(degrees);
  if (DeleteProjectileOnDeath && OwnerUnit) {
    OwnerUnit->AddDeadAction(Unit::DeadAction::Bind<&Projectile::OnEntityDied>(projectile));
  }
  // The wave is read when the shot is fired, and the fraction is dropped: 0.5 per wave at
  // WaveIndex 3 plus 1 gives 2.5, so 2.
  const float damage = DamageInCreaseEachWave * static_cast<float>(PlayerRunData::WaveIndex) + static_cast<float>(Damage);
  projectile->SetDamage(engine::math::TruncToInt(damage), 1.f, 0.f, 0.f, std::nullopt, false);
}
