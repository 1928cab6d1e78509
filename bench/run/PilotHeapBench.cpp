// Heap calls in the fighting frames of real runs: whole runs played by the scripted pilot, as the
// executable plays them with --runs (Simulation), with the heap counter of every benchmark binary
// (operator new and the C heap). A frame counts as fighting when the match is in play from its start
// to its end; its heap calls are summed per wave and printed after the wave's own line, in the
// benchmark's output, not the game's.
//   BENCH_PILOT_SEED (default 1) and BENCH_PILOT_DIFFICULTY (default 0) choose the run.
//   BENCH_PILOT_TRACE=<file> writes the call stacks of the fighting frames' heap calls there, most
//   often seen first (BENCH_PILOT_TRACE_FROM_WAVE, default 1, skips the waves before it); read it with
//   `python3 bench/common/resolve_heap_trace.py <file>`.
#include <benchmark/benchmark.h>

#include <spdlog/sinks/null_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/Simulation.h"
#include "bench/common/AllocationCounter.h"
#include "combat/units/MatchPhase.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Scene.h"
#include "engine/services/KeyValueStore.h"

namespace {

struct FightCount {
  uint64_t frameStart = 0;
  bool playingAtStart = false;
  uint64_t frames = 0, calls = 0;
  uint64_t totalFrames = 0, totalCalls = 0;
  int wave = 1;
  int traceFromWave = 0;  // 0: no trace
};
FightCount fight;

// Each line the runs print, and after each wave's line that wave's fighting frames and heap calls.
ssize_t WriteLines(void*, const char* text, size_t size) {
  std::fwrite(text, 1, size, stdout);
  if (size > 5 && std::strncmp(text, "wave ", 5) == 0) {
    std::printf("  fighting frames %llu, heap calls %llu (%.4f a frame)\n", static_cast<unsigned long long>(fight.frames),
                static_cast<unsigned long long>(fight.calls),
                fight.frames ? static_cast<double>(fight.calls) / static_cast<double>(fight.frames) : 0.);
    fight.totalFrames += fight.frames;
    fight.totalCalls += fight.calls;
    fight.frames = fight.calls = 0;
    ++fight.wave;
  }
  return static_cast<ssize_t>(size);
}

int EnvOr(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v ? std::atoi(v) : fallback;
}

void BM_PilotedRunHeapCalls(benchmark::State& state) {
  spdlog::set_default_logger(std::make_shared<spdlog::logger>("bench", std::make_shared<spdlog::sinks::null_sink_mt>()));
  const auto begin = engine::MainLoop::AddHook(engine::LoopPhase::FrameBegin, [] {
    fight.frameStart = bench::Allocations();
    fight.playingAtStart = MatchPhase::Get() == MatchState::Playing;
    if (fight.traceFromWave && fight.playingAtStart && fight.wave >= fight.traceFromWave) bench::TraceAllocations(true);
  });
  const auto end = engine::MainLoop::AddHook(engine::LoopPhase::FrameEnd, [] {
    const bool fighting = fight.playingAtStart && MatchPhase::Get() == MatchState::Playing;
    if (fight.traceFromWave) {
      bench::TraceAllocations(false);
      bench::CommitAllocationTrace(fighting);
    }
    if (!fighting) return;
    ++fight.frames;
    fight.calls += bench::Allocations() - fight.frameStart;
  });
  const char* tracePath = std::getenv("BENCH_PILOT_TRACE");
  if (tracePath) fight.traceFromWave = std::max(1, EnvOr("BENCH_PILOT_TRACE_FROM_WAVE", 1));
  for (auto _ : state) {
    engine::SetStore(engine::MakeMemoryStore());
    Simulation::Settings settings;
    settings.seed = static_cast<uint32_t>(EnvOr("BENCH_PILOT_SEED", 1));
    settings.difficulty = EnvOr("BENCH_PILOT_DIFFICULTY", 0);
    cookie_io_functions_t io{};
    io.write = WriteLines;
    std::FILE* out = fopencookie(nullptr, "w", io);
    setvbuf(out, nullptr, _IOLBF, 0);
    Simulation::Play(settings, out);
    std::fclose(out);
    engine::SceneManager::Shutdown();
  }
  engine::MainLoop::RemoveHook(begin);
  engine::MainLoop::RemoveHook(end);
  if (tracePath) {
    if (std::FILE* trace = std::fopen(tracePath, "w")) {
      bench::WriteAllocationTrace(trace, 200);
      std::fclose(trace);
    } else {
      std::fprintf(stderr, "bench_pilot: the trace file %s could not be written\n", tracePath);
    }
  }
  state.counters["fighting_frames"] = static_cast<double>(fight.totalFrames);
  state.counters["heap_calls"] = static_cast<double>(fight.totalCalls);
  state.counters["calls/frame"] =
      fight.totalFrames ? static_cast<double>(fight.totalCalls) / static_cast<double>(fight.totalFrames) : 0.;
}
BENCHMARK(BM_PilotedRunHeapCalls)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
