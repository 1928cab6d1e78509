#pragma once
// Structures that shoot: the turret aims at the nearest unit inside its range area and, with its
// cooldown at 0, starts its shoot animation; the animation's firing frame fires the volley and the
// end of the "Shoot" state draws the next cooldown (ticks of 1/60 s) from
// [max(1, 0.7 × Cooldown), 1.3 × Cooldown]. The flame turret hits for 1 and lets its burning do
// the rest; the garden also grows a fruit at each firing frame.
//
// Units inside the range hold one death listener of the turret. It is taken off again when the
// unit leaves, when it dies, and when the turret dies, is placed again, switched off or destroyed,
// so pooled units never keep listeners of turrets that no longer watch them.
#include <string_view>
#include <vector>

#include "combat/arena/Structure.h"
#include "combat/units/Unit.h"

namespace engine {
class TriggerArea2D;
class Transform;
}  // namespace engine

class Turret : public Structure {
  DECLARE_BEHAVIOUR(Turret)

 public:
  engine::Transform* Muzzle = nullptr;          // where projectiles start (the turret itself when unset)
  std::vector<engine::Ref<Unit>> TargetsInRange;  // in order of entry
  engine::Ref<Unit> Target;
  bool IsShooting = false;
  float AimAngle = 0.f;        // degrees from +x, counter-clockwise
  float TargetDistance = 0.f;
  float CooldownTimer = 0.f;   // ticks
  float ShootAnimationSpeed = 1.f;
  float Cooldown = 0.f;        // ticks
  engine::TriggerArea2D* RangeArea = nullptr;  // the first circle trigger area among the children

  // Entity and structure slots.
  void StartUp() override;
  void Init() override;
  void Die(Unit* killer, engine::Vec2 knockback, bool cleanUp) override;
  void OnFixUpdate() override;
  void OnAnimationFinished(std::string_view stateName) override;
  void SetData(const StructureEffect& effect) override;
  // Room in its range's list for every unit at once.
  void MakeReady(size_t unitsAtOnce) override;
  void OnAnimatorEvent(std::string_view name) override;
  // The volley of the firing frame.
  virtual void Shoot();

  // The range area's reports (public for owners that feed them directly).
  void OnUnitEnterRange(Unit* unit);
  void OnUnitExitRange(Unit* unit);
  void OnTargetDied(Unit* unit, Unit* killer);

  void FindNearestTarget();
  bool CanShoot() const;

  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnRangeAreaEntered(engine::TriggerArea2D* other);
  void OnRangeAreaExited(engine::TriggerArea2D* other);
  void StopWatching(Unit* unit);
  void StopWatchingAll();
  void DrawCooldown();
  float AngleTo(const Unit& unit) const;
};

class FlameTurret : public Turret {
  DECLARE_BEHAVIOUR(FlameTurret)

 public:
  void SetData(const StructureEffect& effect) override;
};

class Garden : public Turret {
  DECLARE_BEHAVIOUR(Garden)

 public:
  void Shoot() override;
};
