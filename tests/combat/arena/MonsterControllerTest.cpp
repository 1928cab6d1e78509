// The monster controller: one death, contact area off while knocked back (a shared area: off for
// the players only), speed loss per hit, the critical-health bonus, facing and the walk/idle
// animations, boosting once, animation events.
#include "engine/motion/Figure.h"
#include "engine/motion/FigureFactory.h"
#include "combat/arena/MovementBehaviors.h"
#include "combat/arena/RunLayers.h"
#include "engine/physics/Body2D.h"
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

// A monster whose contact and hurt areas are one area (on the run's layers): knocked back, it stops
// touching the players but is still hit; walking again, it touches a player it stands on anew.
TEST_F(MonsterControllerTest, OneAreaForBothRolesLeavesThePlayersWhileKnockedBackAndIsStillHit) {
  RunLayers::Install();
  const int bodyLayer = RunLayers::IndexOf("Enemy_Body");
  auto prefab = std::make_shared<engine::Prefab>("OneArea", [bodyLayer](engine::GameObject& o) {
    o.AddComponent<engine::Body2D>().SetType(engine::BodyType::Kinematic);
    o.AddComponent<MonsterController>();
    engine::GameObject& body = engine::GameObject::Create("Body", &o.transform());
    body.SetLayer(bodyLayer);
    body.AddComponent<engine::TriggerArea2D>().SetCircle(30.f);
    body.AddComponent<HitBox>();
    body.AddComponent<HurtBox>();
  });
  UnitTemplates::Register("Prefabs/Monsters/OneArea", prefab);
  MonsterController* spawned = Spawn(UnitType::ENEMY, StatsFor("Prefabs/Monsters/OneArea", 500, 200));
  ASSERT_NE(spawned, nullptr);
  MonsterController& m = *spawned;
  ASSERT_EQ(m.UnitHurtBox->collider(), m.BodyHitBox->collider());
  m.SpeedOffset = 0;

  // A player's area standing on the monster, counting the contacts it is told of.
  engine::GameObject& player = engine::GameObject::Create("PlayerHurt");
  player.SetLayer(RunLayers::IndexOf("Player"));
  engine::TriggerArea2D& playerArea = player.AddComponent<engine::TriggerArea2D>();
  playerArea.SetCircle(25.f);
  int enters = 0, exits = 0;
  static const char kKey = 0;
  playerArea.onTriggerEnter.Add(engine::Delegate<engine::TriggerArea2D*>::Lambda(this, &kKey, [&](engine::TriggerArea2D* other) {
    if (other == m.BodyHitBox->collider()) ++enters;
  }));
  playerArea.onTriggerExit.Add(engine::Delegate<engine::TriggerArea2D*>::Lambda(this, &kKey, [&](engine::TriggerArea2D* other) {
    if (other == m.BodyHitBox->collider()) ++exits;
  }));
  Frames(2);
  EXPECT_EQ(enters, 1);

  // Knocked back (it stands, so any push is harder than its walk): the players' contact ends.
  // (The spawner, which steps its units, is not driven by the test's frames.)
  m.KnockbackVector = {0.f, 3.f};
  m.OnFixUpdate();
  Frames(2);
  EXPECT_EQ(m.BodyHitBox->gameObject().layer(), RunLayers::IndexOf("Enemy"));
  EXPECT_EQ(exits, 1);
  EXPECT_FALSE(m.BodyHitBox->ColliderIsDisabled());

  // A player's shot still hits it meanwhile.
  engine::GameObject& shot = engine::GameObject::Create("Shot");
  shot.SetLayer(RunLayers::IndexOf("Player_Projectiles"));
  shot.AddComponent<engine::TriggerArea2D>().SetCircle(8.f);
  shot.AddComponent<HitBox>().Damage = 10;
  const int before = m.CurrentStats.health;
  Frames(1);
  EXPECT_EQ(m.CurrentStats.health, before - 10);
  engine::Destroy(&shot);

  // Walking again, it touches the player it stands on anew.
  m.KnockbackVector = {};
  m.OnFixUpdate();
  Frames(2);
  EXPECT_EQ(m.BodyHitBox->gameObject().layer(), bodyLayer);
  EXPECT_EQ(enters, 2);

  // Reused from its pool after dying knocked back, it starts on its own layer.
  m.KnockbackVector = {0.f, 3.f};
  m.OnFixUpdate();
  Frames(1);
  ASSERT_EQ(m.BodyHitBox->gameObject().layer(), RunLayers::IndexOf("Enemy"));
  m.Die(nullptr, {}, false);
  FinishDeaths();
  MonsterController* again = Spawn(UnitType::ENEMY, StatsFor("Prefabs/Monsters/OneArea", 500, 200));
  ASSERT_EQ(again, &m);
  EXPECT_EQ(m.BodyHitBox->gameObject().layer(), bodyLayer);
  m.KnockbackVector = {0.f, 3.f};
  m.OnFixUpdate();
  EXPECT_EQ(m.BodyHitBox->gameObject().layer(), RunLayers::IndexOf("Enemy")) << "knocked back again in its new life";
  m.KnockbackVector = {};
  m.OnFixUpdate();
  EXPECT_EQ(m.BodyHitBox->gameObject().layer(), bodyLayer);
}

// Driven by the spawner's own steps on the run's layers, as in a fight: a monster with a figure
// walks to the player at its speed and faces it, a push is taken off its walk and fades by a tenth
// a frame, its contact with the players is off while the push is stronger than the walk, and near
// the player it stands idle.
TEST_F(MonsterControllerTest, ItsStepsWalkPushAndFaceOnTheRunLayers) {
  RunLayers::Install();
  const int bodyLayer = RunLayers::IndexOf("Enemy_Body");
  engine::FigureFactory::LoadData("Figures/Monster_001/Monster_001_ske", "Monster_001");
  auto prefab = std::make_shared<engine::Prefab>("Walker", [bodyLayer](engine::GameObject& o) {
    o.AddComponent<engine::Body2D>().SetType(engine::BodyType::Kinematic);
    o.AddComponent<MonsterController>().DataName = "Monster_001";
    o.AddComponent<FollowPlayerMovementBehavior>();
    engine::GameObject& body = engine::GameObject::Create("Body", &o.transform());
    body.SetLayer(bodyLayer);
    body.AddComponent<engine::TriggerArea2D>().SetCircle(30.f);
    body.AddComponent<HitBox>();
    body.AddComponent<HurtBox>();
  });
  UnitTemplates::Register("Prefabs/Monsters/Walker", prefab);
  UnitStats& stats = StatsFor("Prefabs/Monsters/Walker", 500, 200);
  stats.knockback_resistance = 0.25f;  // a push counts × 75
  playerTransform->SetPosition({0.f, 0.f});
  MonsterController* spawned = Spawn(UnitType::ENEMY, stats, {600.f, 0.f});
  ASSERT_NE(spawned, nullptr);
  MonsterController& m = *spawned;
  ASSERT_NE(m.Armature.get(), nullptr);
  m.SpeedOffset = 0;
  engine::Body2D& body = *m.Rigidbody;
  const engine::FigureAnimation& animation = m.Armature->animation();
  const auto step = [&] {
    spawner->OnFixedUpdate();
    Frames(1);
    spawner->UpdateEntities();
  };
  // The walk at speed 200 toward the player from where the monster stands now.
  const auto walk = [&] { return (playerTransform->position() - m.transform().position()).Normalized() * 200.f; };
  const auto expectVelocity = [&](Vec2 expected) {
    EXPECT_NEAR(body.velocity().x, expected.x, 1e-3f);
    EXPECT_NEAR(body.velocity().y, expected.y, 1e-3f);
  };

  // Walking left to the player, turned to face it, one fixed step of its velocity a frame.
  step();
  expectVelocity({-200.f, 0.f});
  EXPECT_EQ(animation.lastAnimationName(), "Walk");
  EXPECT_EQ(m.WalkState, MoveState::Move);
  EXPECT_LT(m.BodyPivot->localScale().x, 0.f);
  const float before = m.transform().position().x;
  step();
  EXPECT_NEAR(m.transform().position().x, before - 200.f / 60.f, 1e-3f);

  // Pushed by 4 (300 after its resistance): the push is taken off the walk and fades, and the
  // contact with the players is off while the push is stronger than the walk (4 × 0.9ⁿ × 75 is
  // 196.8 at the fifth frame). It keeps walking and facing the player meanwhile.
  m.KnockbackVector = {0.f, 4.f};
  float push = 4.f;
  for (int frame = 0; frame < 6; ++frame) {
    SCOPED_TRACE(frame);
    step();
    const bool contact = push * 75.f <= 200.f;
    EXPECT_EQ(contact, frame >= 4);
    EXPECT_EQ(m.BodyHitBox->gameObject().layer(), contact ? bodyLayer : RunLayers::IndexOf("Enemy"));
    expectVelocity(walk() - Vec2{0.f, push * 75.f});
    EXPECT_LT(m.BodyPivot->localScale().x, 0.f);
    EXPECT_EQ(animation.lastAnimationName(), "Walk");
    push *= 0.9f;
    EXPECT_NEAR(m.KnockbackVector.y, push, 1e-5f);
  }

  // Beside the player it stands: no walk, the idle animation, and it keeps facing as it was.
  m.KnockbackVector = {};
  playerTransform->SetPosition(m.transform().position() + Vec2{-100.f, 0.f});
  step();
  expectVelocity({0.f, 0.f});
  EXPECT_EQ(animation.lastAnimationName(), "Idle");
  EXPECT_EQ(m.WalkState, MoveState::Idle);
  EXPECT_LT(m.BodyPivot->localScale().x, 0.f);
  EXPECT_EQ(m.BodyHitBox->gameObject().layer(), bodyLayer);

  // The player goes off to its right: it turns and walks again.
  playerTransform->SetPosition(m.transform().position() + Vec2{500.f, 0.f});
  step();
  expectVelocity({200.f, 0.f});
  EXPECT_GT(m.BodyPivot->localScale().x, 0.f);
  EXPECT_EQ(animation.lastAnimationName(), "Walk");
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
