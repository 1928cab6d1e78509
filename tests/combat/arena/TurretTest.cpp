/*
 * Tests turrets from placement to volley. A test hands units to the turret with OnUnitEnterRange,
 * OnFixUpdate picks the target and starts the "Shoot" state, and advancing the animator reaches
 * the frame that fires. Random draws are scripted through `random.values`, which are used up in
 * order, so a change in the number or order of draws shifts the results. The physics takes part
 * only in the range area test; elsewhere units enter and leave by hand.
 */
#include <cmath>
#include <string>
#include <vector>

#include "StructureTestSupport.h"
#include "combat/arena/PickupLoot.h"
#include "combat/arena/Projectile.h"
#include "combat/arena/Turret.h"

namespace arena_test {
namespace {

// Damage is fixed at 5, which the flame turret test relies on; the spread is in radians.
nlohmann::json Stats(int cooldown, int minRange, int maxRange, int projectiles = 1, float spread = 0.f) {
  return {{"coolDown", cooldown}, {"damage", 5},   {"minRange", minRange},
          {"maxRange", maxRange}, {"NbProjectiles", projectiles}, {"ProjectileSpread", spread}};
}

class TurretTest : public StructureTest {
 protected:
  // Placement runs Init and then SetData, so the turret comes back ready to aim, with its stats
  // applied.
  Turret& MakeTurret(nlohmann::json stats, std::string_view path = StructureTemplates::kTurret) {
    return Place<Turret>(Effect(StructureDef(path, std::move(stats))));
  }
};

TEST_F(TurretTest, TheNextCooldownIsDrawnFromSeventyToHundredThirtyPercentNeverBelowOneTick) {
  struct Case {
    int cooldown;
    float t;  // the draw: t × low + (1 − t) × high
    float expected;
  };
  // The floor of one tick applies to the lower bound, not to the result: for a cooldown of 1 the
  // bounds are 1 (not 0.7) and 1.3, so the middle draw gives 0.5 × 1 + 0.5 × 1.3 = 1.15.
  for (const Case& c : std::vector<Case>{{10, 1.f, 7.f}, {10, 0.f, 13.f}, {10, 0.5f, 10.f}, {1, 1.f, 1.f},
                                          {1, 0.f, 1.3f}, {2, 1.f, 1.4f}, {1, 0.5f, 1.15f}}) {
    SCOPED_TRACE(c.cooldown);
    Turret& turret = MakeTurret(Stats(60, 0, 400));
    turret.Cooldown = static_cast<float>(c.cooldown);
    random.values = {c.t};
    turret.IsShooting = true;
    turret.OnAnimationFinished("Shoot");
    EXPECT_FLOAT_EQ(turret.CooldownTimer, c.expected);
    EXPECT_FALSE(turret.IsShooting);
    EXPECT_EQ(turret.Animator()->CurrentState(), "idle");

    // Other states and a dead turret draw nothing.
    turret.CooldownTimer = 99.f;
    // State names are compared with their case, so "shoot" is not the firing state. The 99 would
    // be overwritten by any draw.
    turret.OnAnimationFinished("shoot");
    turret.OnAnimationFinished("idle");
    turret.Die(nullptr, {}, false);
    turret.OnAnimationFinished("Shoot");
    EXPECT_EQ(turret.CooldownTimer, 99.f);
  }
}

TEST_F(TurretTest, AimsAtTheNearestUnitAndShootsOnlyWithinItsRange) {
  struct Case {
    std::string name;
    std::vector<engine::Vec2> entered;  // in order of entry
    int minRange;
    int expectedTarget;  // index into `entered`, -1 for none
    float expectedDistance;
    bool shoots;
  };
  // Both range bounds are inclusive, and a unit outside them is still kept as the target with its
  // distance. The two tie cases swap positions to show that the order of entry decides, not the
  // direction.
  const std::vector<Case> cases = {
      {"no unit in range", {}, 0, -1, 0.f, false},
      {"the nearer unit", {{200, 0}, {0, 100}}, 0, 1, 100.f, true},
      {"at the same distance the first entered stays", {{0, 100}, {100, 0}}, 0, 0, 100.f, true},
      {"the same the other way round", {{100, 0}, {0, 100}}, 0, 0, 100.f, true},
      {"closer than the minimum range is aimed at, not shot", {{30, 0}}, 50, 0, 30.f, false},
      {"on the minimum range is shot", {{50, 0}}, 50, 0, 50.f, true},
      {"on the maximum range is shot", {{400, 0}}, 0, 0, 400.f, true},
      {"beyond the maximum range is not", {{0, 401}}, 0, 0, 401.f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Turret& turret = MakeTurret(Stats(60, c.minRange, 400));
    std::vector<Unit*> units;
    for (engine::Vec2 p : c.entered) {
      units.push_back(&MakeEnemy(p));
      // Entry is reported by hand and no frames run, so enemies left from earlier cases stay
      // unknown to this turret.
      turret.OnUnitEnterRange(units.back());
    }
    // One step both aims and starts the shot, since a newly placed turret has no cooldown to wait
    // for.
    turret.OnFixUpdate();
    EXPECT_EQ(turret.Target.get(), c.expectedTarget < 0 ? nullptr : units[static_cast<size_t>(c.expectedTarget)]);
    EXPECT_FLOAT_EQ(turret.TargetDistance, c.expectedDistance);
    EXPECT_EQ(turret.IsShooting, c.shoots);
    EXPECT_EQ(turret.Animator()->CurrentState(), c.shoots ? "Shoot" : "idle");
  }
}

TEST_F(TurretTest, WaitsForItsCooldownCountedInTicksAtAnyStepLength) {
  for (float step : {1.f / 60.f, 1.f / 50.f, 1.f / 30.f}) {
    SCOPED_TRACE(step);
    SetClock(step);
    Turret& turret = MakeTurret(Stats(60, 0, 400));
    turret.OnUnitEnterRange(&MakeEnemy({100, 0}));
    turret.CooldownTimer = 30.f;  // half a second
    int steps = 0;
    // The bound of 1000 steps turns a turret that never shoots into a failed check instead of an
    // endless loop.
    while (!turret.IsShooting && steps < 1000) {
      turret.OnFixUpdate();
      ++steps;
    }
    // 30 ticks are half a second: 30 steps at 1/60 s, 25 at 1/50 s and 15 at 1/30 s. The small
    // subtraction keeps float error from lifting an exact quotient to the next whole step.
    EXPECT_EQ(steps, static_cast<int>(std::ceil(0.5f / step - 1e-4f)));
  }
}

TEST_F(TurretTest, AVolleyLeavesAtTheLastAimWhenTheTargetLeftDuringTheAnimation) {
  Turret& turret = MakeTurret(Stats(10, 0, 400, 3, 0.1f));
  Unit& unit = MakeEnemy({0, 100});
  turret.OnUnitEnterRange(&unit);
  turret.OnFixUpdate();
  ASSERT_TRUE(turret.IsShooting);
  EXPECT_FLOAT_EQ(turret.AimAngle, 90.f);
  // The target is gone before the firing frame, so the volley has to use the stored AimAngle of
  // 90°.
  turret.OnUnitExitRange(&unit);

  // Firing frame: a cooldown draw, then one draw per projectile across ±0.1 rad.
  random.values = {0.f, 1.f, 0.5f, 0.f};
  turret.Animator()->Advance(0.25f);
  EXPECT_FALSE(turret.IsShooting);
  EXPECT_FLOAT_EQ(turret.CooldownTimer, 13.f);
  ASSERT_EQ(pool->ActiveCount(), 3);
  // Rotations are in degrees, so 0.1 rad becomes about 5.73°.
  const float s = 0.1f * 57.29578f;
  std::vector<float> angles;
  for (const auto& p : pool->ActiveProjectiles()) angles.push_back(p->transform().localRotation());
  EXPECT_FLOAT_EQ(angles[0], 90.f - s);
  EXPECT_FLOAT_EQ(angles[1], 90.f);
  EXPECT_FLOAT_EQ(angles[2], 90.f + s);

  // The end of the "Shoot" state draws again.
  random.values = {1.f};
  turret.Animator()->Advance(0.2f);
  EXPECT_FLOAT_EQ(turret.CooldownTimer, 7.f);
  EXPECT_EQ(turret.Animator()->CurrentState(), "idle");
  // One cooldown draw and three spread draws at the firing frame, then one at the end of the
  // state; placing and aiming draw nothing.
  EXPECT_EQ(random.valueDraws, 5);
}

TEST_F(TurretTest, AFlameTurretHitsForOne) {
  Turret& flame = MakeTurret(Stats(60, 0, 400), StructureTemplates::kFlameTurret);
  EXPECT_NE(dynamic_cast<FlameTurret*>(&flame), nullptr);
  // The damage of 1 is set in the weapon stats alone; the base stats keep the definition's 5.
  EXPECT_EQ(flame.WeaponsStats()->damage, 1);
  EXPECT_EQ(flame.BaseStats()->damage, 5);
}

TEST_F(TurretTest, AGardenGrowsOneFruitPerVolleyOnlyAtItsFiringFrame) {
  FakeRunHost& run = MakeMainService();
  Turret& garden = MakeTurret(Stats(60, 0, 400, 3), StructureTemplates::kGarden);
  // Without a unit in range the garden does not start its "Shoot" state, so even a whole second of
  // animation grows nothing.
  garden.OnFixUpdate();
  garden.Animator()->Advance(1.f);
  EXPECT_EQ(run.fruits, 0) << "no unit in range";

  garden.OnUnitEnterRange(&MakeEnemy({100, 0}));
  garden.OnFixUpdate();
  garden.Animator()->Advance(0.1f);
  EXPECT_EQ(run.fruits, 0) << "before the firing frame";
  // 0.1 + 0.15 reaches the firing frame at 0.25 s. The volley has three projectiles but grows one
  // fruit, at the garden's own position.
  garden.Animator()->Advance(0.15f);
  EXPECT_EQ(run.fruits, 1);
  EXPECT_EQ(pool->ActiveCount(), 3);
  EXPECT_EQ(run.fruitPositions, (std::vector<engine::Vec2>{garden.transform().position()}));
}

// A unit that a turret watched keeps none of its death listeners afterwards, however the watch
// ended; otherwise pooled units gather listeners of turrets across their lives.
TEST_F(TurretTest, UnitsKeepNoListenerOfATurretThatStoppedWatchingThem) {
  struct Case {
    std::string name;
    // A plain function pointer is enough because none of the lambdas below captures anything.
    void (*end)(Turret&, Unit&);
  };
  const std::vector<Case> cases = {
      {"the unit dies in range", [](Turret&, Unit& u) { u.Die(nullptr, {}, false); }},
      {"the unit leaves the range", [](Turret& t, Unit& u) { t.OnUnitExitRange(&u); }},
      {"the turret dies", [](Turret& t, Unit&) { t.Die(nullptr, {}, true); }},
      {"the turret is placed again", [](Turret& t, Unit&) { t.Init(); }},
      {"the turret is switched off", [](Turret& t, Unit&) { t.gameObject().SetActive(false); }},
      {"the turret is destroyed", [](Turret& t, Unit&) { engine::DestroyImmediate(&t.gameObject()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Turret& turret = MakeTurret(Stats(60, 0, 400));
    Unit& unit = MakeEnemy({100, 0});
    // Counted relative to the start, so listeners a unit may have from elsewhere do not disturb
    // the check.
    const size_t before = unit.UnitDeadListeners.size();
    turret.OnUnitEnterRange(&unit);
    ASSERT_EQ(unit.UnitDeadListeners.size(), before + 1);
    c.end(turret, unit);
    EXPECT_EQ(unit.UnitDeadListeners.size(), before);
    if (turret.IsAlive()) {
      EXPECT_TRUE(turret.TargetsInRange.empty());
      EXPECT_FALSE(turret.Target);
    }
  }
}

TEST_F(TurretTest, ItsRangeAreaFindsEnemiesAndIgnoresThePlayers) {
  Turret& turret = MakeTurret(Stats(60, 0, 300));
  EXPECT_FLOAT_EQ(turret.RangeArea->radius(), 300.f);
  Unit& near = MakeEnemy({200, 0});
  MakeEnemy({600, 0}, "Far");
  Unit& player = MakeEnemy({0, 150}, "Player");
  // The owner is what marks this unit as a player: at distance 150 it lies well inside the radius
  // of 300 and would otherwise be listed.
  player.RunOwner = mine;
  Frames(2);
  ASSERT_EQ(turret.TargetsInRange.size(), 1u);
  EXPECT_EQ(turret.TargetsInRange[0].get(), &near);

  // Moving out must be noticed by the area itself, with no call to OnUnitExitRange.
  near.transform().SetPosition({900, 0});
  Frames(2);
  EXPECT_TRUE(turret.TargetsInRange.empty());
}

}  // namespace
}  // namespace arena_test
