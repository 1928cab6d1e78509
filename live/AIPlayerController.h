#pragma once
// A simulated player in the arena: a character with its own record, run data, weapons and life
// bar that walks, fights, takes damage, heals and dies like the local player, without input. It
// walks to random points (inside the Live circle in Live runs), stands still when its stats forbid
// attacking while moving, keeps the loot it touches at full health until it is hurt, takes at most
// one life-steal heal a tenth of a second, and grows with the waves (stronger in Live runs, where
// it is a rival; a Cooperation teammate also gains or upgrades a weapon every wave).
//
// In Live runs the body is on the simulated players' layer and its hurt area, weapons and shots on
// the neutral ones, so it fights the local player, the monsters and the other rivals; a teammate
// keeps the player's layers and fights the monsters only.
//
// The run controller makes it from Template() (registered under GameData.AIPlayerPrefabe), links
// it to its record, runs InitAIData once and Init at every wave start; the entity spawner drives
// its frame steps; the run service grows it every 30 s of a Live wave and cleans it up at the end
// of a wave. InstallLinks and Connect hand these entry points to the run.
#include <array>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "run/PlayerController.h"

namespace engine {
class Prefab;
}
class MainService;
class WeaponCard;

class AIPlayerController : public PlayerController {
  DECLARE_BEHAVIOUR(AIPlayerController)

 public:
  static constexpr float kLifeStealLockSeconds = 0.1f;
  static constexpr float kAlienEyesSeconds = 3.f;

  // Seconds left of the life-steal lockout.
  float LifeStealLockTime = 0.f;
  // A life-steal heal may be taken now.
  bool CanLifeSteal = true;
  // The wait between two alien-eyes volleys; 0 until the first volley is planned.
  float AlienEyesWait = 0.f;

  // The body: the wanderer, hurt area, pickup area, life bar, appearance and weapon parents.
  static const engine::Prefab& Template();
  // Registers Template() under the game database's simulated-player path (once per process;
  // again after the registry was emptied). False, logged, without a database.
  static bool RegisterTemplate();
  // The run controller's, the run data's and the units' entry points to simulated players.
  static void InstallLinks();
  // The run service's growth step of a Live wave.
  static void Connect(MainService& service);

  // --- Entity, Unit and PlayerController slots ---
  void Die(Unit* killer, engine::Vec2 knockback, bool cleanUp) override;
  void OnFixUpdate() override;
  void Init() override;
  void OnUpdate() override;
  void StartUp() override;
  std::array<int, 3> TakeDamage(int damage, HitBox* hit, bool dodgeable, bool armourApplies,
                                const engine::AudioClip* clip, float effectChance, bool bypassProtection) override;
  void Move(engine::Vec2 v) override;
  void UpdateLifeBar(float current, float maximum) override;
  void OnLootTouched(engine::TriggerArea2D* other) override;
  void GameRoundOver() override;
  bool IsSimulatedPlayer() const override { return true; }
  // Kept loot stays kept when it leaves the pickup area.
  void OnAttractAreaExit(engine::TriggerArea2D*) override {}

  // One life-steal heal, unless one was taken within the last tenth of a second.
  void OnLifeStealEffect(int amount);
  // The weapons and looks rebuilt from the run data, the stats recomputed, health full.
  void ApplyItemEffect();
  void AddWeapon(const WeaponCard& card);
  engine::Routine AlienEyesRoutine();

  // --- growth ---
  // Once, right after the body was made and linked to its record.
  void InitAIData();
  // At every wave start from the second: the stats grow (and a teammate's weapons).
  void AddAIData();
  // Maximum health, armour and dodge for a wave index (-1: the current one); the stats, the
  // linked stats and the weapons follow at once.
  void AddAIDataEffects(int wave);

 private:
  // Every renderer and collider of the body on or off, and the life bar with them.
  void SetShown(bool shown);
  void DestroyWeapons();
  // The teammate's weapon step: a first weapon while a slot is free, else the lowest upgradable one.
  void GrowWeapons();
  void OnHealthChanged(float current, float maximum) { UpdateLifeBar(current, maximum); }
  engine::RoutineId alienEyes_ = 0;
};
