// Monster kinds and trees: the pursuer's speed boosts, the buffer's aura, the healer, the spawner's
// burst (once), the fly's shot back, the egg, and trees falling by hits.
#include "combat/arena/ChargingAttackBehavior.h"
#include "combat/arena/MonsterKinds.h"
#include "combat/arena/Neutral.h"
#include "combat/arena/OnTriggerEvent.h"
#include "combat/arena/ShootingAttackBehavior.h"
#include "combat/arena/SpawningAttackBehavior.h"
#include "data/MonsterSettings.h"
#include "framework/StartupHooks.h"
#include "tests/combat/arena/MonsterFixture.h"

namespace monsters {
namespace {

using engine::Vec2;

// Monsters are made through the real spawner, but their hooks are then called by hand: OnUpdate,
// OnHurt, OnFixUpdate, Die and the aura's enter and exit delegates. Results therefore depend on
// the calls in the test body and not on physics contacts.
class KindsTest : public MonsterTest {
 protected:
  void TearDown() override {
    // The hook is static and the tree test stores a lambda there that refers to a local counter,
    // so it has to be emptied before the next test can report a fall.
    StartupHooks::ReportMission = nullptr;
    MonsterTest::TearDown();
  }
  // The counter in the path gives every call its own template and stats, so two monsters of one
  // class can differ in health or extra behaviours. The extra callback runs after the controller
  // and both contact areas were added, which lets it fetch the M component and set it up before
  // the spawner hands the unit over.
  template <typename M>
  M& Make(Vec2 at = {}, std::function<void(engine::GameObject&)> extra = {}, int health = 100) {
    const std::string path = "Prefabs/Kinds/K" + std::to_string(next++);
    MonsterTemplate<M>(path, std::move(extra));
    M* m = Spawn<M>(std::is_same_v<M, Neutral> ? UnitType::NEUTRAL : UnitType::ENEMY, StatsFor(path, health), at);
    EXPECT_NE(m, nullptr);
    return *m;
  }
  // An aura relay on a child of the monster.
  static void Aura(engine::GameObject& o) {
    // The relay sits on layer 3, apart from the zone, hit and hurt layers. The tests fire its
    // delegates directly, so the radius of 200 does not decide who enters.
    engine::GameObject& aura = engine::GameObject::Create("Aura", &o.transform());
    aura.SetLayer(kZoneLayer + 1);
    aura.AddComponent<engine::TriggerArea2D>().SetCircle(200.f);
    aura.AddComponent<OnTriggerEvent>();
  }
  // The hurt area of a monster, as the aura sees it.
  static engine::TriggerArea2D* HurtAreaOf(Unit& u) { return u.UnitHurtBox->collider(); }
  // Sets the frame length and runs one update, but leaves the absolute game time where it was. It
  // suits timers that count down by deltaTime; something that compares Time's running clock would
  // see no progress.
  void Tick(float seconds, Unit& u) {
    SetFrameTime(seconds);
    u.OnUpdate();
  }
  int next = 0;
};

TEST_F(KindsTest, PursuerGainsSpeedEverySecondUntilItTouchesSomething) {
  Pursuer& p = Make<Pursuer>();
  int boosts = 0;
  RunEvents::MonsterBoosted += RunEvents::MonsterEvent::DelegateType::Lambda(this, &boosts, [&](Unit*) { ++boosts; });
  // Twelve updates of one second against a cap of ten: the bonus stops at 10 x 45 = 450 and the
  // last two updates raise no event, so the listener counts 10 as well.
  for (int i = 0; i < 12; ++i) Tick(1.f, p);
  EXPECT_EQ(p.BonusSpeed, 450);  // 10 boosts of 45 at the most
  EXPECT_EQ(boosts, 10);
  // A touch resets both the bonus and the count, even when nothing is passed as the thing hit. The
  // count matters: if it stayed at 10, the next second could not add the 45 expected below.
  p.BodyHitBox->HitSomething(nullptr);
  EXPECT_EQ(p.BonusSpeed, 0);
  EXPECT_EQ(p.BoostCount, 0.f);
  Tick(1.f, p);
  EXPECT_EQ(p.BonusSpeed, 45);
  p.Die(nullptr, {}, false);
  EXPECT_FALSE(p.BoostTimerRunning());
}

TEST_F(KindsTest, BufferBoostsOneLivingUnboostedNeighbourEveryFourSeconds) {
  ENEMY::Buffer& buffer = Make<ENEMY::Buffer>({0.f, 0.f}, Aura);
  MonsterController& a = Make<MonsterController>({50.f, 0.f});
  const int health = a.MaxStats.health;
  // Nobody listed: it still waits 4 s before it looks again.
  Tick(0.25f, buffer);
  // The short update finds an empty list and still starts the full wait. The next update of
  // exactly 4 s uses it up, so the boost comes in one step.
  EXPECT_FLOAT_EQ(buffer.BoostTimer, 4.f);
  buffer.OnTriggerEvent->OnTriggerEnter(HurtAreaOf(a));
  ASSERT_EQ(buffer.InAura.size(), 1u);
  int boosts = 0;
  RunEvents::MonsterBoosted += RunEvents::MonsterEvent::DelegateType::Lambda(this, &boosts, [&](Unit*) { ++boosts; });
  Tick(4.f, buffer);
  EXPECT_TRUE(a.IsBoosted);
  EXPECT_EQ(a.CurrentStats.health, health * 2);  // the factor 1 + 1.5 made a whole number, halves to even
  EXPECT_EQ(boosts, 2);                          // the target, then the buffer
  Tick(4.f, buffer);
  EXPECT_EQ(boosts, 2);  // already boosted: skipped
  // Leaving must remove the entry, or the buffer would go on considering a monster outside its
  // reach. The neighbour then enters again so that the list is not empty when the death has to
  // clear it.
  buffer.OnTriggerEvent->OnTriggerExit(HurtAreaOf(a));
  EXPECT_TRUE(buffer.InAura.empty());
  buffer.OnTriggerEvent->OnTriggerEnter(HurtAreaOf(a));
  buffer.Die(nullptr, {}, false);
  EXPECT_TRUE(buffer.InAura.empty());
  // With its collider off, the dead buffer's aura gets no further contacts that could refill the
  // list.
  EXPECT_FALSE(buffer.OnTriggerEvent->Collider2D()->enabled());
}

TEST_F(KindsTest, TheAuraListsMonstersByTheirAreasAndNoOtherUnit) {
  ENEMY::Buffer& buffer = Make<ENEMY::Buffer>({0.f, 0.f}, Aura);
  MonsterController& a = Make<MonsterController>({50.f, 0.f});
  Neutral& tree = Make<Neutral>({60.f, 0.f});
  // The tree's area names its unit as its owner, and that unit is no monster.
  ASSERT_EQ(HurtAreaOf(tree)->owner<Unit>(), &tree);
  buffer.OnTriggerEvent->OnTriggerEnter(HurtAreaOf(tree));
  EXPECT_TRUE(buffer.InAura.empty());
  // An area given to the monster after it was made names no owner: the monster is found above it.
  engine::GameObject& late = engine::GameObject::Create("Late", &a.transform());
  engine::TriggerArea2D& area = late.AddComponent<engine::TriggerArea2D>();
  area.SetCircle(10.f);
  ASSERT_EQ(area.owner<Unit>(), nullptr);
  buffer.OnTriggerEvent->OnTriggerEnter(&area);
  // This is a second area of a monster that is already listed. The size stays 1, so entries go by
  // monster and not by area; a duplicate would show up here as 2.
  buffer.OnTriggerEvent->OnTriggerEnter(HurtAreaOf(a));
  ASSERT_EQ(buffer.InAura.size(), 1u);
  EXPECT_EQ(buffer.InAura.front().get(), &a);
}

// The aura keeps room, from the buffer's making, for as many monsters as the wave may have alive.
TEST_F(KindsTest, TheAuraHoldsTheWholeLiveCapWithoutGrowing) {
  struct Case {
    int cap;
    size_t room;
  };
  // The cap is static run data shared with other tests, so the value found here is put back at the
  // end.
  const int kept = PlayerRunData::CurMaxEnemies;
  for (const Case c : {Case{-1, ENEMY::Buffer::kAuraRoom}, Case{10, ENEMY::Buffer::kAuraRoom}, Case{80, 80}}) {
    SCOPED_TRACE(testing::Message() << "cap " << c.cap);
    // Has to be set before the buffer is made, because the list takes its room at that moment. A
    // later change of the cap would not show in the capacity read below.
    PlayerRunData::CurMaxEnemies = c.cap;
    ENEMY::Buffer& buffer = Make<ENEMY::Buffer>({0.f, 0.f}, Aura);
    const size_t room = buffer.InAura.capacity();
    if (c.cap != -1) {
      EXPECT_GE(room, c.room);
    }
    // A cap of 10 or 80 brings that many monsters. The cap of -1 gives no usable number, so the
    // crowd is then kAuraRoom.
    const int crowd = c.cap > 0 ? c.cap : static_cast<int>(ENEMY::Buffer::kAuraRoom);
    for (int i = 0; i < crowd; ++i)
      buffer.OnTriggerEvent->OnTriggerEnter(HurtAreaOf(Make<MonsterController>({10.f + static_cast<float>(i), 0.f})));
    EXPECT_EQ(buffer.InAura.size(), static_cast<size_t>(crowd));
    // An unchanged capacity after the last entry shows that the list did not have to reallocate
    // while monsters entered.
    EXPECT_EQ(buffer.InAura.capacity(), room);
  }
  PlayerRunData::CurMaxEnemies = kept;
}

TEST_F(KindsTest, HealerHealsAnEnteringMonsterUpToItsMaximum) {
  // The amount healed depends on the wave, so the index is fixed here: 100 + 10 x 2 = 120.
  PlayerRunData::WaveIndex = 2;
  HealerEnemy& healer = Make<HealerEnemy>({0.f, 0.f}, Aura);
  MonsterController& a = Make<MonsterController>({50.f, 0.f}, {}, 1000);
  struct Case {
    int health, after;
  };
  // The maximum is read from the unit instead of taken as the 1000 asked for, so the cases near
  // the limit hold whatever the spawner makes of the stats.
  const int max = a.MaxStats.health;
  // 100 + 10 x wave index 2 = 120 at most, never past the maximum; nothing at full health.
  for (const Case& c : {Case{500, 620}, Case{max - 50, max}, Case{max, max}}) {
    SCOPED_TRACE(c.health);
    a.CurrentStats.health = c.health;
    healer.OnTriggerEvent->OnTriggerEnter(HurtAreaOf(a));
    EXPECT_EQ(a.CurrentStats.health, c.after);
  }
  healer.Die(nullptr, {}, false);
  a.CurrentStats.health = 10;
  // Death may leave the delegate unbound, and then there is nothing to call. If it is still bound,
  // the call must heal nothing: a working heal would lift 10 to 130.
  if (healer.OnTriggerEvent->OnTriggerEnter) healer.OnTriggerEvent->OnTriggerEnter(HurtAreaOf(a));
  EXPECT_EQ(a.CurrentStats.health, 10);
}

TEST_F(KindsTest, SpawnerBurstsOnceWhenKilledAndNeverAtCleanUp) {
  MonsterSettings minion;
  minion.Name = "Minion";
  // The database keeps a bare pointer to this local, which is why the entry is popped before the
  // function ends. The enemy is looked up by the name set in the callback below.
  db->AllMonsters.push_back(&minion);
  std::vector<Vec2> asked;
  RunEvents::SpawnEnemyRequested += RunEvents::SpawnEnemyEvent::DelegateType::Lambda(
      this, &asked, [&](const UnitStats*, Vec2 at) { asked.push_back(at); });
  auto spawnerOf = [](engine::GameObject& o) { o.GetComponent<SpawnerEnemy>()->EnemyToSpawnName = "Minion"; };
  SpawnerEnemy& killed = Make<SpawnerEnemy>({300.f, 300.f}, spawnerOf);
  killed.Die(nullptr, {}, false);
  // The second death of the same unit must ask for nothing more: one burst is 3 requests, two
  // would be 6.
  killed.Die(nullptr, {}, false);
  ASSERT_EQ(asked.size(), 3u);
  for (Vec2 a : asked) EXPECT_LE(Vec2::Distance(a, {300.f, 300.f}), 100.f + 1e-3f);
  SpawnerEnemy& cleared = Make<SpawnerEnemy>({0.f, 0.f}, spawnerOf);
  (void)cleared;
  // This spawner is still alive when the room is cleared, so its end comes from the clean-up and
  // not from a kill. The total stays at the 3 requests of the first unit.
  spawner->CleanUpRoom();
  EXPECT_EQ(asked.size(), 3u);
  db->AllMonsters.pop_back();
}

TEST_F(KindsTest, FlyShootsBackByItsChance) {
  struct Case {
    float chance;
    int shots;
  };
  for (const Case& c : {Case{0.f, 0}, Case{1.f, 5}}) {
    SCOPED_TRACE(c.chance);
    pool->ClearCache();
    Fly& fly = Make<Fly>({0.f, 100.f}, [](engine::GameObject& o) { o.AddComponent<ShootingAttackBehavior>(); });
    fly.ProjChance = c.chance;
    // The scripted draw of 0.99 separates the two cases: it is not below a chance of 0, so five
    // hurts give no shot, and it is below 1, so they give five.
    random.values = {0.99f, 0.99f, 0.99f, 0.99f, 0.99f};  // below 1, never below 0
    for (int i = 0; i < 5; ++i) fly.OnHurt();
    EXPECT_EQ(pool->ActiveCount(), c.shots);
    fly.Die(nullptr, {}, true);
  }
}

TEST_F(KindsTest, LampreyShootsEveryCooldownWhileItCharges) {
  LampreyEnemy& lamprey = Make<LampreyEnemy>({0.f, 100.f}, [](engine::GameObject& o) {
    o.AddComponent<ChargingAttackBehavior>();
    ShootingAttackBehavior& shot = o.AddComponent<ShootingAttackBehavior>();
    shot.CoolDown = 10.f;
    // The callback runs for the object being built, so the pointer leads to that object's own
    // second attack. The check below confirms that it is not the lamprey's main attack.
    o.GetComponent<LampreyEnemy>()->CharginShootProjectilesBehavior = &shot;
  });
  EXPECT_EQ(lamprey.ChargeShot, lamprey.CharginShootProjectilesBehavior);
  EXPECT_NE(static_cast<AttackBehavior*>(lamprey.CharginShootProjectilesBehavior), lamprey.Attack);
  // Half a second of fixed steps without a charge must leave the pool empty, which shows that the
  // charging shot does not fire on its own.
  for (int i = 0; i < 30; ++i) lamprey.OnFixUpdate();
  EXPECT_EQ(pool->ActiveCount(), 0);
  lamprey.MoveLocked = true;  // a charge under way
  // With 30 steps the shots fall on steps 1, 11 and 21; a fourth would need step 31.
  for (int i = 0; i < 30; ++i) lamprey.OnFixUpdate();
  EXPECT_EQ(pool->ActiveCount(), 3);  // at the first step, then every 10 sixtieths
}

TEST_F(KindsTest, EggHatchesByItsSpawningAttack) {
  MonsterSettings minion;
  minion.Name = "Minion";
  db->AllMonsters.push_back(&minion);
  SlasherEgg& egg = Make<SlasherEgg>({0.f, 0.f}, [](engine::GameObject& o) {
    o.AddComponent<SpawningAttackBehavior>().EnemyToSpawnName = "Minion";
  });
  egg.Shoot();
  EXPECT_TRUE(egg.IsDead);
  // No frame runs after the shot, so the check looks at the spawner's list of births and not at a
  // finished minion.
  EXPECT_EQ(spawner->ActiveBirths().size(), 1u);
  db->AllMonsters.pop_back();
}

TEST_F(KindsTest, TreesFallOnTheirLastHitAndReportEachFall) {
  int chopped = 0;
  StartupHooks::ReportMission = [&](int32_t kind, int32_t add, int32_t, int32_t) {
    EXPECT_EQ(kind, Neutral::kChopTreesMission);
    chopped += add;
  };
  struct Case {
    int oneShot, hitsToFall;
  };
  for (const Case& c : {Case{0, 8}, Case{1, 1}}) {
    SCOPED_TRACE(c.oneShot);
    local->SetStat(StatKey("one_shot_trees"), c.oneShot);
    Neutral& tree = Make<Neutral>({}, {}, 1000);
    int hits = 0;
    // The bound of 20 ends the loop if a tree never falls, and the hit count then fails the check
    // instead of hanging the run.
    while (!tree.IsDead && hits < 20) {
      tree.OnHurt();
      ++hits;
    }
    EXPECT_EQ(hits, c.hitsToFall);
  }
  EXPECT_EQ(chopped, 2);
  Neutral& standing = Make<Neutral>({}, {}, 1000);
  (void)standing;
  // The two trees felled above were already reported. The total grows by exactly one, for the tree
  // still standing, so the clean-up does not report a fall twice.
  spawner->CleanUpRoom();
  EXPECT_EQ(chopped, 3);  // the clean-up's falls report too
}

}  // namespace
}  // namespace monsters
