// The players' projectiles: pierce and bounce sequences with their damage, critical-hit bonuses,
// where a bounce goes, life steal of the owner, and the stats a shot carries.
#include <memory>
#include <vector>

#include "WeaponFixture.h"
#include "combat/units/HitBox.h"

namespace weapons {
namespace {

using engine::Vec2;
using rundata::Def;

// Fires shots straight from a stats block, without a weapon, so each test sets only the numbers it
// is about.
class Projectiles : public WeaponTest {
 protected:
  // The two cuts are the share of damage lost at a pierce and at a bounce: 0.3 keeps 70 percent,
  // 0.5 keeps half.
  std::shared_ptr<RangedWeaponStats> Stats(int damage, int piercing, int bounce, float pierceCut = 0.3f,
                                                 float bounceCut = 0.5f) {
    auto s = std::make_shared<RangedWeaponStats>();
    s->damage = damage;
    s->Piercing = piercing;
    s->Bounce = bounce;
    s->PiercingDmgReduction = pierceCut;
    s->BounceDmgReduction = bounceCut;
    // Far enough that range does not retire a shot in tests about hits; the critical chance of 0
    // below keeps random critical hits out of the damage.
    s->maxRange = 100000;
    s->effectScale = 1.f;
    s->critChance = 0.f;
    return s;
  }
  PlayerProjectile& Fire(const std::shared_ptr<const RangedWeaponStats>& stats, PlayerBody* owner,
                         const WeaponStatsCalculator::EffectPtrs* effects = nullptr, Vec2 at = {}) {
    PlayerProjectile* p = WeaponStatsCalculator::SpawnProjectile(0.f, stats, at, {-1.f, 0.f}, effects, owner, false, nullptr);
    EXPECT_NE(p, nullptr);
    return *p;
  }
};

TEST_F(Projectiles, PiercesAndBouncesCutTheDamageUntilTheLastHitRetiresIt) {
  struct Row {
    int damage, piercing, bounce;
    std::vector<int> damageAfterHits;  // the hit area's damage after each hit that does not retire it
  };
  // Fractions are dropped after each cut: 7 × 0.7 = 4.9 becomes 4, and 5 × 0.7 = 3.5 becomes 3. A
  // shot has piercing + bounce hits to spend, and the one after those retires it.
  const Row rows[] = {
      {10, 2, 0, {7, 4}},       // 10 -> 7 -> 4, the third hit retires it
      {1, 2, 0, {1, 1}},        // never under 1
      {0, 1, 0, {0}},           // 0 is never raised
      {10, 1, 1, {5, 3}},       // the bounce comes first (half), then the pierce (0.3)
      {10, 0, 2, {5, 2}},       // 10 -> 5 -> 2.5 truncated
  };
  PlayerBody& player = Player();
  for (const Row& r : rows) {
    PlayerProjectile& p = Fire(Stats(r.damage, r.piercing, r.bounce), &player);
    HitBox& hit = *p.GetHitBox();
    EXPECT_EQ(hit.Damage, r.damage);
    std::vector<Unit*> targets;
    // One target more than the listed hits, for the hit that retires the shot. Each hit needs a
    // unit of its own, because a unit already hit is ignored from then on.
    for (size_t i = 0; i <= r.damageAfterHits.size(); ++i) targets.push_back(&MakeUnit("target", 50, {50.f, 0.f}));
    for (size_t i = 0; i < r.damageAfterHits.size(); ++i) {
      hit.HitSomething(targets[i]);
      EXPECT_FALSE(p.IsDisabled) << "hit " << i + 1 << " of damage " << r.damage;
      EXPECT_EQ(hit.Damage, r.damageAfterHits[i]) << "hit " << i + 1 << " of damage " << r.damage;
      EXPECT_TRUE(hit.Ignores(targets[i])) << "a unit is hit once per projectile";
    }
    hit.HitSomething(targets.back());
    EXPECT_TRUE(p.IsDisabled) << "damage " << r.damage;
    EXPECT_FALSE(p.gameObject().activeSelf());
    EXPECT_TRUE(hit.IgnoredObjects.empty()) << "a retired projectile keeps no ignored units";
  }
}

TEST_F(Projectiles, AShotHitsAUnitThroughTheTriggerWorld) {
  PlayerBody& player = Player();
  Unit& target = MakeUnit("target", 50, {200.f, 0.f});
  PlayerProjectile& p = Fire(Stats(12, 0, 0), &player, nullptr, {150.f, 0.f});
  // Only physics is stepped here, not the pool, so the shot does not fly by itself and the move
  // below alone brings it into contact.
  engine::PhysicsSystem2D::FixedStep(0.02f);
  EXPECT_EQ(target.CurrentStats.health, 50) << "not touching yet";
  p.CachedTransform().SetPosition({195.f, 0.f});
  engine::PhysicsSystem2D::FixedStep(0.02f);
  EXPECT_EQ(target.CurrentStats.health, 38);
  EXPECT_TRUE(p.IsDisabled) << "no pierce or bounce left";
  // A null template stands for the default one, which this shot was made from since its stats name
  // no other.
  EXPECT_EQ(pool->IdleCount(nullptr), 1);
}

TEST_F(Projectiles, ABounceTurnsTowardALiveEnemyOtherThanTheUnitJustHit) {
  PlayerBody& player = Player();
  Unit& hitUnit = MakeUnit("hit", 50, {100.f, 0.f});
  Unit& dying = MakeUnit("dying", 50, {100.f, 100.f});
  Unit& live = MakeUnit("live", 50, {0.f, -100.f});
  dying.Die(nullptr, {}, false);
  // A spawner that offers the dying unit and the one just hit before a live one.
  std::vector<Unit*> offers{&dying, &hitUnit, &live};
  std::vector<const Unit*> excluded;
  // Hands out one unit per call, so the shot has to ask again after each one it refuses. The unit
  // just hit is offered in spite of the exclusion, which proves that the shot checks for it as
  // well.
  WeaponStatsCalculator::hooks().getRandEnemy = [&](EntitySpawnerManager*, const Unit* exclude) -> Unit* {
    excluded.push_back(exclude);
    if (offers.empty()) return nullptr;
    Unit* u = offers.front();
    offers.erase(offers.begin());
    return u;
  };
  PlayerProjectile& p = Fire(Stats(10, 0, 1), &player, nullptr, {100.f, 0.f});
  // A round speed makes the result easy to check: the way to the live unit is a diagonal, so each
  // part is 300 / √2 = 212.132.
  p.SetVelocity({300.f, 0.f});
  p.GetHitBox()->HitSomething(&hitUnit);
  ASSERT_FALSE(p.IsDisabled);
  // Toward (0, -100) from (100, 0): down and left, at the same speed.
  EXPECT_NEAR(p.Velocity().x, -212.132f, 1e-2f);
  EXPECT_NEAR(p.Velocity().y, -212.132f, 1e-2f);
  EXPECT_FLOAT_EQ(p.CachedTransform().localRotation(), -135.f);
  // The bounce replaces the range taken from the stats (100000 here) and drops the knockback.
  EXPECT_EQ(p.FlightRange, 99999);
  EXPECT_FLOAT_EQ(p.GetHitBox()->Knockback_amount, 0.f);
  ASSERT_FALSE(excluded.empty());
  EXPECT_EQ(excluded.front(), &hitUnit) << "the unit just hit is never a candidate";
}

TEST_F(Projectiles, ABounceWithNoLiveEnemyFliesOffAtARandomAngle) {
  PlayerBody& player = Player();
  Unit& only = MakeUnit("only", 50, {100.f, 0.f});
  // The only unit on offer is the one just hit, however often the shot asks, so the search has to
  // give up after a limited number of tries.
  WeaponStatsCalculator::hooks().getRandEnemy = [&](EntitySpawnerManager*, const Unit*) { return &only; };
  // The scripted draw is the new angle in degrees; 90 points straight up, so all the speed ends up
  // in y.
  random.ints = {90};
  PlayerProjectile& p = Fire(Stats(10, 0, 1), &player, nullptr, {100.f, 0.f});
  const float speed = p.Velocity().Magnitude();
  p.GetHitBox()->HitSomething(&only);
  EXPECT_NEAR(p.Velocity().x, 0.f, 1e-2f);
  EXPECT_NEAR(p.Velocity().y, speed, 1e-2f);
}

TEST_F(Projectiles, HitsStealLifeOnlyForAPlayerOwnerAndNeedNoOwner) {
  int steals = 0;
  // The event is shared by all tests and the handler refers to a local variable, so it has to be
  // cleared before this test returns.
  RunEvents::LifeStealHeal += RunEvents::IntEvent::DelegateType::Lambda(this, &steals, [&](int) { ++steals; });
  // Three pierces keep a shot in flight after its hit, so the orphan below is still active if its
  // hit went the normal way.
  auto stats = Stats(10, 3, 0);
  stats->lifeSteal = 1.f;
  Unit& target = MakeUnit("target", 50, {50.f, 0.f});

  PlayerBody& player = Player();
  Fire(stats, &player).GetHitBox()->HitSomething(&target);
  EXPECT_EQ(steals, 1);

  // A projectile fired for nobody (an item of a player that is gone, a test rig) hits safely.
  PlayerProjectile& orphan = Fire(stats, nullptr);
  orphan.GetHitBox()->HitSomething(&target);
  EXPECT_EQ(steals, 1);
  EXPECT_FALSE(orphan.IsDisabled);
  RunEvents::LifeStealHeal.Clear();
}

TEST_F(Projectiles, CriticalHitsGrantBouncesWhileTheEffectLasts) {
  PlayerBody& player = Player();
  // The value 2 is the number of critical hits that each grant one bounce.
  const Effect* bounceOnCrit = Live(Def(EffectKind::Effect, "effect_bounce_on_crit", 2));
  const Effect* other = Live(Def(EffectKind::Effect, "stat_armor", 1));
  // The lasting effect comes first, so removing the spent one must leave the entry before it in
  // place.
  const WeaponStatsCalculator::EffectPtrs effects{other, bounceOnCrit};
  PlayerProjectile& p = Fire(Stats(10, 0, 0), &player, &effects);
  HitBox& hit = *p.GetHitBox();
  Unit& target = MakeUnit("target", 50, {50.f, 0.f});
  hit.CriticallyHitSomething(&target);
  EXPECT_EQ(p.BouncesLeft, 1);
  // One grant is used and one is left, so the effect stays in the list for now.
  EXPECT_EQ(hit.Effects.size(), 2u);
  hit.CriticallyHitSomething(&target);
  EXPECT_EQ(p.BouncesLeft, 2);
  ASSERT_EQ(hit.Effects.size(), 1u) << "spent after its second critical hit";
  EXPECT_EQ(hit.Effects[0], other);
  hit.CriticallyHitSomething(&target);
  // With the effect gone, a third critical hit adds nothing.
  EXPECT_EQ(p.BouncesLeft, 2);
  EXPECT_EQ(bounceOnCrit->value, 2) << "the card's effect is shared and never changed";

  // The next shot with the same effects starts with the full grant again.
  PlayerProjectile& next = Fire(Stats(10, 0, 0), &player, &effects);
  // A fresh shot must count its grants from 2 again, which works only if the first one counted
  // them down on its own and not on the shared effect.
  next.GetHitBox()->CriticallyHitSomething(&target);
  next.GetHitBox()->CriticallyHitSomething(&target);
  EXPECT_EQ(next.BouncesLeft, 2);
}

TEST_F(Projectiles, AShotCarriesItsStatsByReferenceAndSetsItsHitArea) {
  PlayerBody& player = Player();
  auto stats = Stats(9, 1, 2);
  stats->ProjectileSpeed = 1000;
  stats->knockback = 7;
  stats->effectScale = 1.5f;
  stats->critChance = 0.25f;
  PlayerProjectile* p =
      WeaponStatsCalculator::SpawnProjectile(90.f, stats, {5.f, 6.f}, {0.f, -1.f}, nullptr, &player, true, nullptr);
  ASSERT_NE(p, nullptr);
  // The same address, not equal values: the shot keeps the caller's block and makes no copy.
  EXPECT_EQ(p->WeaponStats(), stats.get());
  EXPECT_EQ(p->PiercesLeft, 1);
  EXPECT_EQ(p->BouncesLeft, 2);
  EXPECT_NEAR(p->Velocity().x, 0.f, 1e-3f);
  // A rotation of 90 degrees turns the speed of 1000 straight up; the tolerance covers the
  // rounding of the sine and cosine.
  EXPECT_NEAR(p->Velocity().y, 1000.f, 1e-3f);
  EXPECT_EQ(p->CachedTransform().position(), (Vec2{5.f, 6.f}));
  EXPECT_EQ(p->SpawnPosition, (Vec2{5.f, 6.f}));
  EXPECT_EQ(p->CachedTransform().localScale(), (Vec2{1.5f, 1.5f}));
  const HitBox& hit = *p->GetHitBox();
  EXPECT_EQ(hit.Damage, 9);
  EXPECT_FLOAT_EQ(hit.Crit_chance, 0.25f);
  EXPECT_FLOAT_EQ(hit.Knockback_amount, 7.f);
  EXPECT_FLOAT_EQ(hit.Effect_scale, 1.5f);
  EXPECT_EQ(hit.From.get(), &player);
  // Comes from the true passed to SpawnProjectile; Fire passes false there.
  EXPECT_TRUE(hit.IsFromStructure);
  EXPECT_TRUE(hit.Active);
}

TEST_F(Projectiles, RepeatedHitsOnOneTargetRaiseTheDamageOfLaterShots) {
  PlayerBody& player = Player();
  WeaponCard& card = Card(21100, {{"damage", 10}, {"maxRange", 500}});
  card.WeaponType = WeaponType::Pistol;
  Shape shape(&card);
  // The reward's Overlay of 5 is the most hits on one target that may count.
  LevelUpReward(EffectKind::AttackSameTargetEffect, "attack_sametarget_increases_damage", 10, card, {{"Overlay", 5}});
  RangeWeapon& weapon = MakeWeapon<RangeWeapon>(&player, card);
  weapon.DragItem = &shape;
  Unit& target = MakeUnit("target", 500, {50.f, 0.f});
  // Each call fires a new shot, because the bonus is worked out when a shot is spawned; the weapon
  // is passed along since it holds the count of hits.
  const auto shotDamage = [&] {
    PlayerProjectile* p = WeaponStatsCalculator::SpawnProjectile(0.f, weapon.RangedStatsPtr(), {}, {}, nullptr, &player,
                                                                 false, &weapon);
    return p->GetHitBox()->Damage;
  };
  EXPECT_EQ(shotDamage(), 10);
  weapon.SetHitboxHitSomething(&target);
  EXPECT_EQ(shotDamage(), 11);
  // Together with the first hit this makes seven. Each counted hit adds 1 to the base of 10, so
  // without the limit the damage would be 17 and not 15.
  for (int i = 0; i < 6; ++i) weapon.SetHitboxHitSomething(&target);
  EXPECT_EQ(shotDamage(), 15) << "at most Overlay hits count";
}

TEST_F(Projectiles, DistanceRetiresAShotPastItsRangeAndTheMargin) {
  PlayerBody& player = Player();
  auto stats = Stats(10, 0, 0);
  stats->maxRange = 200;
  stats->ProjectileSpeed = 100;
  for (const bool live : {false, true}) {
    // The flag is global, so it is put back after the loop; otherwise later tests would run as
    // live matches.
    MatchSettings::IsLiveMatch = live;
    PlayerProjectile& p = Fire(stats, &player);
    const float margin = live ? 50.f : 100.f;
    // 100 units per second: 200 + margin is reached after (200 + margin) / 100 s.
    int steps = 0;
    while (!p.IsDisabled && steps < 1000) {
      // Each tick moves the shot 10 units, so it should retire after about 30 ticks in a single
      // match and 25 in a live one. The check allows one tick either way.
      pool->Tick(0.1f);
      ++steps;
    }
    EXPECT_NEAR(steps * 10.f, 200.f + margin, 10.f) << (live ? "Live" : "single");
  }
  MatchSettings::IsLiveMatch = false;
}

}  // namespace
}  // namespace weapons
