// Bosses: phases entered by health or time once a second, health by wave and "double_boss",
// extra damage against bosses, the life bar, the rhino's charge shots, and a reused boss that
// starts afresh.
#include "combat/arena/Boss.h"
#include "combat/arena/ChargingAttackBehavior.h"
#include "combat/arena/MovementBehaviors.h"
#include "combat/arena/ShootingAttackBehavior.h"
#include "engine/ui/CanvasGroup.h"
#include "data/MonsterSettings.h"
#include "framework/UIProgressBar.h"
#include "tests/combat/arena/MonsterFixture.h"

namespace monsters {
namespace {

using engine::Vec2;

// What decides when a phase starts: hpStart is a share of the boss's maximum health, and
// timerStart is seconds counted from its spawn. Either one holding is enough, so a spec such as
// {0.1f, 45.f} is met by low health or by the 45th second.
struct PhaseSpec {
  float hpStart, timerStart;
};

class BossTest : public MonsterTest {
 protected:
  // A boss of kind B with its own first behaviours and one pair per phase.
  template <typename B = Boss>
  B& MakeBoss(std::vector<PhaseSpec> phases, int health = 1000) {
    const std::string path = BossTemplate<B>(std::move(phases));
    B* boss = Spawn<B>(UnitType::BOSS, StatsFor(path, health));
    // An ASSERT_ macro returns from its function without a value, which a function returning a
    // reference cannot do, so the check here is an EXPECT_.
    EXPECT_NE(boss, nullptr);
    return *boss;
  }
  // The template of such a boss; returns its path.
  template <typename B = Boss>
  std::string BossTemplate(std::vector<PhaseSpec> phases) {
    // The counter gives each boss its own template path, so bosses with different phases in one
    // test never share a template. GoogleTest builds a new fixture for each test, so it starts at
    // 0 again there.
    const std::string path = "Prefabs/Bosses/Boss" + std::to_string(next++);
    // The phases are captured by value because the builder can run after this function has
    // returned, when a boss is spawned or made ahead.
    MonsterTemplate<B>(path, [phases](engine::GameObject& o) {
      o.AddComponent<FollowPlayerMovementBehavior>();
      o.AddComponent<ChargingAttackBehavior>();
      for (const PhaseSpec& p : phases) {
        // One child per phase, created in the order of the list. That order becomes the index in
        // Phases, which the tests rely on when they compare PhaseIndex. The phases' behaviours
        // differ in type from the boss's own two.
        engine::GameObject& child = engine::GameObject::Create("Phase", &o.transform());
        BossState& state = child.AddComponent<BossState>();
        state.HpStart = p.hpStart;
        state.TimerStart = p.timerStart;
        state.MovementBehavior = &child.AddComponent<StayInRangeFromPlayerMovementBehavior>();
        state.AttackBehavior = &child.AddComponent<ShootingAttackBehavior>();
      }
    });
    return path;
  }
  // Frames of the boss's own update until `seconds` of game time have passed, one a second.
  static void Seconds(Boss& boss, int seconds) {
    for (int i = 0; i < seconds; ++i) {
      Advance(1.f);
      boss.OnUpdate();
    }
  }
  int next = 0;
};

TEST_F(BossTest, PhasesByHealthOrTimeOnePerTick) {
  struct Case {
    const char* what;
    std::vector<PhaseSpec> phases;
    float healthFraction;  // set after the first tick
    // -1 stands for no phase entered yet.
    std::vector<int> phaseAfterTick;  // PhaseIndex after ticks 1, 2, 3, ...
  };
  const std::vector<Case> cases = {
      {"full health enters the first, time the second", {{1.f, 45.f}, {0.5f, 45.f}}, 1.f, {0, 0, 0}},
      {"half health enters the second a tick later", {{1.f, 45.f}, {0.5f, 45.f}}, 0.5f, {0, 1, 1}},
      {"a later phase that holds first passes over the earlier", {{0.5f, 45.f}, {1.f, 999.f}}, 1.f, {1, 1, 1}},
      {"two that hold are entered a second apart", {{1.f, 45.f}, {1.f, 45.f}, {1.f, 45.f}}, 1.f, {0, 1, 2}},
      {"nothing holds", {{0.5f, 45.f}}, 1.f, {-1, -1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Boss& boss = MakeBoss(c.phases);
    EXPECT_EQ(boss.PhaseIndex, -1);
    Advance(0.5f);
    boss.OnUpdate();  // less than a second since Init: no tick
    EXPECT_EQ(boss.PhaseIndex, -1);
    for (size_t i = 0; i < c.phaseAfterTick.size(); ++i) {
      // The half second already advanced above completes the first second here; later ticks take a
      // whole one.
      Advance(i == 0 ? 0.5f : 1.f);
      boss.OnUpdate();
      EXPECT_EQ(boss.PhaseIndex, c.phaseAfterTick[i]) << "tick " << i + 1;
      // Set after the first tick's check, so a lowered health can first matter at tick 2. That is
      // why the half health case reads 0 and then 1.
      if (i == 0) boss.CurrentStats.health = static_cast<int>(static_cast<float>(boss.MaxStats.health) * c.healthFraction);
    }
  }
  // The timer: the second phase 45 ticks in.
  Boss& timed = MakeBoss({{1.f, 45.f}, {0.1f, 45.f}});
  // Health stays full, so the second phase's 0.1 never holds and its time alone can bring it in.
  // Phase 0 is entered at tick 1; were the 45 seconds counted from there, the change would come at
  // tick 46 and the check after one more second would fail.
  Seconds(timed, 44);
  EXPECT_EQ(timed.PhaseIndex, 0);
  Seconds(timed, 1);
  EXPECT_EQ(timed.PhaseIndex, 1);
  EXPECT_EQ(timed.Attack, timed.Phases[1]->AttackBehavior);
  EXPECT_EQ(timed.Movement, timed.Phases[1]->MovementBehavior);
}

TEST_F(BossTest, HealthByWaveAndDoubleBoss) {
  struct Case {
    int wave, doubleBoss, health;
  };
  // 1000 health: last wave (index 19 of 20) with "double_boss" 75 %, wave index up to 11 85 %.
  for (const Case& c : {Case{19, 1, 750}, Case{5, 0, 850}, Case{11, 0, 850}, Case{15, 0, 1000}, Case{5, 1, 850}}) {
    SCOPED_TRACE(c.wave);
    // The wave and the stat must be in place before the boss is made, since its health is already
    // scaled when the spawn returns. Of the cases, wave 15 lies between both rules and keeps 1000,
    // and wave 5 with "double_boss" still gets 85 %, as the 75 % belongs to the last wave.
    PlayerRunData::WaveIndex = c.wave;
    local->SetStat(StatKey("double_boss"), c.doubleBoss);
    Boss& boss = MakeBoss({}, 1000);
    EXPECT_EQ(boss.MaxStats.health, c.health);
    EXPECT_EQ(boss.CurrentStats.health, c.health);
  }
}

TEST_F(BossTest, DamageAgainstBossesComesBeforeArmour) {
  struct Case {
    // The stat is a percentage added to the hit: 10 at 50 costs 15 health, 7 at 100 costs 14.
    int stat, hit, lost;
  };
  for (const Case& c : {Case{50, 10, 15}, Case{0, 10, 10}, Case{100, 7, 14}}) {
    SCOPED_TRACE(c.stat);
    local->SetStat(StatKey("damage_against_bosses"), c.stat);
    Boss& boss = MakeBoss({});
    // Without armour the health lost is the raised hit itself.
    boss.CurrentStats.armor = 0;
    const int before = boss.CurrentStats.health;
    boss.TakeDamage(c.hit, nullptr, false, true, nullptr, 1.f, false);
    EXPECT_EQ(before - boss.CurrentStats.health, c.lost);
  }
}

TEST_F(BossTest, LifeBarShowsAtTheFirstHealthChangeAndHidesAtDeath) {
  Boss& boss = MakeBoss({});
  engine::GameObject& bar = engine::GameObject::Create("LifeBar");
  engine::CanvasGroup& group = bar.AddComponent<engine::CanvasGroup>();
  UIProgressBar& life = bar.AddComponent<UIProgressBar>();
  life.CanvasGroup = &group;
  // Starts hidden, so an alpha of 1 after the hit can only come from the boss showing its bar.
  group.SetAlpha(0.f);
  boss.LifeBar = &life;
  boss.TakeDamage(100, nullptr, false, false, nullptr, 1.f, false);
  EXPECT_EQ(group.alpha(), 1.f);
  // Compared with the boss's own figures and not a fixed share, so the check does not depend on
  // how much of the 100 got through.
  EXPECT_FLOAT_EQ(life.fill(), static_cast<float>(boss.CurrentStats.health) / static_cast<float>(boss.MaxStats.health));
  boss.Die(nullptr, {}, false);
  EXPECT_EQ(group.alpha(), 0.f);
}

TEST_F(BossTest, RhinoShootsOnlyWhileCharging) {
  RhinoBoss& rhino = MakeBoss<RhinoBoss>({{1.f, 45.f}});
  ShootingAttackBehavior& first = rhino.gameObject().AddComponent<ShootingAttackBehavior>();
  ShootingAttackBehavior& second = rhino.gameObject().AddComponent<ShootingAttackBehavior>();
  rhino.CharginShootProjectilesBehavior = &first;
  rhino.CharginShootProjectilesBehavior_2 = &second;
  // The spawn set the boss up before these two behaviours were assigned; initialising again lets
  // it pick the first as its charge shot.
  rhino.Init();
  EXPECT_EQ(rhino.ChargeShot, &first);
  SetFrameTime(1.f / 60.f);
  for (int i = 0; i < 60; ++i) rhino.OnUpdate();
  EXPECT_EQ(pool->ActiveCount(), 0);
  // MoveLocked is what marks the rhino as charging. The same 60 frames that gave no shot now give
  // 60 / 15 = 4.
  rhino.MoveLocked = true;
  for (int i = 0; i < 60; ++i) rhino.OnUpdate();  // one shot every 15 sixtieths
  EXPECT_EQ(pool->ActiveCount(), 4);
  // Phase 0 switches the charge shot to the second behaviour.
  Advance(1.f);
  rhino.OnUpdate();
  EXPECT_EQ(rhino.PhaseIndex, 0);
  EXPECT_EQ(rhino.ChargeShot, &second);
}

// A boss's phases are found when it is made: one made before the wave holds them, in its
// children's order, before it first comes in, and its spawn finds them again where they are; it
// enters them as one made on the spot does.
TEST_F(BossTest, PhasesFoundWhenItIsMadeServeItsSpawnAsOnTheSpot) {
  // Declared outside the loop and held by pointer, so the settings of the first pass keep their
  // address and outlive it while the second pass adds its own.
  std::vector<std::unique_ptr<MonsterSettings>> kinds;
  for (const bool ahead : {false, true}) {
    SCOPED_TRACE(ahead ? "made before the wave" : "made on the spot");
    spawner->ClearCache();
    const std::string path = BossTemplate({{0.5f, 100.f}, {0.2f, 100.f}});
    MonsterSettings& settings = *kinds.emplace_back(std::make_unique<MonsterSettings>());
    settings.Settings = StatsFor(path, 1000);
    // Address of the array inside Phases. If it is the same after the spawn, the list was filled
    // again in its existing storage.
    const BossState* const* room = nullptr;
    if (ahead) {
      Boss* made = nullptr;
      const auto watch = engine::Event<Unit*, UnitType>::DelegateType::Lambda(
          this, &made, [&made](Unit* u, UnitType) { made = dynamic_cast<Boss*>(u); });
      spawner->OnEntitySpawn += watch;
      WaveGroupData group;
      group.is_boss = true;
      group.repeating = 0;
      WaveUnitData entry;
      entry.UnitType = UnitType::BOSS;
      entry.UnitData = &settings;
      entry.min_number = 1;
      group.wave_units_data = {entry};
      ASSERT_EQ(spawner->PrefillPools({&group}, 20.f), 1);
      // The listener writes to a local of this block, so it has to go before that variable does;
      // the spawn below could otherwise call it.
      spawner->OnEntitySpawn.Remove(watch);
      ASSERT_NE(made, nullptr);
      ASSERT_EQ(made->Phases.size(), 2u) << "found when it was made";
      EXPECT_FLOAT_EQ(made->Phases[0]->HpStart, 0.5f);
      EXPECT_FLOAT_EQ(made->Phases[1]->HpStart, 0.2f);
      room = made->Phases.data();
    }
    Boss* boss = Spawn<Boss>(UnitType::BOSS, settings.Settings);
    ASSERT_NE(boss, nullptr);
    ASSERT_EQ(boss->Phases.size(), 2u);
    if (ahead) {
      EXPECT_EQ(boss->Phases.data(), room) << "its spawn found them in the room made with it";
    }
    EXPECT_FLOAT_EQ(boss->Phases[0]->HpStart, 0.5f);
    EXPECT_FLOAT_EQ(boss->Phases[1]->HpStart, 0.2f);
    EXPECT_EQ(boss->PhaseIndex, -1);
    // One point under the threshold: with a maximum of 1000 this is 499, which meets 0.5 but not
    // 0.2, and the 199 set further down meets both. The 100 second timers are far off, so health
    // alone drives both changes.
    boss->CurrentStats.health = boss->MaxStats.health / 2 - 1;
    Seconds(*boss, 1);
    EXPECT_EQ(boss->PhaseIndex, 0);
    EXPECT_EQ(boss->Attack, boss->Phases[0]->AttackBehavior);
    boss->CurrentStats.health = boss->MaxStats.health / 5 - 1;
    Seconds(*boss, 1);
    EXPECT_EQ(boss->PhaseIndex, 1);
    EXPECT_EQ(boss->Movement, boss->Phases[1]->MovementBehavior);
    boss->Die(nullptr, {}, false);
    FinishDeaths();
  }
}

TEST_F(BossTest, AReusedBossStartsAfresh) {
  Boss& boss = MakeBoss({{0.5f, 3.f}, {0.1f, 5.f}});
  MovementBehavior* firstMove = boss.FirstMovement();
  AttackBehavior* firstAttack = boss.FirstAttack();
  // At full health the timers do the work: phase 0 at the third second, phase 1 at the fifth.
  Seconds(boss, 5);
  ASSERT_EQ(boss.PhaseIndex, 1);
  ASSERT_EQ(boss.Attack, boss.Phases[1]->AttackBehavior);
  boss.Die(nullptr, {}, false);
  // The same stats name the same template, so the pool hands back the boss that just died. The
  // reference `boss` therefore still names the live unit, which the next line makes sure of.
  Boss* again = Spawn<Boss>(UnitType::BOSS, *boss.Stats);
  ASSERT_EQ(again, &boss);
  EXPECT_EQ(boss.PhaseIndex, -1);
  EXPECT_EQ(boss.Attack, firstAttack);
  EXPECT_EQ(boss.Movement, firstMove);
  EXPECT_EQ(boss.ElapsedSeconds, 0.f);
  // Its timers count from this spawn: no phase before its first condition holds again.
  Seconds(boss, 2);
  // Had the five seconds of its former life been kept, both timers would hold already and a phase
  // would have been entered by now.
  EXPECT_EQ(boss.PhaseIndex, -1);
  Seconds(boss, 1);
  EXPECT_EQ(boss.PhaseIndex, 0);
}

TEST_F(BossTest, KindsScaleTheirSpeedOnPhaseChange) {
  InvokeBoss& invoke = MakeBoss<InvokeBoss>({});
  const int base = invoke.CurrentStats.speed;
  // The hook is called directly, with no phases on the boss, so each index can be tried without
  // waiting for ticks.
  invoke.OnStateChange(0);
  EXPECT_EQ(invoke.CurrentStats.speed, base);
  invoke.OnStateChange(1);
  EXPECT_EQ(invoke.CurrentStats.speed, engine::math::RoundToInt(2.5f * static_cast<float>(base)));
  MonkBoss& monk = MakeBoss<MonkBoss>({});
  const int monkBase = monk.CurrentStats.speed;
  monk.OnStateChange(0);
  EXPECT_EQ(monk.CurrentStats.speed, engine::math::RoundToInt(0.5f * static_cast<float>(monkBase)));
  monk.OnStateChange(1);
  // Each change scales the speed the boss spawned with, not the current one: from 200 it goes to
  // 100 and then to 300, where stacking would give 150.
  EXPECT_EQ(monk.CurrentStats.speed, engine::math::RoundToInt(1.5f * static_cast<float>(monkBase)));
  // A monk that was held still can move again once its phase changes.
  monk.CanMove = false;
  monk.OnStateChange(2);
  EXPECT_TRUE(monk.CanMove);
}

}  // namespace
}  // namespace monsters
