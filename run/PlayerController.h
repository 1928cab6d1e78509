#pragma once
// The fighting body of a player, local or simulated: carries the player's weapons for a wave, shows
// the character and its appearance pieces, collects loot through an attract and a pickup area,
// regenerates health, follows the stats of the player's run data, and plays the run's start, end and
// win animations. The local player's controller and the simulated players' controllers derive
// from it.
//
// Driven from outside: the run controller calls Init at each wave start, the entity spawner calls
// OnUpdate every frame and OnFixUpdate every fixed step, the run service calls CleanUp at the end of
// a wave. Timers and the weapon routines run in game time.
//
// Stat reads use keys interned once; nothing here builds a text to look a stat up.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "combat/arena/PlayerBody.h"
#include "combat/arena/WeaponStats.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/motion/Timer.h"
#include "framework/StatKey.h"

namespace engine {
class AudioClip;
class GameObject;
class ParticleSystem;
class Prefab;
class SpriteRenderer;
class Transform;
class TriggerArea2D;
struct FigureEvent;
}  // namespace engine
class HitBox;
class OnTriggerEvent;
class PickupLoot;
class PlayerRunData;
class UIProgressBar;
class WeaponStats;
struct AppearanceData;

class PlayerController : public PlayerBody {
  DECLARE_BEHAVIOUR(PlayerController)

 public:
  using Clip = std::shared_ptr<engine::AudioClip>;

  // Links to run screens that are not part of this class; each is optional (unset: nothing).
  struct Links {
    // A floating health text of the amount at a world position.
    std::function<void(int amount, engine::Vec2 position)> showHealthText;
  };
  static Links& links();

  static constexpr float kMinPickRadius = 30.f;
  static constexpr float kBasePickRadius = 150.f;
  static constexpr float kCutsceneFallbackSeconds = 0.6f;
  static constexpr std::array<std::string_view, 1> StartAnimations{"Start_02_Hand"};
  static constexpr std::array<std::string_view, 2> EndAnimations{"End_Hand", "End_02_Hand"};

  // --- template ---
  // Parent of every appearance sprite (and of the character figure); mirrored to face left.
  engine::Transform* AppearanceRoot = nullptr;
  // One appearance layer (a sprite renderer); null: a plain renderer is made.
  const engine::Prefab* AppeareancePrefabe = nullptr;
  Clip LevelUpSound;
  std::vector<Clip> HpRegenSounds, StepSounds, AlienSounds;
  OnTriggerEvent* ItemAttractArea = nullptr;  // loot inside starts flying to the player
  OnTriggerEvent* ItemPickupArea = nullptr;   // loot inside is collected
  UIProgressBar* LifeBar = nullptr;           // may be absent
  engine::Ref<engine::ParticleSystem> RunSmoke;

  // --- state ---
  // The stats of the explosion fired when the player is hurt; null until prepared.
  std::unique_ptr<WeaponStats> ExplodeOnHitStats;
  // The record ExplodeOnHitStats is first prepared in, made when the player is set up for a wave:
  // an item that explodes on hits gained in the fight computes into it.
  std::unique_ptr<WeaponStats> ExplodeOnHitRoom;
  // One renderer per body position, made on first use.
  std::unordered_map<std::string, engine::SpriteRenderer*> AppearanceRenderers;
  // Loot kept for later: consumables the local player touched at full health, or the pickups a
  // simulated player touched at full health. Each flies to the player after its next hurt; a
  // pickup picked meanwhile (back in its pool) is dropped from the list.
  std::vector<engine::Ref<PickupLoot>> PendingConsumables;
  bool m_CleaningUp = false;  // the wave is being torn down
  float MovingTime = 0.f, StillTime = 0.f;
  float RegenInterval = 99.f;
  int RegenAmount = 1;
  bool MovingStatsApplied = false, StillStatsApplied = false;
  bool IsHitProtected = false;
  float OutOfAreaTime = 0.f;
  engine::Timer RegenTimer, LoseHpTimer, HitProtectionTimer;

  // Inside the area the player may stand in (the arena map sets it); leaving it restarts the
  // clock of the out-of-area damage, which hurts once a second.
  bool isInMoveArea() const { return inMoveArea_; }
  void SetInMoveArea(bool inside);

  // The player's run data, or null without a record.
  PlayerRunData* RunData() const;

  // --- Entity and Unit slots ---
  void Init() override;
  void OnUpdate() override;
  void StartUp() override;
  void SetupArmature() override;
  void AnimationListener(std::string_view eventType, const engine::FigureEvent& event) override;
  void OnHealingEffect(int amount, bool ignoreTorture) override;
  // Armour lowers an attack by its factor, rounded half to even, to at least 1.
  int ReduceByArmor(int damage, bool armourApplies, bool isCrit) override;
  // First-frame step: binds the loot areas.
  void Start() override;
  void OnDestroy() override;

  // --- own slots ---
  virtual void OnAttractAreaExit(engine::TriggerArea2D* other);
  virtual void StartRegenTimer();
  // After a resumed game: the stats from the run data, health refilled.
  virtual void ResumedGameSetStats();
  virtual void UpdateLifeBar(float current, float maximum);
  virtual void OnPickupAreaEnter(engine::TriggerArea2D* other);
  // The 1 s clock while moving (materials per second).
  virtual void OnMovingTimerTimeout(float dt);
  // Raw health gain; the amount added (0 when dead, or under "torture" unless ignored).
  virtual int AddHealth(int amount, bool ignoreTorture);
  // The stat blocks from the run data.
  virtual void UpdatePlayerStats();
  // Loot entered the attract area (nothing here; the local player decides).
  virtual void OnLootTouched(engine::TriggerArea2D*) {}
  virtual void RegenTick();
  virtual void GameRoundOver() {}
  // End of a wave: everything stops and the win (or failed) animation plays.
  virtual void CleanUp();
  // The "percent_materials" entries of the list: a gain or loss of materials.
  virtual void HandleGoldStat(StatKey listKey);
  // The 1 s clock while standing still (materials per second).
  virtual void OnNotMovingTimerTimeout(float dt);
  // The body's velocity for a movement direction (the local player overrides it).
  virtual void Move(engine::Vec2) {}
  // Seconds of after-hit protection for the damage taken: its share of the maximum health, as a
  // real number, times 0.4 × 6.7, kept within 0.2 and 0.4 s.
  virtual float HitProtectionTime(int damage) const;
  // The "temp_stats_on_hit" bonuses of a hurt (simulated players take none).
  virtual void ApplyTempStatsOnHit() {}

  // --- operations ---
  // The chance damages of the list: one random enemy takes their sum.
  void HandleStatDamages(StatKey listKey);
  void StartHitProtection(float seconds);
  void EndHitProtection();
  void DisableHurtBox();
  void EnableHurtBox();
  void UpdatePlayerSkin(const AppearanceData& data);
  void ClearAppeareance();
  void SwitchForward(bool right);
  void SetPickRange();
  // Plays the animation of the cutscene kind; its length in seconds (0.6 when it has none).
  float PlayCutscene(MoveState kind, int playTimes);
  void ApplyMovingTempStats(engine::Vec2 v);
  void ApplyStillTempStats(engine::Vec2 v);
  void ClampWeaponCooldowns();
  void InitExplodeOnHit();
  void StartWeaponsRoutine();
  void RemoveWeaponsRoutine();
  void PlayStepSound();
  // One volley of the first "alien_eyes" entry's shots: every entry as many times as its value,
  // spread evenly around the player (the first shot's direction is random).
  void FireAlienEyes();

  // What every player body's template holds, built on its root: a kinematic body and a hurt area
  // on the players' layer, the appearance and weapon parents, and the area whose loot the player
  // is told about (the base pickup radius). Bind hands them to the controller added afterwards.
  struct BodyParts {
    engine::GameObject* appearance = nullptr;
    engine::Transform* weapons = nullptr;
    OnTriggerEvent* lootArea = nullptr;
    void Bind(PlayerController& player) const;
  };
  static BodyParts BuildBodyParts(engine::GameObject& root);

  // The weapon body built in code for a ranged or a melee weapon card.
  static const engine::Prefab& DefaultWeaponTemplate(bool ranged);
  // The protection time for a share of the maximum health, every bound divided by `scale` (>= 1).
  static float ProtectionSeconds(int damage, int maximumHealth, float scale);

  // The keys this class reads, interned once.
  struct Keys;

 protected:
  // RegenInterval and RegenAmount from the stats.
  void ComputeRegen();
  // A random clip of the list without position.
  static void PlayRandom(const std::vector<Clip>& clips, float volumeOffset);
  // Applies or removes the bonuses of a temporary-stat list (the "percent_materials" entries aside).
  void ChangeTempStats(StatKey listKey, bool add);
  // Puts the bonuses of the list in force (when it has entries) or takes them off again.
  void SwitchTempStats(StatKey listKey, bool& applied, bool wanted);
  // The hurt of a player past its own gate (the local player's clean-up, the simulated player's
  // match state): a healing hit heals; protection stops the hit; else the unit's hit, the dodge
  // reactions, the kept loot called in, protection for a dodgeable hit, and after real damage the
  // explosion on hit, the temporary stats on hit and regeneration.
  std::array<int, 3> TakePlayerHit(int damage, HitBox* hit, bool dodgeable, bool armourApplies,
                                   const engine::AudioClip* clip, float effectChance, bool bypassProtection);

 private:
  engine::Routine WeaponsRoutine();
  engine::Routine RemoveWeaponsOneByOne();
  void OnArmatureEvent(const engine::FigureEvent& event);
  // "dmg_on_dodge" strikes a living attacker back with what its entries rolled (nothing when
  // none rolled); "heal_on_dodge" heals by its rolled values.
  void ReactToDodge(Unit* attacker);
  bool inMoveArea_ = true;
};
