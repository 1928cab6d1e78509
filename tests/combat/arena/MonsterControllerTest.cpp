// The monster controller: one death, contact area off while knocked back, speed loss per hit, the
// critical-health bonus, facing and the walk/idle animations, boosting once, animation events.
#include "engine/motion/Figure.h"
#include "engine/motion/FigureFactory.h"
#include "tests/combat/arena/MonsterFixture.h"

namespace monsters {
namespace {

using engine::Vec2;

class MonsterControllerTest : public MonsterTest {
 protected:
  void SetUp() override {
    MonsterTest::SetUp();
    MonsterTemplate("Prefabs/Monsters/Plain");
  }
  MonsterController& Plain(int health = 500, int speed = 200) {
    MonsterController* m = Spawn(UnitType::ENEMY, StatsFor("Prefabs/Monsters/Plain", health, speed));
    EXPECT_NE(m, nullptr);
    return *m;
  }
  // A monster carrying the sample figure (Idle, Walk, Shoot with its events, Die).
  MonsterController& Figured() {
    engine::FigureFactory::LoadData("Figures/Monster_001/Monster_001_ske", "Monster_001");
    MonsterTemplate("Prefabs/Monsters/Figured", [](engine::GameObject& o) { o.GetComponent<MonsterController>()->DataName = "Monster_001"; });
    MonsterController* m = Spawn(UnitType::ENEMY, StatsFor("Prefabs/Monsters/Figured"));
    EXPECT_NE(m, nullptr);
    EXPECT_NE(m->Armature.get(), nullptr);
    return *m;
  }
};

// A monster told to die again (by the cap or the clean-up), dead or still in its death animation,
// does nothing more.
TEST_F(MonsterControllerTest, DiesOnce) {
  struct Case {
    const char* what;
    bool figured;  // with a death animation: dying, still listed, until it ends
  };
  for (const Case& c : {Case{"dead at once", false}, Case{"dying", true}}) {
    SCOPED_TRACE(c.what);
    MonsterController& m = c.figured ? Figured() : Plain();
    DeathCounter counter;
    m.AddUnitDead(counter.Listener());
    m.Die(nullptr, {}, false);
    m.Die(nullptr, {}, false);
    m.Die(nullptr, {}, true);
    EXPECT_EQ(counter.calls, 1);
    EXPECT_FALSE(m.MonsterEnable());
    EXPECT_TRUE(m.BodyHitBox->ColliderIsDisabled());
    if (c.figured) {
      EXPECT_EQ(spawner->Enemies().size(), 1u);
      for (int frame = 0; frame < 60 && !spawner->Enemies().empty(); ++frame) Frames(1);
    }
    // Back in its pool exactly once.
    EXPECT_EQ(spawner->PooledCount(UnitType::ENEMY, m.gameObject().prefab()), 1);
    EXPECT_EQ(counter.calls, 1);
  }
}

TEST_F(MonsterControllerTest, ContactAreaIsOffWhileKnockedBackHarderThanItWalks) {
  MonsterController& m = Plain();
  m.CurrentMovement = {1.f, 0.f};
  struct Case {
    Vec2 knockback;
    bool contact;
  };
  // Walking speed 200 (plus the unit's own speed offset, 0 here); knockback counts × 100.
  m.SpeedOffset = 0;
  for (const Case& c : {Case{{0.f, 1.f}, true}, Case{{0.f, 3.f}, false}, Case{{0.f, 1.5f}, true}, Case{{0.f, 0.f}, true}}) {
    SCOPED_TRACE(c.knockback.y);
    m.KnockbackVector = c.knockback;
    m.OnFixUpdate();
    EXPECT_EQ(!m.BodyHitBox->ColliderIsDisabled(), c.contact);
  }
}

TEST_F(MonsterControllerTest, EachHitSlowsByRemoveSpeedWhileFast) {
  local->SetStatObject(RunStats::RemoveSpeed, std::array<int, 2>{10, 50});
  MonsterController& m = Plain(500, 200);
  m.MaxStats.speed = 200;
  struct Step {
    int before, after;
  };
  m.CurrentStats.speed = 200;
  for (const Step& s : {Step{200, 180}, Step{180, 160}, Step{120, 100}, Step{110, 90}, Step{90, 90}, Step{100, 100}}) {
    SCOPED_TRACE(s.before);
    m.CurrentStats.speed = s.before;
    m.OnHurt();
    EXPECT_EQ(m.CurrentStats.speed, s.after);
  }
}

TEST_F(MonsterControllerTest, GiantCritTakesAShareOfTheHealthLeft) {
  struct Case {
    int stat, health, hit;
    bool crit;
    int reduced;
  };
  for (const Case& c : {Case{10, 500, 40, true, 90}, Case{10, 30, 40, true, 40}, Case{10, 500, 40, false, 40},
                        Case{0, 500, 40, true, 40}, Case{10, 60, 40, true, 46}}) {
    SCOPED_TRACE(c.health);
    local->SetStat(StatKey("giant_crit_damage"), c.stat);
    MonsterController& m = Plain(c.health);
    m.CurrentStats.health = c.health;
    m.CurrentStats.armor = 0;
    EXPECT_EQ(m.ReduceByArmor(c.hit, true, c.crit), c.reduced);
  }
}

TEST_F(MonsterControllerTest, WalkAndIdleStartOnlyFromTheOtherStateAndShootingKeepsItsAnimation) {
  MonsterController& m = Figured();
  engine::FigureAnimation& animation = m.Armature->animation();
  m.UpdateFacing({1.f, 0.f});
  EXPECT_EQ(animation.lastAnimationName(), "Walk");
  EXPECT_FLOAT_EQ(animation.timeScale(), 2.f);
  EXPECT_EQ(m.WalkState, MoveState::Move);
  EXPECT_GT(m.BodyPivot->localScale().x, 0.f);
  animation.Play("Idle", 0);  // a walk already under way is not restarted
  m.UpdateFacing({1.f, 0.f});
  EXPECT_EQ(animation.lastAnimationName(), "Idle");
  m.UpdateFacing({0.f, 0.f});
  EXPECT_EQ(m.WalkState, MoveState::Idle);
  EXPECT_FLOAT_EQ(animation.timeScale(), m.IdlePlaybackSpeed);
  // While "Shoot" plays the monster still turns, but its animation stays.
  animation.Play("Shoot", 1);
  m.UpdateFacing({-1.f, 0.f});
  EXPECT_LT(m.BodyPivot->localScale().x, 0.f);
  EXPECT_EQ(animation.lastAnimationName(), "Shoot");
  EXPECT_EQ(m.WalkState, MoveState::Idle);
}

TEST_F(MonsterControllerTest, ABoostHoldsUntilTheNextInit) {
  MonsterController& m = Plain();
  EXPECT_TRUE(m.TheEnemyCanBeBoosted());
  m.SetBoosted();
  EXPECT_FALSE(m.TheEnemyCanBeBoosted());
  m.Init();
  EXPECT_TRUE(m.TheEnemyCanBeBoosted());
  m.CanBeBoosted = false;
  EXPECT_FALSE(m.TheEnemyCanBeBoosted());
}

TEST_F(MonsterControllerTest, ContactSlowsTheMonsterAndRequestsReachTheSpawner) {
  MonsterController& m = Plain();
  m.BodyHitBox->HitSomething(nullptr);
  EXPECT_FLOAT_EQ(m.DecayingSpeed, -200.f);
  const UnitStats& s = StatsFor("Prefabs/Monsters/Plain");
  m.OnAttackBehaviorWantedToSpawnAnEnemy(&s, {5.f, 5.f});
  ASSERT_EQ(spawner->ActiveBirths().size(), 1u);
  EXPECT_EQ(spawner->ActiveBirths()[0]->Request->GetData<UnitStats>(), &s);
}

TEST_F(MonsterControllerTest, TheDeathAnimationReturnsItToThePool) {
  MonsterController& m = Figured();
  m.Die(nullptr, {}, false);
  EXPECT_EQ(m.Armature->animation().lastAnimationName(), "Die");
  EXPECT_EQ(spawner->Enemies().size(), 1u);  // listed until its death animation ends
  for (int frame = 0; frame < 60 && !spawner->Enemies().empty(); ++frame) Frames(1);
  EXPECT_TRUE(spawner->Enemies().empty());
  EXPECT_FALSE(m.gameObject().activeSelf());
}

}  // namespace
}  // namespace monsters
