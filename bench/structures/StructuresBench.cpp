// Structures and drops on their per-frame paths: a turret's fixed step choosing the nearest of N
// units in its range, a turret volley taken from the projectile pool and retired, and the run
// service's drops driven for a frame (N drops flying to a collector). Each reports the heap
// allocations per iteration counted by the replaced global operator new, after a warm-up.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/common/AllocationCounter.h"
#include "bench/common/LocalPlayer.h"
#include "combat/arena/LootPools.h"
#include "combat/arena/PickupLoot.h"
#include "combat/arena/Projectile.h"
#include "combat/arena/ProjectilesPool.h"
#include "combat/arena/StructureTemplates.h"
#include "combat/arena/Turret.h"
#include "combat/arena/TurretEffect.h"
#include "combat/arena/UnitTemplates.h"
#include "combat/units/PlayerRunData.h"
#include "data/EffectDef.h"
#include "data/GameData.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "combat/units/PlayerEntry.h"

namespace {

// The caller takes `since` after its warm-up and calls this right after the loop, since anything
// allocated in between is counted as well. The total is divided by the iterations: 600 allocations
// over 200 passes show as 3.
void Report(benchmark::State& state, uint64_t since) {
  state.counters["allocs/iter"] =
      benchmark::Counter(static_cast<double>(bench::Allocations() - since), benchmark::Counter::kAvgIterations);
}

// Sets up the global state the benchmarks share and takes it down again, so only one may exist at
// a time. It has to be the first local of a benchmark, so that whatever is declared after it is
// destroyed while the scene still stands.
class Scene {
 public:
  Scene() {
    engine::MainLoop::ResetForTests();
    engine::Time::SetFixedDeltaTime(1.f / 60.f);
    engine::Time::state().deltaTime = 1.f / 60.f;
    // A fixed seed gives every run the same sequence of random numbers.
    engine::Random::Global().Seed(11);
    db_ = std::make_shared<GameData>();
    GameData::SetInstance(db_);
    PlayerRoster::players.clear();
    bench::AddLocalPlayer();
    StructureTemplates::RegisterDefaults();
    pool = &engine::GameObject::Create("Pool").AddComponent<ProjectilesPool>();
    ProjectilesPool::SetInstance(pool);
    pool->CreateCache();
  }
  ~Scene() {
    // The global pointer goes first, while the pool still exists, because Shutdown takes down the
    // objects of the scene. The members are released only after this body, so the turret's effect
    // is still alive during Shutdown.
    ProjectilesPool::SetInstance(nullptr);
    engine::SceneManager::Shutdown();
    UnitTemplates::Clear();
    PlayerRoster::players.clear();
    GameData::SetInstance(nullptr);
    engine::MainLoop::ResetForTests();
  }

  // Call it once per Scene: a second call replaces effect_ and destroys the one the first turret
  // was given. The template lookup is dereferenced directly and relies on the constructor having
  // registered the defaults.
  Turret& MakeTurret(int projectiles) {
    def_.Kind = EffectKind::TurretEffect;
    def_.Fields = {{"PrefabPath", std::string(StructureTemplates::kTurret)},
                   {"Stats", {{"coolDown", 60}, {"damage", 5}, {"maxRange", 100000}, {"NbProjectiles", projectiles},
                              {"ProjectileSpread", 0.2}}}};
    effect_ = std::make_unique<TurretEffect>(def_);
    Turret& t = *engine::Instantiate(*UnitTemplates::Find(StructureTemplates::kTurret)).GetComponent<Turret>();
    t.Init();
    t.SetData(*effect_);
    return t;
  }
  // A bare unit with only a position; neither stats nor Init are given to it.
  Unit& MakeUnit(engine::Vec2 at) {
    engine::GameObject& o = engine::GameObject::Create("Unit");
    o.transform().SetPosition(at);
    return o.AddComponent<Unit>();
  }

  ProjectilesPool* pool = nullptr;

 private:
  std::shared_ptr<GameData> db_;
  EffectDef def_;
  std::unique_ptr<TurretEffect> effect_;
};

void BM_TurretTargetingStep(benchmark::State& state) {
  Scene scene;
  Turret& turret = scene.MakeTurret(1);
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i)
    turret.OnUnitEnterRange(&scene.MakeUnit({static_cast<float>(100 + (i * 37) % 900), static_cast<float>(i % 50)}));
  // Has to be set before the first step, or the steps could fire as well as aim.
  turret.IsShooting = true;  // aiming only: the shoot animation is under way
  // One step outside the count takes the allocations of first use.
  turret.OnFixUpdate();
  const uint64_t since = bench::Allocations();
  for (auto _ : state) {
    turret.OnFixUpdate();
    benchmark::DoNotOptimize(turret.Target.get());
  }
  Report(state, since);
}
BENCHMARK(BM_TurretTargetingStep)->Arg(8)->Arg(64);

void BM_TurretVolleyFiredAndRetired(benchmark::State& state) {
  Scene scene;
  Turret& turret = scene.MakeTurret(3);
  turret.OnUnitEnterRange(&scene.MakeUnit({300, 0}));
  // One step with the unit in range comes before the first shot, so the turret can pick its
  // target.
  turret.OnFixUpdate();
  // Fires, then returns the last active projectile until none is left, so each volley starts with
  // an empty active list. The loop ends only because returning a projectile lowers the active
  // count.
  auto volley = [&] {
    turret.Shoot();
    while (scene.pool->ActiveCount() > 0) scene.pool->EnqueueProjectile(scene.pool->ActiveProjectiles().back().get());
  };
  volley();
  const uint64_t since = bench::Allocations();
  for (auto _ : state) volley();
  Report(state, since);
}
BENCHMARK(BM_TurretVolleyFiredAndRetired);

void BM_DropsFlyingFrame(benchmark::State& state) {
  Scene scene;
  // Declared after the scene, so the pools are destroyed before the scene shuts down.
  LootPools pools;
  engine::GameObject& collector = engine::GameObject::Create("Collector");
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    // Drops stand in rows of 100, 10 units apart, food and gold by turns: drop 250 is food at
    // (500, 20).
    PickupLoot* loot = pools.Spawn(i % 2 ? PickupType::Gold : PickupType::Food, nullptr,
                                   {static_cast<float>(i % 100) * 10.f, static_cast<float>(i / 100) * 10.f}, 0, 1, false);
    loot->PushBack = false;
    // Without push or delay the drops are free to fly from the first Drive.
    loot->AttractDelay = 0.f;
    loot->AttractedBy = &collector.transform();
  }
  pools.Drive();
  const uint64_t since = bench::Allocations();
  for (auto _ : state) pools.Drive();
  Report(state, since);
}
BENCHMARK(BM_DropsFlyingFrame)->Arg(100)->Arg(1000);

}  // namespace
