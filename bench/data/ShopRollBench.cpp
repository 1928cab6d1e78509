// 10,000 shop rolls over the shipped content: single goods of each type and whole shop rows.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "data/GameData.h"
#include "data/ItemService.h"
#include "data/RunView.h"
#include "engine/core/Random.h"
#include "engine/services/Assets.h"
#include "engine/services/JsonReader.h"
#include "engine/services/KeyValueStore.h"
#include "data/RandomSource.h"

namespace {

// A mid-run player: a character, two weapons, three items; stats by interned id.
class BenchRun final : public RunView {
 public:
  // Reads AllWeapon[0..1], AllCharacter[0], AllProp[0] and AllProp[2] directly, so db must be
  // loaded and hold at least that many cards.
  explicit BenchRun(const GameData& db) {
    // Sized from the names interned so far plus 64 spare slots, all zero, so a stat that is not
    // set below reads as 0.
    values_.assign(engine::Name::Count() + 64, 0);
    Set("weapon_slot", 6);
    Set("max_weapon_tier", 99);
    Set("dodge_cap", 60);
    Set("stat_luck", 20);
    weapons_ = {db.AllWeapon[0], db.AllWeapon[1]};
    // The character has to stay in slot 0, because Character() takes it from there.
    items_ = {db.AllCharacter[0], db.AllProp[0], db.AllProp[2]};
  }
  // Grows the table when the id lies past its end: id 700 in a table of 690 slots makes it 701
  // long.
  void Set(const char* key, int v) {
    const engine::Name n(key);
    if (n.id() >= values_.size()) values_.resize(n.id() + 1, 0);
    values_[n.id()] = v;
  }
  // A name interned after the table was sized may have an id beyond it; the bounds test turns that
  // into 0 instead of a read past the end.
  int GetValue(engine::Name key) const override { return key.id() < values_.size() ? values_[key.id()] : 0; }
  float GetStat(engine::Name key) const override { return static_cast<float>(GetValue(key)); }
  int WeaponCount() const override { return static_cast<int>(weapons_.size()); }
  const WeaponCard* WeaponAt(int i) const override { return weapons_[static_cast<size_t>(i)]; }
  int ItemCount() const override { return static_cast<int>(items_.size()); }
  const CardBase* ItemAt(int i) const override { return items_[static_cast<size_t>(i)]; }
  const CharacterCard* Character() const override { return items_[0]->AsCharacter(); }
  // A linear scan in list order; the first card with the number wins, and an unknown number gives
  // null.
  const CardBase* FindItem(int n) const override {
    for (const CardBase* c : items_) {
      if (c->CardNumber == n) return c;
    }
    return nullptr;
  }
  int LockedShopItemCount() const override { return 0; }
  const ShopItem* LockedShopItemAt(int) const override { return nullptr; }
  int WaveIndex() const override { return 9; }
  int MaxWave() const override { return 20; }
  float WaveScaling(int) const override { return 0.f; }
  bool IsMixRun() const override { return false; }

 private:
  std::vector<int> values_;
  std::vector<const WeaponCard*> weapons_;
  std::vector<const CardBase*> items_;
};

// Everything the benchmarks share. The member order matters: source is built from random, and both
// exist before the constructor body hands out &source. db is declared first, so it is destroyed
// last, after items, which was given a raw pointer to it.
struct World {
  World() {
    engine::SetStore(engine::MakeMemoryStore());
    engine::Assets::SetRoot(GAME_ASSETS_DIR);
    db = std::make_shared<GameData>(GameData::LoadFromPath("Singletons/GameData").value());
    GameData::SetInstance(db);
    // The flags are set before BuildItemPools runs, so the pools are built from cards in their
    // final state.
    for (WeaponCard* w : db->AllWeapon) w->SetIsEquiped(true);
    auto text = engine::Assets::LoadDataAsset("Singletons/ItemService");
    items = std::make_unique<ItemService>(
        ItemService::Load(nlohmann::json::parse(*text), "Singletons/ItemService.json", db.get()).value());
    // Made after the content is loaded, since the constructor picks its cards from db.
    run = std::make_unique<BenchRun>(*db);
    items->SetDatabase(db.get());
    items->SetRun(run.get());
    items->SetRandom(&source);
    // Comes last, once the service has its database, run and random source.
    items->BuildItemPools();
  }
  std::shared_ptr<GameData> db;
  std::unique_ptr<ItemService> items;
  std::unique_ptr<BenchRun> run;
  // The fixed seed repeats the sequence from one process to the next, but the generator is shared
  // and never reseeded: running a subset of the benchmarks changes the rolls that later ones see.
  engine::Random random{42};
  EngineRandomSource source{random};
};

// Built on the first call and kept until exit. Each benchmark calls this before its timed loop, so
// loading is not measured.
World& TheWorld() {
  static World world;
  return world;
}

constexpr int kRolls = 10000;

void BM_RollShopGood(benchmark::State& state, ItemPoolKey type) {
  World& w = TheWorld();
  std::vector<ShopItem> current, previous;
  current.emplace_back(w.db->AllProp[1], 10, false);
  previous.emplace_back(w.db->AllWeapon[2], 9, false);
  for (auto _ : state) {
    for (int i = 0; i < kRolls; ++i) {
      benchmark::DoNotOptimize(w.items->RollShopGood(10, type, current, &previous, std::nullopt, TurretFilter::None, false));
    }
  }
  state.SetItemsProcessed(state.iterations() * kRolls);
}
BENCHMARK_CAPTURE(BM_RollShopGood, items, ItemPoolKey::ITEMS)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RollShopGood, weapons, ItemPoolKey::WEAPONS)->Unit(benchmark::kMillisecond);

// 2,500 rows of four goods: 10,000 goods.
void BM_RollShopGoods(benchmark::State& state) {
  World& w = TheWorld();
  std::vector<ShopItem> previous;
  std::vector<ShopItem> kept = {ShopItem(w.db->AllWeapon[0], 9, false)};
  for (auto _ : state) {
    for (int i = 0; i < kRolls / 4; ++i) {
      // Each row is fed back as the previous row of the next roll, across iterations too; only the
      // very first roll sees an empty one.
      previous = w.items->RollShopGoods(10, 4, previous, &kept, false);
      benchmark::DoNotOptimize(previous.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * kRolls);
}
BENCHMARK(BM_RollShopGoods)->Unit(benchmark::kMillisecond);

void BM_ItemPrice(benchmark::State& state) {
  World& w = TheWorld();
  for (auto _ : state) {
    int sum = 0;
    // Arguments cycle through 1 to 30 and 10 to 59 with the last flag alternating: i = 61 gives 2,
    // 21 and true. Summing the prices keeps every call's result in use.
    for (int i = 0; i < kRolls; ++i) sum += w.items->GetItemPrice(i % 30 + 1, 10 + i % 50, true, (i & 1) != 0);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kRolls);
}
BENCHMARK(BM_ItemPrice)->Unit(benchmark::kMicrosecond);

}  // namespace
