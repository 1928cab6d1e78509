// One frame of a late wave in the arena (LateWaveArena): weapons aim and fire, shots fly, hit and
// retire, damage applies, monsters die, drop coins and are brought back by the spawner, gunners
// walk, draw and pick the drops, all through the main loop and the trigger world on the run's
// layers. Beside it the same work over flat arrays (FlatLateWave), whose searches look only at
// the grid cells a circle's reach covers, so the ratio shows what the game's objects cost on top
// of the work itself.
//
// Loads in multiples of the enemy cap (100 monsters, one gunner with six weapons, 50 drops each),
// at a constant density. Each frame reports the heap calls it made (C heap and operator new), what
// was in the arena, what happened per frame, and the time per entity in the arena.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "bench/arena/FlatLateWave.h"
#include "bench/arena/LateWaveArena.h"
#include "bench/arena/LateWaveLoad.h"
#include "bench/common/AllocationCounter.h"

namespace {

using bench::LateWaveArena;
using bench::LateWaveLoad;

constexpr int kWarmUpFrames = 2400;  // forty seconds of game: markers, drops, pools and every unit's lists reach their working size

// The warm-up, shortened by $BENCH_WARMUP_FRAMES for runs under callgrind.
int WarmUpFrames() {
  const char* frames = std::getenv("BENCH_WARMUP_FRAMES");
  return frames ? std::atoi(frames) : kWarmUpFrames;
}

// The timed frames, as functions of their own so that callgrind can count them apart from the
// warm-up (--toggle-collect='*TimedFrame*').
[[gnu::noinline]] void TimedFrame(LateWaveArena& arena) { arena.Frame(); }
[[gnu::noinline]] int TimedReferenceFrame(bench::FlatLateWave& flat) { return flat.Frame(); }

struct HeapSince {
  uint64_t allocations = bench::Allocations(), frees = bench::Frees();
  void Report(benchmark::State& state) const {
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(bench::Allocations() - allocations),
                                                        benchmark::Counter::kAvgIterations);
    state.counters["frees/frame"] =
        benchmark::Counter(static_cast<double>(bench::Frees() - frees), benchmark::Counter::kAvgIterations);
  }
};

void PerFrame(benchmark::State& state, const char* name, uint64_t count) {
  state.counters[name] = benchmark::Counter(static_cast<double>(count), benchmark::Counter::kAvgIterations);
}

void Population(benchmark::State& state, double monsters, double shots, double drops, double weapons) {
  state.counters["monsters"] = monsters;
  state.counters["shots"] = shots;
  state.counters["drops"] = drops;
  const double entities = monsters + shots + drops + weapons;
  state.counters["entities"] = entities;
  // Seconds per entity per frame (shown in the time unit of the counters: s).
  state.counters["s/entity"] =
      benchmark::Counter(entities, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ArenaFrame(benchmark::State& state) {
  const LateWaveLoad load(static_cast<int>(state.range(0)));
  LateWaveArena arena(load);
  for (int i = 0, n = WarmUpFrames(); i < n; ++i) arena.Frame();
  const LateWaveArena::Tally before = arena.tally();
  const HeapSince heap;
  for (auto _ : state) TimedFrame(arena);
  heap.Report(state);
  const LateWaveArena::Tally after = arena.tally();
  PerFrame(state, "attacks/frame", after.attacks - before.attacks);
  PerFrame(state, "deaths/frame", after.deaths - before.deaths);
  PerFrame(state, "pickups/frame", after.pickups - before.pickups);
  state.counters["monster_shots"] = static_cast<double>(arena.MonsterShotsInFlight());
  state.counters["monster_hp"] = arena.MonsterHealth();
  state.counters["markers"] = static_cast<double>(arena.Markers());
  state.counters["idle_markers"] = static_cast<double>(arena.IdleMarkers());
  Population(state, static_cast<double>(arena.LiveMonsters()), static_cast<double>(arena.ShotsInFlight()),
             static_cast<double>(arena.DropsLying()), load.gunners * LateWaveLoad::kWeaponsPerGunner);
}
BENCHMARK(BM_ArenaFrame)->Arg(1)->Arg(20)->Arg(40)->Unit(benchmark::kMicrosecond);

// The frame's parts one at a time at twenty times the cap (the second argument: see
// LateWaveArena::Part); each part runs alone, so the arena drifts from a real frame's state.
void BM_ArenaFramePart(benchmark::State& state) {
  LateWaveArena arena(LateWaveLoad(static_cast<int>(state.range(0))));
  for (int i = 0, n = WarmUpFrames(); i < n; ++i) arena.Frame();
  const int part = static_cast<int>(state.range(1));
  const HeapSince heap;
  for (auto _ : state) arena.Part(part);
  heap.Report(state);
}
BENCHMARK(BM_ArenaFramePart)
    ->Args({20, 0})
    ->Args({20, 1})
    ->Args({20, 2})
    ->Args({20, 3})
    ->Args({20, 4})
    ->Unit(benchmark::kMicrosecond);

// The trigger world's step inside whole frames at twenty times the cap: every frame runs in full
// and only its step is timed (manual time), so the step sees the pairs of a real frame.
void BM_ArenaTriggerStep(benchmark::State& state) {
  LateWaveArena arena(LateWaveLoad(static_cast<int>(state.range(0))));
  for (int i = 0, n = WarmUpFrames(); i < n; ++i) arena.Frame();
  const HeapSince heap;
  for (auto _ : state) {
    const double before = arena.StepSeconds();
    arena.Frame();
    state.SetIterationTime(arena.StepSeconds() - before);
  }
  heap.Report(state);
}
BENCHMARK(BM_ArenaTriggerStep)->Arg(20)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ReferenceFrame(benchmark::State& state) {
  const LateWaveLoad load(static_cast<int>(state.range(0)));
  bench::FlatLateWave flat(load);
  for (int i = 0, n = WarmUpFrames(); i < n; ++i) flat.Frame();
  const uint64_t deaths = flat.deaths(), pickups = flat.pickups(), attacks = flat.attacks();
  const HeapSince heap;
  for (auto _ : state) benchmark::DoNotOptimize(TimedReferenceFrame(flat));
  heap.Report(state);
  PerFrame(state, "attacks/frame", flat.attacks() - attacks);
  PerFrame(state, "deaths/frame", flat.deaths() - deaths);
  PerFrame(state, "pickups/frame", flat.pickups() - pickups);
  state.counters["monster_shots"] = static_cast<double>(flat.MonsterShotsInFlight());
  Population(state, load.monsters, static_cast<double>(flat.ShotsInFlight()), static_cast<double>(flat.DropsLying()),
             load.gunners * LateWaveLoad::kWeaponsPerGunner);
}
BENCHMARK(BM_ReferenceFrame)->Arg(1)->Arg(20)->Arg(40)->Unit(benchmark::kMicrosecond);

// The arena and the reference in one process, their frames interleaved in alternating blocks of
// kBlock frames (each frame timed alone), so that both see the same machine; reported as the ratio
// of the medians and of the minimums of the frame times (counters, and the medians in µs). Run it
// pinned to one core (taskset -c N).
void BM_ArenaAgainstReference(benchmark::State& state) {
  constexpr int kBlock = 20;
  const LateWaveLoad load(static_cast<int>(state.range(0)));
  LateWaveArena arena(load);
  bench::FlatLateWave flat(load);
  for (int i = 0, n = WarmUpFrames(); i < n; ++i) {
    arena.Frame();
    flat.Frame();
  }
  std::vector<double> arenaTimes, flatTimes;
  arenaTimes.reserve(4096);
  flatTimes.reserve(4096);
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    for (int i = 0; i < kBlock; ++i) {
      const auto t0 = Clock::now();
      TimedFrame(arena);
      arenaTimes.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    for (int i = 0; i < kBlock; ++i) {
      const auto t0 = Clock::now();
      benchmark::DoNotOptimize(TimedReferenceFrame(flat));
      flatTimes.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
    }
  }
  const auto median = [](std::vector<double>& v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  const double arenaMin = *std::min_element(arenaTimes.begin(), arenaTimes.end());
  const double flatMin = *std::min_element(flatTimes.begin(), flatTimes.end());
  const double arenaMedian = median(arenaTimes), flatMedian = median(flatTimes);
  state.counters["arena_median_us"] = arenaMedian * 1e6;
  state.counters["arena_min_us"] = arenaMin * 1e6;
  state.counters["ref_median_us"] = flatMedian * 1e6;
  state.counters["ref_min_us"] = flatMin * 1e6;
  state.counters["ratio_median"] = arenaMedian / flatMedian;
  state.counters["ratio_min"] = arenaMin / flatMin;
  const double entities = static_cast<double>(arena.LiveMonsters() + arena.ShotsInFlight() + arena.DropsLying()) +
                          load.gunners * LateWaveLoad::kWeaponsPerGunner;
  state.counters["arena_median_ns_per_entity"] = arenaMedian * 1e9 / entities;
  state.counters["entities"] = entities;
}
BENCHMARK(BM_ArenaAgainstReference)->Arg(20)->Arg(40)->Iterations(25)->Unit(benchmark::kMillisecond);

}  // namespace
