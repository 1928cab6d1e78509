/*
 * Gives monster behaviours their owner and target, plus the cooldown draw and shoot animation that
 * attacks share. Init has to run first, since the positions and the animation depend on what it
 * stores.
 */
#include "combat/arena/Behavior.h"

#include <algorithm>

#include "combat/arena/ArenaHost.h"
#include "combat/arena/ArenaRandom.h"
#include "combat/arena/MonsterController.h"
#include "engine/core/Transform.h"
#include "engine/motion/Figure.h"

void Behavior::Init(Unit* unit) {
  OwnerUnit = unit;
  ownerTransform_ = unit ? &unit->transform() : nullptr;
  if (unit && unit->IsLocalPlayerController()) TargetTransform = &unit->transform();
  // A target already held survives a repeated Init, unless the unit is the local player's
  // controller, which always targets itself.
  if (!TargetTransform) {
    TargetTransform = ArenaHost::Current().PlayerTransform();
  }
}

MonsterController* Behavior::OwnerMonster() const { return dynamic_cast<MonsterController*>(OwnerUnit); }

engine::Vec2 Behavior::TargetPosition() const {
  const engine::Transform* target = TargetTransform.get();
  return target ? target->position() : engine::Vec2{};
}

engine::Vec2 Behavior::OwnerPosition() const { return ownerTransform_ ? ownerTransform_->position() : engine::Vec2{}; }

float AttackBehavior::DrawCooldown(float coolDown, int spread) {
  const float s = static_cast<float>(spread);
  // A cooldown of 60 with spread 10 draws from 50 to 70; 3 with spread 5 draws from 1 to 8, as the
  // lower end stops at 1.
  return ArenaRandom::Range(std::max(1.f, coolDown - s), coolDown + s);
}

void AttackBehavior::PlayShootAnimation(float timeScale) const {
  if (!OwnerUnit || !OwnerUnit->Armature) return;
  engine::FigureAnimation& animation = OwnerUnit->Armature->animation();
  animation.SetTimeScale(timeScale);
  animation.Play("Shoot", -1);
}
