#pragma once
// Short particle bursts of hits, heals, boosts, slows and gold, pooled per template: a stopped
// system goes back to its template's queue and is played again instead of a new object being
// made. At most 101 play at once (a burst is skipped while more than 100 are active). New objects
// live in the run's cache scene "EffectScene", dropped as a whole between waves. Also drives a
// ring of 25 hit-splash animations, made one per frame from the first frame on.
//
// One per run scene; Instance() is the stored one or the first found in the loaded scenes.
// Steady-state bursts allocate nothing.
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "combat/units/Unit.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "framework/BehaviourBase.h"

namespace engine {
class GameObject;
class Prefab;
class Scene;
}  // namespace engine

class HitSplashAnimator;
class ParticleEvent;

class EffectPoolManager : public BehaviourBase {
  DECLARE_BEHAVIOUR(EffectPoolManager)

 public:
  static constexpr int kMaxActive = 100;
  static constexpr size_t kHitAnimators = 25;
  static constexpr const char* kCacheSceneName = "EffectScene";

  // Templates, set on the scene object.
  const engine::Prefab* HitPartycle = nullptr;
  const engine::Prefab* DirectionalHitParticle = nullptr;  // not used by the pool
  const engine::Prefab* SpeedRemoveParticles = nullptr;
  const engine::Prefab* HealParticles = nullptr;
  const engine::Prefab* GoldPickUpParticles = nullptr;
  const engine::Prefab* StatsBoostParticles = nullptr;
  const engine::Prefab* HitEffect = nullptr;

  // GameManager.CreateCacheScene (unset: the pool makes the scene itself and unloads it at
  // ClearCache).
  static inline std::function<engine::Scene*(const char* name)> createCacheScene;

  static EffectPoolManager* Instance();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The ten arguments of Unit::OnTookDamage.
  void OnUnitTookDamage(Unit* unit, int damage, engine::Vec2 direction, float knockback, bool crit, bool dodged,
                        bool dodgedAgain, bool isProtected, float effectChance, DamageRewardKind reward);
  // Each unit's OnTookDamage listener: forwards to the scene's pool, when there is one.
  static void ForwardUnitTookDamage(Unit* unit, int damage, engine::Vec2 direction, float knockback, bool crit,
                                    bool dodged, bool dodgedAgain, bool isProtected, float effectChance,
                                    DamageRewardKind reward);
  void OnEnemyStatsBoost(Unit* unit);
  void OnEnemyHealed(Unit* monster);
  void OnEnemySpeedRemoved(Unit* unit);
  void OnGoldPickedUp(engine::Vec2 position);
  void SetCleanUpState(bool cleaningUp);
  void ClearCache();

  // A burst of the template's particles; false when it was skipped.
  bool SpawnBurst(const engine::Prefab* particle, engine::Vec2 position, engine::Vec2 direction, float amount);

  int activeCount() const { return active_; }
  bool cleaningUp() const { return cleaningUp_; }
  size_t queued(const engine::Prefab* particle) const;
  size_t hitAnimatorsMade() const;
  engine::Scene* cacheScene() const { return cacheScene_; }
  // The burst count of a template's first burst scaled by amount: max(1, count × amount), truncated.
  static int BurstCount(int templateCount, float amount);

 private:
  // A growing ring of stopped systems: push and pop allocate nothing once it has grown.
  struct Queue {
    std::vector<engine::Ref<ParticleEvent>> items;
    size_t head = 0, count = 0;
    void Push(ParticleEvent& event);
    ParticleEvent* Pop();
    void Clear();
  };

  void Return(ParticleEvent& event);
  engine::Routine FillHitAnimators();
  void Hit(engine::Vec2 position, engine::Vec2 direction, float amount);
  engine::Scene& CacheScene();
  void SubscribeRunEvents(bool subscribe);

  static inline engine::Ref<EffectPoolManager> instance_;
  std::unordered_map<const engine::Prefab*, Queue> pools_;
  std::unordered_map<const engine::Prefab*, int> templateBurstCount_;
  std::array<engine::Ref<HitSplashAnimator>, kHitAnimators> hitAnimators_;
  engine::Scene* cacheScene_ = nullptr;
  bool ownsCacheScene_ = false;
  int active_ = 0;
  size_t nextAnimator_ = 0;
  bool cleaningUp_ = false;
  bool subscribed_ = false;
};
