/*
 * Plays a weapon's attack as a chain of sprite tweens, each move carrying its own serial number. A
 * completed move records its serial and passes the next step to OnMoveDone, while a killed move
 * ends the attack only if its serial is still the newest and has not completed.
 */
#include "combat/arena/WeaponShootingBehavior.h"

#include "combat/arena/WeaponBase.h"
#include "engine/core/Transform.h"
#include "engine/motion/Tween.h"
#include "engine/render/SpriteRenderer.h"

void WeaponShootingBehavior::Init(WeaponBase* weapon) {
  weapon_ = weapon;
  AnimatedTransform = weapon && weapon->weaponSprite ? &weapon->weaponSprite->transform() : nullptr;
}

void WeaponShootingBehavior::DoMoveAnimation(engine::Vec2 position, float duration, int nextStep, engine::Ease ease) {
  MoveTarget = position;
  const uint32_t serial = ++moveSerial_;
  if (!AnimatedTransform) {
    MoveCompleted(serial, nextStep);
    return;
  }
  engine::Tweens::LocalMove(*AnimatedTransform, position, duration)
      .SetEase(ease)
      .OnComplete([this, serial, nextStep] { MoveCompleted(serial, nextStep); })
      .OnKill([this, serial] { MoveKilled(serial); });
}

void WeaponShootingBehavior::DoRotationAnimation(float zDegrees, float duration, engine::Ease ease) {
  RotationTarget = zDegrees;
  if (!AnimatedTransform) return;
  engine::Tweens::LocalRotate(*AnimatedTransform, zDegrees, duration).SetEase(ease);
}

void WeaponShootingBehavior::MoveCompleted(uint32_t serial, int nextStep) {
  // Recorded before OnMoveDone, which may start the next move; a kill callback arriving later for
  // this serial is then ignored.
  completedSerial_ = serial;
  OnMoveDone(nextStep);
}

void WeaponShootingBehavior::MoveKilled(uint32_t serial) {
  if (serial != moveSerial_ || serial == completedSerial_) return;  // completed, or a newer move runs
  OnChainCut();
}

void WeaponShootingBehavior::OnChainCut() {
  if (weapon_) weapon_->SetShooting(false);
}
