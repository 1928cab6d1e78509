#pragma once
// The area attached to whatever deals damage (a weapon's swing, a projectile, an explosion, a
// monster's body, a structure's shot). It carries the damage, critical-hit values, knockback,
// burning, the source's effects and the units it must not hit again. When its collider enters a
// unit's hurt area, the unit decides whether the hit counts and applies it (Unit::OnHurtBoxAreaEntered).
// Units are held weakly: a unit that is destroyed (its scene unloaded) drops out of every list.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "combat/units/BurningData.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class TriggerArea2D;
}
class Effect;
class Unit;
class RangedWeaponStats;

// Projectiles fired from a unit that is hit (the weapon code fills it).
struct ProjectileSpawnData {
  int Count = 0;
  std::shared_ptr<const RangedWeaponStats> Stats;
  bool AutoTarget = false;
};

class HitBox final : public engine::Component {
 public:
  using UnitCallback = std::function<void(Unit*)>;

  int Damage = 1;
  engine::Vec2 Knockback_direction;
  float Knockback_amount = 0.f;
  float Crit_chance = 0.f;
  float Crit_damage = 0.f;
  float Effect_scale = 0.f;
  float Burn_chance = 0.f;
  std::optional<BurningData> Burning_data;
  bool Active = true;
  bool Deals_damage = true;
  float accuracy = 0.f;
  bool is_healing = false;
  bool IsFromStructure = false;
  std::optional<ProjectileSpawnData> ProjectilesOnHit;
  std::vector<engine::Ref<Unit>> IgnoredObjects;
  std::vector<const Effect*> Effects;
  engine::Ref<Unit> From;
  engine::Ref<engine::Component> WeaponBase;  // the weapon component that owns the hit
  UnitCallback OnHitSomeThins;
  UnitCallback OnCriticallyHitThins;
  UnitCallback OnKilledThins;

  void SetDamage(int damage, float accuracy, float critChance, float critDamage, std::optional<BurningData> burning,
                 bool healing);
  void SetKnockBack(engine::Vec2 direction, float amount);
  void EnableCollider();
  void DisableCollider();
  bool ColliderIsDisabled();
  void HitSomething(Unit* unit);
  void CriticallyHitSomething(Unit* unit);
  void KilledSomething(Unit* unit);

  // Whether the unit is on the ignored list (entries whose unit is gone are dropped first).
  bool Ignores(const Unit* unit);
  void Ignore(Unit* unit);

  // The area's own collider, found on first use; the hit area names itself on it (its attachment),
  // so that hurt areas find it without a search.
  engine::TriggerArea2D* collider();
  // The hit area attached to a collider, else the first one on the collider's object.
  static HitBox* Of(engine::TriggerArea2D& area);

  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::TriggerArea2D> collider_;
};
