// Live and Cooperation waves of the game as it is wired, with the run controller driven headless
// from the shop's start button: rivals replaced at each wave start and fighting, the run won when
// the last rival of the last wave falls (booked, but clearing no difficulty), and teammates given
// their bodies at the first wave and kept.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "combat/arena/RunLayers.h"
#include "combat/units/PlayerEntry.h"
#include "combat/units/PlayerRunData.h"
#include "data/DifficultyCard.h"
#include "data/GameData.h"
#include "data/SaveManager.h"
#include "framework/MatchSettings.h"
#include "live/AIPlayerController.h"
#include "run/PlayerManager.h"
#include "tests/app/RunSceneFixture.h"

namespace {

class LiveWaveTest : public RunSceneTest {
 protected:
  void TearDown() override {
    MatchSettings::Set(GameMode::Single, false, false);
    RunSceneTest::TearDown();
  }
  // The simulated players' records, in order.
  static std::vector<PlayerEntry*> Others() {
    std::vector<PlayerEntry*> out;
    for (const auto& p : PlayerManager::players)
      if (p && !p->IsLocalPlayer()) out.push_back(p.get());
    return out;
  }
  static std::vector<int64_t> Ids() {
    std::vector<int64_t> ids;
    for (const PlayerEntry* p : Others()) ids.push_back(p->AccountId);
    return ids;
  }
  static std::vector<int64_t> Expected(int count) {
    std::vector<int64_t> ids;
    for (int i = 1; i <= count; ++i) ids.push_back(PlayerManager::AccountID + i);
    return ids;
  }
};

TEST_F(LiveWaveTest, RivalsAreReplacedEachWaveFightAndTheLastOnesFallWinsTheRun) {
  ASSERT_NO_FATAL_FAILURE(OpenFirstShop());
  MatchSettings::Set(GameMode::Live, true, true);
  const GameData* db = GameData::Instance();
  ASSERT_TRUE(db && db->AllDifficulty.size() > 1);
  const std::string next = db->AllDifficulty[static_cast<size_t>(PlayerRunData::Difficulty->Level() + 1)]->ItemName;
  const int lockBefore = SaveManager::GetLockState(next);

  // The second wave (index 1): 20 rivals, numbered after the local player.
  PlayerRunData::WaveIndex = 1;
  ASSERT_NO_FATAL_FAILURE(StartFromShop());
  ASSERT_EQ(Ids(), Expected(20));
  std::vector<engine::Ref<AIPlayerController>> first;
  for (PlayerEntry* p : Others()) {
    auto* rival = dynamic_cast<AIPlayerController*>(p->Controller);
    ASSERT_NE(rival, nullptr) << p->AccountId;
    EXPECT_EQ(rival->Info, p);
    EXPECT_FALSE(rival->CurrentWeapons.empty()) << "the weapon set of its character for the wave";
    EXPECT_EQ(rival->gameObject().layer(), RunLayers::IndexOf("AIPlayer"));
    EXPECT_EQ(rival->CurrentStats.health, rival->MaxStats.health);
    first.emplace_back(rival);
  }

  // They fight: only the local player and the other rivals can hurt a rival.
  Frames(600, 1.0 / 60.0);
  int hurt = 0;
  for (const auto& rival : first)
    if (rival && (rival->IsDead || rival->CurrentStats.health < rival->MaxStats.health)) ++hurt;
  EXPECT_GT(hurt, 0);

  // The next wave's start replaces them all, numbered from the first id again.
  GameManager::SetMatchState(MatchState::Shoping);
  PlayerRunData::WaveIndex = 2;
  GameManager::Instance()->StartWave();
  EXPECT_EQ(Ids(), Expected(25));
  Frames(1, 1.0 / 60.0);
  for (const auto& rival : first) EXPECT_FALSE(rival) << "the last wave's bodies are gone";
  GameManager::SetMatchState(MatchState::Playing);

  // The last rival of the last wave falls: the run is won, its end booked, no difficulty cleared.
  const std::vector<PlayerEntry*> last = Others();
  for (size_t i = 0; i < last.size(); ++i) {
    ASSERT_FALSE(GameManager::Instance()->IsFinishing()) << "won before the last rival fell";
    last[i]->Controller->Die(nullptr, {}, false);
  }
  EXPECT_TRUE(GameManager::Instance()->IsFinishing());
  EXPECT_TRUE(GameManager::GameIsWin);
  EXPECT_EQ(SaveManager::Day_PassGame.Get(), 1);
  EXPECT_EQ(SaveManager::GetLockState(next), lockBefore) << "a Live win opens no difficulty";
  EXPECT_EQ(Others().size(), 25u) << "dead rivals keep their records";
}

TEST_F(LiveWaveTest, CooperationTeammatesGetTheirBodiesAtTheFirstWaveAndKeepThem) {
  ASSERT_NO_FATAL_FAILURE(OpenFirstShop());
  MatchSettings::Set(GameMode::Cooperation, false, false);
  for (int i = 0; i < 3; ++i) ASSERT_NE(PlayerManager::InitPlayer(), nullptr);
  std::vector<int> armour;
  for (PlayerEntry* p : Others()) {
    EXPECT_EQ(p->Controller, nullptr);
    armour.push_back(p->RunData->GetInt(StatKey("stat_armor")));
  }
  ASSERT_NO_FATAL_FAILURE(StartFromShop());
  std::vector<AIPlayerController*> mates;
  for (PlayerEntry* p : Others()) {
    auto* mate = dynamic_cast<AIPlayerController*>(p->Controller);
    ASSERT_NE(mate, nullptr);
    EXPECT_EQ(mate->gameObject().layer(), RunLayers::IndexOf("Player")) << "teammates keep the player's layers";
    EXPECT_EQ(p->RunData->GetInt(StatKey("stat_armor")), armour[mates.size()] + 20) << "toughened once";
    mates.push_back(mate);
  }
  ASSERT_EQ(mates.size(), 3u);
  Frames(30, 1.0 / 60.0);

  // A later wave keeps the same bodies and grows them.
  GameManager::SetMatchState(MatchState::Shoping);
  PlayerRunData::WaveIndex = 1;
  GameManager::Instance()->StartWave();
  EXPECT_EQ(Ids(), Expected(3));
  for (size_t i = 0; i < mates.size(); ++i) {
    EXPECT_EQ(Others()[i]->Controller, mates[i]);
    EXPECT_EQ(Others()[i]->RunData->GetInt(StatKey("stat_armor")), armour[i] + 20) << "not toughened again";
    EXPECT_GE(Others()[i]->RunData->Weapons.size(), 2u) << "a weapon gained or upgraded";
  }
}

}  // namespace
