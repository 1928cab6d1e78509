// Every reward that is marked so it is not granted again is paid exactly once, wherever the game
// dies while it is stored: for each point at which the store can be cut short (the store dies
// after 0, 1, 2, ... writes), the grant is attempted, the game is killed and started again on what
// the disk holds, the player tries twice more, and what was paid in the end is one reward.
//
// Covered: the new-player task claim, the new-player score box, the daily task claim, the store's
// free reward, its advert counter and its advert box, and the season pass's card unlock.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/GameStoreData.h"
#include "data/PrefKey.h"
#include "data/SaveManager.h"
#include "data/ShopData.h"
#include "data/WeaponCard.h"
#include "engine/core/MainLoop.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/SqliteStore.h"
#include "meta/MissionData_SO.h"
#include "meta/SeasonPass.h"
#include "meta/ShopModel.h"
#include "tests/meta/MissionFixture.h"

namespace {

// The player's store on disk that dies (every write fails, as after the process was killed)
// once it has taken `writesLeft` writes; a transaction is one write. -1: it never dies.
class DyingStore final : public engine::KeyValueStore {
 public:
  DyingStore(std::unique_ptr<engine::KeyValueStore> inner, int writesLeft) : inner_(std::move(inner)), left_(writesLeft) {}

  bool died() const { return died_; }

  bool HasKey(std::string_view key) const override { return inner_->HasKey(key); }
  void DeleteKey(std::string_view key) override {
    if (Write()) inner_->DeleteKey(key);
  }
  void DeleteAll() override {
    if (Write()) inner_->DeleteAll();
  }
  int32_t GetInt(std::string_view key, int32_t fallback) const override { return inner_->GetInt(key, fallback); }
  float GetFloat(std::string_view key, float fallback) const override { return inner_->GetFloat(key, fallback); }
  std::string GetString(std::string_view key, std::string_view fallback) const override {
    return inner_->GetString(key, fallback);
  }
  engine::ReadStatus TryGetString(std::string_view key, std::string& out) const override {
    return inner_->TryGetString(key, out);
  }
  bool SetInt(std::string_view key, int32_t value) override { return Write() && inner_->SetInt(key, value); }
  bool SetFloat(std::string_view key, float value) override { return Write() && inner_->SetFloat(key, value); }
  bool SetString(std::string_view key, std::string_view value) override { return Write() && inner_->SetString(key, value); }
  bool Atomically(const std::function<void(Batch&)>& writes) override { return Write() && inner_->Atomically(writes); }
  void Save() override {}

 private:
  bool Write() {
    if (left_ < 0) return true;
    if (left_ == 0) {
      died_ = true;
      return false;
    }
    --left_;
    return true;
  }
  std::unique_ptr<engine::KeyValueStore> inner_;
  int left_;
  bool died_ = false;
};

class GrantOnceTest : public missiontest::MissionTest {
 public:
  // What the cases below reach of the fixture.
  static void CompleteMission(int id) { Complete(id); }
  static const MissionConfig& Mission(int id) { return M(id); }
  void BuyAdvancedPass() {
    Profile().HighPassIsUnlock = true;
    ASSERT_TRUE(Saves().Save());
  }

 protected:
  void SetUp() override {
    MissionTest::SetUp();
    ShopData::SetInstance(nullptr);
    for (const WeaponCard* w : shipped->AllWeapon)
      if (w->IsLock() && !lockedWeapon) lockedWeapon = w;
    ASSERT_NE(lockedWeapon, nullptr) << "the shipped database has a locked weapon";
    // Three pass levels: the free row 10 diamonds each, the advanced row's first level the weapon.
    auto store = std::make_shared<GameStoreData>();
    store->PassMaxEX = 300.f;
    store->PassData.resize(2);
    store->PassData[0].IsFree = true;
    for (int k = 0; k < 3; ++k) {
      for (PassData& row : store->PassData) {
        PassItemData item;
        item.ItemCardType = PassRewardKind::Diamond;
        item.Value = 10;
        row.PassItemDatas.push_back(item);
      }
    }
    store->PassData[1].PassItemDatas[0].ItemCardType = PassRewardKind::Weapon;
    store->PassData[1].PassItemDatas[0].Value = lockedWeapon->CardNumber;
    GameStoreData::SetInstance(store);
  }
  void TearDown() override {
    GameStoreData::SetInstance(nullptr);
    ShopData::SetInstance(nullptr);
    MissionTest::TearDown();
  }

  // A new player's game on an empty store.
  void Fresh() {
    engine::MainLoop::ResetForTests();
    OpenStore();
    engine::Store().DeleteAll();
    ASSERT_TRUE(SaveManager::RegisterTime.Set(now));
    Use(missiontest::Table());
  }
  // The same store, dying after `writes` writes from now on.
  void DieAfter(int writes) {
    engine::SetStore(nullptr);
    dying = new DyingStore(engine::SqliteStore::Open(dir / "player.db"), writes);
    engine::SetStore(std::unique_ptr<engine::KeyValueStore>(dying));
    Use(missiontest::Table());
  }
  void Restart() {
    dying = nullptr;
    Relaunch();
    Use(missiontest::Table());
  }

  // Everything a grant can pay, in one number: currencies, fragments, and 1000 per unlocked card.
  int Paid() {
    const PlayerSave& p = Profile();
    int fragments = 0;
    for (const WeaponDebris& d : p.WeaponDebries) fragments += d.Count;
    return p.GoldsNumber + p.DiamondNumber + fragments + (lockedWeapon->IsLock() ? 0 : 1000);
  }

  const WeaponCard* lockedWeapon = nullptr;
  DyingStore* dying = nullptr;
};

struct GrantCase {
  const char* what;
  std::function<void(GrantOnceTest&)> prepare;  // the reward made due, on a healthy store
  std::function<void()> grant;                  // one attempt of the player's
};

class GrantCutTest : public GrantOnceTest, public ::testing::WithParamInterface<GrantCase> {};

TEST_P(GrantCutTest, IsPaidOnceWhereverTheStoreIsCutShort) {
  const GrantCase& c = GetParam();
  // The reward paid by a grant that nothing interrupts.
  Fresh();
  c.prepare(*this);
  Restart();
  const int start = Paid();
  c.grant();
  Restart();
  const int reward = Paid() - start;
  ASSERT_GT(reward, 0) << "the grant pays something";
  c.grant();
  EXPECT_EQ(Paid() - start, reward) << "a second attempt pays nothing";

  bool cutEverywhere = false;
  for (int writes = 0; writes < 40 && !cutEverywhere; ++writes) {
    SCOPED_TRACE(testing::Message() << "the store dies after " << writes << " writes");
    Fresh();
    c.prepare(*this);
    Restart();
    const int before = Paid();
    DieAfter(writes);
    c.grant();
    cutEverywhere = !dying->died();
    Restart();
    const int afterCut = Paid() - before;
    EXPECT_TRUE(afterCut == 0 || afterCut == reward) << "a cut grant pays all or nothing, paid " << afterCut;
    c.grant();
    c.grant();
    Restart();
    EXPECT_EQ(Paid() - before, reward);
  }
  EXPECT_TRUE(cutEverywhere) << "every write of the grant was cut";
}

INSTANTIATE_TEST_SUITE_P(
    Grants, GrantCutTest,
    ::testing::Values(
        GrantCase{"new_player_task", [](GrantOnceTest&) { GrantOnceTest::CompleteMission(1); },
                  [] { MissionData_SO::Instance()->ClaimNewPlayer(GrantOnceTest::Mission(1)); }},
        GrantCase{"new_player_score_box", [](GrantOnceTest&) { ASSERT_TRUE(SaveManager::NewTaskScore.Set(100)); },
                  [] {
                    std::vector<GoodsEntry> granted;
                    MissionData_SO::Instance()->OpenScoreBox(0, granted);
                  }},
        GrantCase{"daily_task", [](GrantOnceTest&) { GrantOnceTest::CompleteMission(101); },
                  [] { MissionData_SO::Instance()->ClaimDaily(GrantOnceTest::Mission(101)); }},
        GrantCase{"store_free_gold", [](GrantOnceTest&) { ASSERT_TRUE(prefs::SetInt(ShopModel::kGoldFree, 0)); },
                  [] { ShopModel::ClaimGoldFree(); }},
        GrantCase{"store_gem_advert", [](GrantOnceTest&) { ASSERT_TRUE(prefs::SetInt(ShopModel::kGemAdTimes, 1)); },
                  [] { ShopModel::ClaimGemAd(); }},
        GrantCase{"store_advert_box", [](GrantOnceTest&) { ASSERT_TRUE(prefs::SetInt(ShopModel::kBox1AdFree, 1)); },
                  [] {
                    rewardpage::Draws draws;
                    ShopModel::OpenBoxForAd(0, draws);
                  }},
        GrantCase{"pass_card_unlock", [](GrantOnceTest& t) { t.BuyAdvancedPass(); }, [] { SeasonPass::ClaimUpTo(0); }}),
    [](const auto& info) { return std::string(info.param.what); });

// A grant whose transaction fails leaves the profile in memory as it was, so nothing shows or
// saves later what the store never took.
TEST_F(GrantOnceTest, AFailedGrantLeavesTheProfileAsItWas) {
  Fresh();
  Complete(101);
  Restart();
  const int before = Paid();
  DieAfter(0);
  EXPECT_EQ(Missions().ClaimDaily(M(101)), MissionData_SO::Claim::NotSaved);
  EXPECT_EQ(Paid(), before);
  EXPECT_FALSE(M(101).IsGet());
  EXPECT_EQ(ShopModel::ClaimGoldFree().refusal, ShopRefusal::NotSaved);
  EXPECT_EQ(Paid(), before);
  EXPECT_FALSE(ShopModel::GoldFreeTaken());
  Profile().HighPassIsUnlock = true;
  EXPECT_FALSE(SeasonPass::ClaimUpTo(0));
  EXPECT_EQ(Profile().UnlockedLevel, 0);
  EXPECT_TRUE(lockedWeapon->IsLock());
}

}  // namespace
