#pragma once
// Shared by the monster tests: the weapon fixture (run data, run manager with camera, projectile
// pool, scripted random source) plus a square arena of side 2000 centred on the origin, the local
// player's references object, a difficulty, the entity spawner, and monster templates registered
// by path (a kinematic body, the controller, a contact hit area and a hurt area on layers that do
// not touch each other, and whatever behaviours the test adds).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "combat/arena/Behavior.h"
#include "combat/arena/EntityBirth.h"
#include "combat/arena/EntitySpawnerManager.h"
#include "combat/arena/MonsterController.h"
#include "combat/arena/SpawnZone.h"
#include "combat/arena/UnitTemplates.h"
#include "combat/units/HitBox.h"
#include "combat/units/HurtBox.h"
#include "data/DifficultyCard.h"
#include "data/RandomSource.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsSystem2D.h"
#include "tests/combat/arena/WeaponFixture.h"

namespace monsters {

inline constexpr int kZoneLayer = 2;
inline constexpr int kMonsterHitLayer = 8;
inline constexpr int kMonsterHurtLayer = 9;
inline constexpr float kHalfSide = 1000.f;

// Distance from a point to the nearest side of the square arena.
inline float EdgeDistance(engine::Vec2 p) {
  return std::min(std::min(p.x + kHalfSide, kHalfSide - p.x), std::min(p.y + kHalfSide, kHalfSide - p.y));
}

class MonsterTest : public weapons::WeaponTest {
 protected:
  void SetUp() override {
    WeaponTest::SetUp();
    manager->mapScale = 1.f;
    engine::CollisionLayers& layers = engine::PhysicsSystem2D::world().layers();
    layers.SetCollidesWithAll(kZoneLayer, false);
    layers.SetCollides(kMonsterHitLayer, kMonsterHurtLayer, false);
    layers.SetCollides(kMonsterHitLayer, kMonsterHitLayer, false);
    layers.SetCollides(kMonsterHurtLayer, kMonsterHurtLayer, false);

    difficulty = &Difficulty(0);
    difficulty->LevelTime = std::vector<int>(20, 20);
    PlayerRunData::Difficulty = difficulty;

    engine::GameObject& references = engine::GameObject::Create("PlayerReferences");
    playerTransform = &references.transform();
    manager->PlayerReferences.transform = playerTransform;

    zone = &MakeZone({{-kHalfSide, -kHalfSide}, {kHalfSide, -kHalfSide}, {kHalfSide, kHalfSide}, {-kHalfSide, kHalfSide}});

    engine::GameObject& s = engine::GameObject::Create("Spawner");
    spawner = &s.AddComponent<EntitySpawnerManager>();
    manager->EntitySpawnerManager = spawner;
    spawner->Start();
    SetFrameTime(1.f / 60.f);
  }
  void TearDown() override {
    UnitTemplates::Clear();
    SpawnZone::SetInstance(nullptr);
    MonsterController::hooks() = {};
    EntitySpawnerManager::hooks() = {};
    RunEvents::SpawnEnemyRequested.Clear();
    RunEvents::MonsterBoosted.Clear();
    RunEvents::MonsterHealed.Clear();
    manager->mapScale = 1.f;
    WeaponTest::TearDown();
  }

  // A zone over the outline (world units), set up as its first frame would.
  SpawnZone& MakeZone(std::vector<engine::Vec2> outline) {
    engine::GameObject& o = engine::GameObject::Create("SpawnZone");
    o.SetLayer(kZoneLayer);
    engine::TriggerArea2D& area = o.AddComponent<engine::TriggerArea2D>();
    area.SetPolygon(outline);
    SpawnZone& z = o.AddComponent<SpawnZone>();
    z.Setup();
    return z;
  }

  // The fake clock: frames and fixed steps of `seconds`.
  static void SetFrameTime(float seconds) {
    engine::Time::state().deltaTime = seconds;
    engine::Time::state().fixedDeltaTime = seconds;
  }
  // Game time moves on by `seconds` (what a frame of that length does to the clocks).
  static void Advance(float seconds) {
    engine::Time::state().time += seconds;
    engine::Time::state().deltaTime = seconds;
  }

  // A monster template of controller M registered under `path`; `extra` adds behaviours.
  template <typename M = MonsterController>
  const engine::Prefab& MonsterTemplate(const std::string& path, std::function<void(engine::GameObject&)> extra = {}) {
    auto prefab = std::make_shared<engine::Prefab>(path, [extra](engine::GameObject& o) {
      o.AddComponent<engine::Body2D>().SetType(engine::BodyType::Kinematic);
      o.AddComponent<M>();
      engine::GameObject& body = engine::GameObject::Create("Body", &o.transform());
      body.SetLayer(kMonsterHitLayer);
      body.AddComponent<engine::TriggerArea2D>().SetCircle(30.f);
      body.AddComponent<HitBox>();
      engine::GameObject& hurt = engine::GameObject::Create("Hurt", &o.transform());
      hurt.SetLayer(kMonsterHurtLayer);
      hurt.AddComponent<engine::TriggerArea2D>().SetCircle(30.f);
      hurt.AddComponent<HurtBox>();
      if (extra) extra(o);
    });
    UnitTemplates::Register(path, prefab);
    return *prefab;
  }

  // Stats naming a template path (kept for the test).
  UnitStats& StatsFor(const std::string& path, int health = 10, int speed = 200) {
    auto s = std::make_unique<UnitStats>();
    s->PrefabPath = path;
    s->Health = health;
    s->HealthIncreaseEachWave = 0.f;
    s->Speed = speed;
    s->Damage = 1;
    s->DamageIncreaseEachWave = 0.f;
    unitStats.push_back(std::move(s));
    return *unitStats.back();
  }

  // A unit made (or reused) by the spawner for the request, without a marker.
  template <typename M = MonsterController>
  M* Spawn(UnitType kind, const UnitStats& s, engine::Vec2 at = {}) {
    SpawnRequest request;
    request.Set(kind, at, &s);
    return dynamic_cast<M*>(spawner->SpawnEntity(request));
  }

  // Ends a death: the frame after a death without animation returns the unit to its pool.
  void FinishDeaths() { spawner->UpdateEntities(); }

  DifficultyCard* difficulty = nullptr;
  engine::Transform* playerTransform = nullptr;
  SpawnZone* zone = nullptr;
  EntitySpawnerManager* spawner = nullptr;
  std::vector<std::unique_ptr<UnitStats>> unitStats;
};

// Counts calls of a unit's death listeners.
struct DeathCounter {
  int calls = 0;
  Unit::UnitDeadListener Listener() {
    return Unit::UnitDeadListener::Lambda(this, &kKey, [this](Unit*, Unit*) { ++calls; });
  }
  static inline const char kKey = 0;
};

}  // namespace monsters
