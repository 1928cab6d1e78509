// Damage: one TakeDamage hit on a live monster, as a weapon's strike or a projectile lands it, in
// a run with a local player (the dodge cap is read from its stats) and the effect pool listening
// (its particle cap reached, so the pool's own work is the cap test).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/common/AllocationCounter.h"
#include "bench/common/LocalPlayer.h"
#include "combat/units/EffectPoolManager.h"
#include "combat/units/HitBox.h"
#include "combat/units/HurtBox.h"
#include "combat/units/ParticleEvent.h"
#include "combat/units/PlayerRunData.h"
#include "combat/units/Unit.h"
#include "data/UnitStats.h"
#include "engine/core/GameObject.h"
#include "engine/physics/TriggerArea2D.h"
#include "engine/render/ParticleSystem.h"
#include "combat/units/PlayerEntry.h"

namespace {

struct Arena {
  UnitStats stats;
  engine::Prefab monster{"Monster", [](engine::GameObject& o) {
                           o.AddComponent<Unit>();
                           engine::GameObject& hurt = engine::GameObject::Create("HurtBox", &o.transform());
                           hurt.AddComponent<engine::TriggerArea2D>().SetCircle(20.f);
                           hurt.AddComponent<HurtBox>();
                         }};
  engine::Prefab sparks{"Sparks", [](engine::GameObject& o) {
                          o.AddComponent<engine::ParticleSystem>();
                          o.AddComponent<ParticleEvent>();
                        }};
  Unit* unit = nullptr;
  HitBox* hit = nullptr;

  Arena() {
    bench::AddLocalPlayer();

    EffectPoolManager& pool = engine::GameObject::Create("Pool").AddComponent<EffectPoolManager>();
    pool.HitPartycle = &sparks;
    unit = engine::Instantiate(monster).GetComponent<Unit>();
    unit->Stats = &stats;
    unit->Init();
    unit->CurrentStats.armor = 2;
    unit->CurrentStats.dodge = 0.1f;
    hit = &engine::GameObject::Create("Strike").AddComponent<HitBox>();
    hit->Crit_chance = 0.2f;
    hit->Crit_damage = 1.5f;
    hit->SetKnockBack({0.f, 1.f}, 5.f);
  }
};

Arena& TheArena() {
  static Arena arena;
  return arena;
}

void Hits(benchmark::State& state, bool withHitArea) {
  Arena& a = TheArena();
  Unit& unit = *a.unit;
  // Warm up: the pool fills to its cap, the unit's lists are made.
  for (int i = 0; i < 200; ++i) {
    unit.CurrentStats.health = 1 << 30;
    unit.TakeDamage(5, a.hit, true, true, nullptr, 1.f, false);
  }
  const uint64_t a0 = bench::Allocations();
  for (auto _ : state) {
    unit.CurrentStats.health = 1 << 30;
    benchmark::DoNotOptimize(unit.TakeDamage(5, withHitArea ? a.hit : nullptr, true, true, nullptr, 1.f, false));
  }
  state.counters["allocs/hit"] =
      benchmark::Counter(static_cast<double>(bench::Allocations() - a0), benchmark::Counter::kAvgIterations);
}

void BM_TakeDamageFromHitArea(benchmark::State& state) { Hits(state, true); }
void BM_TakeDamageWithoutHitArea(benchmark::State& state) { Hits(state, false); }
BENCHMARK(BM_TakeDamageFromHitArea);
BENCHMARK(BM_TakeDamageWithoutHitArea);

}  // namespace
