// Burning: merging, ticks, the tick interval, the spread area and the spread step.
#include "FighterFixture.h"
#include "combat/units/BurningEffects.h"

namespace fighters {
namespace {

// Drives burning by hand: ApplyBurning lights a unit, TickCooldown runs its timer down, and the
// outcome is read from the unit's BurningData, its timer and its BurningFx. The effect object
// holds the flames and the spread area, and its own BurningData has a Spread that is used up once
// the fire is passed on. Frames must run before a spread step, because that is when the area finds
// its neighbours. Run stats are set on the local player before the unit that depends on them is
// made or initialised.
class BurningTest : public FighterTest {
 protected:
  // Advances the unit's burning timer in steps of 1/8 s (exact in binary) until `seconds` passed.
  static void Burn(Unit& unit, float seconds) {
    // The step count is seconds divided by 0.125, rounded up: 0.375 takes three steps and 0.5
    // takes four. Because the sums are exact, a tick due at 0.5 s falls on the fourth step and not
    // one later.
    for (float t = 0.f; t < seconds; t += 0.125f) unit.TickCooldown(0.125f);
  }
};

TEST_F(BurningTest, StrongerBurningTakesOverDamageColourAndTheLongerDuration) {
  struct Case {
    BurningData first, second;
    float damage;
    int duration;
    BurningKind kind;
  };
  // The arguments are chance, damage, duration in ticks, spread and kind. The weak records last
  // longer than the strong ones, so a merge that simply kept the stronger record whole would fail
  // on the duration.
  const BurningData weakRed(0.2f, 3.f, 6, 0, BurningKind::ELEMENTAL);
  const BurningData strongBlue(0.5f, 5.f, 2, 1, BurningKind::ENGINEERING);
  const BurningData strongRed(0.5f, 5.f, 2, 1, BurningKind::ELEMENTAL);
  const BurningData weakBlue(0.2f, 3.f, 6, 0, BurningKind::ENGINEERING);
  // Both orders are tried. In the second case the weaker blue fire arrives last: it stretches the
  // duration from 2 to 6 but must leave damage, kind and colour alone.
  for (const Case& c : {Case{weakRed, strongBlue, 5.f, 6, BurningKind::ENGINEERING},
                        Case{strongRed, weakBlue, 5.f, 6, BurningKind::ELEMENTAL}}) {
    Unit& unit = MakeUnit("merged", 100);
    unit.ApplyBurning(c.first);
    unit.ApplyBurning(c.second);
    // Stops the test here if nothing burns, since the lines below dereference the record.
    ASSERT_TRUE(unit.BurningData);
    EXPECT_FLOAT_EQ(unit.BurningData->Damage, c.damage);
    EXPECT_EQ(unit.BurningData->Duration, c.duration);
    EXPECT_FLOAT_EQ(unit.BurningData->Chance, 0.5f);
    EXPECT_EQ(unit.BurningData->Spread, 1);
    EXPECT_EQ(unit.BurningData->BurningType, c.kind);
    const engine::ColorGradient& shown = unit.BurningFx->Particle->settings().colorOverLifetime;
    const engine::ColorGradient& expected =
        c.kind == BurningKind::ENGINEERING ? unit.BurningFx->BlueColor : unit.BurningFx->RedColor;
    // The sizes are compared with an assertion that stops the test, before front() reads the first
    // key of each gradient. Only that first colour is compared.
    ASSERT_EQ(shown.keys.size(), expected.keys.size());
    EXPECT_EQ(shown.keys.front().color, expected.keys.front().color);
  }
}

// The flames show at every burning: the first, one after the last went out, and one after the
// unit was put away and taken again as the spawner's pool does.
TEST_F(BurningTest, FlamesShowAtEveryBurningOfAUnitAndOfOneTakenAgain) {
  Unit& unit = MakeUnit("flames", 100);
  ASSERT_TRUE(unit.BurningFx && unit.BurningFx->Particle);
  engine::ParticleSystem& flames = *unit.BurningFx->Particle;
  // A duration of 1 means a single tick, so each pass of the loop starts with the fire of the
  // previous one already out.
  const BurningData once(1.f, 1.f, 1, 0, BurningKind::ELEMENTAL);
  struct Case {
    const char* name;
    bool reused;
  };
  for (const Case& c : {Case{"first", false}, Case{"again", false}, Case{"taken again from the pool", true}}) {
    SCOPED_TRACE(c.name);
    if (c.reused) {
      // Going out only stops emission, so particles already in the air may remain; deactivating
      // the object has to clear them before the unit is used again.
      unit.gameObject().SetActive(false);
      unit.gameObject().SetActive(true);
      EXPECT_EQ(flames.particleCount(), 0) << "put away, nothing lingers";
    }
    unit.ApplyBurning(once);
    EXPECT_TRUE(flames.isEmitting());
    // Emission alone creates no particles until simulated time passes, so a quarter of a second is
    // run before counting.
    flames.Simulate(0.25f);
    EXPECT_GT(flames.particleCount(), 0);
    Burn(unit, 0.5f);  // its one tick: the fire goes out
    EXPECT_FALSE(unit.BurningData);
    EXPECT_FALSE(flames.isEmitting());
  }
}

TEST_F(BurningTest, DurationThreeDealsExactlyThreeTicksThatIgnoreArmourAndDodge) {
  // The cap is raised to 100 and the unit's dodge set to 1, so a tick that respected dodging would
  // be dodged.
  local->SetStat("dodge_cap", 100);
  Unit& unit = MakeUnit("burning", 100, {}, 50);
  unit.CurrentStats.dodge = 1.f;
  Watch(unit);
  // Starts as the unit itself, so the final check for null can pass only if the death listener
  // really ran and was given no killer.
  Unit* killerSeen = &unit;
  unit.AddUnitDead(Unit::UnitDeadListener::Lambda(this, &unit, [&](Unit*, Unit* killer) { killerSeen = killer; }));
  unit.ApplyBurning(BurningData(1.f, 2.5f, 3, 0, BurningKind::ELEMENTAL));
  EXPECT_FLOAT_EQ(unit.BurnTimer, 0.5f);

  Burn(unit, 0.375f);
  EXPECT_TRUE(took.empty()) << "the first tick comes one interval after ignition";
  Burn(unit, 0.125f);
  // Three steps left 0.125 s on the timer; this fourth one uses it up and deals the first tick.
  ASSERT_EQ(took.size(), 1u);
  // Far more time than the two remaining ticks need, which shows that the burning stops by itself
  // after the third.
  Burn(unit, 5.f);
  ASSERT_EQ(took.size(), 3u);
  for (const TookDamage& t : took) {
    // 2.5 does not tell truncation from rounding half to even, since both give 2; it only rules
    // out rounding half up.
    EXPECT_EQ(t.damage, 2) << "2.5 goes to 2; no armour";
    EXPECT_FALSE(t.dodged);
    EXPECT_FALSE(t.crit);
    EXPECT_FLOAT_EQ(t.effectChance, 0.1f);
  }
  // Three ticks of 2 take 6 from 100.
  EXPECT_EQ(unit.CurrentStats.health, 94);
  EXPECT_FALSE(unit.BurningData);
  EXPECT_EQ(unit.BurnTimer, 0.f);

  // A tick that kills names no killer.
  unit.CurrentStats.health = 1;
  unit.ApplyBurning(BurningData(1.f, 3.f, 2, 0, BurningKind::ELEMENTAL));
  Burn(unit, 0.5f);
  EXPECT_TRUE(unit.IsDead);
  EXPECT_EQ(killerSeen, nullptr);
}

TEST_F(BurningTest, CooldownReductionShortensTheIntervalDownTo0Point1) {
  struct Case {
    int reduction;
    float interval;
  };
  // The interval is 0.5 s less the given percentage, with a floor of 0.1 s: 50 gives 0.25, while
  // 100 would give 0 and 150 a negative interval. The stat is set before each unit is made, as the
  // unit holds its interval from then on.
  for (const Case& c : {Case{0, 0.5f}, Case{50, 0.25f}, Case{100, 0.1f}, Case{150, 0.1f}}) {
    local->SetStat("burning_cooldown_reduction", c.reduction);
    Unit& unit = MakeUnit("interval", 10);
    EXPECT_FLOAT_EQ(unit.BurnTickInterval, c.interval) << c.reduction;
  }
}

TEST_F(BurningTest, SpreadPassesOnceToABurningNeighbourOnly) {
  local->SetStat("burning_spread", 1);
  Unit& source = MakeUnit("source", 100, {0.f, 0.f});
  Unit& neighbour = MakeUnit("neighbour", 100, {30.f, 0.f});
  Unit& bystander = MakeUnit("bystander", 100, {-30.f, 0.f});
  neighbour.ApplyBurning(BurningData(0.1f, 1.f, 5, 0, BurningKind::ELEMENTAL));
  source.ApplyBurning(BurningData(0.1f, 2.f, 5, 2, BurningKind::ENGINEERING));
  ASSERT_TRUE(source.BurningFx->SpreadActive());
  EXPECT_FALSE(neighbour.BurningFx->SpreadActive()) << "spread 0: the area stays off";
  Frames(1);  // the spread area finds the units in range
  // The area counts the bystander too, so being in range does not depend on burning; the check for
  // a burning unit belongs to the spread step. The source does not count itself.
  ASSERT_EQ(source.BurningFx->unitsInRange().size(), 2u);

  source.BurningFx->OnUpdate();
  // The source's spread of 2 reaches the neighbour as 1, and its stronger damage of 2 replaces the
  // neighbour's 1 by the usual merge.
  EXPECT_EQ(neighbour.BurningData->Spread, 1);
  EXPECT_FLOAT_EQ(neighbour.BurningData->Damage, 2.f);
  EXPECT_EQ(source.BurningFx->BurningData->Spread, 0) << "the particle data spreads only once";
  EXPECT_FALSE(bystander.BurningData) << "a unit that does not burn is never reached";

  // Cleared by hand so that a second pass from the source would show up as a value above 0.
  neighbour.BurningData->Spread = 0;
  source.BurningFx->OnUpdate();
  EXPECT_EQ(neighbour.BurningData->Spread, 0);
}

TEST_F(BurningTest, TheOwnersStepSpreadsToANeighbourThatArrivesAfterIdleFrames) {
  local->SetStat("burning_spread", 1);
  Unit& source = MakeUnit("source", 100, {0.f, 0.f});
  Unit& neighbour = MakeUnit("neighbour", 100, {500.f, 0.f});
  neighbour.ApplyBurning(BurningData(0.1f, 1.f, 5, 0, BurningKind::ELEMENTAL));
  source.ApplyBurning(BurningData(0.1f, 2.f, 5, 2, BurningKind::ENGINEERING));
  for (int i = 0; i < 3; ++i) {
    Frames(1);
    // This goes through the unit's own update rather than calling the effect directly. A step with
    // nobody in range must not use up the spread, or the neighbour arriving later would get
    // nothing.
    source.OnUpdate();  // nobody in range: nothing to pass on
  }
  EXPECT_EQ(neighbour.BurningData->Spread, 0);
  EXPECT_EQ(source.BurningFx->BurningData->Spread, 2);

  neighbour.transform().SetPosition({30.f, 0.f});
  // Moving the transform is not enough: the area notices the newcomer only when a frame runs.
  Frames(1);
  ASSERT_EQ(source.BurningFx->unitsInRange().size(), 1u);
  source.OnUpdate();
  EXPECT_EQ(neighbour.BurningData->Spread, 1);
  EXPECT_FLOAT_EQ(neighbour.BurningData->Damage, 2.f);
  EXPECT_EQ(source.BurningFx->BurningData->Spread, 0);
}

TEST_F(BurningTest, SpreadIsOffWhenTheRunHasNoSpreadAndAfterDeath) {
  local->SetStat("burning_spread", 0);
  Unit& unit = MakeUnit("no spread", 10);
  // The area is forced on first, so the check after Init proves that it was switched off and was
  // not merely off from the start.
  unit.BurningFx->ActivateSpread();
  unit.Init();
  EXPECT_FALSE(unit.BurningFx->SpreadActive());

  local->SetStat("burning_spread", 1);
  // Init runs again so that the unit works under the new burning_spread.
  unit.Init();
  unit.ApplyBurning(BurningData(1.f, 1.f, 3, 1, BurningKind::ELEMENTAL));
  EXPECT_TRUE(unit.BurningFx->SpreadActive());
  unit.Die(nullptr, {}, false);
  EXPECT_FALSE(unit.BurningFx->SpreadActive());
  EXPECT_FALSE(unit.BurningFx->Particle->isEmitting());
}

TEST_F(BurningTest, RecordAddsAndSubtractsAllButKindAndSource) {
  BurningData held(0.1f, 1.f, 2, 0, BurningKind::ENGINEERING);
  const BurningData item(0.2f, 3.f, 4, 1, BurningKind::ELEMENTAL);
  // Add sums the fields, giving 1 + 3 = 4 damage and 2 + 4 = 6 ticks, unlike ApplyBurning, which
  // keeps the stronger damage and longer duration. The kind stays as it was, since a subtraction
  // could not bring back an overwritten one.
  held.Add(item);
  EXPECT_FLOAT_EQ(held.Chance, 0.3f);
  EXPECT_FLOAT_EQ(held.Damage, 4.f);
  EXPECT_EQ(held.Duration, 6);
  EXPECT_EQ(held.Spread, 1);
  EXPECT_EQ(held.BurningType, BurningKind::ENGINEERING);
  held.Subtract(item);
  EXPECT_FLOAT_EQ(held.Damage, 1.f);
  EXPECT_EQ(held.Duration, 2);
  EXPECT_EQ(held.Spread, 0);
}

}  // namespace
}  // namespace fighters
