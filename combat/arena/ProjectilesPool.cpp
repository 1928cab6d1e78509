#include "combat/arena/ProjectilesPool.h"

#include <algorithm>

#include "combat/arena/PlayerExplosion.h"
#include "combat/arena/PlayerProjectile.h"
#include "combat/arena/WeaponStatsCalculator.h"
#include "combat/units/HitBox.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/TriggerArea2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "run/GameManager.h"

namespace {

// A small round player projectile: the hit area on the root.
const engine::Prefab& BuiltInProjectile() {
  static const engine::Prefab prefab("PlayerProjectile", [](engine::GameObject& o) {
    o.AddComponent<engine::TriggerArea2D>().SetCircle(8.f);
    o.AddComponent<HitBox>();
    o.AddComponent<engine::SpriteRenderer>(engine::Sprite::Placeholder("PlayerProjectile", {16.f, 16.f}));
    o.AddComponent<PlayerProjectile>();
  });
  return prefab;
}

// A round blast: the hit area and the smoke on a child.
const engine::Prefab& BuiltInExplosion() {
  static const engine::Prefab prefab("PlayerExplosion", [](engine::GameObject& o) {
    engine::GameObject& area = engine::GameObject::Create("HitBox", &o.transform());
    area.AddComponent<engine::TriggerArea2D>().SetCircle(60.f);
    area.AddComponent<HitBox>();
    engine::ParticleSettings smoke;
    smoke.bursts = {{0.f, 40}};
    engine::GameObject& particles = engine::GameObject::Create("Smoke", &o.transform());
    particles.AddComponent<engine::ParticleSystem>(smoke);
    o.AddComponent<PlayerExplosion>();
  });
  return prefab;
}

}  // namespace

// --- pool ---

ProjectilesPool* ProjectilesPool::Instance() {
  if (!instance_) instance_ = engine::FindObjectOfType<ProjectilesPool>();
  return instance_.get();
}

void ProjectilesPool::Awake() {
  BehaviourBase::Awake();
  WeaponStatsCalculator::InstallUnitHooks();
  active_.reserve(256);
  liveExplosions_.reserve(32);
}

void ProjectilesPool::OnDestroy() {
  if (instance_.get() == this) instance_.reset();
  BehaviourBase::OnDestroy();
}

const engine::Prefab* ProjectilesPool::DefaultProjectileTemplate() const {
  return DefaulPlayerProjectile ? DefaulPlayerProjectile : &BuiltInProjectile();
}

const engine::Prefab* ProjectilesPool::DefaultExplosionTemplate() const {
  return DefaultExploionPrefabe ? DefaultExploionPrefabe : &BuiltInExplosion();
}

void ProjectilesPool::CreateCache() {
  GameManager* manager = GameManager::Instance();
  if (!manager) {
    engine::log::Warn("projectiles: no run manager; pooled objects go to the active scene");
    cacheScene_ = nullptr;
    return;
  }
  cacheScene_ = manager->CreateCacheScene("ProjectilesScene");
}

void ProjectilesPool::ClearCache() {
  explosions_.clear();
  projectiles_.clear();
  for (const auto& p : active_)
    if (Projectile* projectile = p.get()) projectile->poolIndex = -1;
  active_.clear();
  liveExplosions_.clear();
}

engine::Scene* ProjectilesPool::LiveCacheScene() const {
  if (!cacheScene_) return nullptr;
  for (engine::Scene* s : engine::SceneManager::allScenes())
    if (s == cacheScene_) return s;
  return nullptr;  // unloaded since
}

engine::GameObject& ProjectilesPool::Make(const engine::Prefab& prefab) {
  engine::GameObject& object = engine::Instantiate(prefab);
  if (engine::Scene* scene = LiveCacheScene()) engine::SceneManager::MoveGameObjectToScene(object, *scene);
  return object;
}

void ProjectilesPool::AddActive(Projectile* projectile) {
  projectile->poolIndex = static_cast<int>(active_.size());
  active_.emplace_back(projectile);
}

Projectile* ProjectilesPool::DequeueProjectile(const engine::Prefab* prefab) {
  if (!prefab) prefab = DefaultProjectileTemplate();
  auto it = projectiles_.find(prefab);
  if (it != projectiles_.end()) {
    while (!it->second.empty()) {
      engine::Ref<Projectile> idle = it->second.pop();
      if (Projectile* p = idle.get()) {  // skips one destroyed with an unloaded scene
        AddActive(p);
        return p;
      }
    }
  } else {
    projectiles_.try_emplace(prefab);
  }
  engine::GameObject& object = Make(*prefab);
  Projectile* projectile = object.GetComponent<Projectile>();
  if (!projectile) {
    engine::log::Error("projectiles: template \"{}\" has no projectile on its root", prefab->name());
    engine::Destroy(&object);
    return nullptr;
  }
  AddActive(projectile);
  return projectile;
}

void ProjectilesPool::EnqueueProjectile(Projectile* projectile) {
  if (!projectile) return;
  const int i = projectile->poolIndex;
  if (i >= 0 && i < static_cast<int>(active_.size()) && active_[static_cast<size_t>(i)].get() == projectile) {
    const size_t last = active_.size() - 1;
    if (static_cast<size_t>(i) != last) {
      active_[static_cast<size_t>(i)] = std::move(active_[last]);
      if (Projectile* moved = active_[static_cast<size_t>(i)].get()) moved->poolIndex = i;
    }
    active_.pop_back();
  }
  projectile->poolIndex = -1;
  const engine::Prefab* prefab = projectile->Prefab();
  const auto it = prefab ? projectiles_.find(prefab) : projectiles_.end();
  if (it == projectiles_.end()) return;  // no known template: it stays off, outside every queue
  it->second.push(engine::Ref<Projectile>(projectile));
}

PlayerExplosion* ProjectilesPool::DequeueExplosion() {
  PlayerExplosion* explosion = nullptr;
  while (!explosion && !explosions_.empty()) explosion = explosions_.pop().get();
  if (!explosion) {
    engine::GameObject& object = Make(*DefaultExplosionTemplate());
    explosion = object.GetComponent<PlayerExplosion>();
    if (!explosion) {
      engine::log::Error("explosions: the template has no explosion on its root");
      engine::Destroy(&object);
      return nullptr;
    }
  }
  explosion->gameObject().SetActive(true);
  liveExplosions_.push_back({engine::Ref<PlayerExplosion>(explosion), PlayerExplosion::kLifetime});
  return explosion;
}

void ProjectilesPool::EnqueueExplosion(PlayerExplosion* explosion) {
  if (explosion) explosions_.push(engine::Ref<PlayerExplosion>(explosion));
}

int ProjectilesPool::IdleCount(const engine::Prefab* prefab) const {
  const auto it = projectiles_.find(prefab ? prefab : DefaultProjectileTemplate());
  return it == projectiles_.end() ? 0 : static_cast<int>(it->second.size());
}

void ProjectilesPool::OnUpdate() { Tick(engine::Time::deltaTime()); }

void ProjectilesPool::Tick(float dt) {
  // From the end: a projectile that retires leaves its slot to the last one, already moved.
  for (size_t i = active_.size(); i-- > 0;) {
    if (i >= active_.size()) continue;
    Projectile* p = active_[i].get();
    if (!p) {  // destroyed with its scene
      active_[i] = std::move(active_.back());
      if (Projectile* moved = active_[i].get()) moved->poolIndex = static_cast<int>(i);
      active_.pop_back();
      continue;
    }
    p->OnUpdate(dt);
  }
  for (size_t i = liveExplosions_.size(); i-- > 0;) {
    LiveExplosion& live = liveExplosions_[i];
    PlayerExplosion* e = live.explosion.get();
    live.timeLeft -= dt;
    if (e && live.timeLeft > 0.f) continue;
    engine::Ref<PlayerExplosion> done = std::move(live.explosion);
    liveExplosions_[i] = std::move(liveExplosions_.back());
    liveExplosions_.pop_back();
    if (PlayerExplosion* finished = done.get()) finished->Recycle();
  }
}
