#pragma once
// The attack animation of a weapon: chained tweens of the weapon sprite's local position and
// rotation. Each move names the step that follows it; the kinds run their steps in OnMoveDone.
// The weapon's IsShooting stays up until the chain ends, which pauses its cooldown; a move that is
// killed before it completes ends the chain too (OnChainCut), so a weapon never stays stuck
// shooting. Starting an attack allocates nothing.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/motion/Ease.h"

namespace engine {
class Transform;
}
class WeaponBase;

class WeaponShootingBehavior : public engine::Component {
 public:
  engine::Transform* AnimatedTransform = nullptr;  // the weapon sprite's transform
  engine::Vec2 MoveTarget;
  float RotationTarget = 0.f;  // z degrees; x and y stay 0

  // Remembers the weapon and its sprite's transform (once, at the weapon's creation).
  virtual void Init(WeaponBase* weapon);
  // One attack at the weapon's target distance.
  virtual void Shoot(float) {}

  // Moves AnimatedTransform's local position to `position`; when it completes, OnMoveDone(nextStep).
  void DoMoveAnimation(engine::Vec2 position, float duration, int nextStep, engine::Ease ease);
  // Turns AnimatedTransform's local rotation to `zDegrees` the shortest way round.
  void DoRotationAnimation(float zDegrees, float duration, engine::Ease ease);

  WeaponBase* Weapon() const { return weapon_; }

 protected:
  virtual void OnMoveDone(int) {}
  // A move of the chain was killed before it completed: the attack ends here.
  virtual void OnChainCut();

  WeaponBase* weapon_ = nullptr;

 private:
  void MoveCompleted(uint32_t serial, int nextStep);
  void MoveKilled(uint32_t serial);

  uint32_t moveSerial_ = 0;       // the move running now
  uint32_t completedSerial_ = 0;  // the last move that completed
};
