// The attack animations: the projectiles of one ranged attack, the recoil chain, thrusts and
// sweeps with their hit area, and the end of an attack whose tween was killed.
#include <vector>

#include "WeaponFixture.h"
#include "combat/arena/MeleeWeaponShootingBehavior.h"
#include "combat/arena/RangedWeaponShootingBehavior.h"
#include "combat/units/HitBox.h"
#include "engine/render/SpriteRenderer.h"

namespace weapons {
namespace {

using engine::Vec2;

// Starts attacks on newly built weapons and moves the tween engine by hand, so that positions,
// projectiles and the hit area can be read in the middle of an attack. A test makes the player,
// then a weapon from a card, then calls Shoot on the weapon or on its behaviour. IsShooting stays
// set while the tween chain runs and drops when the chain finishes or is killed. RunAttack steps
// the chain and calls back after each step. The tweens are global state shared by the weapons of a
// test, so loops that leave an attack unfinished kill them before the next one.
class Strikes : public WeaponTest {
 protected:
  // Steps the tweens in small steps until the attack ends (or a second has gone by).
  template <typename F>
  void RunAttack(WeaponBase& weapon, F&& eachStep) {
    // The bound of 200 × 0.005 = 1 second keeps an attack that never ends from hanging the test.
    // The loop gives up silently, so callers check IsShooting themselves.
    for (int i = 0; i < 200 && weapon.IsShooting; ++i) {
      engine::Tweens::Step(0.005f, 0.005f);
      eachStep();
    }
  }
};

TEST_F(Strikes, ARangedAttackFiresEachProjectileWithinTheSpreadOfTheAim) {
  PlayerBody& player = Player();
  struct Row {
    float spread;
    std::vector<float> draws;
    std::vector<float> wantAngles;
  };
  // Spread is in radians and rotation in degrees: 0.5 is 28.64789 degrees. A draw of 0 adds the
  // whole spread to the aim of 30, 0.5 leaves the aim alone and 1 subtracts the spread.
  const Row rows[] = {
      {0.5f, {0.f, 1.f, 0.5f}, {30.f + 28.64789f, 30.f - 28.64789f, 30.f}},
      {0.f, {0.f, 1.f, 0.3f}, {30.f, 30.f, 30.f}},
  };
  int number = 21200;
  for (const Row& r : rows) {
    RangeWeapon& weapon =
        MakeWeapon<RangeWeapon>(&player, Card(number++, {{"NbProjectiles", 3}, {"ProjectileSpread", r.spread}}));
    weapon.transform().SetLocalRotation(30.f);
    // The pool outlives a row, so projectiles still flying from the previous attack would upset
    // the count of three.
    pool->ClearCache();
    // Loaded after the weapon is enabled, so that draws made during its setup cannot use up the
    // values meant for the projectiles.
    random.values.assign(r.draws.begin(), r.draws.end());
    weapon.ShootingBehavior->Shoot(100.f);
    ASSERT_EQ(pool->ActiveCount(), 3);
    std::vector<float> angles;
    for (const auto& p : pool->ActiveProjectiles()) angles.push_back(p->CachedTransform().localRotation());
    ASSERT_EQ(angles.size(), r.wantAngles.size());
    for (size_t i = 0; i < angles.size(); ++i) EXPECT_NEAR(angles[i], r.wantAngles[i], 1e-3f) << "spread " << r.spread;
    for (const auto& p : pool->ActiveProjectiles())
      EXPECT_EQ(static_cast<const PlayerProjectile*>(p.get())->Weapon(), &weapon);
  }
}

TEST_F(Strikes, TheRecoilGoesOutAndBackAndThenTheAttackEnds) {
  PlayerBody& player = Player();
  RangeWeapon& weapon = MakeWeapon<RangeWeapon>(&player, Card(21300, {{"Recoil", 20}, {"RecoilDuration", 0.05}}));
  engine::Transform& sprite = weapon.weaponSprite->transform();
  // A rest position away from the origin shows that the recoil is relative: 3 - 20 = -17 at its
  // furthest, then back to 3.
  sprite.SetLocalPosition({3.f, 1.f});
  weapon.ShootingBehavior->Shoot(100.f);
  EXPECT_TRUE(weapon.IsShooting);
  float furthest = 3.f;
  RunAttack(weapon, [&] { furthest = std::min(furthest, sprite.localPosition().x); });
  EXPECT_FALSE(weapon.IsShooting);
  // The position is sampled only every 5 ms, so the turning point can fall between two samples;
  // hence the wide tolerance.
  EXPECT_NEAR(furthest, -17.f, 0.5f);
  EXPECT_EQ(sprite.localPosition(), (Vec2{3.f, 1.f}));
}

TEST_F(Strikes, AKilledTweenStillEndsTheAttack) {
  PlayerBody& player = Player();
  RangeWeapon& gun = MakeWeapon<RangeWeapon>(&player, Card(21400, {}));
  gun.ShootingBehavior->Shoot(100.f);
  engine::Tweens::Step(0.01f, 0.01f);
  ASSERT_TRUE(gun.IsShooting);
  // No step follows the kill: the attack has to end inside the Kill call itself.
  engine::Tweens::Kill(&gun.weaponSprite->transform());
  EXPECT_FALSE(gun.IsShooting) << "a stuck attack would pause the cooldown for good";

  MeleeWeapon& sword = MakeWeapon<MeleeWeapon>(&player, Card(21401, {{"maxRange", 100}}, AttackType::THRUST));
  sword.Shoot();
  // The hit area is still off when the attack starts, so step for up to half a second until the
  // strike turns it on.
  for (int i = 0; i < 100 && sword.Hitbox->ColliderIsDisabled(); ++i) engine::Tweens::Step(0.005f, 0.005f);
  ASSERT_FALSE(sword.Hitbox->ColliderIsDisabled()) << "the strike is under way";
  engine::Tweens::KillAll();
  EXPECT_FALSE(sword.IsShooting);
  EXPECT_TRUE(sword.Hitbox->ColliderIsDisabled()) << "and its hit area is off";

  // Completing instead of killing runs the chain on.
  sword.Shoot();
  engine::Tweens::Complete(&sword.weaponSprite->transform());
  // Still shooting, because completing one tween starts the next one of the chain.
  EXPECT_TRUE(sword.IsShooting);
}

TEST_F(Strikes, AThrustReachesTheFullRangeWithItsHitAreaOnUntilTheReturn) {
  PlayerBody& player = Player();
  for (const bool onReturn : {false, true}) {
    MeleeWeapon& spear = MakeWeapon<MeleeWeapon>(
        &player, Card(onReturn ? 21501 : 21500, {{"maxRange", 120}, {"DealDmgOnReturen", onReturn}}, AttackType::THRUST));
    auto& behaviour = static_cast<MeleeWeaponShootingBehavior&>(*spear.ShootingBehavior);
    // Resting at the origin makes the two targets easy to tell apart: (120, 0) on the way out and
    // (0, 0) on the way back.
    spear.weaponSprite->transform().SetLocalPosition({0.f, 0.f});
    spear.Shoot();
    // The strike flag starts true and is and-ed, so one step with the area off fails it; the
    // return flag starts false and is or-ed, so one step with it on is enough.
    bool sawStrike = false, hitOnDuringStrike = true, hitOnDuringReturn = false, sawReturn = false;
    RunAttack(spear, [&] {
      const bool on = !spear.Hitbox->ColliderIsDisabled();
      // MoveTarget tells the phases apart. A zero target counts as the return only once the strike
      // was seen, since it may also be zero beforehand.
      if (behaviour.MoveTarget == Vec2{120.f, 0.f}) {
        sawStrike = true;
        hitOnDuringStrike = hitOnDuringStrike && on;
      } else if (sawStrike && behaviour.MoveTarget == Vec2{0.f, 0.f}) {
        sawReturn = true;
        hitOnDuringReturn = hitOnDuringReturn || on;
      }
    });
    EXPECT_TRUE(sawStrike) << "the strike goes out to the live range";
    EXPECT_TRUE(sawReturn);
    EXPECT_TRUE(hitOnDuringStrike);
    EXPECT_EQ(hitOnDuringReturn, onReturn) << (onReturn ? "damage on return" : "off when the return starts");
    EXPECT_FALSE(spear.IsShooting);
    EXPECT_TRUE(spear.Hitbox->ColliderIsDisabled()) << "off at rest";
  }
}

TEST_F(Strikes, ASweepSwingsOverTheTargetDistanceBetween250AndItsRange) {
  PlayerBody& player = Player();
  struct Row {
    int maxRange;
    float distance;
    float want;
  };
  // The distance is raised to 250 first and then cut to the range, so the range wins when it is
  // the shorter: 100 becomes 250 with a range of 400, but 150 with a range of 150.
  const Row rows[] = {{400, 100.f, 250.f}, {400, 600.f, 400.f}, {400, 300.f, 300.f}, {150, 100.f, 150.f}};
  int number = 21600;
  for (const Row& r : rows) {
    MeleeWeapon& axe = MakeWeapon<MeleeWeapon>(&player, Card(number++, {{"maxRange", r.maxRange}}, AttackType::SWEEP));
    auto& behaviour = static_cast<MeleeWeaponShootingBehavior&>(*axe.ShootingBehavior);
    behaviour.Shoot(r.distance);
    EXPECT_FLOAT_EQ(behaviour.attack_distance, r.want) << r.maxRange << " at " << r.distance;
    engine::Tweens::KillAll();
  }
}

TEST_F(Strikes, AnAlternatingWeaponThrustsAndSweepsInTurn) {
  PlayerBody& player = Player();
  MeleeWeapon& staff =
      MakeWeapon<MeleeWeapon>(&player, Card(21700, {{"AlternateAttackType", true}}, AttackType::THRUST));
  std::vector<AttackType> kinds;
  for (int i = 0; i < 4; ++i) {
    // Read before the shot, since attacking moves it on to the other kind.
    kinds.push_back(staff.NextAttackType);
    staff.Shoot();
    engine::Tweens::KillAll();
  }
  EXPECT_EQ(kinds, (std::vector<AttackType>{AttackType::THRUST, AttackType::SWEEP, AttackType::THRUST, AttackType::SWEEP}));
}

}  // namespace
}  // namespace weapons
