/*
 * Carries a charge from cooldown to end: OnFixUpdate starts the shoot animation, StartShoot fixes
 * the direction, Shoot locks the unit's movement and adds the speed, and TickCharge counts the
 * time down to EndCharge. The flag charging_ marks a running charge, and StopCharge does nothing
 * without it.
 */
#include "combat/arena/ChargingAttackBehavior.h"

#include <algorithm>

#include "combat/arena/ArenaRandom.h"
#include "combat/arena/MonsterController.h"
#include "engine/core/Time.h"
#include "engine/motion/Figure.h"

void ChargingAttackBehavior::Init(Unit* unit) {
  AttackBehavior::Init(unit);
  StopCharge();
  CooldownLeft = NextCooldown();
}

void ChargingAttackBehavior::OnFixUpdate() {
  // Clamping at 0 makes the exact comparison below valid. A step of 0.02 s takes off 1.2.
  CooldownLeft = std::max(CooldownLeft - engine::Time::fixedDeltaTime() * 60.f, 0.f);
  if (CooldownLeft != 0.f) return;
  const float d = engine::Vec2::Distance(OwnerPosition(), TargetPosition());
  // Out of range the cooldown stays at 0, so the distance is tested again on the next step.
  if (d < static_cast<float>(MinRange) || d > static_cast<float>(MaxRange)) return;
  PlayShootAnimation(AttackAnimSpeed);
  // The charge's own time is added to the drawn cooldown: a charge of 1 s adds 60.
  CooldownLeft = NextCooldown() + ChargeDuration * 60.f;
}

void ChargingAttackBehavior::StartShoot() {
  engine::Vec2 aim = TargetPosition();
  if (TargetType == ChargeTargetType::RAND_POINT_AROUND_PLAYER) {
    const float r = static_cast<float>(MaxRange);
    const float x = ArenaRandom::Range(-0.2f * r, 0.5f * r);
    const float y = ArenaRandom::Range(-0.5f * r, 0.5f * r);
    aim += engine::Vec2{x, y};
  }
  ChargeDirection = aim - OwnerPosition();
  if (OwnerUnit) OwnerUnit->CanMove = false;
}

void ChargingAttackBehavior::Shoot() {
  if (!OwnerUnit) return;
  OwnerUnit->CanMove = true;
  OwnerUnit->MoveLocked = true;
  OwnerUnit->BonusSpeed = engine::math::TruncToInt(ChargeSpeed);
  OwnerUnit->CurrentMovement = ChargeDirection;
  charging_ = true;
  chargeLeft_ = ChargeDuration;
  if (MonsterController* monster = OwnerMonster()) {
    if (monster->ActiveCharge && monster->ActiveCharge != this) monster->ActiveCharge->StopCharge();
    monster->ActiveCharge = this;
  }
}

void ChargingAttackBehavior::TickCharge(float dt) {
  if (!charging_) return;
  chargeLeft_ -= dt;
  if (chargeLeft_ <= 0.f) EndCharge();
}

void ChargingAttackBehavior::EndCharge() {
  StopCharge();
  if (OwnerUnit && OwnerUnit->Armature) OwnerUnit->Armature->animation().SetTimeScale(OwnerUnit->IdlePlaybackSpeed);
}

void ChargingAttackBehavior::StopCharge() {
  if (!charging_) return;
  charging_ = false;
  chargeLeft_ = 0.f;
  if (OwnerUnit) {
    OwnerUnit->MoveLocked = false;
    OwnerUnit->BonusSpeed = 0;
  }
  // Clears the entry only when it is this behaviour's, so another one's registered charge stays.
  if (MonsterController* monster = OwnerMonster(); monster && monster->ActiveCharge == this) monster->ActiveCharge = nullptr;
}

void ChargingAttackBehavior::AnimationFinished(std::string_view name) {
  if (name != "Shoot" || !OwnerUnit || !OwnerUnit->Armature) return;
  engine::FigureAnimation& animation = OwnerUnit->Armature->animation();
  // A scale of 1 becomes 2. EndCharge sets IdlePlaybackSpeed outright, which undoes the doubling.
  animation.SetTimeScale(animation.timeScale() * 2.f);
}
