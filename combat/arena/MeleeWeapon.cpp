/*
 * Keeps the melee stats, the hit box and the kind of the next attack in step with the weapon as it
 * is enabled, given stats and fired.
 */
#include "combat/arena/MeleeWeapon.h"

#include "combat/arena/MeleeWeaponShootingBehavior.h"
#include "combat/arena/WeaponParts.h"
#include "data/WeaponCard.h"
#include "engine/core/GameObject.h"

int MeleeWeapon::GetMaxRange() const {
  const ::WeaponStats* s = CurrentStats();
  const int range = s ? s->maxRange : 0;
  return NextAttackType == ::AttackType::SWEEP ? range : range + 50;
}

void MeleeWeapon::WeaponEnable(PlayerBody* owner, const WeaponCard* card) {
  WeaponBase::WeaponEnable(owner, card);
  if (card) NextAttackType = card->AttackType;
  if (BoxCollider && weaponSprite && weaponSprite->sprite()) {
    const weapon_parts::SpriteFrame f = weapon_parts::FrameOf(*weaponSprite->sprite());
    // With q = (100, 40) and d = (0, 0) the box is 120 by 40 and its offset is x = -5.
    BoxCollider->SetOffset({(f.d.x - 0.2f * f.q.x) * 0.25f, f.d.y * 0.25f});
    BoxCollider->SetBox({1.2f * f.q.x, f.q.y});
  }
}

void MeleeWeapon::InitWeaponStats(PlayerBody* owner, bool resetCooldown) {
  WeaponBase::InitWeaponStats(owner, resetCooldown);
  // Null when the current stats are not melee stats; Shoot then leaves the attack type alone.
  meleeStats_ = std::dynamic_pointer_cast<const MeleeWeaponStats>(CurrentStatsPtr());
}

void MeleeWeapon::Shoot() {
  // The flip comes after the base call, so that call still sees the type of this attack.
  WeaponBase::Shoot();
  if (meleeStats_ && meleeStats_->AlternateAttackType)
    NextAttackType = NextAttackType == ::AttackType::SWEEP ? ::AttackType::THRUST : ::AttackType::SWEEP;
}

void MeleeWeapon::BuildTemplate(engine::GameObject& object) {
  MeleeWeapon& weapon = object.AddComponent<MeleeWeapon>();
  weapon_parts::Build(object, weapon, object.AddComponent<MeleeWeaponShootingBehavior>());
}
