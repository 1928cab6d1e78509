/*
 * Fires one attack as a burst of projectiles, then kicks the weapon sprite back and returns it.
 * Shoot marks the weapon as shooting and starts the first move; OnMoveDone chains the return move
 * and clears the mark after it. Init must have found a ranged weapon first, or nothing is fired.
 */
#include "combat/arena/WeaponSounds.h"
#include "combat/arena/RangedWeaponShootingBehavior.h"

#include <cmath>

#include "combat/arena/ArenaRandom.h"
#include "combat/arena/RangeWeapon.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

namespace {
enum Step { kRecoilBack, kRecoilDone };
}

void RangedWeaponShootingBehavior::Init(WeaponBase* weapon) {
  WeaponShootingBehavior::Init(weapon);
  Parent = dynamic_cast<RangeWeapon*>(weapon);
}

void RangedWeaponShootingBehavior::Shoot(float) {
  if (!Parent || !Parent->RangedStats()) return;
  const RangedWeaponStats& stats = *Parent->RangedStats();
  WeaponSounds::Play2D(stats.GetShootingSound(), -0.05f, 0.2f);
  // Kept for the whole recoil, because the second move needs it to bring the sprite back.
  initial_position = AnimatedTransform ? AnimatedTransform->localPosition() : engine::Vec2{};
  Parent->SetShooting(true);

  const float a = Parent->transform().localRotation();
  // The spread is in radians and the rotation in degrees: a spread of 0.1 allows about 5.7 degrees
  // to either side.
  const float w = stats.ProjectileSpread * 57.29578f;
  for (int i = 0; i < stats.NbProjectiles; ++i) {
    const float r = ArenaRandom::Range(a - w, a + w);
    const float rad = r * engine::math::kDeg2Rad;
    // Knockback is the reverse of the unit vector at this shot's own angle: (-1, 0) at 0 degrees.
    ShootProjectile(r, {-std::cos(rad), -std::sin(rad)});
  }
  DoMoveAnimation({initial_position.x - static_cast<float>(stats.Recoil), initial_position.y}, stats.RecoilDuration,
                  kRecoilBack, engine::Ease::OutExpo);
}

void RangedWeaponShootingBehavior::OnMoveDone(int step) {
  if (step == kRecoilBack) {
    // The stats are looked up again since the move ends after Shoot has returned; without them the
    // return takes 0.
    const float duration = Parent && Parent->RangedStats() ? Parent->RangedStats()->RecoilDuration : 0.f;
    DoMoveAnimation(initial_position, duration, kRecoilDone, engine::Ease::OutExpo);
  } else if (Parent) {
    Parent->SetShooting(false);
  }
}

PlayerProjectile* RangedWeaponShootingBehavior::ShootProjectile(float rotationDegrees, engine::Vec2 knockbackDirection) {
  if (!Parent) return nullptr;
  const engine::Vec2 muzzle = Parent->Muzzle ? Parent->Muzzle->position() : Parent->transform().position();
  PlayerProjectile* projectile = WeaponStatsCalculator::SpawnProjectile(
      rotationDegrees, Parent->RangedStatsPtr(), muzzle, knockbackDirection, &Parent->CardEffects(),
      Parent->Owner(), false, Parent);
  if (projectile) Parent->OnProjectileShot(projectile);
  return projectile;
}
