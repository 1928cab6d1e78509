/*
 * Fits a firing weapon's box to its sprite, keeps a ranged view of the current stats for the
 * shooting behaviour to read, and marks shots whose kills must be reported when the card has
 * effects.
 */
#include "combat/arena/RangeWeapon.h"

#include "combat/arena/PlayerProjectile.h"
#include "combat/arena/RangedWeaponShootingBehavior.h"
#include "combat/arena/WeaponParts.h"
#include "engine/core/GameObject.h"

void RangeWeapon::WeaponEnable(PlayerBody* owner, const WeaponCard* card) {
  WeaponBase::WeaponEnable(owner, card);
  if (BoxCollider && weaponSprite && weaponSprite->sprite()) {
    const weapon_parts::SpriteFrame f = weapon_parts::FrameOf(*weaponSprite->sprite());
    BoxCollider->SetOffset({f.d.x * 0.25f, (f.q.y + f.d.y) * 0.25f});
    BoxCollider->SetBox({0.8f * f.q.x, 0.3f * f.q.y});
  }
}

void RangeWeapon::InitWeaponStats(PlayerBody* owner, bool resetCooldown) {
  WeaponBase::InitWeaponStats(owner, resetCooldown);
  // Shares ownership with the base's stats. Stats of another type leave this null, and the
  // shooting behaviour's Shoot then returns without firing.
  rangedStats_ = std::dynamic_pointer_cast<const RangedWeaponStats>(CurrentStatsPtr());
}

void RangeWeapon::OnProjectileShot(PlayerProjectile* projectile) {
  if (projectile && !CardEffects().empty()) projectile->ReportKillsToWeapon = true;
}

void RangeWeapon::BuildTemplate(engine::GameObject& object) {
  RangeWeapon& weapon = object.AddComponent<RangeWeapon>();
  weapon_parts::Build(object, weapon, object.AddComponent<RangedWeaponShootingBehavior>());
}
