// Run stats: reading a stat's total by key (the per-frame read of weapons, units and the HUD) and
// the full recompute when the weapons' effects are taken off and applied again.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/common/AllocationCounter.h"
#include "combat/units/PlayerRunData.h"
#include "data/ItemService.h"
#include "data/PropCard.h"
#include "data/SuitCardEffect.h"
#include "data/WeaponCard.h"

namespace {

EffectDef Sum(const char* key, int value) {
  EffectDef d;
  d.Key = engine::Name(key);
  d.value = value;
  return d;
}
EffectDef Listed(EffectKind kind, const char* key, int value, nlohmann::json fields) {
  EffectDef d = Sum(key, value);
  d.Kind = kind;
  d.Fields = std::move(fields);
  return d;
}

// A run with six weapons, two weapon sets, per-weapon bonuses and stat links.
struct Run {
  std::vector<std::unique_ptr<CardBase>> cards;
  std::shared_ptr<ItemService> items = std::make_shared<ItemService>();
  PlayerRunData data{nullptr};

  Run() {
    SuitCardEffect guns;
    guns.WeaponClass = CardType::Gun;
    SuitCardEffect blades;
    blades.WeaponClass = CardType::Blade;
    for (int i = 0; i < 5; ++i) {
      SetEffects level;
      level.Effects = {Sum("stat_ranged_damage", i + 1), Sum("stat_attack_speed", 2 * i)};
      guns.SetBonuses.push_back(level);
      blades.SetBonuses.push_back(level);
    }
    items->Sets = {guns, blades};
    ItemService::SetInstance(items);

    data.ResetRun(false);
    auto prop = std::make_unique<PropCard>();
    prop->Effects = {
        Listed(EffectKind::StatEffect, "stat_armor", 1, {{"EffectKey", "unique_weapon_effects"}}),
        Listed(EffectKind::StatEffect, "stat_luck", 2, {{"EffectKey", "additional_weapon_effects"}}),
        Listed(EffectKind::GainStatForEveryStatEffect, "stat_armor", 1,
               {{"NumberStatScaled", 10}, {"StatScaled", "materials"}}),
        Listed(EffectKind::GainStatForEveryStatEffect, "stat_dodge", 1,
               {{"NumberStatScaled", 2}, {"StatScaled", "stat_luck"}})};
    data.AddItem(prop.get());
    cards.push_back(std::move(prop));
    for (int i = 0; i < 6; ++i) {
      auto w = std::make_unique<WeaponCard>();
      w->CardNumber = 20001 + i;
      w->ItemName = "weapon" + std::to_string(i % 4);
      w->CardTypes = {i % 2 ? CardType::Gun : CardType::Blade};
      w->Effects = {Sum("stat_max_hp", 3), Sum("stat_crit_chance", 2), Sum("stat_range", 10)};
      data.AddWeapon(w.get(), false);
      cards.push_back(std::move(w));
    }
    data.Bonus.Add(RunStats::Armor, 3);
  }
  ~Run() { ItemService::SetInstance(nullptr); }
};

// A gain stored for each key the reads take (a multiplier other than 1 on every part).
void StoreGains(Run& run) {
  for (const char* gain : {"gain_stat_max_hp", "gain_stat_armor", "gain_stat_luck", "gain_enemy_speed"})
    run.data.SetStat(StatKey(gain), 25);
}

// The four keys the reads take in turn: two with a wave bonus or links, one plain, one outside both tables.
const StatKey (&ReadKeys())[4] {
  static const StatKey keys[] = {RunStats::MaxHp, RunStats::Armor, RunStats::Luck, StatKey("enemy_speed")};
  return keys;
}

struct NoWrite {
  template <typename Key>
  void operator()(PlayerRunData&, const Key&, size_t) const {}
};

// Reads four keys in turn, each after `write` (nothing by default), and counts what they allocate.
template <typename Key, typename Write = NoWrite>
void ReadStats(benchmark::State& state, Run& run, const Key (&keys)[4], Write write = {}) {
  for (const Key& k : keys) benchmark::DoNotOptimize(run.data.GetStat(k));  // first use maps a name
  size_t i = 0;
  const uint64_t a0 = bench::Allocations();
  for (auto _ : state) {
    const Key& k = keys[i++ & 3];
    write(run.data, k, i);
    benchmark::DoNotOptimize(run.data.GetStat(k));
  }
  state.counters["allocs/read"] =
      benchmark::Counter(static_cast<double>(bench::Allocations() - a0), benchmark::Counter::kAvgIterations);
}

void BM_GetStatByKey(benchmark::State& state) {
  Run run;
  ReadStats(state, run, ReadKeys());
}
BENCHMARK(BM_GetStatByKey);

void BM_GetStatByName(benchmark::State& state) {
  Run run;
  const engine::Name keys[] = {engine::Name("stat_max_hp"), engine::Name("stat_armor"), engine::Name("stat_luck"),
                               engine::Name("enemy_speed")};
  ReadStats(state, run, keys);
}
BENCHMARK(BM_GetStatByName);

// The same reads where every key has a gain stored.
void BM_GetStatByKeyWithGain(benchmark::State& state) {
  Run run;
  StoreGains(run);
  ReadStats(state, run, ReadKeys());
}
BENCHMARK(BM_GetStatByKeyWithGain);

// The same, each read right after a write of the key's stored value: every kept total is stale, so
// this is the cost of computing one again (the write included).
void BM_GetStatByKeyWithGainAfterWrite(benchmark::State& state) {
  Run run;
  StoreGains(run);
  ReadStats(state, run, ReadKeys(), [](PlayerRunData& data, StatKey key, size_t i) {
    data.SetStat(key, static_cast<int>(i & 15));
  });
}
BENCHMARK(BM_GetStatByKeyWithGainAfterWrite);

// Every weapon's effects off and on again, then set bonuses, per-weapon bonuses and links.
void BM_WeaponRefresh(benchmark::State& state) {
  Run run;
  const uint64_t a0 = bench::Allocations();
  for (auto _ : state) {
    run.data.UnapplyAllWeaponEffects();
    run.data.ApplyAllWeaponEffects();
  }
  state.counters["allocs/refresh"] =
      benchmark::Counter(static_cast<double>(bench::Allocations() - a0), benchmark::Counter::kAvgIterations);
  benchmark::DoNotOptimize(run.data.GetInt(RunStats::MaxHp));
}
BENCHMARK(BM_WeaponRefresh);

}  // namespace
