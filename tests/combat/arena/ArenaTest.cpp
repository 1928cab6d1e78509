// A headless arena: a player carrying a gun and a spear against a scripted wave (two groups of
// monsters that walk up to it). The main loop drives everything: the dispatcher steps the spawner
// and the projectile pool, the spawner steps markers, monsters and the player's weapons, the
// trigger world delivers the hits. Every monster dies, each life once, and the run service's
// stand-in counts one kill and one drop per death.
#include <map>

#include "combat/arena/MeleeWeapon.h"
#include "combat/arena/MovementBehaviors.h"
#include "combat/arena/RangeWeapon.h"
#include "data/MonsterSettings.h"
#include "framework/UpdateManager.h"
#include "tests/combat/arena/MonsterFixture.h"

namespace monsters {
namespace {

using engine::Vec2;

constexpr int kPlayerRangeLayer = 10;
constexpr int kMarkerLayer = 11;

// A monster that counts its lives.
class CountedMonster : public MonsterController {
  DECLARE_BEHAVIOUR(CountedMonster)

 public:
  int lives = 0;
  void Init() override {
    ++lives;
    MonsterController::Init();
  }
};

// The player's character: the spawner steps it, and it steps its weapons.
class ArenaPlayer : public PlayerBody {
  DECLARE_BEHAVIOUR(ArenaPlayer)

 public:
  void OnUpdate() override {
    for (WeaponBase* w : CurrentWeapons) w->OnUpdate();
  }
  void OnFixUpdate() override {
    for (WeaponBase* w : CurrentWeapons) w->OnFixedUpdate();
  }
};

class ArenaTest : public MonsterTest {
 protected:
  void SetUp() override {
    MonsterTest::SetUp();
    seeded.Seed(2024);
    ArenaRandom::SetSource(&seededSource);
    engine::CollisionLayers& layers = engine::PhysicsSystem2D::world().layers();
    layers.SetCollidesWithAll(kPlayerRangeLayer, false);
    layers.SetCollides(kPlayerRangeLayer, kMonsterHurtLayer, true);
    layers.SetCollidesWithAll(kMarkerLayer, false);
    layers.SetCollides(kMarkerLayer, kMonsterHurtLayer, true);

    // The dispatcher drives the spawner and the pool from the main loop.
    engine::GameObject::Create("Updates").AddComponent<UpdateManager>();
    for (BehaviourBase* b : {static_cast<BehaviourBase*>(spawner), static_cast<BehaviourBase*>(pool)}) {
      b->SetEnabled(false);
      b->SetEnabled(true);
    }
    marker = std::make_unique<engine::Prefab>("Marker", [](engine::GameObject& o) {
      o.SetLayer(kMarkerLayer);
      o.AddComponent<engine::TriggerArea2D>().SetCircle(30.f);
      o.AddComponent<EntityBirth>();
    });
    spawner->EntityBirthPrefabe = marker.get();
  }
  void TearDown() override {
    ArenaRandom::SetSource(nullptr);
    MonsterTest::TearDown();
  }
  engine::Random seeded{1};
  EngineRandomSource seededSource{seeded};
  std::unique_ptr<engine::Prefab> marker;
};

TEST_F(ArenaTest, TwoWeaponsClearAScriptedWaveCountingEachKillAndDropOnce) {
  engine::GameObject& body = engine::GameObject::Create("Player");
  ArenaPlayer& player = body.AddComponent<ArenaPlayer>();
  player.Info = PlayerRoster::players[0].get();
  player.Info->Controller = &player;
  player.RunOwner = local;
  manager->PlayerReferences.transform = &player.transform();
  RangeWeapon& gun = MakeWeapon<RangeWeapon>(&player, Card(31000, {{"damage", 5}, {"maxRange", 600}, {"coolDown", 10}}));
  MeleeWeapon& spear = MakeWeapon<MeleeWeapon>(&player, Card(31001, {{"damage", 5}, {"maxRange", 200}, {"coolDown", 12}},
                                                              AttackType::THRUST));
  player.CurrentWeapons = {&gun, &spear};
  for (WeaponBase* w : player.CurrentWeapons) {
    w->InitWeaponStats(&player, true);
    w->RangeLayer = kPlayerRangeLayer;
  }

  MonsterTemplate<CountedMonster>("Prefabs/Monsters/Walker", [](engine::GameObject& o) {
    o.AddComponent<FollowPlayerMovementBehavior>();
  });
  MonsterSettings walker;
  walker.Name = "Walker";
  walker.Settings = StatsFor("Prefabs/Monsters/Walker", 10, 150);

  // The run service's stand-in: a death listener on every new enemy counts kills and drops.
  std::map<Unit*, int> deaths;
  int kills = 0, drops = 0;
  spawner->OnEntitySpawn += engine::Event<Unit*, UnitType>::DelegateType::Lambda(this, &deaths, [&](Unit* u, UnitType kind) {
    if (kind != UnitType::ENEMY && kind != UnitType::BOSS) return;
    u->AddUnitDead(Unit::UnitDeadListener::Lambda(&deaths, u, [&](Unit* dead, Unit*) {
      ++deaths[dead];
      ++kills;
      if (dead->CanDropLoot) ++drops;
    }));
  });

  WaveUnitData entry;
  entry.UnitType = UnitType::ENEMY;
  entry.UnitData = &walker;
  entry.min_number = 6;
  WaveGroupData group;
  group.wave_units_data = {entry};
  WaveData wave;
  wave.GroupsData = {group, group};
  spawner->EnterWave(wave);
  spawner->StartStructureTimer();

  int requested = 0;
  for (int frame = 0; frame < 60 * 40; ++frame) {
    if (frame == 0 || frame == 60 * 4) {
      spawner->OnGroupSpawnTimingReached(spawner->CurrentWave.GroupsData[frame == 0 ? 0 : 1], false);
      requested += 6;
    }
    engine::MainLoop::RunFrame(1.0 / 60.0);
    if (frame > 60 * 4 && kills == requested) break;
  }

  EXPECT_EQ(kills, 12);
  EXPECT_EQ(drops, 12);
  EXPECT_FALSE(spawner->CheckHaveEnemyLive());
  EXPECT_TRUE(spawner->Enemies().empty());
  EXPECT_EQ(spawner->PendingCount(), 0u);
  EXPECT_TRUE(spawner->ActiveBirths().empty());
  int lives = 0;
  for (const auto& [unit, died] : deaths) {
    auto* monster = static_cast<CountedMonster*>(unit);
    EXPECT_EQ(died, monster->lives) << "each life ends once";
    lives += monster->lives;
  }
  EXPECT_EQ(lives, 12);
  EXPECT_GT(gun.AttackTimes, 0);
  EXPECT_GT(spear.AttackTimes, 0);
  EXPECT_EQ(spawner->CleanUpRoom(), 0);
}

}  // namespace
}  // namespace monsters
