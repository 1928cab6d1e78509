#pragma once
// The small components that decide what a monster does: a movement behaviour answers every frame
// with the direction to walk in (only the direction counts; zero means "stand"), an attack
// behaviour runs the monster's attack rhythm from its fixed steps and its animation events.
// Both aim at TargetTransform, normally the local player.
#include <string_view>

#include "combat/units/UnitMovementSource.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}
class MonsterController;
class Unit;

class Behavior : public engine::Component {
 public:
  Unit* OwnerUnit = nullptr;  // set by Init
  // Set on the first Init that finds one and kept: the unit itself for the local player's
  // controller, else the local player's references object of the run manager.
  engine::Ref<engine::Transform> TargetTransform;

 private:
  // OwnerUnit's, set with it; read every frame, so it sits next to the movements' own fields.
  const engine::Transform* ownerTransform_ = nullptr;

 public:
  virtual void Init(Unit* unit);
  // OwnerUnit when it is a monster, else null.
  MonsterController* OwnerMonster() const;

 protected:
  // The target's and the owner's world positions (the origin when missing).
  engine::Vec2 TargetPosition() const;
  engine::Vec2 OwnerPosition() const;
};

class MovementBehavior : public Behavior, public UnitMovementSource {
 public:
  static constexpr float ArriveDistance = 10.f;

  engine::Vec2 GetMovement() override { return {}; }

 protected:
  static bool Arrived(engine::Vec2 at, engine::Vec2 goal) {
    return (goal - at).SqrMagnitude() < ArriveDistance * ArriveDistance;
  }
};

class AttackBehavior : public Behavior {
 public:
  bool IsAttacking = false;

  // Virtual operations, in slot order.
  virtual void AnimationFinished(std::string_view) {}
  virtual void StartShoot() {}
  virtual void OnFixUpdate() {}
  virtual void Shoot() {}

  // A charge under way (the chargers): its timer counts in the owner's fixed steps, whatever
  // behaviour is current, and stops when the owner dies or is initialised again.
  virtual void TickCharge(float) {}
  virtual void StopCharge() {}

 protected:
  // A uniform value in [max(1, coolDown - spread), coolDown + spread].
  static float DrawCooldown(float coolDown, int spread);
  // Plays the owner's "Shoot" animation at that time scale (when it has an armature).
  void PlayShootAnimation(float timeScale) const;
};
