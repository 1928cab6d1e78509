/*
 * Wraps the SQLite file store in a counting decorator and builds the test fixture around it. The
 * fixture's setup runs the base setup first, then swaps the store, the configuration and the
 * equipment and mission hooks, and last saves an emptied profile. Reads and writes pass through
 * the decorator to the file, while its static switches let a test count profile writes or make
 * them fail. Teardown lifts the refusal and puts back the three saved hooks before the base
 * teardown runs.
 */
#pragma once
// The character and equipment menus' world: the reward pages' world (shipped database, the player's
// store in a file a relaunch opens again, menus, adverts the test finishes), with the store
// counting its profile writes and able to refuse writes, the equipment rules on the run state,
// recorded mission reports and a configuration with known prices.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "combat/units/Effect.h"
#include "combat/units/EquipRules.h"
#include "combat/units/PlayerRunData.h"
#include "data/CharacterCard.h"
#include "data/ClientStaticConfig.h"
#include "data/EquipCard.h"
#include "data/SaveManager.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/SqliteStore.h"
#include "framework/StartupHooks.h"
#include "tests/run/RewardPageFixture.h"

namespace charactertest {

// The file store, counting the writes of the profile (alone or in a transaction) and refusing every
// write while `refuse` is set.
class CountingStore : public engine::KeyValueStore {
 public:
  explicit CountingStore(std::unique_ptr<engine::KeyValueStore> inner) : inner_(std::move(inner)) {}
  // Static because the engine owns the installed store and a restart replaces it: the count and
  // the refusal carry over to the new instance until SetUp resets them.
  static inline int profileWrites = 0;
  static inline bool refuse = false;

  bool HasKey(std::string_view key) const override { return inner_->HasKey(key); }
  void DeleteKey(std::string_view key) override { inner_->DeleteKey(key); }
  void DeleteAll() override { inner_->DeleteAll(); }
  int32_t GetInt(std::string_view key, int32_t fallback) const override { return inner_->GetInt(key, fallback); }
  float GetFloat(std::string_view key, float fallback) const override { return inner_->GetFloat(key, fallback); }
  std::string GetString(std::string_view key, std::string_view fallback) const override {
    return inner_->GetString(key, fallback);
  }
  engine::ReadStatus TryGetString(std::string_view key, std::string& out) const override {
    return inner_->TryGetString(key, out);
  }
  bool SetInt(std::string_view key, int32_t value) override { return !refuse && inner_->SetInt(key, value); }
  bool SetFloat(std::string_view key, float value) override { return !refuse && inner_->SetFloat(key, value); }
  bool SetString(std::string_view key, std::string_view value) override {
    if (refuse) return false;
    // Counted before the inner store answers, so a write that it then fails is counted too. A
    // refused write returns earlier and is not.
    if (key == SaveManager::kProfileKey) ++profileWrites;
    return inner_->SetString(key, value);
  }
  bool Atomically(const std::function<void(Batch&)>& writes) override {
    // A refused transaction returns before the callback runs, so nothing is batched or counted.
    if (refuse) return false;
    return inner_->Atomically([&](Batch& batch) {
      // Stands between the caller and the real batch to see each key. It only borrows the batch,
      // so it lives no longer than the callback. Two profile writes in one transaction count as
      // two.
      struct Counting : Batch {
        Batch& in;
        explicit Counting(Batch& b) : in(b) {}
        void SetInt(std::string_view k, int32_t v) override { in.SetInt(k, v); }
        void SetFloat(std::string_view k, float v) override { in.SetFloat(k, v); }
        void SetString(std::string_view k, std::string_view v) override {
          if (k == SaveManager::kProfileKey) ++profileWrites;
          in.SetString(k, v);
        }
        void DeleteKey(std::string_view k) override { in.DeleteKey(k); }
      } counting(batch);
      writes(counting);
    });
  }
  void Save() override { inner_->Save(); }

 private:
  std::unique_ptr<engine::KeyValueStore> inner_;
};

// The fields follow the argument order of the mission report hook, and the defaulted equality lets
// a test compare whole reports.
struct Mission {
  int kind, add, value, param;
  bool operator==(const Mission&) const = default;
};

class CharacterTest : public rewardpage::RewardPageTest {
 protected:
  // Character upgrade prices by level: 100 per level (entry i costs 100 i).
  static ClientStaticConfig Config() {
    ClientStaticConfig config;
    // Entry 0 costs 0, entry 1 costs 100 and entry 5 costs 500, so the price tells which entry was
    // used.
    for (size_t i = 0; i < config.LevelUpCost.size(); ++i) config.LevelUpCost[i] = static_cast<int32_t>(100 * i);
    config.CharacterADNumber = 3;
    return config;
  }

  void SetUp() override {
    RewardPageTest::SetUp();
    CountingStore::profileWrites = 0;
    CountingStore::refuse = false;
    UseCountingStore();
    ClientStaticConfig::SetInstance(Config());
    // Taken before the assignments below overwrite the hooks.
    hooksBefore = {EquipData::createEffectHook, EquipData::initEffectHook, Effect::hooks().equipLevelBonus};
    EquipData::createEffectHook = &EquipRules::CreateEffect;
    EquipData::initEffectHook = &EquipRules::InitEffect;
    Effect::hooks().equipLevelBonus = &EquipRules::GetLevelUpProp;
    PlayerRunData::hooks().equipThis = &EquipRules::EquipThis;
    PlayerRunData::hooks().discardThis = &EquipRules::DiscardThis;
    StartupHooks::ReportMission = [this](int32_t kind, int32_t add, int32_t value, int32_t param) {
      missions.push_back({kind, add, value, param});
    };
    Profile().EquipDatas.clear();
    Profile().GoldsNumber = 0;
    // The counter was zeroed earlier, so a profile write made here is already in it when the test
    // body starts. Compare against a count taken just before the action.
    ASSERT_TRUE(Saves().Save());
  }
  void TearDown() override {
    // Comes first so that a test which left the store refusing does not block writes during the
    // rest of the teardown.
    CountingStore::refuse = false;
    std::tie(EquipData::createEffectHook, EquipData::initEffectHook, Effect::hooks().equipLevelBonus) = hooksBefore;
    ClientStaticConfig::SetInstance(ClientStaticConfig{});
    RewardPageTest::TearDown();
  }

  void UseCountingStore() {
    // The installed store is let go before the same file is opened again.
    engine::SetStore(nullptr);
    std::unique_ptr<engine::SqliteStore> file = engine::SqliteStore::Open(dir / "player.db");
    // A failure leaves only this helper, with no store installed.
    ASSERT_NE(file, nullptr);
    engine::SetStore(std::make_unique<CountingStore>(std::move(file)));
  }
  // Killed and started again: the profile and keys read back from the file.
  void Restart() {
    Relaunch();
    // The relaunch comes first, then the decorator is installed again over the same file. The
    // write count is not reset.
    UseCountingStore();
  }

  void SetGold(int gold) {
    // Saved as well as set, so the amount is also in the stored profile.
    Profile().GoldsNumber = gold;
    ASSERT_TRUE(Saves().Save());
  }
  CharacterCard& CharacterNumbered(int number) {
    for (CharacterCard* card : shipped->AllCharacter)
      if (card && card->CardNumber == number) return *card;
    ADD_FAILURE() << "no character " << number;
    // The lookup has already failed the test; the first card only gives the reference something to
    // bind to.
    return *shipped->AllCharacter.front();
  }
  const EquipCard& CardNumbered(int number) {
    const EquipCard* card = shipped->GetCardByNumber(number);
    EXPECT_NE(card, nullptr) << number;
    return *card;
  }

  // The order must match both the list that fills it in SetUp and the tie that reads it in
  // TearDown.
  std::tuple<std::function<void(EquipData&)>, std::function<void(EquipData&)>,
             decltype(Effect::hooks().equipLevelBonus)>
      hooksBefore;
  std::vector<Mission> missions;
};

// Lets GoogleTest print a mismatched report as, for example, {1, 2, 3, 4} instead of raw bytes. It
// has to stay in the namespace of Mission to be found.
inline std::ostream& operator<<(std::ostream& os, const Mission& m) {
  return os << "{" << m.kind << ", " << m.add << ", " << m.value << ", " << m.param << "}";
}

}  // namespace charactertest
