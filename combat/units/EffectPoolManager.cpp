/*
 * Plays short particle bursts by reusing stopped particle objects. Damage calls and run events
 * lead to SpawnBurst, which takes an object from the template's queue or instantiates one into the
 * cache scene, then sets burst count, place and angle and plays it. When the object stops, its
 * callback runs Return, which puts it back in the queue. Both share active_, raised on spawn and
 * lowered on return, which gates new bursts. ClearCache has to run before SetCleanUpState(false),
 * because the latter drops the scene pointer that ClearCache unloads by.
 */
#include "combat/units/EffectPoolManager.h"

#include <algorithm>
#include <cmath>

#include "combat/units/HitSplashAnimator.h"
#include "combat/units/ParticleEvent.h"
#include "combat/units/RunEvents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"

namespace {

using engine::Vec2;

// Unsigned angle between v and the right axis, in degrees (0 for a zero vector).
float AngleToRight(Vec2 v) {
  const float m = v.Magnitude();
  if (m <= 0.f) return 0.f;
  // Rounding can push the ratio just past 1, where acos returns NaN.
  const float c = std::clamp(v.x / m, -1.f, 1.f);
  return std::acos(c) * engine::math::kRad2Deg;
}

using BoostDelegate = RunEvents::MonsterEvent::DelegateType;

}  // namespace

// --- queue ---

void EffectPoolManager::Queue::Push(ParticleEvent& event) {
  // Also true for the ring before its first push, so the modulo below never divides by zero.
  // Growing copies in queue order from head: with 8 items and head 3, slots 3 to 7 and then 0 to 2
  // land in 0 to 7, and the new event goes to slot 8.
  if (count == items.size()) {
    std::vector<engine::Ref<ParticleEvent>> grown;
    grown.reserve(std::max<size_t>(8, items.size() * 2));
    for (size_t i = 0; i < count; ++i) grown.push_back(items[(head + i) % items.size()]);
    grown.resize(grown.capacity());
    items.swap(grown);
    head = 0;
  }
  items[(head + count) % items.size()] = &event;
  ++count;
}

ParticleEvent* EffectPoolManager::Queue::Pop() {
  while (count > 0) {
    engine::Ref<ParticleEvent>& slot = items[head];
    ParticleEvent* event = slot.get();
    slot.reset();
    head = (head + 1) % items.size();
    --count;
    if (event) return event;  // objects that went with an unloaded scene are skipped
  }
  return nullptr;
}

void EffectPoolManager::Queue::Clear() {
  // The vector keeps its size, so the next wave fills the ring without growing it again.
  for (auto& slot : items) slot.reset();
  head = count = 0;
}

// --- pool ---

EffectPoolManager* EffectPoolManager::Instance() {
  if (!instance_) instance_ = engine::SceneManager::FindObjectOfType<EffectPoolManager>();
  return instance_.get();
}

void EffectPoolManager::Awake() {
  BehaviourBase::Awake();
  // The first pool to wake keeps the place; a second one does not displace it.
  if (!instance_) instance_ = this;
}

void EffectPoolManager::Start() {
  SubscribeRunEvents(true);
  StartRoutine(FillHitAnimators());
}

void EffectPoolManager::OnDestroy() {
  // The delegates are bound to this object, so they have to come off before it is gone.
  SubscribeRunEvents(false);
  if (instance_.get() == this) instance_.reset();
  if (ownsCacheScene_ && cacheScene_) {
    const auto& scenes = engine::SceneManager::allScenes();
    if (std::find(scenes.begin(), scenes.end(), cacheScene_) != scenes.end()) engine::SceneManager::UnloadScene(cacheScene_);
  }
  cacheScene_ = nullptr;
  BehaviourBase::OnDestroy();
}

void EffectPoolManager::SubscribeRunEvents(bool subscribe) {
  if (subscribe == subscribed_) return;
  // The delegates are built the same way for both branches, so Remove is given the same binding
  // that Add got.
  const BoostDelegate boost = BoostDelegate::Bind<&EffectPoolManager::OnEnemyStatsBoost>(this);
  const BoostDelegate healed = BoostDelegate::Bind<&EffectPoolManager::OnEnemyHealed>(this);
  const BoostDelegate shocked = RunEvents::UnitEvent::DelegateType::Bind<&EffectPoolManager::OnEnemySpeedRemoved>(this);
  if (subscribe) {
    RunEvents::MonsterBoosted.Add(boost);
    RunEvents::MonsterHealed.Add(healed);
    RunEvents::UnitShocked.Add(shocked);
  } else {
    RunEvents::MonsterBoosted.Remove(boost);
    RunEvents::MonsterHealed.Remove(healed);
    RunEvents::UnitShocked.Remove(shocked);
  }
  subscribed_ = subscribe;
}

engine::Routine EffectPoolManager::FillHitAnimators() {
  co_await engine::NextFrame{};
  for (size_t i = 0; i < kHitAnimators; ++i) {
    if (!HitEffect) co_return;
    // Made as a child of the pool object and not moved to the cache scene, so unloading that scene
    // leaves the ring alone.
    engine::GameObject& made = engine::Instantiate(*HitEffect, &transform());
    HitSplashAnimator* animator = made.GetComponent<HitSplashAnimator>();
    if (!animator) animator = &made.AddComponent<HitSplashAnimator>();
    hitAnimators_[i] = animator;
    co_await engine::NextFrame{};
  }
}

size_t EffectPoolManager::hitAnimatorsMade() const {
  return static_cast<size_t>(std::count_if(hitAnimators_.begin(), hitAnimators_.end(),
                                           [](const engine::Ref<HitSplashAnimator>& a) { return static_cast<bool>(a); }));
}

engine::Scene& EffectPoolManager::CacheScene() {
  const auto& scenes = engine::SceneManager::allScenes();
  // The scene may have been unloaded elsewhere, so the raw pointer is compared with the loaded
  // scenes before it is followed.
  if (cacheScene_ && std::find(scenes.begin(), scenes.end(), cacheScene_) == scenes.end()) cacheScene_ = nullptr;
  if (!cacheScene_) {
    if (createCacheScene) {
      cacheScene_ = createCacheScene(kCacheSceneName);
      ownsCacheScene_ = false;
    }
    // Reached when no hook is set or the hook returned null. The flag records who made the scene,
    // and the pool unloads only one it made itself.
    if (!cacheScene_) {
      cacheScene_ = engine::SceneManager::CreateScene(kCacheSceneName);
      ownsCacheScene_ = true;
    }
  }
  return *cacheScene_;
}

int EffectPoolManager::BurstCount(int templateCount, float amount) {
  // A count of 10 at amount 0.25 gives 2.5, so 2; a count of 3 at 0.2 gives 0.6, which truncates
  // to 0 and is raised to 1.
  return std::max(1, engine::math::TruncToInt(static_cast<float>(templateCount) * amount));
}

size_t EffectPoolManager::queued(const engine::Prefab* particle) const {
  const auto it = pools_.find(particle);
  return it == pools_.end() ? 0 : it->second.count;
}

bool EffectPoolManager::SpawnBurst(const engine::Prefab* particle, Vec2 position, Vec2 direction, float amount) {
  if (!particle || amount <= 0.f || active_ > kMaxActive) return false;
  auto pool = pools_.find(particle);
  if (pool == pools_.end()) pool = pools_.emplace(particle, Queue{}).first;
  ParticleEvent* event = pool->second.Pop();
  if (!event) {
    engine::GameObject& made = engine::Instantiate(*particle);
    engine::SceneManager::MoveGameObjectToScene(made, CacheScene());
    event = made.GetComponent<ParticleEvent>();
    if (!event) {
      engine::log::Warn("effect pool: template '{}' has no ParticleEvent; one is added", particle->name());
      event = &made.AddComponent<ParticleEvent>();
    }
    // The callback holds a Ref instead of this, so a system that stops after the pool is gone does
    // nothing.
    const engine::Ref<EffectPoolManager> self(this);
    event->Init(particle, [self](ParticleEvent& stopped) {
      if (self) self->Return(stopped);
    });
    // Read from a fresh object before its count is scaled. Scaling the object's own count instead
    // would compound on reuse: 10 at 0.5 becomes 5, then 2 on the next play.
    if (!templateBurstCount_.contains(particle)) {
      const engine::ParticleSystem* system = event->ParticleSystem.get();
      const bool hasBurst = system && !system->settings().bursts.empty();
      templateBurstCount_.emplace(particle, hasBurst ? system->settings().bursts.front().count : 0);
    }
  }
  ++active_;
  engine::ParticleSystem* system = event->ParticleSystem.get();
  if (!system) return true;
  auto& bursts = system->settings().bursts;
  if (!bursts.empty()) bursts.front().count = BurstCount(templateBurstCount_[particle], amount);
  engine::Transform& t = event->transform();
  t.SetPosition(position);
  // Pointing right gives -180, pointing up gives 90 - 180 = -90, and a zero direction counts as
  // right.
  t.SetRotation(AngleToRight(direction) - 180.f);
  system->Play();
  return true;
}

void EffectPoolManager::Return(ParticleEvent& event) {
  // During clean-up a stopped object is neither counted off nor queued.
  if (cleaningUp_) return;
  --active_;
  // ClearCache zeroes the count while bursts may still be playing. Their later stops would take it
  // below 0 and let more than the limit play at once.
  if (active_ < 0) active_ = 0;
  pools_[event.Template].Push(event);
}

void EffectPoolManager::SetCleanUpState(bool cleaningUp) {
  cleaningUp_ = cleaningUp;
  if (!cleaningUp) {
    // The next scene is obtained here, so the first burst of the wave does not have to make it.
    cacheScene_ = nullptr;
    CacheScene();
  }
}

void EffectPoolManager::ClearCache() {
  active_ = 0;
  // The map entries and the stored template burst counts stay valid, because they are keyed by
  // template and not by scene.
  for (auto& [prefab, queue] : pools_) queue.Clear();
  if (ownsCacheScene_ && cacheScene_) {
    engine::Scene* scene = cacheScene_;
    cacheScene_ = nullptr;
    const auto& scenes = engine::SceneManager::allScenes();
    if (std::find(scenes.begin(), scenes.end(), scene) != scenes.end()) engine::SceneManager::UnloadScene(scene);
  }
}

void EffectPoolManager::OnUnitTookDamage(Unit* unit, int damage, Vec2 direction, float, bool, bool, bool, bool,
                                         float effectChance, DamageRewardKind) {
  if (!unit || damage <= 0) return;
  // The burst sits 30 units from the unit along the hit: a unit at (100, 50) hit with direction
  // (1, 0) shows it at (130, 50).
  Hit(unit->transform().position() + direction * 30.f, direction, effectChance);
}

void EffectPoolManager::ForwardUnitTookDamage(Unit* unit, int damage, Vec2 direction, float knockback, bool crit,
                                              bool dodged, bool dodgedAgain, bool isProtected, float effectChance,
                                              DamageRewardKind reward) {
  if (EffectPoolManager* pool = Instance()) {
    pool->OnUnitTookDamage(unit, damage, direction, knockback, crit, dodged, dodgedAgain, isProtected, effectChance,
                           reward);
  }
}

void EffectPoolManager::Hit(Vec2 position, Vec2 direction, float amount) {
  SpawnBurst(HitPartycle, position, direction, amount);
  // The amount serves twice: it has scaled the burst above, and here it is the chance of a splash
  // animation.
  if (!(amount > Unit::Roll())) return;
  if (nextAnimator_ >= kHitAnimators) nextAnimator_ = 0;
  HitSplashAnimator* animator = hitAnimators_[nextAnimator_].get();
  // Advanced even when the slot is empty, so hits go round the ring and the animation used longest
  // ago is the next to restart.
  ++nextAnimator_;
  if (!animator) return;  // the ring is still being made in the first frames
  animator->SetTrigger("Hit");
  const float a = static_cast<float>(engine::Random::Global().Range(-1, 1));
  const float b = static_cast<float>(engine::Random::Global().Range(-1, 1));
  animator->transform().SetPosition(position);
  animator->transform().SetRotation(AngleToRight({a, b}));
}

void EffectPoolManager::OnEnemyStatsBoost(Unit* unit) {
  // Amount 1 keeps the template's own burst count.
  if (unit) SpawnBurst(StatsBoostParticles, unit->transform().position(), {}, 1.f);
}
void EffectPoolManager::OnEnemyHealed(Unit* monster) {
  if (monster) SpawnBurst(HealParticles, monster->transform().position(), {}, 1.f);
}
void EffectPoolManager::OnEnemySpeedRemoved(Unit* unit) {
  if (unit) SpawnBurst(SpeedRemoveParticles, unit->transform().position(), {}, 1.f);
}
void EffectPoolManager::OnGoldPickedUp(Vec2 position) {
  if (!cleaningUp_) SpawnBurst(GoldPickUpParticles, position, {}, 1.f);
}
