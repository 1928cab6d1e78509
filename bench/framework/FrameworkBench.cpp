// The update dispatcher's pass over many behaviours, the cost of one registration into a long
// list, and a stat read by interned key against a string-keyed hash map.
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MainLoop.h"
#include "framework/BehaviourBase.h"
#include "framework/GameUtils.h"
#include "framework/StatDictionary.h"
#include "framework/StatKey.h"
#include "framework/UpdateManager.h"

namespace {

class Counter : public BehaviourBase {
  DECLARE_BEHAVIOUR(Counter)
 public:
  int ticks = 0;
  void OnUpdate() override { benchmark::DoNotOptimize(++ticks); }
};

UpdateManager& SceneWith(int behaviours) {
  engine::MainLoop::ResetForTests();
  UpdateManager& m = engine::GameObject::Create("UpdateManager").AddComponent<UpdateManager>();
  for (int i = 0; i < behaviours; ++i) engine::GameObject::Create("b").AddComponent<Counter>();
  engine::MainLoop::RunFrame(1.0 / 60.0);  // the manager's first-frame start
  return m;
}

// One update step of the manager: the slow-pass test and a pass calling OnUpdate on each entry.
void BM_DispatcherPass(benchmark::State& state) {
  UpdateManager& m = SceneWith(static_cast<int>(state.range(0)));
  for (auto _ : state) m.Update();
  state.SetItemsProcessed(state.iterations() * state.range(0));
  engine::MainLoop::ResetForTests();
}
BENCHMARK(BM_DispatcherPass)->Arg(10000);

// One disable and enable of a behaviour with the update list holding 10,000: two list copies.
void BM_RegisterIntoLongList(benchmark::State& state) {
  SceneWith(static_cast<int>(state.range(0)));
  Counter& extra = engine::GameObject::Create("extra").AddComponent<Counter>();
  for (auto _ : state) {
    extra.SetEnabled(false);
    extra.SetEnabled(true);
  }
  engine::MainLoop::ResetForTests();
}
BENCHMARK(BM_RegisterIntoLongList)->Arg(10000);

// 146 keys, as a run's stat dictionary holds.
std::vector<std::string> KeyTexts() {
  std::vector<std::string> texts;
  for (int i = 0; i < 145; ++i) texts.push_back("bench_stat_" + std::to_string(i));
  texts.push_back("stat_luck");
  return texts;
}

void BM_StatReadInternedKey(benchmark::State& state) {
  StatDictionary stats;
  int v = 0;
  for (const auto& t : KeyTexts()) stats.SetInt(StatKey(t), ++v);
  const StatKey luck("stat_luck");
  for (auto _ : state) benchmark::DoNotOptimize(GameUtils::GetValue(stats, luck));
}
BENCHMARK(BM_StatReadInternedKey);

void BM_StatReadStringMapPrebuiltKey(benchmark::State& state) {
  std::unordered_map<std::string, int> stats;
  int v = 0;
  for (const auto& t : KeyTexts()) stats.emplace(t, ++v);
  const std::string luck = "stat_luck";
  for (auto _ : state) benchmark::DoNotOptimize(stats.find(luck)->second);
}
BENCHMARK(BM_StatReadStringMapPrebuiltKey);

// The key written where it is read: a string is built for every lookup.
void BM_StatReadStringMapLiteralKey(benchmark::State& state) {
  std::unordered_map<std::string, int> stats;
  int v = 0;
  for (const auto& t : KeyTexts()) stats.emplace(t, ++v);
  for (auto _ : state) benchmark::DoNotOptimize(stats.find("stat_luck")->second);
}
BENCHMARK(BM_StatReadStringMapLiteralKey);

}  // namespace
