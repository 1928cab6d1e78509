// The profile and the run save: XML text to record and back, and the whole save and load through
// the save manager on the in-memory store and on the SQLite store (WAL, full sync: a write waits
// for the disk).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "data/SaveManager.h"
#include "engine/core/Log.h"
#include "engine/core/MainLoop.h"
#include "engine/services/KeyValueStore.h"

namespace {

// A long-played profile: 150 pieces with two or three stat lines, 40 fragment entries, 30 pass
// bonuses, a few offers.
PlayerSave BigProfile() {
  PlayerSave p;
  p.Init();
  for (int i = 0; i < 150; ++i) {
    auto piece = std::make_shared<EquipData>();
    // Ids run from 1 to 150, so no two pieces share one, while the card numbers below repeat after
    // 60 pieces.
    piece->Id = i + 1;
    piece->CardNumber = 20000 + i % 60;
    piece->Level = i % 10;
    piece->IsEquip = i % 7 == 0;
    // Even pieces get two lines and odd ones three, all under the same key: piece 1 holds the
    // values 3, 4 and 5. That makes 375 lines over the 150 pieces.
    for (int k = 0; k < 2 + i % 2; ++k) piece->ExtraEffects.push_back({"stat_melee_damage", 3 + k});
    p.EquipDatas.push_back(piece);
  }
  for (int i = 0; i < 40; ++i) p.WeaponDebries.push_back({"Weapon" + std::to_string(i), i * 3});
  for (int i = 0; i < 30; ++i) p.passDataValues.push_back({"stat_" + std::to_string(i), i});
  for (int i = 0; i < 4; ++i) p.GiftDatas.push_back({i, 1'700'000'000 + i, 60});
  p.GoldsNumber = 123456;
  p.LanguageCode = "zh-CN";
  return p;
}

// A run late in a game: 6 weapons, 40 items, 140 int stats, a full backpack.
GameSave BigRun() {
  GameSave s;
  s.GameWave = 17;
  s.GameGold = 1234.75f;
  s.CurrentXp = 88.5f;
  s.CurrentOtherCharacterID = -1;
  for (int i = 0; i < 6; ++i) s.Weapons.push_back(i * 4);
  for (int i = 0; i < 40; ++i) s.Items.push_back(i);
  // The values run from -20 to 119, so the text holds negative numbers and a zero as well as
  // positive ones.
  for (int i = 0; i < 140; ++i) s.Effects.push_back({"stat_key_" + std::to_string(i), i - 20});
  // Gives "2#1#17", "5#1#17" and "8#1#17".
  for (int i = 0; i < 3; ++i) s.ElitesSpawn.push_back(std::to_string(i * 3 + 2) + "#1#17");
  // For i = 2 the entry is 10, 20003 and the list 10, 11.
  for (int i = 0; i < 6; ++i) s.BagItems.push_back({i * 5, 20001 + i, {i * 5, i * 5 + 1}});
  for (int i = 0; i < 20; ++i) s.BagUnLocks.push_back(i);
  return s;
}

void BM_ProfileToXml(benchmark::State& state) {
  const PlayerSave p = BigProfile();
  size_t bytes = 0;
  // The record is built before the loop, so only the writing is timed, together with freeing the
  // string at the end of each pass.
  for (auto _ : state) {
    std::string text = SaveManager::Serialize(p);
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ProfileToXml);

void BM_ProfileFromXml(benchmark::State& state) {
  const std::string text = SaveManager::Serialize(BigProfile());
  // The parsed result is a temporary, so its destruction is part of the timed pass too.
  for (auto _ : state) benchmark::DoNotOptimize(SaveManager::Deserialize(text));
}
BENCHMARK(BM_ProfileFromXml);

void BM_RunToXml(benchmark::State& state) {
  const GameSave s = BigRun();
  size_t bytes = 0;
  for (auto _ : state) {
    std::string text = SaveManager::Serialize(s);
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_RunToXml);

void BM_RunFromXml(benchmark::State& state) {
  const std::string text = SaveManager::Serialize(BigRun());
  for (auto _ : state) benchmark::DoNotOptimize(SaveManager::DeserializeGameSave(text));
}
BENCHMARK(BM_RunFromXml);

// The save manager on a store: arg 0 in memory, 1 SQLite in a temporary folder.
class OnStore {
 public:
  // Hooks are reset before the store is chosen, and the manager is fetched last, once the store is
  // in place. With 0 the path stays empty, which is how the destructor knows there is no folder to
  // remove.
  explicit OnStore(int64_t sqlite) {
    engine::log::SetLevel("warn");
    engine::MainLoop::ResetForTests();
    if (sqlite) {
      // The process id keeps two benchmark processes running at once out of each other's folder.
      // Within one process the path repeats, which works because the destructor deletes the folder
      // before the next OnStore creates it.
      dir_ = std::filesystem::temp_directory_path() / ("bench-saves-" + std::to_string(::getpid()));
      std::filesystem::create_directories(dir_);
      engine::SetStore(engine::OpenSqliteStore((dir_ / "store.db").string()));
    } else {
      engine::SetStore(nullptr);
    }
    saves = SaveManager::Instance();
  }
  ~OnStore() {
    engine::MainLoop::ResetForTests();
    // The SQLite store is replaced before its folder is deleted, so the database is no longer the
    // current store when its files go.
    engine::SetStore(nullptr);
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  // Not owned: it points at the shared instance, so state put there by one benchmark is not
  // cleared by this class.
  SaveManager* saves;

 private:
  std::filesystem::path dir_;
};

void BM_ProfileSave(benchmark::State& state) {
  OnStore store(state.range(0));
  store.saves->state = BigProfile();
  for (auto _ : state) {
    // Changes the record before each save, so no two saves in a row carry the same content.
    ++store.saves->state.GoldsNumber;
    benchmark::DoNotOptimize(store.saves->Save());
  }
}
BENCHMARK(BM_ProfileSave)->Arg(0)->Arg(1)->ArgName("sqlite");

void BM_ProfileLoad(benchmark::State& state) {
  OnStore store(state.range(0));
  store.saves->state = BigProfile();
  // One save before the loop gives Load a stored profile to read; every pass then reads that same
  // one.
  store.saves->Save();
  for (auto _ : state) {
    store.saves->Load();
    benchmark::DoNotOptimize(store.saves->state.GoldsNumber);
  }
}
BENCHMARK(BM_ProfileLoad)->Arg(0)->Arg(1)->ArgName("sqlite");

void BM_RunSave(benchmark::State& state) {
  OnStore store(state.range(0));
  // The run is built once and the same object is handed over on every pass, so neither BigRun nor
  // a copy made here is timed.
  auto run = std::make_shared<GameSave>(BigRun());
  for (auto _ : state) {
    ++run->Gold;
    benchmark::DoNotOptimize(store.saves->SaveGameData(run));
  }
}
BENCHMARK(BM_RunSave)->Arg(0)->Arg(1)->ArgName("sqlite");

void BM_RunLoad(benchmark::State& state) {
  OnStore store(state.range(0));
  // The counts lie above the indices BigRun uses: weapons go up to 20 and items up to 39, against
  // 100 for each.
  SaveManager::cardCounts = [] { GameSave::CardCounts counts; counts.difficulties = 10; counts.characters = 10; counts.weapons = counts.props = counts.levelUps = 100; return counts; };
  store.saves->SaveGameData(std::make_shared<GameSave>(BigRun()));
  for (auto _ : state) {
    store.saves->LoadGameData();
    benchmark::DoNotOptimize(store.saves->GameSaveData);
  }
  // The hook is static and would outlast this benchmark, so it is cleared for those that run after
  // it.
  SaveManager::cardCounts = nullptr;
}
BENCHMARK(BM_RunLoad)->Arg(0)->Arg(1)->ArgName("sqlite");

}  // namespace
