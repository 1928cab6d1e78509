// Weapons: a shot fired from a weapon and the projectile retired back to its pool, a whole ranged
// attack with its recoil chain, one frame of many projectiles in flight, a piercing hit, and an
// explosion taken and recycled. Each reports the heap allocations per iteration once warmed up.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/common/AllocationCounter.h"
#include "combat/arena/PlayerExplosion.h"
#include "combat/arena/PlayerProjectile.h"
#include "combat/arena/ProjectilesPool.h"
#include "combat/arena/RangeWeapon.h"
#include "combat/arena/RangedWeaponShootingBehavior.h"
#include "combat/arena/WeaponStatsCalculator.h"
#include "combat/units/HitBox.h"
#include "combat/units/HurtBox.h"
#include "combat/units/PlayerRunData.h"
#include "combat/units/SpecialEffects.h"
#include "combat/units/Unit.h"
#include "data/GameData.h"
#include "data/UnitStats.h"
#include "data/WeaponCard.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/motion/Tween.h"
#include "engine/physics/PhysicsSystem2D.h"
#include "engine/physics/TriggerArea2D.h"
#include "engine/render/Camera.h"
#include "run/GameManager.h"
#include "run/RunArenaHost.h"
#include "framework/GameUtils.h"
#include "combat/arena/PlayerBody.h"
#include "combat/units/PlayerEntry.h"

namespace {

struct Arena {
  engine::Prefab weaponTemplate{"Gun", [](engine::GameObject& o) { RangeWeapon::BuildTemplate(o); }};
  engine::Prefab monster{"Monster", [](engine::GameObject& o) {
                           o.AddComponent<Unit>();
                           engine::GameObject& hurt = engine::GameObject::Create("HurtBox", &o.transform());
                           hurt.AddComponent<engine::TriggerArea2D>().SetCircle(20.f);
                           hurt.AddComponent<HurtBox>();
                         }};
  std::shared_ptr<GameData> db = std::make_shared<GameData>();
  WeaponCard card;
  UnitStats stats;
  ProjectilesPool* pool = nullptr;
  PlayerBody* player = nullptr;
  RangeWeapon* gun = nullptr;
  Unit* target = nullptr;

  Arena() {
    engine::PhysicsSystem2D::Install();
    GameData::SetInstance(db);
    PlayerRoster::AccountID = 1;
    auto entry = std::make_unique<PlayerEntry>();
    entry->AccountId = 1;
    entry->RunData = std::make_unique<PlayerRunData>(entry.get());
    entry->RunData->ResetRun(false);
    PlayerEntry* me = entry.get();
    PlayerRoster::players.push_back(std::move(entry));

    engine::GameObject& run = engine::GameObject::Create("Run");
    // The arena reaches the run manager as the game wires it.
    static RunArenaHost host;
    ArenaHost::Install(&host);
    GameUtils::runCamera = []() -> const engine::Camera* { return ArenaHost::Current().MainCamera(); };
    GameManager& manager = run.AddComponent<GameManager>();
    manager.MainRenderCamera = &run.AddComponent<engine::Camera>();
    pool = &run.AddComponent<ProjectilesPool>();
    ProjectilesPool::SetInstance(pool);
    pool->CreateCache();
    GameManager::SetMatchState(MatchState::Playing);

    engine::GameObject& body = engine::GameObject::Create("Player");
    player = &body.AddComponent<PlayerBody>();
    player->Info = me;
    me->Controller = player;

    card.CardNumber = 20001;
    card.ItemName = "bench_gun";
    card.AttackType = AttackType::SHOOT;
    card.Stats = {{"damage", 10}, {"coolDown", 30}, {"maxRange", 400}, {"Piercing", 1000000},
                  {"ProjectileSpeed", 1000}, {"NbProjectiles", 1}};
    gun = engine::Instantiate(weaponTemplate, &body.transform()).GetComponent<RangeWeapon>();
    player->CurrentWeapons.push_back(gun);
    gun->WeaponEnable(player, &card);

    target = engine::Instantiate(monster, engine::Vec2{100.f, 0.f}).GetComponent<Unit>();
    target->Stats = &stats;
    target->Init();
  }
};

Arena& TheArena() {
  static Arena arena;
  return arena;
}

// Runs `step` a hundred times, once with a frame's start pass while what it took from the pools
// is out (in a game every pooled object has started by its second use).
template <typename F>
void WarmUp(Arena& a, F&& step) {
  PlayerProjectile* held = static_cast<RangedWeaponShootingBehavior&>(*a.gun->ShootingBehavior).ShootProjectile(0.f, {});
  engine::SceneManager::RunStarts();
  held->SetTobeDisabled();
  for (int i = 0; i < 100; ++i) {
    step();
    if (i == 0) engine::SceneManager::RunStarts();
  }
}

// Read before the counter's own map entry is made.
void Report(benchmark::State& state, uint64_t since) {
  const double allocations = static_cast<double>(bench::Allocations() - since);
  state.counters["allocs/iter"] = benchmark::Counter(allocations, benchmark::Counter::kAvgIterations);
}

// The counter's own baseline: an empty loop (what the benchmark library allocates around a run).
void BM_EmptyLoop(benchmark::State& state) {
  TheArena();
  const uint64_t since = bench::Allocations();
  for (auto _ : state) benchmark::ClobberMemory();
  Report(state, since);
}
BENCHMARK(BM_EmptyLoop);

// The frame's physics step alone (in the figures of the shots below).
void BM_PhysicsStepAlone(benchmark::State& state) {
  TheArena();
  for (auto _ : state) engine::PhysicsSystem2D::FixedStep(1.f / 60.f);
}
BENCHMARK(BM_PhysicsStepAlone);

// The per-shot path of a weapon: a projectile from the pool, aimed, armed with the live stats, and
// retired to its queue; then the frame's physics step, which ends the hit area's contacts (without
// it the trigger world would keep a growing list of areas to release).
void BM_ShotFiredAndRetired(benchmark::State& state) {
  Arena& a = TheArena();
  auto& behaviour = static_cast<RangedWeaponShootingBehavior&>(*a.gun->ShootingBehavior);
  const auto shot = [&] {
    PlayerProjectile* p = behaviour.ShootProjectile(10.f, {-1.f, 0.f});
    benchmark::DoNotOptimize(p);
    p->SetTobeDisabled();
    engine::PhysicsSystem2D::FixedStep(1.f / 60.f);
  };
  WarmUp(a, shot);
  const uint64_t since = bench::Allocations();
  for (auto _ : state) shot();
  Report(state, since);
}
BENCHMARK(BM_ShotFiredAndRetired);

// A whole attack: per-attack stats, aim jitter, the shot, the cooldown draw and the recoil chain
// run to its end; then the projectile is retired.
void BM_AttackWithRecoilChain(benchmark::State& state) {
  Arena& a = TheArena();
  const auto attack = [&] {
    a.gun->Shoot();
    while (a.gun->IsShooting) engine::Tweens::Step(0.02f, 0.02f);
    for (size_t i = a.pool->ActiveProjectiles().size(); i-- > 0;)
      if (Projectile* p = a.pool->ActiveProjectiles()[i].get()) p->SetTobeDisabled();
    engine::PhysicsSystem2D::FixedStep(1.f / 60.f);
  };
  WarmUp(a, attack);
  const uint64_t since = bench::Allocations();
  for (auto _ : state) attack();
  Report(state, since);
}
BENCHMARK(BM_AttackWithRecoilChain);

// One frame of the pool with n projectiles in flight (moves and off-screen tests).
void BM_FlightFrame(benchmark::State& state) {
  Arena& a = TheArena();
  auto& behaviour = static_cast<RangedWeaponShootingBehavior&>(*a.gun->ShootingBehavior);
  std::vector<PlayerProjectile*> flying;
  for (int64_t i = 0; i < state.range(0); ++i) flying.push_back(behaviour.ShootProjectile(static_cast<float>(i % 360), {}));
  for (PlayerProjectile* p : flying) p->SetVelocity({0.f, 0.f});
  a.pool->Tick(1.f / 60.f);
  const uint64_t since = bench::Allocations();
  for (auto _ : state) a.pool->Tick(1.f / 60.f);
  Report(state, since);
  for (PlayerProjectile* p : flying) p->SetTobeDisabled();
}
BENCHMARK(BM_FlightFrame)->Arg(500);

// A piercing projectile's hit on a unit (its own bookkeeping: ignore, pierce, damage cut).
void BM_PiercingHit(benchmark::State& state) {
  Arena& a = TheArena();
  auto& behaviour = static_cast<RangedWeaponShootingBehavior&>(*a.gun->ShootingBehavior);
  PlayerProjectile* p = behaviour.ShootProjectile(0.f, {});
  HitBox& hit = *p->GetHitBox();
  for (int i = 0; i < 100; ++i) p->OnHitTarget(a.target);
  const uint64_t since = bench::Allocations();
  for (auto _ : state) {
    hit.IgnoredObjects.clear();
    hit.Damage = 10;
    p->OnHitTarget(a.target);
  }
  Report(state, since);
  p->SetTobeDisabled();
}
BENCHMARK(BM_PiercingHit);

// An explosion taken from the pool, armed, and recycled after its three seconds.
void BM_ExplosionTakenAndRecycled(benchmark::State& state) {
  Arena& a = TheArena();
  const ExplodingEffect effect;
  Unit* const spared[] = {a.target};
  const auto blast = [&] {
    WeaponStatsCalculator::SpawnExplosion(a.player, effect, {0.f, 0.f}, 10, 1.f, 0.f, 0.f, std::nullopt, false, spared,
                                          a.gun);
    a.pool->Tick(PlayerExplosion::kLifetime + 0.1f);
    engine::PhysicsSystem2D::FixedStep(1.f / 60.f);
  };
  WeaponStatsCalculator::SpawnExplosion(a.player, effect, {}, 10, 1.f, 0.f, 0.f, std::nullopt, false, spared, a.gun);
  engine::SceneManager::RunStarts();  // while the first explosion is out
  a.pool->Tick(PlayerExplosion::kLifetime + 0.1f);
  WarmUp(a, blast);
  const uint64_t since = bench::Allocations();
  for (auto _ : state) blast();
  Report(state, since);
}
BENCHMARK(BM_ExplosionTakenAndRecycled);

}  // namespace
