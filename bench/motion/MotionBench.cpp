// Per-frame cost of the motion module: running tweens, tweens started and finished every frame
// (records reused from the pool), and figures advanced by their clock and posed for drawing.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Transform.h"
#include "engine/motion/Figure.h"
#include "engine/motion/FigureFactory.h"
#include "engine/motion/Tween.h"
#include "engine/services/Assets.h"
#include "bench/common/AllocationCounter.h"


namespace {

using namespace engine;

constexpr float kDt = 1.f / 60.f;

std::vector<Transform*> MakeObjects(int n) {
  std::vector<Transform*> out;
  for (int i = 0; i < n; ++i) out.push_back(&GameObject::Create("o").transform());
  return out;
}

// `n` tweens that run for ever (yoyo moves of transforms and eased floats through a setter).
void BM_RunningTweens(benchmark::State& state) {
  MainLoop::ResetForTests();
  Tweens::ResetForTests();
  const int n = static_cast<int>(state.range(0));
  auto objects = MakeObjects(n / 2);
  std::vector<float> values(static_cast<size_t>(n / 2), 0.f);
  for (int i = 0; i < n / 2; ++i) {
    Tweens::LocalMove(*objects[static_cast<size_t>(i)], {100.f + i, 50.f}, 0.5f + i % 7 * 0.1f)
        .SetLoops(-1, LoopType::Yoyo)
        .SetEase(Ease::InOutCubic);
    float* v = &values[static_cast<size_t>(i)];
    Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.f, 0.3f).SetLoops(-1, LoopType::Restart);
  }
  for (int i = 0; i < 10; ++i) Tweens::Step(kDt, kDt);
  const uint64_t a0 = bench::Allocations();
  uint64_t steps = 0;
  for (auto _ : state) {
    Tweens::Step(kDt, kDt);
    ++steps;
  }
  state.counters["allocs/step"] = static_cast<double>(bench::Allocations() - a0) / static_cast<double>(steps);
  Tweens::ResetForTests();
  MainLoop::ResetForTests();
}
BENCHMARK(BM_RunningTweens)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

// 50 short transform tweens started every frame, each done in 10 frames: records come from the pool.
void BM_TweenChurn(benchmark::State& state) {
  MainLoop::ResetForTests();
  Tweens::ResetForTests();
  auto objects = MakeObjects(500);
  size_t next = 0;
  auto frame = [&] {
    for (int i = 0; i < 50; ++i) {
      Tweens::Scale(*objects[next], 1.2f, 10 * kDt).SetEase(Ease::OutBack);
      next = (next + 1) % objects.size();
    }
    Tweens::Step(kDt, kDt);
  };
  for (int i = 0; i < 30; ++i) frame();
  const uint64_t a0 = bench::Allocations();
  uint64_t steps = 0;
  for (auto _ : state) {
    frame();
    ++steps;
  }
  state.counters["allocs/step"] = static_cast<double>(bench::Allocations() - a0) / static_cast<double>(steps);
  state.counters["pool"] = Tweens::PoolSize();
  Tweens::ResetForTests();
  MainLoop::ResetForTests();
}
BENCHMARK(BM_TweenChurn)->Unit(benchmark::kMicrosecond);

// `n` figures walking: the clock's advance (events included) and a pose of each.
void BM_Figures(benchmark::State& state) {
  MainLoop::ResetForTests();
  Assets::SetRoot(GAME_BENCH_ASSETS_DIR);
  FigureFactory::Clear();
  FigureFactory::LoadData("Figures/Character_001/Character_001_ske", "Character_001", 0.01f);
  const int n = static_cast<int>(state.range(0));
  std::vector<Figure*> figures;
  for (int i = 0; i < n; ++i) {
    Figure* f = FigureFactory::BuildFigure("", "Character_001", nullptr);
    f->animation().Play("Walk2");
    figures.push_back(f);
  }
  for (int i = 0; i < 10; ++i) FigureClock::Advance(kDt);
  const uint64_t a0 = bench::Allocations();
  uint64_t steps = 0;
  for (auto _ : state) {
    FigureClock::Advance(kDt);
    for (Figure* f : figures) benchmark::DoNotOptimize(f->BonePosition("head"));
    ++steps;
  }
  state.counters["allocs/step"] = static_cast<double>(bench::Allocations() - a0) / static_cast<double>(steps);
  MainLoop::ResetForTests();
  FigureFactory::Clear();
}
BENCHMARK(BM_Figures)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
