#pragma once
// An object placed in the arena by an item that fights for the local player (turrets, gardens,
// land mines, the wandering bot). Structures have no health: they end by their own action (a
// mine), by the spawner's cap, or when the room is cleared. The spawner places them (Init and
// SetData at every placement) and drives them (OnUpdate, OnFixUpdate); the run service calls
// ReloadData on every standing structure when the local player's stats change.
//
// A structure that dies leaves the spawner's structure list at once and waits in its template's
// queue for reuse: at its first placement it connects its death to the spawner that placed it
// (EntitySpawnerManager.OnStructureDied), so the list holds standing structures only and its cap
// of 50 counts them.
#include <memory>

#include "combat/arena/WeaponStatsCalculator.h"
#include "combat/units/Entity.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class Prefab;
}
class EntitySpawnerManager;
class PlayerBody;
class RangedWeaponStats;
class StructureAnimator;
class StructureEffect;

class Structure : public Entity {
  DECLARE_BEHAVIOUR(Structure)

 public:
  // The template this structure was made from: the key of its pool queue.
  const engine::Prefab* Owner = nullptr;
  const StructureEffect* Effect = nullptr;
  // Raised once per death, after the dead flag is set (the spawner's structure list listens).
  engine::Event<Entity*> Died;

  // The effect's stats, shared with the effect (never changed).
  const RangedWeaponStats* BaseStats() const { return baseStats_.get(); }
  // The live stats built by ReloadData; projectiles in flight keep the copy they were fired with.
  RangedWeaponStats* WeaponsStats() const { return weaponsStats_.get(); }
  const std::shared_ptr<RangedWeaponStats>& WeaponsStatsPtr() const { return weaponsStats_; }
  // The effect's on-hit effects (shared); empty before SetData.
  const WeaponStatsCalculator::EffectPtrs& Effects() const { return *effects_; }
  StructureAnimator* Animator() const { return animator_; }

  // Entity slots.
  void StartUp() override;
  void Init() override;
  void Die(Unit* killer, engine::Vec2 knockback, bool cleanUp) override;
  // Own slots.
  virtual void SetData(const StructureEffect& effect);
  virtual void ReloadData();
  // Makes the room its lists take in a fight with up to `unitsAtOnce` units, and tells the spawner
  // of its death, while it is made ahead of the fight, switched off and unwoken.
  virtual void MakeReady(size_t unitsAtOnce);

  // Animator events: the firing frame "Shoot" and the end of "Death".
  virtual void OnAnimatorEvent(std::string_view name);
  // The local player's controller: the owner of structures' shots and explosions (null without
  // one), bound to fight for its run data.
  static PlayerBody* LocalController();

 protected:
  StructureAnimator* animator_ = nullptr;

 private:
  void ConnectToSpawner();

  std::shared_ptr<const RangedWeaponStats> baseStats_;
  std::shared_ptr<RangedWeaponStats> weaponsStats_;
  const WeaponStatsCalculator::EffectPtrs* effects_ = &kNoEffects;
  engine::Ref<EntitySpawnerManager> spawner_;

  static inline const WeaponStatsCalculator::EffectPtrs kNoEffects{};
};
