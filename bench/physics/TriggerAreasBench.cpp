// One fixed step of the arena's trigger areas: 2,000 hurt areas (units: circles and boxes that walk
// slowly or stand) and 5,000 small hit circles (shots) that move every step, plus the delivery of
// their contacts. Measured on both overlap finders.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "engine/physics/PhysicsWorld2D.h"
#include "bench/common/AllocationCounter.h"


namespace {

using engine::AreaDesc;
using engine::AreaId;
using engine::PhysicsWorld2D;
using engine::Vec2;

constexpr float kDt = 1.f / 60.f;
constexpr int kHurtCount = 2000;
constexpr int kHitCount = 5000;

struct Counter : engine::TriggerListener {
  uint64_t enters = 0, exits = 0;
  void OnAreaEnter(const engine::TriggerContact&) override { ++enters; }
  void OnAreaExit(const engine::TriggerContact&) override { ++exits; }
};

struct Mover {
  AreaId id;
  Vec2 position, velocity;
};

struct Arena {
  Arena(const PhysicsWorld2D::Options& options, float side, bool unitsWalk)
      : world(options), half(side * 0.5f), walk(unitsWalk) {
    auto& layers = world.layers();
    layers.SetName(8, "Hit");
    layers.SetName(9, "Hurt");
    layers.SetCollidesWithAll(8, false);
    layers.SetCollidesWithAll(9, false);
    layers.SetCollides(8, 9, true);
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> pos(-half, half), unit(0.f, 1.f), angle(0.f, 6.2831853f);
    for (int i = 0; i < kHurtCount; ++i) {
      AreaDesc d = i % 4 == 3 ? AreaDesc::Box({40, 60}, {pos(rng), pos(rng)}, 9)
                              : AreaDesc::Circle(20.f + 20.f * unit(rng), {pos(rng), pos(rng)}, 9);
      d.listener = &counter;
      const float a = angle(rng);
      units.push_back({world.CreateArea(d), d.position, Vec2{std::cos(a), std::sin(a)} * 100.f});
    }
    for (int i = 0; i < kHitCount; ++i) {
      AreaDesc d = AreaDesc::Circle(4.f + 4.f * unit(rng), {pos(rng), pos(rng)}, 8);
      d.listener = &counter;
      const float a = angle(rng);
      shots.push_back({world.CreateArea(d), d.position, Vec2{std::cos(a), std::sin(a)} * (300.f + 600.f * unit(rng))});
    }
  }

  // Shots leaving one side come back on the other: a teleport.
  float Wrap(float v) const {
    if (v > half) return v - 2.f * half;
    if (v < -half) return v + 2.f * half;
    return v;
  }

  void Move(std::vector<Mover>& movers) {
    for (Mover& m : movers) {
      m.position = {Wrap(m.position.x + m.velocity.x * kDt), Wrap(m.position.y + m.velocity.y * kDt)};
      world.SetPosition(m.id, m.position);
    }
  }

  void Step() {
    Move(shots);
    if (walk) Move(units);
    world.Step(kDt);
  }

  PhysicsWorld2D world;
  float half;
  bool walk;
  Counter counter;
  std::vector<Mover> units, shots;
};

// Arguments: backend (0 grid, 1 Box2D), cell size or Box2D units per metre, units walking (0/1),
// arena side (2,000: every shot over about two units; 4,000: a quarter of that).
void BM_TriggerStep(benchmark::State& state) {
  PhysicsWorld2D::Options options;
  options.backend = state.range(0) == 0 ? PhysicsWorld2D::Backend::Grid : PhysicsWorld2D::Backend::Box2D;
  if (options.backend == PhysicsWorld2D::Backend::Grid) options.cellSize = static_cast<float>(state.range(1));
  else options.box2dUnitsPerMeter = static_cast<float>(state.range(1));
  Arena arena(options, static_cast<float>(state.range(3)), state.range(2) != 0);
  for (int i = 0; i < 120; ++i) arena.Step();  // warm up: every buffer at its working size
  const uint64_t enters0 = arena.counter.enters;
  const uint64_t allocs0 = bench::Allocations();
  for (auto _ : state) arena.Step();
  const double steps = static_cast<double>(state.iterations());
  state.counters["allocs/step"] = static_cast<double>(bench::Allocations() - allocs0) / steps;
  state.counters["enters/step"] = static_cast<double>(arena.counter.enters - enters0) / steps;
  state.SetLabel(options.backend == PhysicsWorld2D::Backend::Grid ? "grid" : "box2d");
}

BENCHMARK(BM_TriggerStep)
    ->ArgNames({"backend", "cell_or_upm", "walk", "arena"})
    ->Args({0, 32, 1, 2000})
    ->Args({0, 64, 1, 2000})
    ->Args({0, 128, 1, 2000})
    ->Args({0, 64, 0, 2000})
    ->Args({0, 64, 1, 4000})
    ->Args({1, 1, 1, 2000})
    ->Args({1, 32, 1, 2000})
    ->Args({1, 64, 1, 2000})
    ->Args({1, 32, 0, 2000})
    ->Args({1, 32, 1, 4000})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
