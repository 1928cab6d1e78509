// The run service's kills and loot: kill experience, the last boss, the death projectiles and
// explosions, the Live-mode win, the garden fruit and its pickup.
#include <gtest/gtest.h>

#include "combat/arena/PickupLoot.h"
#include "combat/arena/PlayerExplosion.h"
#include "combat/arena/StructureTemplates.h"
#include "combat/units/Effect.h"
#include "combat/units/SpecialEffects.h"
#include "combat/units/StatEffects.h"
#include "data/MonsterSettings.h"
#include "tests/combat/units/RunDataFixture.h"
#include "tests/run/RunServiceFixture.h"

namespace run_service {
namespace {

using rundata::Def;

// Feeds deaths to the run service and reads what follows from the local player's run data, the
// mission reports, the projectile pool, the loot and the fixture's counters of outgoing calls.
// Most tests first set stats or apply effects, then call the death handler directly through Kill,
// so one unit can die many times without being destroyed. Wave position, the endless flag and the
// Live mode are static state that decides which branch a death takes, so a test sets them before
// the kill.
class MainServiceKillsTest : public RunServiceTest {
 protected:
  // The base fixture comes first, then the static hooks are installed on top of it.
  void SetUp() override {
    RunServiceTest::SetUp();
    WeaponStatsCalculator::InstallUnitHooks();
    LinkedStatTable::LivingEnemyCount = &MainService::LivingEnemyCount;
  }
  void TearDown() override {
    // The hook is static, so it is cleared before the base fixture takes the run apart.
    LinkedStatTable::LivingEnemyCount = nullptr;
    RunServiceTest::TearDown();
  }
  void Apply(EffectDef def, std::string_view customKey = {}) {
    if (!customKey.empty()) def.CustomKey = engine::Name(customKey);
    defs.push_back(std::make_unique<EffectDef>(std::move(def)));
    // A fresh owner for each call keeps two effects of the same kind apart, so their values add up
    // instead of one replacing the other.
    Effect::Of(*defs.back())->Apply(*local, {local->NewEffectOwner(), 0});
  }
  TestBoss& Boss() {
    engine::GameObject& o = engine::GameObject::Create("Boss");
    TestBoss& boss = o.AddComponent<TestBoss>();
    boss.Stats = monster;
    return boss;
  }
  // A kill of the unit as its death listener sees it.
  void Kill(Unit& unit) { run->HandleEnemyDeath(&unit, nullptr); }

  // Keeps the definitions alive for the whole test. Each has its own allocation, so its address
  // stays the same when the vector grows.
  std::vector<std::unique_ptr<EffectDef>> defs;
};

TEST_F(MainServiceKillsTest, KillExperienceCountsDropBonusesOnlyInWholeHundreds) {
  struct Case {
    int coins;
    UnitType kind;
    int enemyDrops, neutralDrops;
    bool live;
    int experience;
  };
  // The bonus is divided by 100 and rounded with halves going to the even number, then the coins
  // are multiplied by one more than that. For 10 coins and a neutral bonus of 150 in Live mode,
  // 1.5 becomes 2, 10 times 3 is 30, and tripled that is 90. Only the bonus of the unit's own kind
  // counts.
  const std::vector<Case> cases = {
      {10, UnitType::ENEMY, 0, 0, false, 10},
      {10, UnitType::ENEMY, 1, 0, false, 10},    // below the threshold of 2
      {10, UnitType::ENEMY, 50, 0, false, 10},   // 0.5 goes to 0
      {10, UnitType::ENEMY, 100, 0, false, 20},
      {10, UnitType::ENEMY, 150, 0, false, 30},  // 1.5 goes to 2
      {10, UnitType::ENEMY, 250, 0, false, 30},  // 2.5 goes to 2
      {10, UnitType::ENEMY, 0, 100, false, 10},  // the neutral bonus is not the enemies'
      {10, UnitType::NEUTRAL, 0, 50, false, 10},
      {10, UnitType::NEUTRAL, 0, 100, false, 20},
      {10, UnitType::NEUTRAL, 100, 0, false, 10},
      {10, UnitType::ENEMY, 0, 0, true, 30},     // Live: tripled
      {10, UnitType::ENEMY, 100, 0, true, 60},
      {10, UnitType::NEUTRAL, 0, 150, true, 90},
      {0, UnitType::ENEMY, 300, 0, true, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MainService::KillExperience(c.coins, c.kind, c.enemyDrops, c.neutralDrops, c.live), c.experience)
        << c.coins << " coins, enemy " << c.enemyDrops << ", neutral " << c.neutralDrops << (c.live ? ", Live" : "");
  }
}

TEST_F(MainServiceKillsTest, AnEnemyOfTheSpawnerCountsItsKillAndGrantsItsCoinsAsExperience) {
  local->SetStat("enemy_gold_drops", 100);
  MonsterController& enemy = Enemy();
  const float experience = local->Experience;
  // A real death rather than Kill, so this also covers the listener that the spawned enemy
  // carries.
  enemy.Die(nullptr, {}, false);
  EXPECT_EQ(local->KillCount, 1);
  EXPECT_FLOAT_EQ(local->Experience - experience, 8.f) << "4 coins doubled";
  ASSERT_EQ(missions.size(), 1u);
  EXPECT_EQ(missions[0], (std::pair<int, int>{114, 1}));
}

TEST_F(MainServiceKillsTest, LivingEnemiesFeedTheLinkedStats) {
  Apply(Def(EffectKind::GainStatForEveryStatEffect, "stat_armor", 1,
            {{"NumberStatScaled", 1}, {"StatScaled", "living_enemy"}}));
  Enemy();
  Enemy({50.f, 0.f});
  EXPECT_EQ(MainService::LivingEnemyCount(), 2);
}

TEST_F(MainServiceKillsTest, TheSecondOfTwoBossesEndsTheLastWave) {
  // Wave indices start at 0, so 19 is the twentieth wave, the last one of a run that is not
  // endless.
  PlayerRunData::WaveIndex = 19;
  local->SetStat("double_boss", 1);
  Kill(Boss());
  EXPECT_EQ(Count("timer over"), 0) << "the first of two bosses ends nothing";
  EXPECT_EQ(local->KillCount, 1) << "but it is a kill";
  Kill(Boss());
  EXPECT_EQ(Count("timer over"), 1);
}

TEST_F(MainServiceKillsTest, OneBossEndsTheLastWaveAndBossesOfOtherWavesDoNot) {
  PlayerRunData::WaveIndex = 18;
  Kill(Boss());
  EXPECT_EQ(Count("timer over"), 0);
  PlayerRunData::WaveIndex = 19;
  Kill(Boss());
  EXPECT_EQ(Count("timer over"), 1);
}

TEST_F(MainServiceKillsTest, TheLastNormalBossOfAnEndlessRunAddsGroupsFromTheCurrentSecond) {
  // The database keeps only the address of these settings, so they have to live through both
  // kills.
  MonsterSettings settings;
  settings.Nubmer = 7;
  // One entry in each list leaves nothing to chance in what the new group is made of.
  db->EndlessGroups = {WaveGroupData{}};
  db->EndlessUnitGroups = {WaveUnitData{}};
  db->EndlessEnemy = {&settings};
  PlayerRunData::IsEndless = true;
  PlayerRunData::WaveIndex = 19;
  Kill(Boss());
  // In an endless run the boss of wave index 19 adds enemies instead of ending the timer.
  EXPECT_EQ(Count("timer over"), 0);
  ASSERT_EQ(Count("groups"), 1);
  ASSERT_EQ(groups.size(), 1u) << "strength 6 makes one group";
  EXPECT_EQ(groups[0].spawn_timing, 0) << "index 0 + the timer's current second";
  ASSERT_EQ(groups[0].wave_units_data.size(), 1u);
  EXPECT_EQ(groups[0].wave_units_data[0].min_number, 2);

  PlayerRunData::WaveIndex = 20;
  Kill(Boss());
  EXPECT_EQ(Count("groups"), 1) << "bosses of later waves add nothing";
}

TEST_F(MainServiceKillsTest, AfterTheWaveEndedADeathGrantsNothing) {
  PlayerRunData::WaveIndex = 19;
  // Set on the last wave with a boss on purpose: this kill would otherwise end the timer, count
  // and grant experience.
  run->WaveEnded = true;
  const float experience = local->Experience;
  Kill(Boss());
  EXPECT_EQ(Count("timer over"), 0);
  EXPECT_EQ(local->KillCount, 0);
  EXPECT_FLOAT_EQ(local->Experience, experience);
  EXPECT_TRUE(missions.empty());
}

TEST_F(MainServiceKillsTest, DeathExplosionsRollTheSummedChanceAndExplodeOnceWithTheSummedDamage) {
  // The two chances add up to 0.5 and the two damages to 7.
  Apply(Def(EffectKind::ItemExplodingEffect, "explode_on_death", 1, {{"Chance", 0.2}, {"WeaponStats", {{"damage", 3}}}}));
  Apply(Def(EffectKind::ItemExplodingEffect, "explode_on_death", 1, {{"Chance", 0.3}, {"WeaponStats", {{"damage", 4}}}}));
  // The real hook is kept so that the counting wrapper can pass each call on and explosions still
  // spawn.
  auto real = PlayerRunData::hooks().spawnItemExplosion;
  ASSERT_TRUE(real);
  int explosions = 0;
  std::vector<int> damages;
  PlayerRunData::hooks().spawnItemExplosion = [&](PlayerRunData& data, const EffectList<ItemExplodingEffect>& list,
                                                   engine::Vec2 at) {
    ++explosions;
    EXPECT_EQ(list.size(), 2u);
    real(data, list, at);
  };
  // A fixed seed makes the rolls the same on every run.
  engine::Random::Global().Seed(77);
  Unit& enemy = MakeUnit("Enemy", 10);
  constexpr int kDeaths = 400;
  for (int i = 0; i < kDeaths; ++i) Kill(enemy);
  // Half of 400 deaths is 200, and the bounds of 160 and 240 lie four standard deviations of 10
  // away. Rolling each effect by itself would explode on about 44 percent of the deaths, so the
  // list size and the damage are checked as well.
  EXPECT_GT(explosions, kDeaths * 4 / 10);
  EXPECT_LT(explosions, kDeaths * 6 / 10);

  std::vector<PlayerExplosion*> spawned;
  engine::SceneManager::FindObjectsOfType(spawned);
  ASSERT_FALSE(spawned.empty());
  ASSERT_TRUE(spawned.front()->ExplosionHitBox);
  EXPECT_EQ(spawned.front()->ExplosionHitBox->Damage, 7);
}

TEST_F(MainServiceKillsTest, DeathProjectilesFireTheEffectsCountAndCacheTheirStatsUntilAStatChanges) {
  // The effect's value of 2 is the number of projectiles for one death.
  Apply(Def(EffectKind::ProjectileEffect, "projectiles_on_death", 2,
            {{"WeaponStats", {{"damage", 5}, {"maxRange", 300}, {"projectile_speed", 1000}}}}));
  Unit& enemy = MakeUnit("Enemy", 10);
  const int before = pool->ActiveCount();
  Kill(enemy);
  EXPECT_EQ(pool->ActiveCount() - before, 2);
  EXPECT_EQ(run->DeathProjectileStats.size(), 2u);
  // The cache must be emptied by the stat change itself, before another death could fire with old
  // numbers.
  local->AddStat("stat_ranged_damage", 1);
  EXPECT_TRUE(run->DeathProjectileStats.empty()) << "a stat change drops the cached stats";
  Kill(enemy);
  // No frame runs between the kills, so the first two projectiles are still active and the count
  // reaches 4.
  EXPECT_EQ(pool->ActiveCount() - before, 4);
}

TEST_F(MainServiceKillsTest, LiveRunIsWonWhenTheLastSimulatedPlayerFallsInTheThirdWave) {
  MatchSettings::mode = GameMode::Live;
  engine::GameObject& o = engine::GameObject::Create("Simulated");
  struct Simulated : PlayerBody {
    DECLARE_BEHAVIOUR(Simulated)
   public:
    bool IsSimulatedPlayer() const override { return true; }
  };
  Simulated& ai = o.AddComponent<Simulated>();
  // The body has to be in the roster before AddAIPlayerDead, which attaches the death step to it.
  PlayerRoster::players[1]->Controller = &ai;
  run->AddAIPlayerDead();

  PlayerRunData::WaveIndex = 1;
  // The listeners are run by hand, so the dead flag is set first, as the win depends on who is
  // still standing.
  ai.IsDead = true;
  ai.RunUnitDeadListeners(nullptr);
  EXPECT_FALSE(run->LiveRunWon) << "the second wave is not the last";
  EXPECT_EQ(Count("finish won"), 0);

  PlayerRunData::WaveIndex = 2;
  run->WaveEnded = true;  // the step runs even after the wave has ended
  // The same listener runs a second time, which works because the first call changed nothing while
  // the wave index was 1.
  ai.RunUnitDeadListeners(nullptr);
  EXPECT_TRUE(run->LiveRunWon);
  EXPECT_FALSE(run->RunLost);
  EXPECT_EQ(Count("finish won"), 1);
}

TEST_F(MainServiceKillsTest, AGardenFruitIsReusedAfterItsPickupAndFeedsTheStatsAtFullHealth) {
  // Each fruit eaten at full health adds 1 armor until the effect has given 2 in this wave.
  Apply(Def(EffectKind::StatWithMaxEffect, "stat_armor", 1, {{"MaxValue", 2}}), "consumable_stats_while_max");
  run->OnWaveEnter();
  // Three pickups against a cap of 2: the third must still be collected and its object reused, but
  // adds no armor.
  for (int i = 0; i < 3; ++i) {
    run->OnStructureWantedToSpawnFruit({100.f, 0.f});
    ASSERT_EQ(run->Loot.Active().size(), 1u);
    PickupLoot& fruit = *run->Loot.Active().front();
    EXPECT_EQ(fruit.PickupType, PickupType::Food);
    EXPECT_FALSE(fruit.ToBeProcessedAtEndOfWave);
    fruit.Pickup();
    // The frame lets the picked fruit leave the active list, so the next drop can take the same
    // object.
    Frame();
    EXPECT_TRUE(run->Loot.Active().empty());
  }
  EXPECT_EQ(run->Loot.FreeCount(), 1u) << "one fruit object serves every drop";
  EXPECT_EQ(local->GetInt(StatKey("stat_armor")), 2) << "capped at 2";

  // With health lowered and the counter restarted, the cap cannot be what holds the armor at 2, so
  // only the health condition is left to do it.
  body->CurrentStats.health = 5;
  run->OnWaveEnter();  // the cap's counter starts again
  run->OnStructureWantedToSpawnFruit({100.f, 0.f});
  run->Loot.Active().front()->Pickup();
  Frame();
  EXPECT_EQ(local->GetInt(StatKey("stat_armor")), 2) << "not below full health";
}

// The fruit a wave can grow, counted before it: a garden's first fruit at once, each next at least
// 0.7 of its cooldown later, over the wave's seconds; gardens placed again count again.
TEST_F(MainServiceKillsTest, TheFruitAWaveCanGrowCountsEveryGardenAtItsShortestCooldown) {
  // The cast cuts the reduced cooldown down to whole ticks.
  EntitySpawnerManager::hooks().applyCooldownReduction = [](float cooldown, const EffectList<Effect>& effects) {
    return static_cast<int>(MainService::ApplyCooldownReduction(cooldown, effects));
  };
  local->SetStat("stat_engineering", 100);  // the reduction below halves a cooldown
  // The cooldown is in ticks of 1/60 s, so 720 is 12 s. The placing interval is in seconds, and -1
  // means the structure is placed once.
  const auto structure = [](std::string_view path, int count, int cooldown, int placedEvery) {
    return Def(EffectKind::StructureEffect, "structures", count,
               {{"PrefabPath", std::string(path)}, {"Stats", {{"coolDown", cooldown}}}, {"SpawnCooldown", placedEvery}});
  };
  EffectDef reduction = Def(EffectKind::Effect, "stat_engineering", 100);
  // The effect is found by this custom key, not by the stat it names.
  reduction.CustomKey = engine::Name("structures_cooldown_reduction");
  const EffectDef garden = structure(StructureTemplates::kGarden, 1, 720, -1);
  const EffectDef turret = structure(StructureTemplates::kTurret, 3, 60, -1);
  struct Case {
    const char* what;
    std::vector<EffectDef> effects;
    float seconds;
    int fruits;
  };
  // A cooldown of 720 ticks times 0.7 is 504 ticks or 8.4 s, which fits 7 times into 60 s, and the
  // fruit at once makes 8. Halved, it is 4.2 s, which fits 14 times and gives 15. With the minimum
  // of 2 ticks the gap is 1.4 ticks, so 60 ticks hold 42 gaps and 43 fruits. Placing every 20 s
  // counts seconds 0, 20, 40 and 60, each garden with its full 8, so 32. A wave of zero length
  // gives not even the first fruit.
  const std::vector<Case> cases = {
      {"no structure", {}, 60.f, 0},
      {"a garden of 12 s in a minute: at once, then every 8.4 s at the soonest", {garden}, 60.f, 8},
      {"two gardens of one card", {structure(StructureTemplates::kGarden, 2, 720, -1)}, 60.f, 16},
      {"a turret grows none", {turret}, 60.f, 0},
      {"a garden beside a turret", {turret, garden}, 60.f, 8},
      {"a garden placed again every 20 s is placed four times", {structure(StructureTemplates::kGarden, 1, 720, 20)}, 60.f, 32},
      {"a cooldown under 2 ticks counts as 2", {structure(StructureTemplates::kGarden, 1, 0, -1)}, 1.f, 43},
      {"the structures' reduction halves the cooldown", {garden, reduction}, 60.f, 15},
      {"a wave of no time", {garden}, 0.f, 0},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<const Effect*, EffectInstanceKey>> applied;
    for (const EffectDef& def : c.effects) {
      defs.push_back(std::make_unique<EffectDef>(def));
      // The key is stored beside the effect because Unapply needs the same one that Apply was
      // given.
      applied.emplace_back(Effect::Of(*defs.back()), EffectInstanceKey{local->NewEffectOwner(), 0});
      applied.back().first->Apply(*local, applied.back().second);
    }
    EXPECT_EQ(MainService::FruitsAWaveCanGrow(*local, c.seconds), c.fruits) << c.what;
    // Taken off again after each case, or the next one would also count this case's gardens and
    // reductions.
    for (const auto& [effect, key] : applied) effect->Unapply(*local, key);
  }
  // The hook is static and would otherwise stay in place for later tests.
  EntitySpawnerManager::hooks().applyCooldownReduction = nullptr;
}

}  // namespace
}  // namespace run_service
