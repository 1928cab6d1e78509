#pragma once
// The unit of every monster and boss: a contact hit area that hurts the players (the hurt area
// itself where the template gives the two one area, on the Enemy_Body layer), a movement
// behaviour and an attack behaviour driven by the unit's updates and the armature's events,
// facing and the walk/idle animations from the movement, a speed loss on being hurt, extra
// critical damage for a run stat, a boost state used by support monsters, and a way to ask the
// spawner for a new enemy. The spawner calls Init at every spawn and reuse, OnUpdate every frame
// and OnFixUpdate every fixed step.
//
// Death runs once (Unit::Die ignores a dead unit). A template without a death animation finishes
// its death at once, after every death step of its kind, so it still goes back to its pool.
#include <functional>
#include <memory>
#include <string_view>

#include "combat/units/Unit.h"
#include "combat/arena/PlayerBody.h"

namespace engine {
class Material;
class Transform;
}  // namespace engine
class AttackBehavior;
class HitBox;
class MovementBehavior;

class MonsterController : public Unit {
  DECLARE_BEHAVIOUR(MonsterController)

 public:
  // The game database's outline material for boosted monsters (unset: none).
  struct Hooks {
    std::function<std::shared_ptr<engine::Material>()> outlineMaterial;
  };
  static Hooks& hooks();

  // --- read by every frame step and fixed step: kept together, first after the unit's fields ---
  AttackBehavior* Attack = nullptr;
  engine::Transform* BodyPivot = nullptr;
  // The behaviour whose charge is under way, if any; its timer runs in this unit's fixed steps.
  AttackBehavior* ActiveCharge = nullptr;

 private:
  engine::TriggerArea2D* bodyArea_ = nullptr;  // the body hit area's collider, on a child of this unit
  int contactLayer_ = 0;
  // Set when the body hit area and the hurt area are one area: knocked back, the monster moves it
  // to the hurt-only layer instead of switching it off, and back to its own layer after.
  bool sharedArea_ = false;
  // Whether the shared area is on its own layer: the monster alone moves it between the two
  // layers, so the fixed step knows where it is without looking at the area's object.
  bool onContactLayer_ = true;

 public:
  MoveState WalkState = MoveState::Idle;

  // --- template fields ---
  bool CanBeBoosted = true;
  bool CanSwitchToOutLineShader = true;

  // --- found at creation / run-time ---
  HitBox* BodyHitBox = nullptr;
  bool IsBoosted = false;

  bool MonsterEnable() const { return monsterEnable_; }
  // While set, a unit being made leaves the draws of its making (the movement's values, the idle
  // speed) to its first Init, so that a unit made ahead of its wave draws when it first comes in,
  // as one made on the spot would.
  static inline bool DrawAtFirstInit = false;

  // --- Unit and Entity slots ---
  void StartUp() override;
  void Init() override;
  void OnFixUpdate() override;
  void OnHurt() override;
  int ReduceByArmor(int damage, bool armourApplies, bool isCrit) override;
  void UpdateFacing(engine::Vec2 movement) override;
  void UpdateStats(float healthFactor, float damageFactor, float speedFactor) override;
  void AnimationListener(std::string_view eventType, const engine::FigureEvent& event) override;
  void Die(Unit* killer, engine::Vec2 knockback, bool cleanUp) override;
  void AfterDeath(Unit* killer, engine::Vec2 knockback, bool cleanUp) override;
  void OnDestroy() override;

  // --- own slots ---
  virtual void OnHitSomething(Unit* unit);
  virtual float GiantCritFactor() const;
  virtual void OnAttackBehaviorWantedToSpawnAnEnemy(const UnitStats* stats, engine::Vec2 position);

  void StartShoot();
  void Shoot();
  void SetBoosted();
  bool TheEnemyCanBeBoosted() const { return CanBeBoosted && !IsBoosted; }
  // The movement behaviour found at creation (the unit's first), typed.
  MovementBehavior* FirstMovement() const { return firstMovement_; }
  // The contact area the fixed step switches on and off (null when it shares the hurt area, which
  // changes layer instead).
  const engine::TriggerArea2D* OwnContactArea() const { return sharedArea_ ? nullptr : bodyArea_; }
  AttackBehavior* FirstAttack() const { return firstAttack_; }

 protected:
  bool HasDeathAnimation() const;

 private:
  void OnFigureComplete(const engine::FigureEvent& event);
  void PlayLooping(std::string_view name, float timeScale);
  void DrawMadeValues();

  // Puts the shared area on its own layer or on the hurt-only one.
  void PlaceSharedArea(bool onContactLayer);

  MovementBehavior* firstMovement_ = nullptr;
  AttackBehavior* firstAttack_ = nullptr;
  bool monsterEnable_ = false;
  bool madeDrawsPending_ = false;
};
