// What the fight reads and writes of the store, as the game wires it: the enemies' wave scaling is
// read when the run's scene is made, not by the first monster of the fight; a stamina point gained
// in the fight is in the store at once (a killed process keeps it), written in the room of the
// profile's last text; the uploader's online-time record holds the ids it reports with from its start.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "data/CurrentSettings.h"
#include "data/ProgressData.h"
#include "data/SaveManager.h"
#include "engine/services/Assets.h"
#include "platform/VantisManager.h"
#include "tests/app/RunSceneFixture.h"

namespace {

class FightStoreTest : public RunSceneTest {
 protected:
  void SetUp() override {
    RunSceneTest::SetUp();
    ProgressData::SetInstance(nullptr);  // as in a new process
  }
  void TearDown() override {
    ProgressData::SetInstance(nullptr);
    RunSceneTest::TearDown();
  }
};

TEST_F(FightStoreTest, TheWaveScalingIsReadWithTheRunsSceneAsTheAssetHoldsIt) {
  ASSERT_NO_FATAL_FAILURE(OpenFirstShop());
  ASSERT_TRUE(ProgressData::Loaded()) << "read before the first wave's monsters";

  const std::optional<std::string> text = engine::Assets::LoadDataAsset(ProgressData::Path());
  ASSERT_TRUE(text);
  const engine::Result<ProgressData> fresh = ProgressData::LoadFromAsset(nlohmann::json::parse(*text));
  ASSERT_TRUE(fresh.ok()) << fresh.error();
  const ProgressData* ahead = ProgressData::Instance();
  EXPECT_EQ(ahead->EnemyScaling.Health, fresh->EnemyScaling.Health);
  EXPECT_EQ(ahead->EnemyScaling.Damage, fresh->EnemyScaling.Damage);
  EXPECT_EQ(ahead->EnemyScaling.Speed, fresh->EnemyScaling.Speed);
}

TEST_F(FightStoreTest, AStaminaPointGainedInTheFightIsStoredAtOnceInTheLastSavesRoom) {
  ASSERT_NO_FATAL_FAILURE(StartFirstWave());
  SaveManager& saves = *SaveManager::Instance();
  // Stamina below the cap, saved before the fight as a spend saves it.
  saves.state.StrengthNumber = CurrentSettings::kStrengthCap - 10;
  ASSERT_TRUE(saves.Save());
  const std::string& text = saves.profileText();
  const char* room = text.data();
  const int32_t before = saves.state.StrengthNumber;

  saves.StrengthCD = 0;  // the countdown ends at the next tick
  ASSERT_TRUE(Settle([&] { return saves.state.StrengthNumber == before + 1; })) << "no point was gained";
  EXPECT_EQ(text.data(), room) << "the save wrote into the room of the one before the fight";
  const engine::Result<PlayerSave> stored =
      SaveManager::Deserialize(engine::Store().GetString(SaveManager::kProfileKey));
  ASSERT_TRUE(stored.ok()) << stored.error();
  EXPECT_EQ(stored->StrengthNumber, before + 1) << "a process killed now keeps the point";
  EXPECT_EQ(text, SaveManager::Serialize(saves.state));
}

TEST_F(FightStoreTest, TheOnlineTimeRecordHoldsTheIdsItReportsWith) {
  ASSERT_NO_FATAL_FAILURE(OpenFirstShop());
  const KestrelSDK::VantisManager* uploader = KestrelSDK::VantisManager::Instance();
  ASSERT_NE(uploader, nullptr);
  EXPECT_EQ(uploader->onlineTimeRecord().userId, KestrelSDK::VantisManager::openid);
  EXPECT_FALSE(uploader->onlineTimeRecord().userId.empty());
  EXPECT_EQ(uploader->onlineTimeRecord().appid, uploader->appId);
}

}  // namespace
