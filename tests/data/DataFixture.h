#pragma once
// Shared pieces of the data tests: the fixture databases, a fresh store per test, a run that the
// rolls read, and a random source whose draws the test writes.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/ClientStaticConfig.h"
#include "data/GameData.h"
#include "data/ItemService.h"
#include "data/RandomSource.h"
#include "data/RunView.h"
#include "data/ShopItem.h"
#include "engine/services/Assets.h"
#include "engine/services/KeyValueStore.h"
#include "framework/MatchSettings.h"

namespace fixture {

inline std::string Root(const char* name) { return std::string(GAME_SOURCE_DIR) + "/tests/data/fixtures/" + name; }

// The run as the rolls see it; stats default as a new run's dictionary does for the keys read.
class FakeRun : public RunView {
 public:
  std::map<std::string, int> ints;
  std::map<std::string, float> totals;  // GetStat; falls back to the stored int
  std::vector<const WeaponCard*> weapons;
  std::vector<const CardBase*> items;
  const CharacterCard* character = nullptr;
  std::vector<ShopItem> locked;
  int waveIndex = 0;
  int maxWave = 20;
  bool mixRun = false;
  std::function<float(int)> scaling = [](int) { return 0.f; };

  int GetValue(engine::Name key) const override {
    if (auto it = ints.find(key.str()); it != ints.end()) return it->second;
    static const std::map<std::string, int> defaults = {
        {"weapon_slot", 6}, {"max_weapon_tier", 99}, {"dodge_cap", 60}, {"stat_max_hp", 10}};
    auto d = defaults.find(key.str());
    return d != defaults.end() ? d->second : 0;
  }
  float GetStat(engine::Name key) const override {
    if (auto it = totals.find(key.str()); it != totals.end()) return it->second;
    return static_cast<float>(GetValue(key));
  }
  int WeaponCount() const override { return static_cast<int>(weapons.size()); }
  const WeaponCard* WeaponAt(int i) const override { return weapons[static_cast<size_t>(i)]; }
  int ItemCount() const override { return static_cast<int>(items.size()); }
  const CardBase* ItemAt(int i) const override { return items[static_cast<size_t>(i)]; }
  const CharacterCard* Character() const override { return character; }
  const CardBase* FindItem(int number) const override {
    for (const CardBase* c : items) {
      if (c->CardNumber == number) return c;
    }
    return nullptr;
  }
  int LockedShopItemCount() const override { return static_cast<int>(locked.size()); }
  const ShopItem* LockedShopItemAt(int i) const override { return &locked[static_cast<size_t>(i)]; }
  int WaveIndex() const override { return waveIndex; }
  int MaxWave() const override { return maxWave; }
  float WaveScaling(int wave) const override { return scaling(wave); }
  bool IsMixRun() const override { return mixRun; }
};

// Float draws from a queue (then `otherValue`), integer draws min + the next queued offset
// (then min). Records the bounds of the last integer draw.
class ScriptedRandom : public RandomSource {
 public:
  std::deque<float> values;
  float otherValue = 0.5f;
  std::deque<int> picks;
  int lastMin = 0, lastMax = 0, rangeCalls = 0;

  float Value() override {
    if (values.empty()) return otherValue;
    const float v = values.front();
    values.pop_front();
    return v;
  }
  int32_t Range(int32_t min, int32_t max) override {
    lastMin = min;
    lastMax = max;
    ++rangeCalls;
    int k = 0;
    if (!picks.empty()) {
      k = picks.front();
      picks.pop_front();
    }
    return max <= min ? min : min + k % (max - min);
  }
};

// Every card a roll can give: the roll is run once per index of its final pick, with the same
// float draws each time.
inline std::set<int> Candidates(ScriptedRandom& rnd, const std::vector<float>& values,
                                const std::function<CardBase*()>& roll) {
  std::set<int> out;
  rnd.values.assign(values.begin(), values.end());
  rnd.picks.clear();
  if (!roll()) return out;
  const int n = rnd.lastMax - rnd.lastMin;
  for (int i = 0; i < n; ++i) {
    rnd.values.assign(values.begin(), values.end());
    rnd.picks = {i};
    if (CardBase* c = roll()) out.insert(c->CardNumber);
  }
  return out;
}

// A fresh store and assets from a fixture root; the database installed as the game's.
class DataTest : public ::testing::Test {
 public:
  void SetUp() override {
    engine::SetStore(engine::MakeMemoryStore());
    engine::Assets::SetRoot(Root("db"));
    MatchSettings::mode = GameMode::Single;
    ClientStaticConfig::SetInstance(ClientStaticConfig{});
    auto loaded = GameData::LoadFromPath("Singletons/GameData");
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    db = std::make_shared<GameData>(std::move(loaded).value());
    GameData::SetInstance(db);
    RunView::SetLocal(&run);
  }
  void TearDown() override {
    RunView::SetLocal(nullptr);
    GameData::SetInstance(nullptr);
    engine::Assets::SetRoot("");
    engine::SetStore(nullptr);
    MatchSettings::mode = GameMode::Single;
    ClientStaticConfig::SetInstance(ClientStaticConfig{});
  }

  // Marks weapons as equipped in the meta-game (by item name, as the key is).
  void Equip(std::initializer_list<int> numbers) {
    for (int n : numbers) db->FindWeapon(n)->SetIsEquiped(true);
  }
  CardBase* Prop(int n) { return db->FindProp(n); }
  CardBase* Weapon(int n) { return db->FindWeapon(n); }

  std::shared_ptr<GameData> db;
  FakeRun run;
};

}  // namespace fixture
