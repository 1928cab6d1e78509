// Attack behaviours: the charger's rhythm, straight charge and its timer bound to the monster's
// life; the shooter's directions and start points through the projectile pool; the spawner's
// requests around itself.
#include <cmath>

#include "combat/arena/ChargingAttackBehavior.h"
#include "combat/arena/MovementBehaviors.h"
#include "combat/arena/Projectile.h"
#include "combat/arena/ShootingAttackBehavior.h"
#include "combat/arena/SpawningAttackBehavior.h"
#include "data/MonsterSettings.h"
#include "tests/combat/arena/MonsterFixture.h"

namespace monsters {
namespace {

using engine::Vec2;
constexpr float kPi = engine::math::kPi;

class AttackTest : public MonsterTest {
 protected:
  template <typename B>
  std::pair<MonsterController*, B*> Attacker(Vec2 at, std::function<void(B&)> configure = {}) {
    const std::string path = "Prefabs/Monsters/Attacker" + std::to_string(next++);
    MonsterTemplate(path, [configure](engine::GameObject& o) {
      o.AddComponent<FollowPlayerMovementBehavior>();
      B& b = o.AddComponent<B>();
      if (configure) configure(b);
    });
    MonsterController* m = Spawn(UnitType::ENEMY, StatsFor(path, 100, 200), at);
    EXPECT_NE(m, nullptr);
    return {m, m->gameObject().GetComponent<B>()};
  }
  // Fixed steps until the charger's cooldown runs out and it starts a charge (its cooldown grows).
  static int StepsToAttack(MonsterController& m, const ChargingAttackBehavior* b, int limit = 500) {
    float before = b->CooldownLeft;
    for (int step = 1; step <= limit; ++step) {
      m.OnFixUpdate();
      if (b->CooldownLeft > before) return step;
      before = b->CooldownLeft;
    }
    return 0;
  }
  // Active projectiles' directions, in radians.
  std::vector<float> ShotAngles() const {
    std::vector<float> out;
    for (const auto& p : pool->ActiveProjectiles())
      if (p) out.push_back(std::atan2(p->Velocity().y, p->Velocity().x));
    std::sort(out.begin(), out.end());
    return out;
  }
  std::vector<Vec2> ShotStarts() const {
    std::vector<Vec2> out;
    for (const auto& p : pool->ActiveProjectiles())
      if (p) out.push_back(p->CachedTransform().position());
    return out;
  }
  int next = 0;
};

TEST_F(AttackTest, ChargerWaitsItsCooldownAndChargesOnlyInRange) {
  struct Case {
    float draw;  // weight of the cooldown draw: 1 gives its lower bound 50, 0 its upper bound 70
    int steps;
  };
  for (const Case& c : {Case{1.f, 50}, Case{0.5f, 60}, Case{0.f, 70}}) {
    SCOPED_TRACE(c.steps);
    random.values = {0.5f, c.draw};  // the idle speed, then the cooldown of Init
    auto [m, b] = Attacker<ChargingAttackBehavior>({200.f, 0.f});
    // No armature: an attempt shows as the cooldown jumping to the next one plus the charge.
    EXPECT_EQ(StepsToAttack(*m, b), c.steps);
    EXPECT_NEAR(b->CooldownLeft, 60.f + 60.f, 1e-3f);
    m->Die(nullptr, {}, true);
  }
  // Out of range it waits at 0 and charges as soon as the player comes in.
  auto [m, b] = Attacker<ChargingAttackBehavior>({1000.f, 0.f});
  for (int i = 0; i < 200; ++i) m->OnFixUpdate();
  EXPECT_EQ(b->CooldownLeft, 0.f);
  m->transform().SetPosition({250.f, 0.f});
  m->OnFixUpdate();
  EXPECT_GT(b->CooldownLeft, 60.f);
}

TEST_F(AttackTest, AChargeGoesStraightAtSpeedPlusChargeSpeedForItsDuration) {
  SetFrameTime(0.25f);
  auto [m, b] = Attacker<ChargingAttackBehavior>({200.f, 0.f});
  m->SpeedOffset = 0;
  b->StartShoot();
  EXPECT_FALSE(m->CanMove);
  EXPECT_EQ(b->ChargeDirection, (Vec2{-200.f, 0.f}));
  b->Shoot();
  EXPECT_TRUE(m->CanMove);
  EXPECT_TRUE(m->MoveLocked);
  EXPECT_EQ(m->BonusSpeed, 500);
  playerTransform->SetPosition({0.f, 500.f});  // the movement behaviour would turn; the charge does not
  m->OnUpdate();
  EXPECT_EQ(m->CurrentMovement, (Vec2{-200.f, 0.f}));
  EXPECT_NEAR(m->GetMoveInput().x, -700.f, 1e-3f);
  // One second of fixed steps ends it.
  for (int i = 0; i < 3; ++i) m->OnFixUpdate();
  EXPECT_TRUE(m->MoveLocked);
  m->OnFixUpdate();
  EXPECT_FALSE(m->MoveLocked);
  EXPECT_EQ(m->BonusSpeed, 0);
}

TEST_F(AttackTest, AChargeEndsWithTheMonstersLife) {
  auto [m, b] = Attacker<ChargingAttackBehavior>({200.f, 0.f});
  b->StartShoot();
  b->Shoot();
  ASSERT_TRUE(b->Charging());
  m->Die(nullptr, {}, false);
  EXPECT_FALSE(b->Charging());  // its timer stopped with the death
  // Taken from the pool again, it walks by its movement behaviour, and an old timer cannot end a
  // new charge early.
  MonsterController* reused = Spawn(UnitType::ENEMY, *m->Stats, {300.f, 0.f});
  ASSERT_EQ(reused, m);
  EXPECT_FALSE(m->MoveLocked);
  EXPECT_EQ(m->BonusSpeed, 0);
  playerTransform->SetPosition({0.f, 0.f});
  m->OnUpdate();
  EXPECT_LT(m->CurrentMovement.x, 0.f);
  b->StartShoot();
  b->Shoot();
  for (int i = 0; i < 30; ++i) m->OnFixUpdate();
  EXPECT_TRUE(m->MoveLocked);
  EXPECT_NEAR(b->ChargeTimeLeft(), 0.5f, 1e-3f);
}

TEST_F(AttackTest, ShooterDirectionsAndStartPoints) {
  playerTransform->SetPosition({0.f, 0.f});
  struct Case {
    const char* what;
    std::function<void(ShootingAttackBehavior&)> configure;
    std::vector<float> angles;  // relative to the aim (pi: from (100, 0) toward the origin)
  };
  const std::vector<Case> cases = {
      {"three, constant spread", [](ShootingAttackBehavior& s) { s.NumberProjectiles = 3; s.ProjectileSpread = 0.3f; s.ConstantSpread = true; },
       {-0.3f, 0.f, 0.3f}},
      {"one, constant spread: a draw within the spread", [](ShootingAttackBehavior& s) { s.NumberProjectiles = 1; s.ProjectileSpread = 0.3f; s.ConstantSpread = true; },
       {0.3f}},
      {"two aimed", [](ShootingAttackBehavior& s) { s.NumberProjectiles = 2; }, {0.f, 0.f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pool->ClearCache();
    auto [m, b] = Attacker<ShootingAttackBehavior>({0.f, 100.f}, c.configure);
    random.values = {0.f};  // a float draw of weight 0 gives its upper bound
    b->Shoot();
    const std::vector<float> angles = ShotAngles();
    ASSERT_EQ(angles.size(), c.angles.size());
    // The aim: from (0, 100) toward the origin, -pi/2.
    std::vector<float> expected;
    for (float a : c.angles) expected.push_back(-kPi / 2.f + a);
    std::sort(expected.begin(), expected.end());
    for (size_t i = 0; i < angles.size(); ++i) EXPECT_NEAR(angles[i], expected[i], 1e-4f);
    for (const auto& p : pool->ActiveProjectiles()) {
      EXPECT_EQ(p->From.get(), m);
      EXPECT_NEAR(p->Velocity().Magnitude(), 3000.f, 0.1f);
    }
    m->Die(nullptr, {}, true);
  }
  // On the borders with a constant spread: four starts at 0, pi/2, pi, 3pi/2 on a circle of
  // radius spread / 2 around the aim.
  pool->ClearCache();
  auto [m, b] = Attacker<ShootingAttackBehavior>({0.f, 100.f}, [](ShootingAttackBehavior& s) {
    s.NumberProjectiles = 4;
    s.SpawnProjectilesOnTarget = true;
    s.ProjectileSpawnOnlyOnBorders = true;
    s.ConstantSpread = true;
    s.ProjectileSpawnSpread = 200;
  });
  playerTransform->SetPosition({50.f, 50.f});
  b->Shoot();
  std::vector<Vec2> starts = ShotStarts();
  ASSERT_EQ(starts.size(), 4u);
  const Vec2 expected[] = {{150.f, 50.f}, {50.f, 150.f}, {-50.f, 50.f}, {50.f, -50.f}};
  for (const Vec2 e : expected) {
    bool found = false;
    for (const Vec2 s : starts) found = found || Vec2::Distance(s, e) < 1e-2f;
    EXPECT_TRUE(found) << e.x << "," << e.y;
  }
}

TEST_F(AttackTest, ShooterWaitsItsInitialDelay) {
  auto [m, b] = Attacker<ShootingAttackBehavior>({0.f, 100.f}, [](ShootingAttackBehavior& s) {
    s.InitialCoolDown = 120;
    s.CoolDown = 1.f;
    s.MaxCDRandomization = 0;
  });
  for (int i = 0; i < 120; ++i) {
    m->OnFixUpdate();
    ASSERT_FALSE(b->IsAttacking) << i;
  }
  m->OnFixUpdate();
  EXPECT_TRUE(b->IsAttacking);
  b->AnimationFinished("Shoot");
  EXPECT_FALSE(b->IsAttacking);
  EXPECT_FLOAT_EQ(b->CooldownLeft, 1.f);
}

TEST_F(AttackTest, ShotsThatDieWithTheirMonster) {
  auto [m, b] = Attacker<ShootingAttackBehavior>({0.f, 100.f}, [](ShootingAttackBehavior& s) {
    s.NumberProjectiles = 2;
    s.DeleteProjectileOnDeath = true;
  });
  b->Shoot();
  EXPECT_EQ(pool->ActiveCount(), 2);
  m->Die(nullptr, {}, false);
  EXPECT_EQ(pool->ActiveCount(), 0);
  // A reused monster does not take its old shots' death actions along.
  MonsterController* reused = Spawn(UnitType::ENEMY, *m->Stats);
  ASSERT_EQ(reused, m);
  b->Shoot();
  EXPECT_EQ(pool->ActiveCount(), 2);
}

TEST_F(AttackTest, SpawnerAsksForMonstersAroundItself) {
  MonsterSettings minion;
  minion.Name = "Minion";
  db->AllMonsters.push_back(&minion);
  auto [m, b] = Attacker<SpawningAttackBehavior>({100.f, 100.f}, [](SpawningAttackBehavior& s) {
    s.EnemyToSpawnName = "Minion";
    s.nbToSpawn = 3;
    s.spawnInRadiusAroundUnit = 200;
  });
  std::vector<Vec2> asked;
  RunEvents::SpawnEnemyRequested += RunEvents::SpawnEnemyEvent::DelegateType::Lambda(
      this, &minion, [&](const UnitStats* s, Vec2 at) {
        EXPECT_EQ(s, &minion.Settings);
        asked.push_back(at);
      });
  b->Shoot();
  ASSERT_EQ(asked.size(), 3u);
  for (Vec2 a : asked) EXPECT_LE(Vec2::Distance(a, {100.f, 100.f}), 100.f + 1e-3f);
  // An unknown name spawns nothing.
  auto [m2, none] = Attacker<SpawningAttackBehavior>({0.f, 0.f}, [](SpawningAttackBehavior& s) { s.EnemyToSpawnName = "Nobody"; });
  none->Shoot();
  EXPECT_EQ(asked.size(), 3u);
  db->AllMonsters.pop_back();
}

}  // namespace
}  // namespace monsters
