// Floating texts in a late wave: the arena frame of LateWaveArena at twenty times the enemy cap
// (2,000 monsters, 120 weapons; about nine hits a frame), with every unit's hits showing their
// numbers through the run's floating texts, held at their cap of 100 in flight, against the same
// frame without them. Each frame reports the heap calls it made (C heap and operator new) and the
// texts in flight; a second measure takes the texts' own frame alone.
#include <benchmark/benchmark.h>

#include "bench/arena/LateWaveArena.h"
#include "bench/arena/LateWaveLoad.h"
#include "bench/common/AllocationCounter.h"
#include "combat/units/Unit.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Scene.h"
#include "engine/motion/Tween.h"
#include "run/TipManager.h"

namespace {

using bench::LateWaveArena;
using bench::LateWaveLoad;

constexpr int kWarmUpFrames = 2400;

// As the game wires it: each unit made adds the texts' listener to its took-damage event.
void ListenForTexts(bool on) {
  Unit::hooks().addDamageListeners = on ? [](Unit& unit) {
    unit.OnTookDamage.Add(Unit::TookDamageEvent::DelegateType::Function(&TipManager::ForwardUnitTookDamage));
  } : std::function<void(Unit&)>{};
}

void Report(benchmark::State& state, uint64_t allocations, uint64_t frees) {
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(bench::Allocations() - allocations), benchmark::Counter::kAvgIterations);
  state.counters["frees/frame"] =
      benchmark::Counter(static_cast<double>(bench::Frees() - frees), benchmark::Counter::kAvgIterations);
}

// Argument: 1 with the floating texts, 0 without.
void BM_WaveFrameWithFloatingTexts(benchmark::State& state) {
  const bool texts = state.range(0) != 0;
  ListenForTexts(texts);
  const LateWaveLoad load(20);
  LateWaveArena arena(load);
  TipManager* tips = texts ? &engine::GameObject::Create("TipManager").AddComponent<TipManager>() : nullptr;
  for (int i = 0; i < kWarmUpFrames; ++i) arena.Frame();
  const LateWaveArena::Tally before = arena.tally();
  const uint64_t a0 = bench::Allocations(), f0 = bench::Frees();
  double inFlight = 0.;
  for (auto _ : state) {
    arena.Frame();
    if (tips) inFlight += tips->activeTips();
  }
  Report(state, a0, f0);
  const LateWaveArena::Tally after = arena.tally();
  state.counters["attacks/frame"] = benchmark::Counter(static_cast<double>(after.attacks - before.attacks),
                                                       benchmark::Counter::kAvgIterations);
  state.counters["texts_in_flight"] = benchmark::Counter(inFlight, benchmark::Counter::kAvgIterations);
  if (tips) {
    state.counters["damage_texts_made"] = static_cast<double>(tips->poolSize(TipType::Damage));
    state.counters["tween_records"] = engine::Tweens::PoolSize();
  }
  ListenForTexts(false);
}
BENCHMARK(BM_WaveFrameWithFloatingTexts)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The floating texts' own frame: hits on a monster (the argument: hits a frame) and the main loop's
// frame that steps their tweens, with nothing else in the scene; at 10 hits a frame, each text
// living a second, the cap holds about 100 in flight and drops the rest.
void BM_FloatingTextsFrame(benchmark::State& state) {
  const int hitsPerFrame = static_cast<int>(state.range(0));
  TipManager& tips = engine::GameObject::Create("TipManager").AddComponent<TipManager>();
  Unit& unit = engine::GameObject::Create("Monster").AddComponent<Unit>();
  int n = 0;
  const auto frame = [&] {
    for (int i = 0; i < hitsPerFrame; ++i, ++n)
      tips.OnUnitTookDamage(&unit, 1 + n % 97, {1.f, 0.f}, 0.f, n % 5 == 0, false, false, false, 1.f,
                            DamageRewardKind::NORMAL);
    engine::MainLoop::RunFrame(1.0 / 60.0);
  };
  for (int f = 0; f < 600; ++f) frame();
  const uint64_t a0 = bench::Allocations(), f0 = bench::Frees();
  double inFlight = 0.;
  for (auto _ : state) {
    frame();
    inFlight += tips.activeTips();
  }
  Report(state, a0, f0);
  state.counters["texts_in_flight"] = benchmark::Counter(inFlight, benchmark::Counter::kAvgIterations);
  state.counters["texts_made"] = static_cast<double>(tips.poolSize(TipType::Damage));
  state.counters["tween_records"] = engine::Tweens::PoolSize();
  engine::Tweens::KillAll();
  engine::SceneManager::Shutdown();
}
BENCHMARK(BM_FloatingTextsFrame)->Arg(0)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace
