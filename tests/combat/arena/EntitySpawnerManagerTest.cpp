// The entity spawner: the count rule of a wave entry, the live-enemy and structure caps (distinct
// living entities, counted as they die), marker pacing, boss entries on the last wave, pools keyed
// by template for every kind, units made ahead of the wave (as many as its groups can bring in,
// drawing nothing until they come in), listeners that do not follow a unit into its pool, the random enemy
// and the visible spawn point with bounded draws, the wave's clean-up and the structure timer.
#include <algorithm>
#include <set>

#include "combat/arena/EnemyProjectile.h"
#include "combat/arena/Neutral.h"
#include "combat/arena/ProjectileTemplates.h"
#include "combat/arena/ShootingAttackBehavior.h"
#include "combat/arena/Structure.h"
#include "combat/units/SpecialEffects.h"
#include "data/MonsterSettings.h"
#include "engine/core/Scene.h"
#include "engine/physics/TriggerArea2D.h"
#include "framework/UpdateManager.h"
#include "tests/combat/arena/MonsterFixture.h"

namespace monsters {
namespace {

using engine::Vec2;

// Counts the frame updates it gets.
class CountingMonster : public MonsterController {
  DECLARE_BEHAVIOUR(CountingMonster)

 public:
  int updates = 0;
  void OnUpdate() override {
    ++updates;
    MonsterController::OnUpdate();
  }
};

class SpawnerTest : public MonsterTest {
 protected:
  void SetUp() override {
    MonsterTest::SetUp();
    MonsterTemplate("Prefabs/Monsters/A");
    MonsterTemplate("Prefabs/Monsters/B");
    MonsterTemplate<Neutral>("Prefabs/Trees/A");
    MonsterTemplate<Neutral>("Prefabs/Trees/B");
    spawner->OnEntitySpawn += engine::Event<Unit*, UnitType>::DelegateType::Lambda(
        this, &kSpawned, [this](Unit* u, UnitType) { made.push_back(u); });
  }

  MonsterSettings& Monster(const std::string& path) {
    auto m = std::make_unique<MonsterSettings>();
    m->Name = path;
    m->Settings = StatsFor(path);
    settings.push_back(std::move(m));
    return *settings.back();
  }
  WaveUnitData Entry(UnitType kind, const MonsterSettings& m, int minNumber, float chance = 1.f) {
    WaveUnitData e;
    e.UnitType = kind;
    e.UnitData = &m;
    e.min_number = minNumber;
    e.spawn_chance = chance;
    return e;
  }
  void SetStat(std::string_view key, int value) { local->SetStat(StatKey(key), value); }
  // `raised` monsters' own spawns of `m` at `at` in the wave before, then the next wave entered and
  // made ready for `group`, set to fire `firing` of `m`.
  void NextWaveAfterSpawns(const MonsterSettings& m, int raised, Vec2 at, int firing, WaveGroupData& group) {
    for (int i = 0; i < raised; ++i) RunEvents::RaiseSpawnEnemy(&m.Settings, at);
    spawner->CleanUpRoom();
    spawner->ClearCache();
    spawner->EnterWave(WaveData{});
    group = WaveGroupData{};
    group.repeating = 0;
    group.wave_units_data = {Entry(UnitType::ENEMY, m, firing)};
    spawner->PrefillPools({&group}, 20.f);
  }

  std::vector<Unit*> made;
  std::vector<std::unique_ptr<MonsterSettings>> settings;
  static inline const char kSpawned = 0;
};

TEST_F(SpawnerTest, CountOfAnEntry) {
  struct Case {
    const char* what;
    UnitType kind;
    int numberOfEnemies, trees;
    bool live;
    int minNumber;
    std::deque<float> trials;
    size_t queued;
  };
  const std::vector<Case> cases = {
      {"no stat", UnitType::ENEMY, 0, 0, false, 4, {}, 4},
      {"+50: four trials at 0.5, two pass", UnitType::ENEMY, 50, 0, false, 4, {0.1f, 0.9f, 0.2f, 0.8f}, 6},
      {"+50: none pass", UnitType::ENEMY, 50, 0, false, 4, {0.9f, 0.9f, 0.9f, 0.9f}, 4},
      {"+150: six trials that all pass", UnitType::ENEMY, 150, 0, false, 4, {}, 10},
      {"-50: every trial removes, at least one stays", UnitType::ENEMY, -50, 0, false, 4, {0.1f, 0.1f, 0.1f, 0.1f}, 1},
      {"-50: one trial removes", UnitType::ENEMY, -50, 0, false, 4, {0.9f, 0.1f, 0.9f, 0.9f}, 3},
      {"-50 on a single unit: no trial", UnitType::ENEMY, -50, 0, false, 1, {0.f}, 1},
      {"trees add to a neutral entry", UnitType::NEUTRAL, 50, 2, false, 1, {}, 3},
      {"trees in Live mode: max(5, trees) x 3", UnitType::NEUTRAL, 0, 2, true, 1, {}, 16},
      {"bosses take neither", UnitType::BOSS, 150, 2, false, 2, {}, 2},
  };
  MonsterSettings& m = Monster("Prefabs/Monsters/A");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    spawner->CleanUpRoom();
    SetStat("number_of_enemies", c.numberOfEnemies);
    SetStat("trees", c.trees);
    MatchSettings::mode = c.live ? GameMode::Live : GameMode::Single;
    random.values = c.trials;  // then 0.5: every unit passes its chance and lands in view
    WaveGroupData group;
    group.wave_units_data = {Entry(c.kind, m, c.minNumber)};
    spawner->OnGroupSpawnTimingReached(group, false);
    EXPECT_EQ(spawner->PendingCount(), c.queued);
  }
}

TEST_F(SpawnerTest, SpawnChanceSkipsUnitsDrawnAboveIt) {
  MonsterSettings& m = Monster("Prefabs/Monsters/A");
  struct Case {
    float chance;
    std::deque<float> draws;  // per unit: the chance draw, then the two of its position
    size_t queued;
  };
  for (const Case& c : {Case{1.f, {1.f, 0.5f, 0.5f, 0.99f, 0.5f, 0.5f}, 2}, Case{0.f, {0.f, 0.5f, 0.5f, 0.3f}, 1},
                        Case{0.f, {0.01f, 0.01f}, 0}}) {
    SCOPED_TRACE(c.chance);
    spawner->CleanUpRoom();
    random.values = c.draws;
    WaveGroupData group;
    group.wave_units_data = {Entry(UnitType::ENEMY, m, 2, c.chance)};
    spawner->OnGroupSpawnTimingReached(group, false);
    EXPECT_EQ(spawner->PendingCount(), c.queued);
  }
}

TEST_F(SpawnerTest, LiveEnemyCapKillsDistinctLivingEnemiesOnce) {
  struct Case {
    const char* what;
    int listed, dying, cap, removed;
  };
  std::vector<std::unique_ptr<DeathCounter>> kept;  // the clean-up of a case kills the last case's units
  for (const Case& c : {Case{"40 over 30", 40, 0, 30, 10}, Case{"dying ones are not live", 40, 5, 30, 5},
                        Case{"15 dying leave 25 live", 40, 15, 30, 0}, Case{"under the cap", 20, 0, 30, 0}}) {
    SCOPED_TRACE(c.what);
    spawner->CleanUpRoom();
    spawner->ClearCache();
    const UnitStats& s = StatsFor("Prefabs/Monsters/A");
    std::vector<MonsterController*> enemies;
    std::vector<DeathCounter*> counters;
    for (int i = 0; i < c.listed; ++i) {
      MonsterController* m = Spawn(UnitType::ENEMY, s, {static_cast<float>(i), 0.f});
      ASSERT_NE(m, nullptr);
      kept.push_back(std::make_unique<DeathCounter>());
      counters.push_back(kept.back().get());
      m->AddUnitDead(counters.back()->Listener());
      enemies.push_back(m);
    }
    // Dying: dead, still listed until their death ends.
    for (int i = 0; i < c.dying; ++i) {
      enemies[static_cast<size_t>(i)]->IsDead = true;
      enemies[static_cast<size_t>(i)]->CanDropLoot = true;
    }
    MonsterController* boss = Spawn(UnitType::BOSS, StatsFor("Prefabs/Monsters/B"));
    difficulty->CurMaxEnemies = c.cap;
    spawner->EnemiesRemovedForPerf = 0;
    random.ints.clear();  // every pick takes the first candidate left: distinct only by design

    spawner->OnGroupSpawnTimingReached(WaveGroupData{}, false);

    EXPECT_EQ(spawner->EnemiesRemovedForPerf, c.removed);
    int died = 0, lootless = 0;
    for (size_t i = 0; i < enemies.size(); ++i) {
      EXPECT_LE(counters[i]->calls, 1);
      died += counters[i]->calls;
      if (i >= static_cast<size_t>(c.dying) && !enemies[i]->CanDropLoot) ++lootless;
    }
    EXPECT_EQ(died, c.removed);
    EXPECT_EQ(lootless, c.removed);
    EXPECT_FALSE(boss->IsDead);
  }
}

TEST_F(SpawnerTest, TheRunsOwnEnemyCapWinsAndTheCardKeepsItsOwn) {
  // The endless waves raise or lower the run's cap; the database's difficulty card keeps 100.
  local->SetDifficulty(difficulty);
  ASSERT_EQ(PlayerRunData::CurMaxEnemies, 100);
  PlayerRunData::CurMaxEnemies = 30;
  const UnitStats& s = StatsFor("Prefabs/Monsters/A");
  for (int i = 0; i < 40; ++i) ASSERT_NE(Spawn(UnitType::ENEMY, s, {static_cast<float>(i), 0.f}), nullptr);
  spawner->EnemiesRemovedForPerf = 0;
  spawner->OnGroupSpawnTimingReached(WaveGroupData{}, false);
  EXPECT_EQ(spawner->EnemiesRemovedForPerf, 10);
  EXPECT_EQ(difficulty->CurMaxEnemies, 100);
}

TEST_F(SpawnerTest, StructureCapKillsTheSurplusOnce) {
  struct Case {
    int listed, killed;
  };
  for (const Case& c : {Case{50, 0}, Case{51, 1}, Case{60, 10}}) {
    SCOPED_TRACE(c.listed);
    spawner->CleanUpRoom();
    std::vector<Structure*> structures;
    for (int i = 0; i < c.listed; ++i) {
      engine::GameObject& o = engine::GameObject::Create("Structure");
      Structure& s = o.AddComponent<Structure>();
      s.Init();
      spawner->StructuresList().emplace_back(&s);
      structures.push_back(&s);
    }
    spawner->AddEntityToSpawn(UnitType::STRUCTURE, {}, std::monostate{});
    for (int i = 0; i < 3; ++i) spawner->OnFixedUpdate();  // its marker starts
    int dead = 0;
    for (Structure* s : structures) dead += s->IsDead ? 1 : 0;
    EXPECT_EQ(dead, c.killed);
    EXPECT_EQ(static_cast<int>(spawner->StructuresList().size()), std::min(c.listed, 50));
  }
}

TEST_F(SpawnerTest, QueuedSpawnsStartOneMarkerEveryThirdFixedStep) {
  for (int i = 0; i < 12; ++i) spawner->AddEntityToSpawn(UnitType::NEUTRAL, {0.f, static_cast<float>(i)}, std::monostate{});
  std::vector<size_t> shown;
  for (int step = 1; step <= 42; ++step) {
    spawner->OnFixedUpdate();
    shown.push_back(spawner->ActiveBirths().size());
  }
  for (int step = 1; step <= 42; ++step) {
    SCOPED_TRACE(step);
    EXPECT_EQ(shown[static_cast<size_t>(step - 1)], static_cast<size_t>(std::min(12, step / 3)));
  }
  // With nothing queued the counter still comes back to 0 every third step.
  std::vector<int> counter;
  for (int step = 0; step < 6; ++step) {
    spawner->OnFixedUpdate();
    counter.push_back(spawner->FixedStepCounter);
  }
  EXPECT_EQ(counter, (std::vector<int>{1, 2, 0, 1, 2, 0}));
}

TEST_F(SpawnerTest, MonstersRequestsStartTheirMarkersAtOnce) {
  const UnitStats& s = StatsFor("Prefabs/Monsters/A");
  RunEvents::RaiseSpawnEnemy(&s, {10.f, 0.f});
  RunEvents::RaiseSpawnEnemy(&s, {20.f, 0.f});
  EXPECT_EQ(spawner->ActiveBirths().size(), 2u);
  EXPECT_EQ(spawner->PendingCount(), 0u);
  // Each marker runs out on its 61st frame and its enemy appears where it was asked for.
  for (int frame = 0; frame < 61; ++frame) spawner->OnUpdate();
  ASSERT_EQ(spawner->Enemies().size(), 2u);
  std::set<float> xs;
  for (const auto& e : spawner->Enemies()) xs.insert(e->transform().position().x);
  EXPECT_EQ(xs, (std::set<float>{10.f, 20.f}));
  EXPECT_EQ(spawner->FreeBirthCount(), 2);
}

TEST_F(SpawnerTest, OnTheLastWaveOneRandomBossEntrySpawnsUnlessDoubleBoss) {
  MonsterSettings& a = Monster("Prefabs/Monsters/A");
  MonsterSettings& b = Monster("Prefabs/Monsters/B");
  struct Case {
    const char* what;
    int wave, doubleBoss;
    size_t queued;
  };
  for (const Case& c : {Case{"last wave", 19, 0, 1}, Case{"last wave, double boss", 19, 1, 2}, Case{"earlier wave", 10, 0, 2}}) {
    SCOPED_TRACE(c.what);
    spawner->CleanUpRoom();
    PlayerRunData::WaveIndex = c.wave;
    SetStat("double_boss", c.doubleBoss);
    WaveGroupData group;
    group.is_boss = true;
    group.wave_units_data = {Entry(UnitType::BOSS, a, 1), Entry(UnitType::BOSS, b, 1)};
    random.ints = {1};  // the entry drawn on the last wave: the second
    spawner->OnGroupSpawnTimingReached(group, false);
    EXPECT_EQ(spawner->PendingCount(), c.queued);
    if (c.queued == 1) {
      for (int i = 0; i < 3; ++i) spawner->OnFixedUpdate();
      ASSERT_EQ(spawner->ActiveBirths().size(), 1u);
      EXPECT_EQ(spawner->ActiveBirths()[0]->Request->GetData<UnitStats>(), &b.Settings);
    }
  }
}

TEST_F(SpawnerTest, EveryKindIsPooledByItsTemplate) {
  const engine::Prefab* templateA[] = {UnitTemplates::Find("Prefabs/Monsters/A"), UnitTemplates::Find("Prefabs/Trees/A")};
  const engine::Prefab* templateB[] = {UnitTemplates::Find("Prefabs/Monsters/B"), UnitTemplates::Find("Prefabs/Trees/B")};
  struct Case {
    UnitType kind;
    int family;  // 0 monsters, 1 trees
  };
  for (const Case& c : {Case{UnitType::ENEMY, 0}, Case{UnitType::BOSS, 0}, Case{UnitType::NEUTRAL, 1}}) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    const std::string root = c.family == 0 ? "Prefabs/Monsters/" : "Prefabs/Trees/";
    const UnitStats& a = StatsFor(root + "A");
    const UnitStats& b = StatsFor(root + "B");
    made.clear();
    Unit* first = Spawn<Unit>(c.kind, a);
    ASSERT_NE(first, nullptr);
    first->Die(nullptr, {}, false);  // no death animation: back to its pool at once
    EXPECT_EQ(spawner->PooledCount(c.kind, templateA[c.family]), 1);
    // A request of another template never gets it.
    Unit* other = Spawn<Unit>(c.kind, b);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, first);
    EXPECT_EQ(other->gameObject().prefab(), templateB[c.family]);
    EXPECT_EQ(spawner->PooledCount(c.kind, templateA[c.family]), 1);
    // Its own template gets it back, alive, without a second spawn event.
    Unit* again = Spawn<Unit>(c.kind, a);
    EXPECT_EQ(again, first);
    EXPECT_FALSE(again->IsDead);
    EXPECT_EQ(made.size(), 2u);
    EXPECT_EQ(spawner->PooledCount(c.kind, templateA[c.family]), 0);
  }
}

TEST_F(SpawnerTest, UnitsMadeAheadOfTheWaveAreAsManyAsItsGroupsCanBringIn) {
  MonsterSettings& a = Monster("Prefabs/Monsters/A");
  MonsterSettings& tree = Monster("Prefabs/Trees/A");
  const engine::Prefab* templateA = UnitTemplates::Find("Prefabs/Monsters/A");
  struct Case {
    int repeating;
    int cap;
    int enemies;  // made ahead: firings × 2, at most the cap and one firing besides
  };
  for (const Case& c : {Case{0, 100, 2}, Case{2, 100, 6}, Case{2, 3, 5}}) {
    SCOPED_TRACE(c.repeating * 1000 + c.cap);
    spawner->ClearCache();
    PlayerRunData::CurMaxEnemies = c.cap;
    WaveGroupData enemies;
    enemies.repeating = c.repeating;
    enemies.wave_units_data = {Entry(UnitType::ENEMY, a, 2)};
    WaveGroupData trees;
    trees.repeating = 0;
    trees.wave_units_data = {Entry(UnitType::NEUTRAL, tree, 3)};
    WaveGroupData never;  // below the difficulty: it never fires
    never.min_difficulty = 5;
    never.wave_units_data = {Entry(UnitType::BOSS, a, 4)};
    made.clear();
    EXPECT_EQ(spawner->PrefillPools({&enemies, &trees, &never}, 20.f), c.enemies + 3);
    EXPECT_EQ(spawner->PooledCount(UnitType::ENEMY, templateA), c.enemies);
    EXPECT_EQ(spawner->PooledCount(UnitType::NEUTRAL, UnitTemplates::Find("Prefabs/Trees/A")), 3);
    EXPECT_EQ(spawner->PooledCount(UnitType::BOSS, templateA), 0);
    EXPECT_EQ(made.size(), static_cast<size_t>(c.enemies + 3));
    for (Unit* u : made) EXPECT_FALSE(u->gameObject().activeSelf());
    // A second call for the same wave makes only what is missing.
    EXPECT_EQ(spawner->PrefillPools({&enemies, &trees, &never}, 20.f), 0);
  }
}

// A wave's shooting monsters have their shots held before its fight, of a kind the run never fired:
// as many as all of that monster made ahead have in the air at once.
TEST_F(SpawnerTest, TheShotsOfAWavesShootingMonstersAreHeldBeforeItsFight) {
  ProjectileTemplates::Register("Shots/Spit", std::make_shared<engine::Prefab>("Spit", [](engine::GameObject& o) {
    o.AddComponent<engine::TriggerArea2D>().SetCircle(5.f);
    o.AddComponent<HitBox>();
    o.AddComponent<EnemyProjectile>();
  }));
  const engine::Prefab* spit = ProjectileTemplates::Find("Shots/Spit");
  // A shot a second, flying 2000 at 1000 a second and 2.5 s more off the screen: six in the air.
  MonsterTemplate("Prefabs/Monsters/Gunner", [spit](engine::GameObject& o) {
    ShootingAttackBehavior& part = o.AddComponent<ShootingAttackBehavior>();
    part.ProjectileScene = spit;
    part.CoolDown = 60.f;
    part.ProjectileSpeed = 1000;
  });
  MonsterSettings& gunner = Monster("Prefabs/Monsters/Gunner");
  WaveGroupData group;
  group.repeating = 0;
  group.wave_units_data = {Entry(UnitType::ENEMY, gunner, 2)};
  ASSERT_EQ(pool->HeldProjectileCount(spit), 0);
  ASSERT_EQ(spawner->PrefillPools({&group}, 20.f), 2);
  EXPECT_GE(pool->HeldProjectileCount(spit), 2 * 6);
  EXPECT_EQ(pool->IdleCount(spit), 0) << "held apart from the wave's own until first taken";
  ProjectileTemplates::Clear();
}

// Past the markers shown at once so far, more are made before the wave and held switched off
// outside it; once the wave's own run out, one joins the wave's markers and brings its monster in.
TEST_F(SpawnerTest, MarkersMadeAheadPastTheMostShownWaitOffAndBringTheirMonsterInWhenTaken) {
  const UnitStats& s = StatsFor("Prefabs/Monsters/A");
  struct Case {
    int shown;  // at once in the wave before
    int held;   // a quarter of the most shown so far, and four
  };
  float x = 0.f;
  for (const Case& c : {Case{0, 4}, Case{8, 6}, Case{40, 14}}) {
    SCOPED_TRACE(c.shown);
    for (int i = 0; i < c.shown; ++i) RunEvents::RaiseSpawnEnemy(&s, {x, 0.f});
    spawner->CleanUpRoom();
    spawner->ClearCache();
    spawner->EnterWave(WaveData{});
    spawner->PrefillPools({}, 20.f);
    ASSERT_EQ(spawner->FreeBirthCount(), c.shown);
    ASSERT_EQ(spawner->HeldBirthCount(), c.held);
    EXPECT_EQ(static_cast<size_t>(c.held), EntitySpawnerManager::HeldMarkersAhead(static_cast<size_t>(c.shown)));
    EXPECT_EQ(spawner->PrefillPools({}, 20.f), 0);
    EXPECT_EQ(spawner->HeldBirthCount(), c.held) << "a second call makes none";

    // The wave's own first, then one held.
    made.clear();
    for (int i = 0; i <= c.shown; ++i) RunEvents::RaiseSpawnEnemy(&s, {x + static_cast<float>(i), 0.f});
    ASSERT_EQ(spawner->ActiveBirths().size(), static_cast<size_t>(c.shown + 1));
    EXPECT_EQ(spawner->FreeBirthCount(), 0);
    EXPECT_EQ(spawner->HeldBirthCount(), c.held - 1);
    EntityBirth* taken = spawner->ActiveBirths().back().get();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->gameObject().scene(), spawner->BirthesSceneHandle) << "it sits with the wave's markers";
    EXPECT_TRUE(taken->gameObject().activeInHierarchy());
    for (int frame = 0; frame < 61; ++frame) spawner->OnUpdate();
    EXPECT_EQ(made.size(), static_cast<size_t>(c.shown + 1)) << "every marker brought its monster in";
    EXPECT_TRUE(std::any_of(made.begin(), made.end(), [&](Unit* u) {
      return u->transform().position().x == x + static_cast<float>(c.shown);
    })) << "where the held marker was shown";
    x += 1000.f;
  }
}

// Each marker shown holds a spawn request, so the markers made before a wave (its free ones and those
// held) are at least as many as the requests made before it: a burst that shows every request's
// marker at once makes none. A held marker listens to its area while it waits unwoken, and waking
// it adds no second listener.
TEST_F(SpawnerTest, MarkersMadeAheadCoverEveryRequestShownAtOnceAndHeldOnesListenBeforeTheyWake) {
  MonsterSettings& a = Monster("Prefabs/Monsters/A");
  const auto listeners = [](const EntityBirth& marker) {
    const auto* area = marker.GetComponent<engine::TriggerArea2D>();
    return area ? area->onTriggerEnter.Count() + area->onTriggerExit.Count() : size_t{0};
  };
  struct Case {
    int shown;   // at once in the wave before
    int firing;  // units of one firing of the wave's group, far more than a quarter of those shown
  };
  size_t placed = 0;
  const auto watch = engine::Event<Unit*, UnitType>::DelegateType::Lambda(this, &placed,
                                                                           [&placed](Unit*, UnitType) { ++placed; });
  spawner->OnUnitPlaced += watch;
  float x = 0.f;
  for (const Case& c : {Case{0, 30}, Case{8, 60}}) {
    SCOPED_TRACE(c.firing);
    WaveGroupData group;
    NextWaveAfterSpawns(a, c.shown, {x, 0.f}, c.firing, group);
    const size_t requests = spawner->RequestCount();
    const size_t markers = static_cast<size_t>(spawner->FreeBirthCount() + spawner->HeldBirthCount());
    ASSERT_GE(requests, static_cast<size_t>(c.firing));
    EXPECT_GE(markers, requests);

    std::vector<EntityBirth*> all;
    engine::SceneManager::FindObjectsOfType(all, true);
    int waiting = 0;
    for (const EntityBirth* marker : all) {
      if (marker->gameObject().activeSelf()) continue;
      ++waiting;
      EXPECT_EQ(listeners(*marker), 2u) << "a marker waits unwoken without listening to its area";
    }
    EXPECT_GE(waiting, spawner->HeldBirthCount());

    // Every request shown at once.
    placed = 0;
    for (size_t i = 0; i < requests; ++i) RunEvents::RaiseSpawnEnemy(&a.Settings, {x + static_cast<float>(i), 0.f});
    ASSERT_EQ(spawner->ActiveBirths().size(), requests);
    EXPECT_EQ(spawner->ActiveBirths().size() + static_cast<size_t>(spawner->FreeBirthCount() + spawner->HeldBirthCount()),
              markers)
        << "the burst made a marker";
    EXPECT_EQ(spawner->RequestCount(), requests);
    for (const auto& marker : spawner->ActiveBirths()) {
      ASSERT_TRUE(marker);
      EXPECT_TRUE(marker->gameObject().activeInHierarchy());
      EXPECT_EQ(listeners(*marker), 2u) << "waking it added a listener";
    }
    for (int frame = 0; frame < 61; ++frame) spawner->OnUpdate();
    EXPECT_EQ(placed, requests) << "every marker brought its monster in";
    x += 1000.f;
  }
  spawner->OnUnitPlaced.Remove(watch);
}

// Spawn requests are made before a wave for the most in use at once so far and one firing of every
// group besides; the wave's spawns take those, and each brings its monster in where it was asked
// for, as a request made on the spot does.
TEST_F(SpawnerTest, RequestsMadeAheadCoverTheMostInUseAndBringTheirMonstersInAsNewOnes) {
  MonsterSettings& a = Monster("Prefabs/Monsters/A");
  constexpr float kAsked = 1.0e5f;  // past the zone, where no drawn spawn point lies
  std::vector<Vec2> placed;
  const auto watch = engine::Event<Unit*, UnitType>::DelegateType::Lambda(
      this, &placed, [&placed](Unit* u, UnitType) { placed.push_back(u->transform().position()); });
  spawner->OnUnitPlaced += watch;
  struct Case {
    int inUse;   // monsters' own spawns in the wave before, all shown at once
    int firing;  // units of one firing of the wave's group
  };
  for (const Case& c : {Case{0, 3}, Case{5, 2}, Case{30, 4}}) {
    SCOPED_TRACE(c.inUse);
    WaveGroupData group;
    NextWaveAfterSpawns(a, c.inUse, {0.f, 0.f}, c.firing, group);
    const size_t ahead = spawner->RequestCount();
    EXPECT_GE(ahead, static_cast<size_t>(c.inUse + c.firing));
    EXPECT_EQ(spawner->FreeRequestCount(), ahead) << "all wait free";

    // As many in use again as the wave before, and the group firing: none is made.
    placed.clear();
    for (int i = 0; i < c.inUse; ++i) RunEvents::RaiseSpawnEnemy(&a.Settings, {kAsked + static_cast<float>(i), 0.f});
    spawner->OnGroupSpawnTimingReached(group, false);
    EXPECT_EQ(spawner->PendingCount(), static_cast<size_t>(c.firing));
    for (int step = 0; step < 3 * c.firing; ++step) spawner->OnFixedUpdate();
    EXPECT_EQ(spawner->RequestCount(), ahead) << "the wave made a request";
    for (int frame = 0; frame < 61; ++frame) spawner->OnUpdate();
    ASSERT_EQ(placed.size(), static_cast<size_t>(c.inUse + c.firing)) << "every request brought its monster in";
    std::set<float> xs;
    for (const Vec2& p : placed)
      if (p.x >= kAsked) xs.insert(p.x);
    EXPECT_EQ(xs.size(), static_cast<size_t>(c.inUse)) << "each where it was asked for";
    EXPECT_EQ(spawner->FreeRequestCount(), ahead) << "every one back among the free";
  }
  spawner->OnUnitPlaced.Remove(watch);
}

TEST_F(SpawnerTest, AUnitMadeAheadDrawsWhenItComesInAsOneMadeOnTheSpot) {
  MonsterSettings& a = Monster("Prefabs/Monsters/A");
  const UnitStats& onTheSpot = StatsFor("Prefabs/Monsters/B");
  WaveGroupData group;
  group.repeating = 0;
  group.wave_units_data = {Entry(UnitType::ENEMY, a, 2)};
  const engine::Random::State engineBefore = engine::Random::Global().state();
  const int drawsBefore = random.valueDraws;
  ASSERT_EQ(spawner->PrefillPools({&group}, 20.f), 2);
  // Making draws nothing, from the arena's source or the engine's.
  EXPECT_EQ(random.valueDraws, drawsBefore);
  const engine::Random::State engineAfter = engine::Random::Global().state();
  EXPECT_EQ(engineAfter.w, engineBefore.w);
  EXPECT_EQ(engineAfter.x, engineBefore.x);
  ASSERT_EQ(made.size(), 2u);
  const std::vector<Unit*> ahead = made;

  // The first one to come in draws its idle speed then, and only then; it is not made again.
  random.values = {0.25f};
  MonsterController* first = Spawn(UnitType::ENEMY, a.Settings);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, ahead[0]);
  EXPECT_TRUE(first->gameObject().activeSelf());
  EXPECT_EQ(made.size(), 2u);
  EXPECT_EQ(random.valueDraws, drawsBefore + 1);
  EXPECT_FLOAT_EQ(first->IdlePlaybackSpeed, 1.75f);
  // One made on the spot draws the same, once.
  random.values = {0.25f};
  MonsterController* fresh = Spawn(UnitType::ENEMY, onTheSpot);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(made.size(), 3u);
  EXPECT_EQ(random.valueDraws, drawsBefore + 2);
  EXPECT_FLOAT_EQ(fresh->IdlePlaybackSpeed, first->IdlePlaybackSpeed);

  // Back from its death it draws nothing more, and it comes in before the one still waiting.
  first->Die(nullptr, {}, false);
  EXPECT_EQ(spawner->PooledCount(UnitType::ENEMY, UnitTemplates::Find("Prefabs/Monsters/A")), 2);
  MonsterController* again = Spawn(UnitType::ENEMY, a.Settings);
  EXPECT_EQ(again, first);
  EXPECT_EQ(random.valueDraws, drawsBefore + 2);
  EXPECT_EQ(Spawn(UnitType::ENEMY, a.Settings), ahead[1]);
  EXPECT_EQ(random.valueDraws, drawsBefore + 3);
  EXPECT_EQ(made.size(), 3u);
}

TEST_F(SpawnerTest, OnlyTheListenersAUnitWasMadeWithFollowItIntoItsPool) {
  DeathCounter own, turret;
  spawner->OnEntitySpawn += engine::Event<Unit*, UnitType>::DelegateType::Lambda(
      &own, &kSpawned, [&own](Unit* u, UnitType) { u->AddUnitDead(own.Listener()); });
  const UnitStats& s = StatsFor("Prefabs/Monsters/A");
  MonsterController* m = Spawn(UnitType::ENEMY, s);
  m->AddUnitDead(turret.Listener());  // a turret that watched it; its listener stays on the unit
  m->Die(nullptr, {}, false);
  EXPECT_EQ(own.calls, 1);
  EXPECT_EQ(turret.calls, 1);
  MonsterController* reused = Spawn(UnitType::ENEMY, s);
  ASSERT_EQ(reused, m);
  reused->Die(nullptr, {}, false);
  EXPECT_EQ(own.calls, 2);
  EXPECT_EQ(turret.calls, 1);
}

TEST_F(SpawnerTest, RandomEnemyTakesOneDraw) {
  const UnitStats& s = StatsFor("Prefabs/Monsters/A");
  EXPECT_EQ(spawner->GetRandEnemy(static_cast<const Unit*>(nullptr)), nullptr);
  MonsterController* a = Spawn(UnitType::ENEMY, s);
  MonsterController* stranger = Spawn(UnitType::BOSS, s);  // bosses are not candidates
  EXPECT_EQ(spawner->GetRandEnemy(static_cast<const Unit*>(nullptr)), a);
  EXPECT_EQ(spawner->GetRandEnemy(stranger), nullptr);  // one enemy and an exclusion: none
  EXPECT_EQ(spawner->GetRandEnemy(&stranger->transform()), nullptr);
  MonsterController* b = Spawn(UnitType::ENEMY, s);
  // The draw lands on the excluded one's place first: the pick steps over it, with no second draw.
  for (Unit* excluded : {static_cast<Unit*>(a), static_cast<Unit*>(b)}) {
    for (int draw : {0, 1}) {
      random.ints = {draw, draw};
      Unit* picked = spawner->GetRandEnemy(excluded);
      EXPECT_NE(picked, excluded);
      EXPECT_NE(picked, nullptr);
      EXPECT_EQ(random.ints.size(), 1u);
    }
  }
  engine::Transform* t = spawner->GetRandEnemy(&a->transform());
  EXPECT_EQ(t, &b->transform());
}

TEST_F(SpawnerTest, SpawnPointsOutOfViewAreDrawnAFixedNumberOfTimes) {
  MonsterSettings& m = Monster("Prefabs/Monsters/A");
  camera->transform().SetPosition({1e6f, 0.f});  // sees nothing of the arena
  WaveGroupData group;
  group.wave_units_data = {Entry(UnitType::ENEMY, m, 1)};
  random.valueDraws = 0;
  spawner->OnGroupSpawnTimingReached(group, false);
  EXPECT_EQ(spawner->PendingCount(), 1u);
  // The chance draw, then two draws for each of the bounded tries.
  EXPECT_EQ(random.valueDraws, 1 + 2 * EntitySpawnerManager::kVisibleDraws);
  camera->transform().SetPosition({0.f, 0.f});
  EXPECT_TRUE(spawner->IsVisibleToCamera({0.f, -500.f}));
  EXPECT_FALSE(spawner->IsVisibleToCamera({5000.f, 0.f}));
}

TEST_F(SpawnerTest, CleanUpKillsEachLivingUnitOnceAndDropsWhatWasWaiting) {
  const UnitStats& e = StatsFor("Prefabs/Monsters/A");
  const UnitStats& t = StatsFor("Prefabs/Trees/A");
  std::vector<Unit*> units = {Spawn<Unit>(UnitType::ENEMY, e), Spawn<Unit>(UnitType::ENEMY, e),
                              Spawn<Unit>(UnitType::ENEMY, e), Spawn<Unit>(UnitType::BOSS, e),
                              Spawn<Unit>(UnitType::NEUTRAL, t), Spawn<Unit>(UnitType::NEUTRAL, t)};
  std::vector<std::unique_ptr<DeathCounter>> counters;
  for (Unit* u : units) {
    counters.push_back(std::make_unique<DeathCounter>());
    u->AddUnitDead(counters.back()->Listener());
  }
  units[0]->IsDead = true;  // dying already
  const UnitStats& s = StatsFor("Prefabs/Monsters/B");
  RunEvents::RaiseSpawnEnemy(&s, {});
  spawner->AddEntityToSpawn(UnitType::ENEMY, {}, &s);
  spawner->AddEntityToSpawn(UnitType::ENEMY, {}, &s);
  for (int i = 0; i < 3; ++i) spawner->OnFixedUpdate();
  spawner->StartStructureTimer();
  ASSERT_EQ(spawner->ActiveBirths().size(), 2u);
  ASSERT_EQ(spawner->PendingCount(), 1u);
  spawner->EnemiesRemovedForPerf = 4;
  made.clear();

  EXPECT_EQ(spawner->CleanUpRoom(), 5);

  for (size_t i = 0; i < counters.size(); ++i) EXPECT_EQ(counters[i]->calls, i == 0 ? 0 : 1);
  EXPECT_TRUE(spawner->Enemies().empty());
  EXPECT_TRUE(spawner->Bosses().empty());
  EXPECT_TRUE(spawner->Neutrals().empty());
  EXPECT_TRUE(spawner->ActiveBirths().empty());
  EXPECT_EQ(spawner->FreeBirthCount(), 2);
  EXPECT_EQ(spawner->PendingCount(), 0u);
  EXPECT_EQ(spawner->EnemiesRemovedForPerf, 0);
  EXPECT_FALSE(spawner->StructureTimerRunning());
  // The stopped markers never hand their requests back.
  for (int frame = 0; frame < 120; ++frame) spawner->OnUpdate();
  EXPECT_TRUE(made.empty());
  EXPECT_TRUE(spawner->Enemies().empty());
  // The dead went back to their pools; the pools are gone after ClearCache.
  EXPECT_EQ(spawner->PooledCount(UnitType::ENEMY, UnitTemplates::Find("Prefabs/Monsters/A")), 2);
  spawner->ClearCache();
  EXPECT_EQ(spawner->PooledCount(UnitType::ENEMY, UnitTemplates::Find("Prefabs/Monsters/A")), 0);
  EXPECT_EQ(spawner->FreeBirthCount(), 0);
}

TEST_F(SpawnerTest, StructureEffectsPlaceTheirStructuresAtTheFirstTickAndEveryPeriod) {
  // The wave timer's elapsed seconds, set by the test.
  const auto clockAt = [this](float seconds) { manager->clock = ArenaHost::WaveClock{static_cast<int>(seconds), 0.f}; };
  const Effect* periodic = Live(rundata::Def(EffectKind::StructureEffect, "", 2, {{"SpawnCooldown", 5}}));
  const Effect* once = Live(rundata::Def(EffectKind::StructureEffect, "", 1, {{"SpawnCooldown", -1}}));
  for (const Effect* e : {periodic, once}) e->Apply(*local, {local->NewEffectOwner(), 0});
  spawner->EnterWave(WaveData{});
  spawner->StartStructureTimer();
  SetFrameTime(1.f);
  struct Tick {
    float t;
    size_t queued;  // in all, after the tick
  };
  // The first tick places both effects' structures, whatever the time; then only the periodic
  // one, at multiples of its period.
  for (const Tick& tick : {Tick{3.f, 3}, Tick{4.f, 3}, Tick{5.f, 5}, Tick{6.f, 5}, Tick{10.f, 7}}) {
    SCOPED_TRACE(tick.t);
    clockAt(tick.t);
    spawner->OnUpdate();
    EXPECT_EQ(spawner->PendingCount(), tick.queued);
  }
  // A new wave places them all again at its first tick.
  spawner->CleanUpRoom();
  spawner->EnterWave(WaveData{});
  spawner->StartStructureTimer();
  clockAt(7.f);
  spawner->OnUpdate();
  EXPECT_EQ(spawner->PendingCount(), 3u);
}

TEST_F(SpawnerTest, EachMonsterIsUpdatedOnceAFrame) {
  // A dispatcher in the scene drives the spawner; the monsters are the spawner's alone to drive.
  engine::GameObject::Create("Updates").AddComponent<UpdateManager>();
  spawner->SetEnabled(false);
  spawner->SetEnabled(true);
  MonsterTemplate<CountingMonster>("Prefabs/Monsters/Counting");
  auto* m = Spawn<CountingMonster>(UnitType::ENEMY, StatsFor("Prefabs/Monsters/Counting"));
  ASSERT_NE(m, nullptr);
  Frames(3);
  EXPECT_EQ(m->updates, 3);
}

}  // namespace
}  // namespace monsters
