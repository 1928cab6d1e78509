// The damage pipeline of a unit, its death and its stat steps.
#include <array>
#include <string>

#include "FighterFixture.h"
#include "combat/units/StatEffects.h"
#include "combat/units/UnitMovementSource.h"
#include "data/DifficultyCard.h"
#include "engine/motion/Figure.h"
#include "engine/render/ParticleSystem.h"

namespace fighters {
namespace {

using engine::Vec2;

// One row of the damage table: the starting values of the unit and the hit, then what TakeDamage
// must return and leave behind. The rows use designated initializers, so the fields must stay in
// the order in which the rows name them, and a new field needs a default that leaves the other
// rows unchanged.
struct DamageCase {
  std::string name;
  int health = 10, armor = 0, protection = 0, damage = 0;
  float dodge = 0.f, shield = 0.f, critChance = 0.f, critDamage = 0.f;
  bool dodgeable = true, armourApplies = true;
  // The damage dealt, the part of it that shield and health really took, and 1 for a dodge. The
  // first two differ on overkill: 10 damage against 3 health and a shield of 2 gives {10, 5, 0}.
  std::array<int, 3> result;
  int healthAfter = 0, protectionAfter = 0;
  float shieldAfter = 0.f;
  HitFeedbackType sound = HitFeedbackType::HURT;
  bool crit = false, flash = true;
};

class UnitDamageTest : public FighterTest {};

TEST_F(UnitDamageTest, PipelineTable) {
  // Lets a dodge of 1 stand as a certain dodge, so that no row depends on a random roll.
  local->SetStat("dodge_cap", 100);
  // Dodge comes first, then protection, then the critical roll. In the critical row 10 × 1.25 =
  // 12.5 rounds to 12, and armour 2 leaves 10. In the fractional shield row 2 of the 2.5 are
  // absorbed, the other 6 take health from 10 to 4, and the remaining 0.5 of shield is dropped.
  const std::vector<DamageCase> cases = {
      {.name = "armour above the damage lets 1 through", .armor = 5, .damage = 3, .result = {1, 1, 0}, .healthAfter = 9},
      {.name = "armour off ignores armour", .armor = 5, .damage = 3, .armourApplies = false, .result = {3, 3, 0},
       .healthAfter = 7},
      {.name = "dodge is rolled before protection and keeps it", .protection = 1, .damage = 4, .dodge = 1.f,
       .result = {0, 0, 1}, .healthAfter = 10, .protectionAfter = 1, .sound = HitFeedbackType::DODGE, .flash = false},
      {.name = "protection absorbs a hit that cannot be dodged", .protection = 1, .damage = 4, .dodge = 1.f,
       .dodgeable = false, .result = {0, 0, 0}, .healthAfter = 10, .sound = HitFeedbackType::DODGE, .flash = false},
      {.name = "protection is spent before a critical roll", .protection = 2, .damage = 4, .critChance = 1.f,
       .critDamage = 2.f, .result = {0, 0, 0}, .healthAfter = 10, .protectionAfter = 1,
       .sound = HitFeedbackType::DODGE, .flash = false},
      {.name = "a critical hit multiplies the raw damage, halves to even", .health = 20, .armor = 2, .damage = 10,
       .critChance = 1.f, .critDamage = 1.25f, .result = {10, 10, 0}, .healthAfter = 10,
       .sound = HitFeedbackType::CRIT, .crit = true},
      {.name = "shield 5 against 8", .damage = 8, .shield = 5.f, .result = {8, 8, 0}, .healthAfter = 7},
      {.name = "shield larger than the hit", .damage = 8, .shield = 10.f, .result = {8, 8, 0}, .healthAfter = 10,
       .shieldAfter = 2.f},
      {.name = "a fractional shield absorbs its whole part", .damage = 8, .shield = 2.5f, .result = {8, 8, 0},
       .healthAfter = 4},
      {.name = "overkill counts only the health left", .health = 3, .damage = 10, .result = {10, 3, 0}, .healthAfter = 0},
      {.name = "overkill through a shield", .health = 3, .damage = 10, .shield = 2.f, .result = {10, 5, 0},
       .healthAfter = 0},
      {.name = "a hit of 0 plays the dodge sound but flashes", .damage = 0, .armourApplies = false, .result = {0, 0, 0},
       .healthAfter = 10, .sound = HitFeedbackType::DODGE},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    Unit& unit = MakeUnit(c.name, c.health, {}, c.armor);
    unit.CurrentStats.dodge = c.dodge;
    // The def stat holds the shield, a pool that hits use up; armour is a separate value, given to
    // MakeUnit above.
    unit.CurrentStats.def = c.shield;
    unit.HitProtection = c.protection;
    HitBox& hit = MakeHit(c.damage);
    hit.Crit_chance = c.critChance;
    hit.Crit_damage = c.critDamage;
    int crits = 0;
    hit.OnCriticallyHitThins = [&](Unit*) { ++crits; };
    // The fixture's records are shared by all rows, so they are emptied before each hit; otherwise
    // the checks for exactly one sound and one event would count earlier rows.
    took.clear();
    sounds.clear();
    healthUpdates = 0;
    Watch(unit);

    const std::array<int, 3> result =
        unit.TakeDamage(c.damage, &hit, c.dodgeable, c.armourApplies, nullptr, 1.f, false);

    EXPECT_EQ(result, c.result);
    EXPECT_EQ(unit.CurrentStats.health, c.healthAfter);
    // The unit keeps its health in two places, and a hit must leave both equal.
    EXPECT_EQ(unit.CurHp, c.healthAfter);
    EXPECT_EQ(unit.HitProtection, c.protectionAfter);
    EXPECT_FLOAT_EQ(unit.CurrentStats.def, c.shieldAfter);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0], c.sound);
    EXPECT_EQ(crits, c.crit ? 1 : 0);
    // An exact comparison works because no time passes between the hit and the check: a flash that
    // has just started still has its full time.
    EXPECT_EQ(unit.HitFlashTimer == Unit::kHitFlashTime, c.flash);
    // Dodged and absorbed hits still tell their listeners.
    ASSERT_EQ(took.size(), 1u);
    EXPECT_EQ(took[0].damage, c.result[0]);
    EXPECT_EQ(took[0].crit, c.crit);
    EXPECT_EQ(healthUpdates, 1);
    EXPECT_EQ(unit.IsDead, c.healthAfter < 1);
  }
}

TEST_F(UnitDamageTest, DeadUnitIgnoresDamageWithoutSoundOrEvents) {
  Unit& unit = MakeUnit("dead", 5);
  unit.Die(nullptr, {}, false);
  Watch(unit);
  // Die comes before Watch and the sounds are cleared after it, so whatever is recorded from here
  // on can only come from the hit on the dead unit.
  sounds.clear();
  HitBox& hit = MakeHit(3);
  int callbacks = 0;
  hit.OnKilledThins = [&](Unit*) { ++callbacks; };
  EXPECT_EQ(unit.TakeDamage(3, &hit, true, true, nullptr, 1.f, false), (std::array<int, 3>{0, 0, 0}));
  EXPECT_TRUE(took.empty());
  EXPECT_EQ(healthUpdates, 0);
  EXPECT_TRUE(sounds.empty());
  EXPECT_EQ(callbacks, 0);
}

TEST_F(UnitDamageTest, KnockbackIsVerticalAndAKillingBlowPushesAtLeast15) {
  Unit& unit = MakeUnit("pushed", 10);
  HitBox& hit = MakeHit(2);
  // The direction has length 1, so a force of 4 gives (2.4, 3.2), of which the unit keeps only the
  // 3.2.
  hit.SetKnockBack({0.6f, 0.8f}, 4.f);
  unit.TakeDamage(2, &hit, false, true, nullptr, 1.f, false);
  EXPECT_FLOAT_EQ(unit.KnockbackVector.x, 0.f);
  EXPECT_FLOAT_EQ(unit.KnockbackVector.y, 3.2f);

  // Starts as the victim, a value the listener should never report, so a listener that does not
  // run cannot pass for one that got the attacker.
  Unit* seenKiller = &unit;
  unit.AddUnitDead(Unit::UnitDeadListener::Lambda(this, &unit, [&](Unit*, Unit* killer) { seenKiller = killer; }));
  Unit& attacker = MakeUnit("attacker", 10);
  hit.From = &attacker;
  hit.Damage = 50;
  unit.TakeDamage(50, &hit, false, true, nullptr, 1.f, false);
  EXPECT_TRUE(unit.IsDead);
  EXPECT_EQ(seenKiller, &attacker);
  // Die gets direction × max(4, 15); only its vertical part stays.
  EXPECT_FLOAT_EQ(unit.KnockbackVector.x, 0.f);
  // The result is 12, not 15.2: the killing blow's push replaces the 3.2 left by the first hit
  // instead of adding to it.
  EXPECT_FLOAT_EQ(unit.KnockbackVector.y, 0.8f * 15.f);
}

TEST_F(UnitDamageTest, DieTwiceRunsListenersAndRewardsOnce) {
  Unit& unit = MakeUnit("twice", 4);
  std::vector<std::string> heard;
  unit.AddUnitDead(Unit::UnitDeadListener::Lambda(this, &heard, [&](Unit*, Unit*) { heard.push_back("first"); }));
  unit.AddUnitDead(Unit::UnitDeadListener::Lambda(this, &unit, [&](Unit*, Unit*) { heard.push_back("second"); }));
  HitBox& hit = MakeHit(9);
  // 9 damage against 4 health kills, so this is the death that counts; the two Die calls below
  // must change nothing, whichever flag they pass.
  unit.TakeDamage(9, &hit, false, true, nullptr, 1.f, false);
  // The room is cleared at the end of the wave: the unit is already dead.
  unit.Die(nullptr, {}, true);
  unit.Die(nullptr, {}, false);
  EXPECT_EQ(heard, (std::vector<std::string>{"second", "first"})) << "last added runs first, and only once";
  EXPECT_FALSE(unit.CanMove);
  EXPECT_TRUE(unit.UnitHurtBox->ColliderIsDisable());
}

TEST_F(UnitDamageTest, CritKillGoldAndHealingGoToTheKillersOwner) {
  // The simulated player's character kills with a critical hit; its items pay on crit kills.
  Prop(501, {rundata::Def(EffectKind::StatEffect, "gold_on_crit_kill", 100, {{"EffectKey", "gold_on_crit_kill"}})});
  // Takes the prop that was just added from the end of the list, so no other prop may be added in
  // between.
  other->ApplyCard(db->AllProp.back(), -1);
  other->SetStat("heal_on_crit_kill", 100);
  // The local player gets the same healing stat, so a heal sent to the wrong owner would show up
  // in localHeals.
  local->SetStat("heal_on_crit_kill", 100);
  const int localGold = local->Materials, otherGold = other->Materials;
  int localHeals = 0;
  RunEvents::HealRequested += RunEvents::HealEvent::DelegateType::Lambda(this, &localHeals, [&](int, bool) { ++localHeals; });
  int otherHeals = 0;
  // Healing for the other player goes through this hook and not through the heal event. It adds up
  // amounts, while localHeals counts events.
  Unit::hooks().healOtherPlayer = [&](PlayerRunData& owner, int amount) {
    EXPECT_EQ(&owner, other);
    otherHeals += amount;
  };

  Unit& bot = MakeUnit("bot", 50);
  bot.RunOwner = other;
  Unit& monster = MakeUnit("monster", 5);
  Watch(monster);
  HitBox& hit = MakeHit(10, &bot);
  hit.Crit_chance = 1.f;
  hit.Crit_damage = 2.f;
  monster.TakeDamage(10, &hit, false, true, nullptr, 1.f, false);

  ASSERT_TRUE(monster.IsDead);
  ASSERT_EQ(took.size(), 1u);
  // The kill both pays gold and heals, but the event carries a single reward kind, and here it is
  // the gold.
  EXPECT_EQ(took[0].reward, DamageRewardKind::GOLD_ON_CRIT_KILL);
  EXPECT_EQ(other->Materials, otherGold + 1);
  EXPECT_EQ(local->Materials, localGold) << "the local player did not kill";
  EXPECT_EQ(otherHeals, 1);
  EXPECT_EQ(localHeals, 0);

  // The local player's own crit kill heals through the heal event; with no gold entries it pays
  // nothing and reports NORMAL.
  Unit& hero = MakeUnit("hero", 50);
  hero.RunOwner = local;
  Unit& second = MakeUnit("second", 5);
  took.clear();
  Watch(second);
  HitBox& heroHit = MakeHit(10, &hero);
  heroHit.Crit_chance = 1.f;
  heroHit.Crit_damage = 2.f;
  second.TakeDamage(10, &heroHit, false, true, nullptr, 1.f, false);
  ASSERT_EQ(took.size(), 1u);
  EXPECT_EQ(took[0].reward, DamageRewardKind::NORMAL);
  EXPECT_EQ(local->Materials, localGold);
  EXPECT_EQ(localHeals, 1);
}

TEST_F(UnitDamageTest, HitAreaGoldEffectsCountOnCritKills) {
  Unit& hero = MakeUnit("hero", 50);
  hero.RunOwner = local;
  Unit& monster = MakeUnit("monster", 5);
  HitBox& hit = MakeHit(10, &hero);
  hit.Crit_chance = 1.f;
  hit.Crit_damage = 1.f;
  const EffectDef def = rundata::Sum("gold_on_crit_kill", 100);
  // The same effect twice on one hit: each entry pays 1 gold on its own, so duplicates must not be
  // merged.
  hit.Effects = {Effect::Of(def), Effect::Of(def)};
  const int before = local->Materials;
  monster.TakeDamage(10, &hit, false, true, nullptr, 1.f, false);
  EXPECT_EQ(local->Materials, before + 2);
}

// A first slowdown is stored as it is; a second one does not add up. At speed 300 the stored -200
// shrinks to -200 × 0.05 = -10, while at speed 200 it is past the limit of -160 and goes back to
// 0.
TEST_F(UnitDamageTest, DecayingSpeedReplacesThenShrinksOrResets) {
  Unit& unit = MakeUnit("slow", 10);
  unit.CurrentStats.speed = 300;
  unit.AddDecayingSpeed(-200.f);
  EXPECT_FLOAT_EQ(unit.DecayingSpeed, -200.f);
  unit.AddDecayingSpeed(-200.f);
  EXPECT_FLOAT_EQ(unit.DecayingSpeed, -10.f) << "still negative: 5 %";

  // Cleared so that the next call counts as a first slowdown again.
  unit.DecayingSpeed = 0.f;
  unit.CurrentStats.speed = 200;
  unit.AddDecayingSpeed(-200.f);
  unit.AddDecayingSpeed(-200.f);
  EXPECT_FLOAT_EQ(unit.DecayingSpeed, 0.f) << "-200 is below -160";
}

TEST_F(UnitDamageTest, WaveScalingRoundsHalvesToEven) {
  DifficultyCard& difficulty = Difficulty(1);
  // Factors of 1 keep the difficulty out of the sums, so the numbers below come from the base
  // values, the wave and the speed stat alone.
  difficulty.EnemyHPIncrease = 1;
  difficulty.EnemyHPEachWaveIncrease = 1;
  PlayerRunData::Difficulty = &difficulty;
  PlayerRunData::WaveIndex = 3;
  stats.Health = 5;
  stats.HealthIncreaseEachWave = 2.5f;
  stats.Damage = 2;
  stats.DamageIncreaseEachWave = 0.5f;
  stats.Speed = 250;
  stats.Armor = 1;
  stats.ArmorIncreaseEachWave = 0.5f;
  // Works as a percentage: 250 × 1.1 = 275.
  local->SetStat("enemy_speed", 10);
  Unit& unit = MakeUnit("scaled", 1);
  unit.InitCurrentStats();
  EXPECT_EQ(unit.MaxStats.health, 12) << "(2.5 × 3 + 5) = 12.5 goes to 12";
  EXPECT_EQ(unit.CurrentStats.health, 12);
  EXPECT_EQ(unit.MaxHp, 12);
  EXPECT_EQ(unit.CurrentStats.damage, 4) << "0.5 × 3 + 2 = 3.5 goes to 4";
  EXPECT_EQ(unit.CurrentStats.speed, 275);
  EXPECT_EQ(unit.CurrentStats.armor, 2) << "0.5 × 3 + 1 = 2.5 goes to 2";
  EXPECT_EQ(unit.MaxStats.damage, 4);

  // A step of 1 doubles the value, but from different bases: health doubles the rounded 12 to 24,
  // not 12.5 to 25, while damage doubles the unrounded 3.5 to 7, not 4 to 8.
  unit.UpdateStats(1.f, 1.f, 0.f);
  EXPECT_EQ(unit.CurrentStats.health, 24);
  EXPECT_EQ(unit.CurrentStats.damage, 7) << "2 × 3.5 = 7";
}

TEST_F(UnitDamageTest, FrameStepMovesDecaysAndFreezes) {
  struct Walker : UnitMovementSource {
    // Has length 5 on purpose: OnUpdate must reduce it to (0.6, 0.8) before applying the speed.
    Vec2 GetMovement() override { return {3.f, 4.f}; }
  } walker;
  Unit& unit = MakeUnit("walker", 10);
  unit.Movement = &walker;
  unit.CurrentStats.speed = 100;
  unit.KnockbackVector = {0.f, 0.01f};
  unit.DecayingSpeed = -30.f;
  Frames(1);  // the frame time is now one fixed step
  unit.OnUpdate();
  // (0.6, 0.8) × (100 − 30) − knockback × 100
  EXPECT_NEAR(unit.Rigidbody->velocity().x, 42.f, 1e-4f);
  EXPECT_NEAR(unit.Rigidbody->velocity().y, 56.f - 1.f, 1e-4f);
  // Knockback loses a tenth per update, and only after the velocity is set: the velocity above
  // still used the full 0.01.
  EXPECT_NEAR(unit.KnockbackVector.y, 0.009f, 1e-6f);
  EXPECT_NEAR(unit.DecayingSpeed, -30.f + 60.f * engine::Time::deltaTime(), 1e-4f);

  unit.FrozenTime = 1.f;
  unit.OnUpdate();
  EXPECT_EQ(unit.Rigidbody->velocity(), Vec2{});
  // A freeze wipes the knockback instead of holding it, so the unit is not pushed on when it
  // thaws.
  EXPECT_EQ(unit.KnockbackVector, Vec2{});
}

TEST_F(UnitDamageTest, FreezingParticlesStopOnceTheFreezeIsOverHoweverLongTheyWereIdle) {
  Unit& unit = MakeUnit("frozen", 10);
  engine::ParticleSystem& ice = *unit.m_FreezingParticle;
  ice.settings().looping = true;  // emits until stopped
  // The second round starts from a system that has already been stopped once, so state left over
  // from the first freeze would show.
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 3; ++i) {
      Frames(1);
      unit.OnUpdate();  // not frozen: nothing to stop
    }
    // One and a half steps: the first two updates begin with 1.5 and 0.5 steps left and count as
    // frozen, and the third finds nothing left and stops the particles.
    unit.FrozenTime = 1.5f * engine::Time::deltaTime();
    ice.Play();
    unit.OnUpdate();
    unit.OnUpdate();
    EXPECT_TRUE(ice.isEmitting()) << "still frozen, round " << round;
    unit.OnUpdate();
    EXPECT_FALSE(ice.isEmitting()) << "the freeze is over, round " << round;
    // Stopping ends only the emission; particles already out live on, so they are run down before
    // the next round, within at most 20 steps.
    for (int i = 0; i < 20 && ice.isPlaying(); ++i) ice.Simulate(0.1f);  // the last particles die
    ASSERT_FALSE(ice.isPlaying());
  }
}

TEST_F(UnitDamageTest, AnimationEventsEndTheDeathAndTheFlames) {
  Unit& unit = MakeUnit("dying", 10);
  int actions = 0;
  unit.AddDeadAction(Unit::DeadAction::Lambda(this, &actions, [&](Unit* u) {
    EXPECT_EQ(u, &unit);
    ++actions;
  }));
  // Set before Init and ApplyBurning, so that the burn starts with spreading in force.
  local->SetStat("burning_spread", 1);
  unit.Init();
  unit.ApplyBurning(BurningData(1.f, 1.f, 3, 1, BurningKind::ELEMENTAL));
  engine::FigureEvent event{engine::FigureEventType::FrameEvent, nullptr, "Die", "DeactivateBurningSpread"};
  unit.AnimationListener("frameEvent", event);
  EXPECT_FALSE(unit.BurningFx->SpreadActive());
  // An event name the unit does not handle must leave the object active.
  event.eventName = "Footstep";
  unit.AnimationListener("frameEvent", event);
  EXPECT_TRUE(unit.gameObject().activeSelf());
  // The listener compares this text, so it must match the name in the animation data letter for
  // letter, as spelled here.
  event.eventName = "DeathAniamtionFinished";
  unit.AnimationListener("frameEvent", event);
  EXPECT_EQ(actions, 1);
  EXPECT_FALSE(unit.gameObject().activeSelf());
}

TEST_F(UnitDamageTest, HitFlashTurnsOnForAFreshHitAndOffAfterIt) {
  Unit& unit = MakeUnit("flash", 10);
  HitBox& hit = MakeHit(1);
  unit.TakeDamage(1, &hit, false, true, nullptr, 1.f, false);
  // The flash time lies between 0.05 and 0.11: the first tick leaves the flash on at 0.5, and the
  // second, 0.11 in total, ends it.
  unit.TickHitFlash(0.05f);
  EXPECT_FLOAT_EQ(unit.HintRange(), 0.5f);
  unit.TickHitFlash(0.06f);
  EXPECT_FLOAT_EQ(unit.HintRange(), 0.f);
  unit.TickHitFlash(0.06f);
  EXPECT_FLOAT_EQ(unit.HintRange(), 0.f) << "negative timer: nothing";
}

}  // namespace
}  // namespace fighters
