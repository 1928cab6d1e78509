// The run service's waves: harvesting, the wave end and the run end, the shop between waves, the
// per-wave timers, the cooldown reduction and the stat reload.
#include <gtest/gtest.h>

#include "combat/units/Effect.h"
#include "combat/units/StatEffects.h"
#include "data/GameSave.h"
#include "data/SaveManager.h"
#include "data/LocalPrefs.h"
#include "tests/combat/units/RunDataFixture.h"
#include "run/GameManager.h"
#include "tests/run/RunServiceFixture.h"

namespace run_service {
namespace {

using rundata::Def;
using rundata::Sum;

// Drives the run service through a run's wave cycle, from entering a wave over its frames to the
// timeout, the closed event and the shop, and checks what each step changes. A test sets stats and
// static run data, calls a service method, raises a run event or lets frames pass, then reads the
// player, the service fields and the calls noted in the fixture. Much of the service's work waits
// for a frame, so several tests check a value both before and after one. The table tests run their
// cases on one player and one service, so a case resets what the one before it left behind or
// measures a difference. Effects given to a player point into definitions that the test object
// owns.
class MainServiceWavesTest : public RunServiceTest {
 protected:
  // An effect applied to the local player (the definition kept for the test).
  void Apply(EffectDef def, PlayerRunData* data = nullptr) {
    // Each definition sits behind its own pointer, so its address stays valid when the vector
    // grows; the effect is built from a reference to it.
    defs.push_back(std::make_unique<EffectDef>(std::move(def)));
    PlayerRunData& target = data ? *data : *local;
    Effect::Of(*defs.back())->Apply(target, {target.NewEffectOwner(), 0});
  }
  // Destroyed with the test object, which googletest does after TearDown, so the definitions
  // outlast the teardown.
  std::vector<std::unique_ptr<EffectDef>> defs;
};

TEST_F(MainServiceWavesTest, HarvestingCountsLivingAndRemovedEnemiesAndHalvesInHordes) {
  struct Case {
    const char* name;
    int harvesting, pacifist, living, removed;
    bool horde;
    int gained;
    bool tip;
  };
  // The pacifist gain is enemies × pacifist / 100, and enemies removed for performance count as
  // living: (20 + 5) × 10 / 100 = 2.5, which gives 2. The horde wave halves afterwards and drops
  // the fraction: 30 × 10 / 100 = 3, then 1.5 becomes 1, where rounding to even would give 2.
  // Harvesting is added as it stands, 7 + 3 = 10.
  const std::vector<Case> cases = {
      {"pacifist, 2.5 goes to the even 2", 0, 10, 20, 5, false, 2, true},
      {"pacifist, 30 enemies", 0, 10, 30, 0, false, 3, true},
      {"pacifist in a horde wave: 3 halved", 0, 10, 30, 0, true, 1, true},
      {"harvesting alone", 7, 0, 4, 0, false, 7, true},
      {"harvesting and pacifist", 7, 10, 30, 0, false, 10, true},
      {"nothing to harvest", 0, 0, 30, 0, false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < c.living; ++i) Enemy({static_cast<float>(i), 0.f});
    spawner->EnemiesRemovedForPerf = c.removed;
    local->SetStat("stat_harvesting", c.harvesting);
    local->SetStat("pacifist", c.pacifist);
    local->SetStat("stat_silver", 3);
    run->IsHordeWave = c.horde;
    // Materials and silver carry over from case to case, so the gain is measured against the
    // values just before the call.
    const int materials = local->Materials;
    const float silver = local->Silver;
    tips.clear();

    run->ApplyHarvesting();

    EXPECT_EQ(local->Materials - materials, c.gained);
    EXPECT_EQ(tips.size(), c.tip ? 1u : 0u);
    EXPECT_FLOAT_EQ(local->Silver - silver, 13.f) << "silver rises by stat_silver + 10 every time";
    // The room is emptied so that the next case counts only its own enemies.
    spawner->CleanUpRoom();
    FinishDeaths();
    Frame();  // the growth routine of the harvesting cases runs out
    // One second is longer than the 0.66 s growth delay, so no growth is left to change the
    // harvesting stat during the next case.
    Frame(1.f);
  }
}

TEST_F(MainServiceWavesTest, HarvestingGrowsAfterTheDelayAndShrinksPastTheLastNormalWave) {
  struct Case {
    const char* name;
    int harvesting, growth, wave;
    bool endless;
    int after;
  };
  // Growth is rounded up: 10 × 15 % = 1.5 adds 2 and gives 12. Wave indexes start at 0, so 20 is
  // the first wave past the normal twenty; there the growth stat of 50 is ignored and 15 × 10 % =
  // 1.5 takes off 2, leaving 13.
  const std::vector<Case> cases = {
      {"grows by ceil(10 × 15 %)", 10, 15, 3, false, 12},
      {"no growth stat adds nothing", 10, 0, 3, false, 10},
      {"past the last normal wave: 10 % off, rounded up", 15, 50, 20, true, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerRunData::WaveIndex = c.wave;
    PlayerRunData::IsEndless = c.endless;
    local->SetStat("stat_harvesting", c.harvesting);
    local->SetStat("harvesting_growth", c.growth);
    run->ApplyHarvesting();
    Frame(0.5f);
    EXPECT_EQ(local->GetInt(StatKey("stat_harvesting")), c.harvesting) << "not before 0.66 s of game time";
    // Brings the total to 0.7 s, just past the delay.
    Frame(0.2f);
    EXPECT_EQ(local->GetInt(StatKey("stat_harvesting")), c.after);
  }
}

TEST_F(MainServiceWavesTest, WaveEndAppliesEndOfWaveStatsThenHarvestsThenEndsTheRun) {
  PlayerRunData::WaveIndex = 19;  // the last of 20
  Apply(Def(EffectKind::StatEffect, "stat_armor", 2, {{"EffectKey", "stats_end_of_wave"}}));
  local->SetStat("stat_harvesting", 5);
  // A temporary bonus, there to show that the wave end clears it. The clearing must raise no stat
  // event, or the expected order below would hold a further entry.
  local->Bonus.Add("stat_speed", 4);
  std::vector<std::string> order;
  // Subscribed only after the stats are set up, so the list starts with what the wave end itself
  // does.
  RunEvents::StatChanged += RunEvents::StatChangedEvent::DelegateType::Lambda(
      this, &order, [&](PlayerRunData&, StatKey key, int) { order.push_back("stat " + key.str()); });
  RunEvents::MaterialsChanged +=
      RunEvents::IntEvent::DelegateType::Lambda(this, &calls, [&](int) { order.push_back("materials"); });
  // Replacing these links puts the finish and the clean-ups in the same list as the events, so
  // their order relative to each other can be compared.
  run->links.gameFinish = [&](bool won) { order.push_back(won ? "finish won" : "finish lost"); };
  run->links.cleanUpPlayer = [&](PlayerBody&) { order.push_back("clean player"); };
  run->links.cleanUpWaveRoom = [&] { order.push_back("clean room"); };

  run->OnWaveTimerTimeout();

  // End-of-wave stats come before the harvest, so an effect that raises harvesting there is in
  // place when the harvest reads it. The finish is reported before the player and the room are
  // cleaned up.
  const std::vector<std::string> expected = {"stat stat_armor", "materials", "finish won", "clean player",
                                             "clean room"};
  EXPECT_EQ(order, expected);
  EXPECT_TRUE(run->WaveEnded);
  EXPECT_EQ(local->Bonus.Value(StatKey("stat_speed")), 0);
  EXPECT_EQ(LocalPrefs::Instance().GetDifficultyMaxLevel(difficulty->Level()), 20);
}

TEST_F(MainServiceWavesTest, BestWaveRisesAtEveryWaveEndButNotAtADeath) {
  const int level = difficulty->Level();
  // Index 5 is the sixth wave, and the record holds the number of waves finished, index + 1.
  PlayerRunData::WaveIndex = 5;
  run->OnWaveTimerTimeout();
  EXPECT_EQ(LocalPrefs::Instance().GetDifficultyMaxLevel(level), 6);
  EXPECT_EQ(Count("finish won"), 0) << "wave 6 of 20 is not the last";

  PlayerRunData::WaveIndex = 6;
  // A death finishes the run without going through the wave end, so the seventh wave is not
  // recorded.
  run->OnPlayerDied();
  EXPECT_EQ(LocalPrefs::Instance().GetDifficultyMaxLevel(level), 6) << "a player who dies in wave 7 keeps 6";
  EXPECT_EQ(Count("finish lost"), 1);
  EXPECT_TRUE(run->RunLost);
}

TEST_F(MainServiceWavesTest, TheWaveClosedEventOpensTheShopUnlessTheRunIsOver) {
  struct Case {
    const char* name;
    int wave;
    bool lost, liveWon, live;
    bool opens;
  };
  // A normal run ends at index 19, a Live run at index 2. The two Live cases at index 1 differ
  // only in the won flag, so that flag alone keeps the shop shut in the first of them.
  const std::vector<Case> cases = {
      {"between two waves", 3, false, false, false, true},
      {"after the last wave", 19, false, false, false, false},
      {"after a loss", 3, true, false, false, false},
      {"Live run won", 1, false, true, true, false},
      {"Live: the third wave is the last", 2, false, false, true, false},
      {"Live: the second wave", 1, false, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    calls.clear();
    PlayerRunData::WaveIndex = c.wave;
    // Set to the opposite of what opening the shop leaves, as is CanMove below, so a shop that
    // stays shut must leave both untouched.
    PlayerRunData::LoadedFromSave = true;
    MatchSettings::mode = c.live ? GameMode::Live : GameMode::Single;
    run->RunLost = c.lost;
    run->LiveRunWon = c.liveWon;
    body->CanMove = false;

    RunEvents::RaiseWaveClosed();

    EXPECT_EQ(Count("shop"), c.opens ? 1 : 0);
    EXPECT_EQ(Count("sliders 0"), c.opens ? 1 : 0);
    EXPECT_EQ(PlayerRunData::LoadedFromSave, !c.opens);
    EXPECT_EQ(body->CanMove, c.opens);
  }
}

TEST_F(MainServiceWavesTest, EndlessRunsHaveNoLastWave) {
  PlayerRunData::IsEndless = true;
  // The same index ends a normal run; here the timeout finishes nothing and the closed event still
  // leads to the shop.
  PlayerRunData::WaveIndex = 19;
  EXPECT_FALSE(run->IsLastWave());
  run->OnWaveTimerTimeout();
  EXPECT_EQ(Count("finish won"), 0);
  RunEvents::RaiseWaveClosed();
  EXPECT_EQ(Count("shop"), 1);
}

TEST_F(MainServiceWavesTest, WaveEnterRefundsUnopenedBoxesResetsTheWaveAndSizesTheMap) {
  PropCard& prop = Prop(901);
  prop.BasePropPrice = 40;
  // The same item twice: each unopened box is refunded, duplicates included.
  run->BoxItems = {&prop, &prop};
  local->Materials = 100;
  local->SetStat("map_size", 50);
  local->SetStat("gain_pct_gold_start_wave", 10);
  run->WaveEnded = true;
  run->BossKills = 1;
  run->TempStatsTimer = 0.5f;
  local->Bonus.Add("stat_speed", 3);
  // Worked out before the wave is entered, so nothing the call changes can shift the expected
  // value.
  const int refund = items->GetRecycleValue(PlayerRunData::WaveIndex, 40, false, true);

  run->OnWaveEnter();

  EXPECT_TRUE(run->BoxItems.empty());
  const int refunded = 100 + 2 * refund;
  // The percentage is taken after the refund and in whole numbers. With a recycle value of 10, the
  // materials would be 100 + 20 = 120, then 120 + 12 = 132; taking the gain first would give 130.
  EXPECT_EQ(local->Materials, refunded + refunded * 10 / 100);
  ASSERT_EQ(mapSizes.size(), 1u);
  // The map size stat is a percentage on top of the normal scale: 1 + 50 / 100.
  EXPECT_FLOAT_EQ(mapSizes[0], 1.5f);
  EXPECT_FALSE(run->WaveEnded);
  EXPECT_EQ(run->BossKills, 0);
  // The half second left from before is dropped, so a new wave starts with a full five-second
  // interval.
  EXPECT_FLOAT_EQ(run->TempStatsTimer, 5.f);
  EXPECT_EQ(local->Bonus.Value(StatKey("stat_speed")), 0);
  EXPECT_EQ(Count("page 1"), 1);
  for (const char* scene : {"ItemesScene", "ConsumablesScene", "BoxItemsScene"}) EXPECT_TRUE(manager->cacheScenes.count(scene)) << scene;
}

TEST_F(MainServiceWavesTest, TemporaryStatsStackEveryFiveSecondsWhateverTheState) {
  Apply(Def(EffectKind::StatEffect, "stat_armor", 2, {{"EffectKey", "temp_stats_stacking"}}));
  GameManager::SetMatchState(MatchState::Shoping);
  // The steps fall at 5 s and 10 s, each adding 2 armour. The state is the shop's, so the timer
  // must not depend on a wave being played.
  for (int i = 0; i < 11; ++i) Frame(1.f);
  EXPECT_EQ(local->Bonus.Value(StatKey("stat_armor")), 4) << "two steps in 11 s";
}

TEST_F(MainServiceWavesTest, LiveCircleShrinksPastZeroAndHarvestsEveryThirtySeconds) {
  MatchSettings::mode = GameMode::Live;
  local->SetStat("stat_harvesting", 2);
  local->SetStat("harvesting_growth", 5);  // ceil(h × 5 %) = 1 while h < 20
  const int materials = local->Materials;
  // The harvests at 30, 60, 90, 120, 150 and 180 s all fall within this one call, so the timer has
  // to catch up on every interval it passed. Each harvest pays first and grows after, which is why
  // the sum starts at 2.
  Frame(200.f);
  EXPECT_EQ(local->Materials - materials, 2 + 3 + 4 + 5 + 6 + 7) << "six harvests in 200 s, each grown by one";
  ASSERT_FALSE(circle.empty());
  EXPECT_LT(circle.back(), 0.f);
  // The circle's value falls from 1 to 0 over 180 s and is not clamped: at 200 s it is -20 / 180,
  // about -0.11.
  EXPECT_NEAR(circle.back(), (180.f - 200.f) / 180.f, 1e-3f);
}

TEST_F(MainServiceWavesTest, CooldownReductionNeverGoesUnderTwo) {
  struct Case {
    float cooldown;
    int engineering;  // the scaled sum b is engineering / 100
    float expected;
  };
  // A positive b divides the cooldown by 1 + b, a negative one multiplies it by 1 + |b|. The floor
  // of 2 comes last: 2 / 1.5 = 1.33 and 1 / 4 = 0.25 both end at 2, and a cooldown that starts
  // below 2 is raised to it.
  const std::vector<Case> cases = {
      {10.f, 50, 6.f},   // 10 / 1.5 = 6.67, truncated
      {10.f, -50, 15.f}, // |b| + 1
      {2.f, 0, 2.f},
      {2.f, 50, 2.f},
      {1.f, 300, 2.f},
      {60.f, 100, 30.f},
  };
  defs.push_back(std::make_unique<EffectDef>(Sum("stat_engineering", 100)));
  const EffectList<Effect> effects = {{Effect::Of(*defs.back()), {}}};
  for (const Case& c : cases) {
    local->SetStat("stat_engineering", c.engineering);
    EXPECT_FLOAT_EQ(MainService::ApplyCooldownReduction(c.cooldown, effects), c.expected)
        << c.cooldown << " with " << c.engineering;
  }
}

TEST_F(MainServiceWavesTest, StatsReloadOnceAFrameHoweverManyChange) {
  // Uses up the changes left by the setup, so the count read next is settled.
  Frame();
  const int before = run->ReloadCount();
  statRefreshes = 0;
  for (int i = 0; i < 25; ++i) local->AddStat("stat_armor", 1);
  local->Bonus.Add("stat_speed", 2);
  EXPECT_EQ(run->ReloadCount(), before) << "changes only mark the stats";
  Frame();
  EXPECT_EQ(run->ReloadCount(), before + 1);
  EXPECT_EQ(statRefreshes, 1);
  Frame();
  EXPECT_EQ(run->ReloadCount(), before + 1) << "no change, no reload";
  other->AddStat("stat_armor", 1);
  other->AddStat("stat_armor", 1);
  Frame();
  EXPECT_EQ(run->ReloadCount(), before + 1) << "another player's change refreshes only that player";
}

TEST_F(MainServiceWavesTest, MaterialsReloadStatsOnlyWhenAMaterialsLinkCrossesThirty) {
  Apply(Def(EffectKind::GainStatForEveryStatEffect, "stat_armor", 1, {{"NumberStatScaled", 10}, {"StatScaled", "materials"}}));
  // The amounts go 10, 15, 35. The effect scales by tens, but the reload looks at whole thirties:
  // 15 / 30 is still 0, 35 / 30 is 1.
  local->Materials = 10;
  run->OnWaveEnter();
  Frame();
  const int before = run->ReloadCount();
  local->AddMaterials(5);  // 15: bucket 0
  Frame();
  EXPECT_EQ(run->ReloadCount(), before);
  local->AddMaterials(20);  // 35: bucket 1
  Frame();
  EXPECT_EQ(run->ReloadCount(), before + 1);
}

TEST_F(MainServiceWavesTest, NoUnitStaysOutsideTheArenaWhileAWaveIsPlayed) {
  // The arena is the square of side 2000 round the origin; a unit past its edge would keep a wave
  // that waits for its last enemy from ever ending, and the player could never reach it.
  constexpr float kIn = monsters::kHalfSide - MainService::kArenaEdgeMargin;
  // Past a corner the corner is the nearest point of the outline, moved the margin toward the centre.
  constexpr float kCorner = monsters::kHalfSide - MainService::kArenaEdgeMargin * 0.70710678f;
  struct Case {
    const char* what;
    engine::Vec2 at;
    engine::Vec2 expected;
  };
  // Only the axis that is past the edge changes, and a unit is moved only once it is past the
  // outline: 999 stays, although a unit that is brought back lands the margin further in. At a
  // corner the margin runs along the diagonal, so each axis takes about 0.707 of it.
  const std::vector<Case> cases = {
      {"inside, left where it stands", {400.f, -300.f}, {400.f, -300.f}},
      {"on the edge, still inside", {999.f, 0.f}, {999.f, 0.f}},
      {"walked down past the bottom edge", {250.f, -2600.f}, {250.f, -kIn}},
      {"knocked out past the right edge", {1450.f, 100.f}, {kIn, 100.f}},
      {"charged out past a corner", {1300.f, 1300.f}, {kCorner, kCorner}},
  };
  // Units are held in only while a wave is played, so the state has to be set before the frames
  // run.
  GameManager::SetMatchState(MatchState::Playing);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MonsterController& enemy = Enemy(c.at);
    body->transform().SetPosition(c.at);
    Frame();
    EXPECT_NEAR(enemy.transform().position().x, c.expected.x, 0.05f);
    EXPECT_NEAR(enemy.transform().position().y, c.expected.y, 0.05f);
    EXPECT_NEAR(body->transform().position().x, c.expected.x, 0.05f) << "the player is held in as well";
    EXPECT_NEAR(body->transform().position().y, c.expected.y, 0.05f);
    spawner->CleanUpRoom();
    FinishDeaths();
  }

  // Between waves nothing is moved: the shop and the portal place the player themselves.
  GameManager::SetMatchState(MatchState::Shoping);
  body->transform().SetPosition({0.f, 1500.f});
  Frame();
  EXPECT_EQ(body->transform().position(), (engine::Vec2{0.f, 1500.f}));
}

TEST_F(MainServiceWavesTest, TheRunSaveQueuesComeBackInTheirOrder) {
  PropCard& a = Prop(911);
  PropCard& b = Prop(912);
  run->BoxItems = {&a, &b};
  run->UpgradesToProcess = {2, 3, 5};
  // The hooks are what the save record is filled from; without them the two calls below would not
  // read the service's queues.
  PlayerRunData::hooks().boxItems = &MainService::BoxItemsToSave;
  PlayerRunData::hooks().upgradesToProcess = &MainService::UpgradesToSave;
  // The stored run is read, not the run data's own record (a restore replaces that by a new one).
  auto stored = std::make_shared<GameSave>();
  stored->BoxItems = PlayerRunData::hooks().boxItems();
  stored->UpgradesToProcess = PlayerRunData::hooks().upgradesToProcess();
  ASSERT_TRUE(SaveManager::Instance()->SaveGameData(stored));
  // The player's own record is made empty, so the queues can come back only from the stored run.
  local->Save = std::make_shared<GameSave>();
  for (bool fromLobby : {false, true}) {
    SCOPED_TRACE(fromLobby);
    // Emptied for each pass, so the second one cannot succeed on what the first restored.
    run->BoxItems.clear();
    run->UpgradesToProcess.clear();
    PlayerRunData::WaveIndex = 3;
    PlayerRunData::LoadedFromSave = fromLobby;
    // The call list is not cleared between the passes, so the shop count is compared with its
    // value before the resume.
    const int shops = Count("shop");

    run->OnGameResumed();

    EXPECT_EQ(run->BoxItems, (std::vector<PropCard*>{&a, &b}));
    EXPECT_EQ(run->UpgradesToProcess, (std::vector<int>{2, 3, 5}));
    // A run resumed from the lobby opens the shop it was left in itself: no between-wave shop
    // counts the wave again.
    EXPECT_EQ(Count("shop"), shops + (fromLobby ? 0 : 1));
  }
  // The flag is static and would otherwise outlive this test.
  PlayerRunData::LoadedFromSave = false;
}

// Levels gained in the fight queue in room made when the service started.
TEST_F(MainServiceWavesTest, LevelUpsQueueTheReachedLevelsInRoomMadeAtTheStart) {
  // The address of the vector's storage. A push beyond its capacity would move it, so finding the
  // same address at the end shows that six level-ups allocated nothing for the queue.
  const int* room = run->UpgradesToProcess.data();
  ASSERT_NE(room, nullptr) << "no room was made when the service started";
  std::vector<int> reached;
  for (int level = 1; level <= 6; ++level) {
    // Exactly the experience the next level asks for, so each pass gains one level and queues one
    // entry.
    local->AddExperience(local->GetNextLevelExperience());
    ASSERT_EQ(local->Level, level);
    reached.push_back(level);
  }
  EXPECT_EQ(run->UpgradesToProcess, reached);
  EXPECT_EQ(run->UpgradesToProcess.data(), room);
}

// The valid indexes run from 0 to 5; 6 and -1 are the nearest values outside, one for each end of
// the range check.
TEST_F(MainServiceWavesTest, MapSelectorNamesTheSixMaps) {
  EXPECT_EQ(MainService::MapAddress(0), "Map_Base");
  EXPECT_EQ(MainService::MapAddress(5), "Map_05");
  EXPECT_EQ(MainService::MapAddress(6), "");
  EXPECT_EQ(MainService::MapAddress(-1), "");
}

}  // namespace
}  // namespace run_service
