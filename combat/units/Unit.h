#pragma once
// Everything that has health, moves and can be hit: player characters, simulated players,
// monsters, bosses, neutral units. Holds the live and maximum stats, scales them by wave, runs the
// damage pipeline (armour, dodge, hit protection, critical hits, the defence shield, health,
// knockback, kill and crit-kill rewards), death, and the per-frame step (movement with knockback,
// freezing, decaying speed, the hit flash, burning ticks).
//
// Stat reads go to the local player's run data (PlayerRunData::Mine()), through interned keys.
// Crit-kill rewards go to the run data of the player the killer fights for (Unit::RunOwner).
// Units referenced from elsewhere (hit areas, spread lists) are held as engine::Ref, so a unit
// whose scene is unloaded reads as gone everywhere.
//
// Main thread only.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "combat/units/BurningData.h"
#include "combat/units/Entity.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "framework/HitFeedbackType.h"

namespace engine {
class AudioClip;
class Body2D;
class Figure;
class GameObject;
class Material;
class ParticleSystem;
class Prefab;
class TriggerArea2D;
struct FigureEvent;
}  // namespace engine

class BurningParticles;
class ExplodingEffect;
class HitBox;
class HurtBox;
class PlayerRunData;
class UnitMovementSource;
struct ProjectileSpawnData;
struct UnitStats;

// One stat block of a unit. dodge is a fraction (0.1 = 10 %); def is a shield that absorbs damage
// before health.
struct LiveStats {
  int health = 0;
  int speed = 0;
  int damage = 0;
  int armor = 0;
  float dodge = 0.f;
  float def = 0.f;

  // health, speed and damage from the stat asset.
  void SetFromUnitStats(const UnitStats& stats);
  // health (unless keepHealth), speed, damage, armor and dodge; def is not copied.
  void CopyFrom(const LiveStats& source, bool keepHealth);
};

enum class DamageRewardKind { NORMAL = 0, GOLD_ON_CRIT_KILL = 1 };

class Unit : public Entity {
  DECLARE_BEHAVIOUR(Unit)
  // Set while this unit's own flames have no unit in their spread area: their frame step could
  // not act, so it is not called. Beside the entity's flags, with the fields of the frame step.
  bool burningSpreadIdle_ = false;
  // Set while the freezing particle made at start-up is known to be stopped: it tells when it
  // plays again, so the frame step does not look at it meanwhile.
  bool freezingIdle_ = false;

 public:
  static constexpr float MIN_DEATH_KNOCKBACK_AMOUNT = 15.f;
  static constexpr float kHitFlashTime = 0.1f;

  using TookDamageEvent = engine::Event<Unit*, int, engine::Vec2, float, bool, bool, bool, bool, float, DamageRewardKind>;
  using HealthEvent = engine::Event<float, float>;
  using DeadAction = engine::Delegate<Unit*>;
  using UnitDeadListener = engine::Delegate<Unit*, Unit*>;  // (dead unit, killer)

  // Links to the layers above (sound, floating numbers, weapons, templates); each is optional.
  struct Hooks {
    // AudioManager.PlayUnitHitSound(kind, position, 0, 0.2, always, clip, isLocalPlayer).
    std::function<void(HitFeedbackType kind, engine::Vec2 position, bool always, const engine::AudioClip* clip,
                       bool isLocalPlayer)> playHitSound;
    // A random clip of the burn sounds (unset: none).
    std::function<const engine::AudioClip*()> burnClip;
    // Run at each unit's start-up after the hit particles' listener (the floating damage numbers).
    std::function<void(Unit&)> addDamageListeners;
    // Builds the unit's armature (unset: the figure of DataName from the figure factory, if any).
    std::function<engine::Figure*(Unit&)> buildArmature;
    // The templates of the burning and the freezing particle children (unset: built in code).
    std::function<const engine::Prefab*()> burningTemplate;
    std::function<const engine::Prefab*()> freezingTemplate;
    // The flash material of the game database (unset: a plain material).
    std::function<std::shared_ptr<engine::Material>()> flashMaterial;
    // The enemy scaling record's Health (unset: 1).
    std::function<float()> enemyHealthScaling;
    // WeaponStatsCalculator.SpawnExplosion of a hit area's exploding effect.
    std::function<void(Unit* from, const ExplodingEffect& effect, engine::Vec2 position, const HitBox& hit)>
        spawnExplosion;
    // WeaponStatsCalculator.SpawnProjectileFromUnit (player source or null, the unit it leaves from, the
    // spawn data, an ignored list holding only that unit).
    std::function<void(Unit* playerSource, Unit& from, const ProjectileSpawnData& data)> spawnProjectileFromUnit;
    // Heals a player other than the local one (the local one is healed through the heal event).
    std::function<void(PlayerRunData& owner, int amount)> healOtherPlayer;
  };
  static Hooks& hooks();

  // --- read by every frame step (kept together, right after the entity's flags; the fixed
  // step's knockback and walking speed first) ---
  float DecayingSpeed = 0.f;
  int SpeedOffset = 0;
  int BonusSpeed = 0;
  int FrozenSlowDownSpeed = 0;
  const UnitStats* Stats = nullptr;
  engine::Vec2 KnockbackVector;
  engine::Vec2 CurrentMovement;
  LiveStats CurrentStats;
  float HitFlashTimer = 0.f;
  float BurnTimer = 0.f;
  float FrozenTime = 0.f;
  bool CanMove = true;
  bool MoveLocked = false;
  bool mirro_sprite_with_movement = true;  // editor field
  UnitMovementSource* Movement = nullptr;  // a component of this unit's children
  engine::Ref<engine::Figure> Armature;
  engine::Ref<engine::Body2D> Rigidbody;
  engine::Ref<engine::ParticleSystem> m_FreezingParticle;
  engine::Ref<BurningParticles> BurningFx;

  // --- editor fields ---
  std::string DataName;
  engine::Ref<engine::GameObject> BoneContainer;
  int m_ScaleFactor = 100;
  bool always_play_hurt_sound = false;

  // --- run-time fields ---
  float BurnTickInterval = 0.5f;
  engine::Ref<HurtBox> UnitHurtBox;
  engine::Ref<engine::TriggerArea2D> MainCollider;
  std::vector<engine::Ref<engine::TriggerArea2D>> Colliders;  // each names this unit as its owner
  // Grows with every Init of any unit: of two units at the same distance, weapons take the one that
  // came into the arena later.
  uint64_t SpawnSerial = 0;
  // Set by the arena's monster units when they are made, so that a contact with one of their areas
  // tells a monster without a cast.
  bool IsMonsterUnit = false;
  engine::Event<Unit*> DeadActions;
  HealthEvent OnHealthUpdate;
  TookDamageEvent OnTookDamage;
  std::vector<UnitDeadListener> UnitDeadListeners;
  std::optional<::BurningData> BurningData;  // empty when not burning
  LiveStats MaxStats;
  bool CanDropLoot = true;
  float IdlePlaybackSpeed = 1.f;
  int HitProtection = 0;
  int MaxHp = 0;
  int CurHp = 0;
  // The run data of the player this unit fights for (player characters and what they own); null
  // for monsters and neutral units. Crit-kill gold and healing go to the killer's owner.
  PlayerRunData* RunOwner = nullptr;

  // --- Entity slots ---
  void Die(Unit* killer, engine::Vec2 knockback, bool cleanUp) override;
  void OnFixUpdate() override {}
  void Init() override;
  void OnUpdate() override;
  void DeathAniamtionFinished() override;
  void OnHurt() override {}
  void StartUp() override;
  void DeactivateBurningSpread() override;

  // --- own slots ---
  virtual void SetupArmature();
  // → [damage taken including the shield part, health and shield actually lost, 1 when dodged]
  virtual std::array<int, 3> TakeDamage(int damage, HitBox* hit, bool dodgeable, bool armourApplies,
                                        const engine::AudioClip* clip, float effectChance, bool forceThrough);
  virtual void TickHitFlash(float dt);
  virtual int ReduceByArmor(int damage, bool armourApplies, bool isCrit);
  virtual void UpdateFacing(engine::Vec2) {}
  virtual void UpdateStats(float healthFactor, float damageFactor, float speedFactor);
  virtual void AnimationListener(std::string_view eventType, const engine::FigureEvent& event);
  virtual void OnHitBoxBodyEntered(Unit*) {}
  virtual void OnHurtBoxAreaEntered(HitBox& hit);
  // Whether this unit is the local player's controller (the player kinds say so).
  virtual bool IsLocalPlayerController() const { return false; }
  // Whether bosses' health rules apply.
  virtual bool IsBoss() const { return false; }
  // Runs after the base death steps of a unit that was alive: the kinds add their own, then run the
  // dead listeners (the base runs them, from the last added to the first).
  virtual void AfterDeath(Unit* killer, engine::Vec2 knockback, bool cleanUp);

  // --- operations ---
  void InitCurrentStats();
  void ScaleCombatStats(float damageFactor, float speedFactor, float armorFactor);
  void AddDeadAction(const DeadAction& action) { DeadActions.Add(action); }
  void RemoveDeadAction(const DeadAction& action) { DeadActions.Remove(action); }
  void AddUnitDead(const UnitDeadListener& listener) { UnitDeadListeners.push_back(listener); }
  void RemoveUnitDead(const UnitDeadListener& listener);
  void RunUnitDeadListeners(Unit* killer);
  void AddDecayingSpeed(float value);
  engine::Vec2 GetMovement();
  engine::Vec2 GetMoveInput() const;
  engine::Vec2 GetKnockBackValue() const;
  void TickCooldown(float dt);
  void SetHintRange(float value);
  void SetSlotsMaterial(const std::shared_ptr<engine::Material>& material);
  float HintRange() const { return hintRange_; }
  const std::shared_ptr<engine::Material>& SlotsMaterial() const { return slotsMaterial_; }

  // --- burning ---
  void ApplyBurning(const ::BurningData& data);
  // The flames' frame step may act again (a unit entered their spread area).
  void WakeBurningSpread() { burningSpreadIdle_ = false; }
  void OnBurningTimerTimeout();

  // A uniform draw in [0, 1) of the game's random source.
  static float Roll();
  // The unit an area belongs to: the owner it names, else the nearest unit on its object or a parent
  // (areas of objects that no unit made).
  static Unit* OwnerOf(engine::TriggerArea2D& area);

  void OnDestroy() override;

 private:
  void OnFigureFrameEvent(const engine::FigureEvent& event);
  void PlayHitSound(HitFeedbackType kind, const engine::AudioClip* clip);
  // Crit-kill gold and healing for the killer's owner; the reward kind.
  DamageRewardKind PayCritKill(Unit* killer, const engine::Ref<HitBox>& hit);
  void MakeParticleChildren();

  std::shared_ptr<engine::Material> slotsMaterial_;
  float hintRange_ = 0.f;
  const engine::ParticleSystem* watchedFreezing_ = nullptr;  // compared, never followed
};
