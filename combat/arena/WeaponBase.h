#pragma once
// One weapon carried by a player character, a simulated player or the tower-defence base. It turns
// toward the nearest enemy within its reach (maxRange + 200), counts its cooldown down and, when
// allowed, hands the attack to its shooting behaviour. It holds the live stats of its card, applies
// the card's per-attack stats, and reacts to hits and kills of its strike area and of its
// projectiles. The owner drives it: OnUpdate every frame, OnFixedUpdate every physics step.
//
// The enemies in reach are not kept: every aiming step asks the physics grid, as the last step
// placed the areas, for the nearest live unit whose area touches the reach circle on the layers
// that the weapon's range layer touches, nearest ring of cells first. A unit that dies or leaves
// is simply not found again; no unit holds a listener of a weapon.
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "combat/arena/WeaponStatsCalculator.h"
#include "combat/units/HitBox.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsTypes.h"
#include "framework/StatKey.h"

namespace engine {
class ParticleSystem;
class SpriteRenderer;
class Transform;
class TriggerArea2D;
struct Sprite;
}  // namespace engine
class BagShape;
class HitBox;
class LevelUpEffect;
class PlayerBody;
class PlayerProjectile;
class PlayerRunData;
class Unit;
class WeaponCard;
class WeaponShootingBehavior;

class WeaponBase : public engine::Component {
 public:
  // --- template references (children of the weapon object) ---
  engine::SpriteRenderer* weaponSprite = nullptr;
  engine::Transform* Muzzle = nullptr;
  // The layer of the weapon's reach: it targets units whose areas lie on the layers this one
  // touches (the players' weapon layer; the neutral one for simulated players of a Live game).
  int RangeLayer = 0;
  HitBox* Hitbox = nullptr;
  WeaponShootingBehavior* ShootingBehavior = nullptr;
  engine::TriggerArea2D* BoxCollider = nullptr;
  engine::Transform* Attach = nullptr;

  // --- state ---
  std::array<engine::Ref<engine::ParticleSystem>, 2> ParticleSlots;
  engine::Ref<Unit> Target;
  engine::Ref<Unit> LastHitUnit;
  float IdleAngle = 0.f;
  float IdleDirection = 0.f;
  float CurrentSpread = 0.f;
  float TargetDistance = 0.f;
  bool IsShooting = false;
  int ShotCount = 0;
  PlayerRunData* OwnerRunData = nullptr;
  std::shared_ptr<const engine::Sprite> NormalSprite;

  // --- properties ---
  const WeaponCard* Card() const { return card_; }
  const WeaponCard* WeaponStats() const { return card_; }  // the card, by its data name
  // The live stats; projectiles in flight keep the copy they were fired with.
  const ::WeaponStats* CurrentStats() const { return stats_.get(); }
  const std::shared_ptr<const ::WeaponStats>& CurrentStatsPtr() const { return stats_; }
  // The card's own stats asset (what the live stats are compared with and computed from).
  const ::WeaponStats* CardAsset() const { return cardAsset_.get(); }
  BagShape* DragItem = nullptr;  // the backpack item; none for simulated players
  int NumberEnmiesKilledThisWave = 0;
  int WeaponSlotIndex = 0;
  int AttackSameTargetTimes = 0;
  int AttackTimes = 0;
  float CurrentCooldown = 0.f;  // ticks of 1/60 s
  float MaxCooldown = 0.f;
  PlayerBody* Owner() const { return m_Player; }
  // The card's live effects.
  const WeaponStatsCalculator::EffectPtrs& CardEffects() const { return cardEffects_; }
  engine::Transform& CachedTransform() { return transform(); }

  // --- virtual operations, in slot order ---
  virtual int GetMaxRange() const;
  virtual void WeaponEnable(PlayerBody* owner, const WeaponCard* card);
  virtual void InitWeaponStats(PlayerBody* owner, bool resetCooldown);
  virtual void Shoot();
  virtual void DisableWeapon();

  // --- per frame, from the owner ---
  void OnUpdate();
  void OnFixedUpdate();

  bool CanShouldShoot() const;
  bool ShouldShoot() const;
  float GetDirectionAndCalculateTarget();
  float GetDirection();

  int GetLevelUpEffectStat(StatKey key) const;
  const LevelUpEffect* GetLevelUpEffectMaxStat(StatKey key) const;
  float GetAllStat(StatKey key) const;

  void AttachWeapon(engine::Vec2 localPosition, float angle);
  void SetHitboxHitSomething(Unit* unit);
  void OnHitboxHitSomething(Unit* unit);
  void OnKilledSomething(Unit* unit);
  void SetProjectileOnHit(int count, std::shared_ptr<const RangedWeaponStats> stats, bool autoTarget);
  // The projectiles fired from a unit this weapon hits (the last projectiles-on-hit effect of the
  // card, computed at InitWeaponStats), or none.
  const std::optional<ProjectileSpawnData>& ProjectilesOnHitData() const { return projectilesOnHit_; }
  void UpdateCurrentSpread();
  void EnableHitbox();
  void DisableHitbox();
  void SetShooting(bool shooting) { IsShooting = shooting; }
  void DisableParticle();
  // Drops the target (the tower-defence base at wave end).
  void CleanUp();
  // The radius within which the weapon looks for targets.
  float Reach() const { return static_cast<float>((stats_ ? stats_->maxRange : 0) + 200); }
  // The nearest live unit whose area touches the reach circle around `here` (of two at the same
  // distance, the later spawned), with its distance; none when nothing is in reach.
  Unit* NearestInReach(engine::Vec2 here, float& distance, engine::AreaId* through = nullptr) const;

  // Engine hooks.
  void Awake() override;
  void OnDisable() override;

 protected:
  // The live stats and the card; the kinds keep their typed view of the same copy.
  void SetLiveStats(std::shared_ptr<const ::WeaponStats> stats) { stats_ = std::move(stats); }
  const WeaponCard* card_ = nullptr;
  PlayerBody* m_Player = nullptr;

 private:
  void PlaceMuzzle();
  void StartParticles();
  bool ShowingCooldownSprite() const;
  bool TargetStillInReach() const;

  std::shared_ptr<const ::WeaponStats> stats_;
  std::shared_ptr<const ::WeaponStats> cardAsset_;
  WeaponStatsCalculator::EffectPtrs cardEffects_;
  std::optional<ProjectileSpawnData> projectilesOnHit_;
  engine::AreaId targetArea_;  // the area through which Target was found
  bool awake_ = false;
};
