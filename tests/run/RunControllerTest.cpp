// The run controller: which wave table entry a wave plays, pause and game speed, the end of the
// run (once, and what it records), the clean-up between waves and the local player's start-up.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "RunFixture.h"
#include "combat/arena/UnitTemplates.h"
#include "data/LocalPrefs.h"
#include "data/PrefKey.h"
#include "engine/services/KeyValueStore.h"
#include "run/PlayerController.h"

namespace {

using runtest::RunTest;

struct WaveCase {
  int n, wave, expected;
};

TEST(WaveTable, WavesPastTheEndRepeatTheLaterEntries) {
  const WaveCase cases[] = {
      {30, 0, 0},   {30, 29, 29}, {30, 30, 10}, {30, 39, 19}, {30, 41, 11}, {30, 55, 25}, {30, 60, 10},
      {20, 20, 10}, {20, 29, 19}, {20, 30, 10},
      // A table too short to repeat from entry k + 10 repeats from k.
      {12, 12, 10}, {12, 14, 2}, {12, 23, 11},
      {0, 3, -1},   {30, -1, -1},
  };
  for (const WaveCase& c : cases)
    EXPECT_EQ(GameManager::WaveDataIndex(c.wave, c.n), c.expected) << c.n << " entries, wave " << c.wave;
}

class RunControllerTest : public RunTest {};

TEST_F(RunControllerTest, PauseKeepsThePhaseAndResumesAtTheSavedSpeed) {
  GameManager& run = Manager();
  std::vector<std::pair<MatchState, bool>> raised;
  static const char key = 0;
  RunEvents::MatchStateChanged += RunEvents::MatchStateChangedEvent::DelegateType::Lambda(
      &raised, &key, [&raised](MatchState s, bool wasPaused) { raised.emplace_back(s, wasPaused); });

  GameManager::SetMatchState(MatchState::Shoping);
  SaveManager::GameSpeed.Set(2.f);
  engine::Time::SetTimeScale(2.f);
  raised.clear();

  run.GamePause(true);
  EXPECT_EQ(engine::Time::timeScale(), 0.f);
  EXPECT_EQ(GameManager::GetMatchState(), MatchState::Pause);
  // A second pause (the pause menu over a paused choice) does not forget the phase before.
  run.GamePause(true);
  EXPECT_EQ(run.StateBeforePause(), MatchState::Shoping);
  // A speed change while paused waits for the resume.
  SaveManager::GameSpeed.Set(3.f);
  run.ResetTimeScale();
  EXPECT_EQ(engine::Time::timeScale(), 0.f);

  run.GamePause(false);
  EXPECT_EQ(GameManager::GetMatchState(), MatchState::Shoping);
  EXPECT_EQ(engine::Time::timeScale(), 3.f);
  const std::vector<std::pair<MatchState, bool>> expected{{MatchState::Pause, false}, {MatchState::Shoping, true}};
  EXPECT_EQ(raised, expected);

  // A resume without a pause (a revive that stopped time by itself) only restores the speed.
  engine::Time::SetTimeScale(0.f);
  run.GamePause(false);
  EXPECT_EQ(GameManager::GetMatchState(), MatchState::Shoping);
  EXPECT_EQ(engine::Time::timeScale(), 3.f);
}

// A wave whose close comes due in a frame that paused the game (a choice opened as the last
// enemy died) still ends: the banner shows and the resume returns to the shop's phase, not to a
// wave with no timer and no enemies that nothing would ever end.
TEST_F(RunControllerTest, AWaveClosedWhilePausedResumesToTheShop) {
  GameManager& run = Manager();
  PlayerRunData::Difficulty = shipped->AllDifficulty[0];
  PlayerRunData::WaveIndex = 3;
  int banners = 0, closes = 0;
  GameManager::links().levelOver = [&] { ++banners; };
  GameManager::links().onWaveTimerTimeout = [&] { ++closes; };
  GameManager::SetMatchState(MatchState::Playing);

  run.GamePause(true);
  run.GameRoundOver();
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(banners, 1) << "the wave-completed banner shows";
  EXPECT_EQ(GameManager::GetMatchState(), MatchState::Pause) << "the pause holds until it is lifted";
  run.GamePause(false);
  EXPECT_EQ(GameManager::GetMatchState(), MatchState::Shoping);

  // Paused in the shop, a late close changes nothing.
  run.GamePause(true);
  run.GameRoundOver();
  EXPECT_EQ(banners, 1);
  run.GamePause(false);
  EXPECT_EQ(GameManager::GetMatchState(), MatchState::Shoping);
}

TEST_F(RunControllerTest, AStoredSpeedOutsideTheChoicesRunsAtOne) {
  for (float stored : {0.f, -2.f, 7.f, 1.5f}) {
    SaveManager::GameSpeed.Set(stored);
    EXPECT_EQ(GameManager::SavedGameSpeed(), 1.f) << stored;
  }
  SaveManager::GameSpeed.Set(2.f);
  EXPECT_EQ(GameManager::SavedGameSpeed(), 2.f);
}

// The run service ends the run as lost when the player dies after the wave timer ran out; the
// wave's close two seconds later must not turn it into a win on the last wave.
TEST_F(RunControllerTest, ADeathAfterTheTimerEndsTheRunOnceAsLost) {
  GameManager& run = Manager();
  PlayerRunData::Difficulty = shipped->AllDifficulty[0];
  PlayerRunData::WaveIndex = shipped->AllDifficulty[0]->MaxWave - 1;
  ASSERT_TRUE(GameManager::IsLastWave());
  std::vector<bool> finishes;
  int closes = 0, cancels = 0;
  GameManager::links().finishMatchInfo = [&](bool win) { finishes.push_back(win); };
  GameManager::links().cancelPendingRoundOver = [&] { ++cancels; };
  GameManager::links().onWaveTimerTimeout = [&] {
    ++closes;
    if (GameManager::IsLastWave()) GameManager::Instance()->GameFinish(true);
  };
  GameManager::SetMatchState(MatchState::Playing);

  run.GameFinish(false);
  run.GameRoundOver();
  run.GameFinish(true);

  EXPECT_EQ(finishes, std::vector<bool>{false});
  EXPECT_EQ(closes, 0);
  EXPECT_EQ(cancels, 1);
  EXPECT_FALSE(GameManager::GameIsWin);
  EXPECT_EQ(GameManager::GetMatchState(), MatchState::Finish);
  EXPECT_EQ(SaveManager::Day_PassGame.Get(), 2);
  EXPECT_EQ(SaveManager::Day_FailGameTimes.Get(), 1);
}

TEST_F(RunControllerTest, TheEndStopsAWaveAboutToStart) {
  GameManager& run = Manager();
  run.EnterLevel();
  run.GameFinish(false);
  Frames(60);
  EXPECT_FALSE(run.IsGameStart());
  run.ContinueStartGame();
  Frames(60);
  EXPECT_FALSE(run.IsGameStart());
}

TEST_F(RunControllerTest, AWonRunOpensTheNextDifficultyAndDeletesTheRunSave) {
  ASSERT_GE(shipped->AllDifficulty.size(), 3u);
  DifficultyCard& played = *shipped->AllDifficulty[1];
  const DifficultyCard& next = *shipped->AllDifficulty[2];
  local->SetCharacter(shipped->AllCharacter[0]);
  PlayerRunData::Difficulty = &played;
  SaveManager* saves = SaveManager::Instance();
  ASSERT_TRUE(saves->SaveGameData(local->BuildGameSave({}, -1, false)));
  ASSERT_TRUE(engine::Store().HasKey(SaveManager::kRunKey));
  std::vector<std::pair<std::string, std::string>> logged;
  AnalyticsLog::Install([&](std::string_view n, std::string_view v) { logged.emplace_back(n, v); });
  std::vector<std::vector<int32_t>> missions;
  StartupHooks::ReportMission = [&](int32_t k, int32_t a, int32_t v, int32_t p) { missions.push_back({k, a, v, p}); };

  Manager().GameFinish(true);

  const std::string name = shipped->AllCharacter[0]->ItemName;
  EXPECT_TRUE(GameManager::GameIsWin);
  EXPECT_FALSE(engine::Store().HasKey(SaveManager::kRunKey));
  EXPECT_EQ(saves->GameSaveData, nullptr);
  EXPECT_EQ(SaveManager::Day_PassGame.Get(), 1);
  EXPECT_EQ(prefs::GetInt(name + "_Level", -1), played.Level());
  EXPECT_EQ(SaveManager::GetLockState(next.ItemName), 1);
  EXPECT_EQ(prefs::GetInt("NewDifficulty", 0), 1);
  const std::string tag = name + "_" + std::to_string(played.Level());
  EXPECT_EQ(logged, (std::vector<std::pair<std::string, std::string>>{{"GameSuccess", tag}}));
  EXPECT_EQ(missions, (std::vector<std::vector<int32_t>>{{101, 1, played.Level(), 0}}));
}

TEST_F(RunControllerTest, ALostOrEndlessRunRecordsItsOwnKeys) {
  local->SetCharacter(shipped->AllCharacter[0]);
  PlayerRunData::Difficulty = shipped->AllDifficulty[1];
  PlayerRunData::IsEndless = true;
  PlayerRunData::WaveIndex = 24;
  const std::string name = shipped->AllCharacter[0]->ItemName;
  const std::string next = shipped->AllDifficulty[2]->ItemName;
  const int lockBefore = SaveManager::GetLockState(next);

  Manager().GameFinish(false);

  EXPECT_FALSE(GameManager::GameIsWin);
  EXPECT_EQ(SaveManager::Day_PassGame.Get(), 2);
  EXPECT_EQ(SaveManager::GetLockState(next), lockBefore);
  EXPECT_EQ(prefs::GetInt("NewDifficulty", 0), 0);
  EXPECT_EQ(prefs::GetInt(name + "_EndLessLevel", -1), 25);
  EXPECT_EQ(prefs::GetInt(name + "_EndLessDiff", -1), 1);
}

TEST_F(RunControllerTest, TheCleanUpUnloadsEveryCacheSceneAndStartsTheNextWave) {
  GameManager& run = Manager();
  PlayerRunData::WaveIndex = 3;
  engine::Scene* first = run.CreateCacheScene("UnitsScene");
  engine::Scene* again = run.CreateCacheScene("UnitsScene");
  engine::Scene* other = run.CreateCacheScene("ItemesScene");
  for (engine::Scene* s : {first, again, other}) {
    engine::GameObject& o = engine::GameObject::Create("left over");
    engine::SceneManager::MoveGameObjectToScene(o, *s);
  }
  int waveEntries = 0;
  GameManager::links().onWaveEnter = [&] { ++waveEntries; };

  run.CompleteWork();
  Frames(60);

  EXPECT_EQ(SaveManager::MaxWave.Get(), 3);
  for (const char* name : {"UnitsScene", "ItemesScene"}) EXPECT_EQ(engine::SceneManager::GetSceneByName(name), nullptr) << name;
  EXPECT_TRUE(run.CacheScenes().empty());
  EXPECT_TRUE(run.IsGameStart());
  EXPECT_EQ(waveEntries, 1);
}

TEST_F(RunControllerTest, AWaveIsPlayedFromACopyOfItsTableEntry) {
  GameManager& run = Manager();
  ASSERT_FALSE(shipped->AllWaveData.empty());
  const size_t groups = shipped->AllWaveData[0].GroupsData.size();
  std::vector<size_t> entered;
  GameManager::links().enterWaveMatchInfo = [&](const WaveData& wave) {
    entered.push_back(wave.GroupsData.size());
    const_cast<WaveData&>(wave).GroupsData.clear();
  };
  PlayerRunData::WaveIndex = 0;
  run.StartWave();
  EXPECT_EQ(entered, std::vector<size_t>{groups});
  EXPECT_EQ(shipped->AllWaveData[0].GroupsData.size(), groups);
}

// The local player's body comes from its template; it gets its own copy of the player stats.
TEST_F(RunControllerTest, TheLocalPlayerIsSpawnedWithItsOwnStats) {
  const std::string path = "Test/LocalPlayer";
  UnitTemplates::Register(path, std::make_shared<engine::Prefab>("LocalPlayer", [](engine::GameObject& o) {
    o.AddComponent<PlayerController>();
  }));
  shipped->LocalPlayerPrefabe = path;
  GameManager& run = Manager();
  PlayerController* body = run.LocalBody();
  ASSERT_NE(body, nullptr);
  EXPECT_NE(body->Stats, &shipped->PlayerStats);
  ASSERT_NE(body->Stats, nullptr);
  EXPECT_EQ(body->Stats->Health, shipped->PlayerStats.Health);
  EXPECT_EQ(PlayerManager::GetMyPlayer()->Controller, body);
  EXPECT_EQ(body->Info, PlayerManager::GetMyPlayer());
  EXPECT_EQ(body->transform().position(), (engine::Vec2{0.f, -400.f}));
  EXPECT_EQ(GameManager::GetMatchState(), MatchState::Wait);
  UnitTemplates::Clear();
}

}  // namespace

namespace {

// A resumed run opens its first shop with its combat time and the run service's saved lists back.
TEST_F(RunControllerTest, AResumedRunGetsItsCombatTimeBackAndOpensTheShop) {
  const std::string path = "Test/ResumedPlayer";
  UnitTemplates::Register(path, std::make_shared<engine::Prefab>("LocalPlayer", [](engine::GameObject& o) {
    o.AddComponent<PlayerController>();
  }));
  shipped->LocalPlayerPrefabe = path;
  auto save = std::make_shared<GameSave>();
  save->GameCombatTime = 42.f;
  SaveManager::Instance()->GameSaveData = save;
  PlayerRunData::LoadedFromSave = true;
  PlayerRunData::WaveIndex = 6;
  int resumes = 0;
  GameManager::links().onGameResumed = [&] { ++resumes; };
  RunShop& shop = engine::GameObject::Create("UIBackPack").AddComponent<RunShop>();

  Manager();
  Frames(5);

  EXPECT_EQ(GameManager::GameCombatTime, 42.f);
  EXPECT_EQ(resumes, 1);
  EXPECT_TRUE(shop.isOpen());
  EXPECT_EQ(PlayerRunData::WaveIndex, 6);
  EXPECT_FALSE(PlayerRunData::LoadedFromSave);
  UnitTemplates::Clear();
}

}  // namespace
