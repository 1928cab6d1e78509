// What every start of the game (and of the headless simulation) pays for its content: reading the
// whole database (GameData with every card, monster and wave file, and the item service), and
// setting a run up (the run's layers, every arena template and the map descriptions). Time per
// load, heap allocations per load, and the heap still held once the load is done.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "bench/common/AllocationCounter.h"
#include "combat/arena/ArenaTemplates.h"
#include "combat/arena/MapDescription.h"
#include "combat/arena/ProjectileTemplates.h"
#include "combat/arena/UnitTemplates.h"
#include "data/GameData.h"
#include "data/ItemService.h"
#include "engine/core/Log.h"
#include "engine/services/Assets.h"
#include "engine/services/KeyValueStore.h"

namespace {

size_t HeapInUse() { return mallinfo2().uordblks; }

void Setup() {
  engine::log::SetLevel("warn");
  engine::SetStore(engine::MakeMemoryStore());
  engine::Assets::SetRoot(GAME_ASSETS_DIR);
}

std::unique_ptr<GameData> LoadDatabase() {
  auto db = std::make_unique<GameData>(GameData::LoadFromPath("Singletons/GameData").value());
  const auto text = engine::Assets::LoadDataAsset("Singletons/ItemService");
  auto items = ItemService::Load(nlohmann::json::parse(*text), "Singletons/ItemService.json", db.get());
  benchmark::DoNotOptimize(items);
  return db;
}

void Report(benchmark::State& state, uint64_t allocations, size_t held) {
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  state.counters["held_KiB"] = static_cast<double>(held) / 1024.0;
}

void BM_LoadDatabase(benchmark::State& state) {
  Setup();
  uint64_t allocations = 0;
  size_t held = 0;
  for (auto _ : state) {
    const size_t before = HeapInUse();
    const uint64_t a = bench::Allocations();
    auto db = LoadDatabase();
    allocations += bench::Allocations() - a;
    held = HeapInUse() - before;
    state.PauseTiming();
    db.reset();
    state.ResumeTiming();
  }
  Report(state, allocations, held);
  state.counters["monsters"] = static_cast<double>(LoadDatabase()->AllMonsters.size());
}
BENCHMARK(BM_LoadDatabase)->Unit(benchmark::kMillisecond);

void BM_RegisterTemplates(benchmark::State& state) {
  Setup();
  uint64_t allocations = 0;
  size_t held = 0;
  size_t registered = 0;
  for (auto _ : state) {
    state.PauseTiming();
    UnitTemplates::Clear();
    ProjectileTemplates::Clear();
    MapDescriptions::Clear();
    const size_t before = HeapInUse();
    state.ResumeTiming();
    const uint64_t a = bench::Allocations();
    const ArenaTemplates::Report report = ArenaTemplates::RegisterAll();
    allocations += bench::Allocations() - a;
    held = HeapInUse() - before;
    registered = report.registered.size();
  }
  Report(state, allocations, held);
  state.counters["templates"] = static_cast<double>(registered);
}
BENCHMARK(BM_RegisterTemplates)->Unit(benchmark::kMillisecond);

// Both, as a start of the game does them.
void BM_StartContent(benchmark::State& state) {
  Setup();
  for (auto _ : state) {
    auto db = LoadDatabase();
    const ArenaTemplates::Report report = ArenaTemplates::RegisterAll();
    benchmark::DoNotOptimize(report.registered.size());
    state.PauseTiming();
    db.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartContent)->Unit(benchmark::kMillisecond);

}  // namespace
