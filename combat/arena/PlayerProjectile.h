#pragma once
// The players' projectiles (weapons, items, turrets) with their piercing, bouncing and
// critical-hit bonuses, and the delayed and taser kinds.
//
// A projectile points at the stats it was fired with (shared with its weapon, never copied) and
// keeps only what a flight changes: the pierces and bounces left, its range, and how many more
// critical hits each pierce- or bounce-on-crit effect grants. Firing and hitting allocate nothing.
#include <memory>
#include <vector>

#include "combat/arena/Projectile.h"
#include "combat/arena/WeaponStatsCalculator.h"

class PlayerRunData;
class WeaponBase;

class PlayerProjectile : public Projectile {
 public:
  PlayerProjectile() { ownFrameStep_ = true; }

  // --- template settings ---
  bool EnablePhysicsProcess = true;  // false: waits for EnableUpdate (the template's animation)
  int RotationSpeed = 0;             // not 0: spins 25 degrees per frame

  // --- flight ---
  const RangedWeaponStats* WeaponStats() const { return stats_.get(); }
  const std::shared_ptr<const RangedWeaponStats>& WeaponStatsPtr() const { return stats_; }
  // Points the projectile at the stats and takes this flight's counts from them.
  void SetWeaponStats(std::shared_ptr<const RangedWeaponStats> stats);
  engine::Vec2 SpawnPosition;
  bool UpdateEnabled = false;
  float SpinAngle = 0.f;
  int PiercesLeft = 0;
  int BouncesLeft = 0;
  int FlightRange = 0;  // the stats' maxRange; 99999 after a bounce

  // The hit area's effects become `effects` (none: empty); a projectiles-on-hit effect among them
  // gives the hit area projectiles fired from the unit hit: those `computedBy` (the firing weapon)
  // computed for the same effects, else computed here.
  void SetEffect(PlayerRunData* runData, const WeaponStatsCalculator::EffectPtrs* effects,
                 const WeaponBase* computedBy = nullptr);
  void EnableUpdate() { UpdateEnabled = true; }
  // Kills made by this projectile are reported to its weapon (set after each shot of a weapon whose
  // card has effects).
  bool ReportKillsToWeapon = false;

  void OnHitTarget(Unit* unit) override;
  void InitData(engine::Vec2 velocity, engine::Vec2 position, const engine::Prefab* prefab, Unit* boundUnit) override;
  void OnUpdate(float dt) override;
  void OnCreated() override;
  // The room its first wake-up makes (its lists, the parts it looks up), made without waking it:
  // a shot held ahead of the fight is ready before its first take.
  virtual void MakeReady();
  // Retired (its object switched off), the shot gives its stats record back to the store.
  void OnDisable() override;

 protected:
  void OnCriticalHit(Unit* unit);
  void OnKilled(Unit* unit);

 private:
  std::shared_ptr<const RangedWeaponStats> stats_;
  // By position in the hit area's effects: critical hits left for a bounce- or pierce-on-crit
  // effect, 0 for the others.
  std::vector<int> critGrants_;
};

class DelayedPlayerProjectile : public PlayerProjectile {
 public:
  float HitDelay = 0.f;  // ticks of 1/60 s before the hit area switches on

  void InitData(engine::Vec2 velocity, engine::Vec2 position, const engine::Prefab* prefab, Unit* boundUnit) override;
  void OnUpdate(float dt) override;
};

// A second hit area slows (−200 decaying speed) and reports the shock instead of hurting.
class TaserProjectile : public PlayerProjectile {
 public:
  ::HitBox* SlowHitBox = nullptr;  // the template's; else the second hit area among the children
  void OnCreated() override;
  void MakeReady() override;
};

class DelayedTaserProjectile : public DelayedPlayerProjectile {
 public:
  ::HitBox* SlowHitBox = nullptr;
  void OnCreated() override;
  void MakeReady() override;
};
