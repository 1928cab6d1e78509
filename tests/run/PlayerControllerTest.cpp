// The player body: stats from the run data, regeneration, healing, damage and its protection,
// loot, life steal, the moving and still clocks, the allowed area, death and revive, cutscenes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "PlayerFixture.h"
#include "combat/arena/PickupLoot.h"
#include "combat/arena/OnTriggerEvent.h"
#include "engine/motion/Figure.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/TriggerArea2D.h"
#include "engine/services/Assets.h"

namespace players {
namespace {

// Adds the real assets to the player fixture, because the character's figure and the lengths of
// its animations are loaded from them.
class PlayerControllerTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    engine::Assets::SetRoot(GAME_ASSETS_DIR);
  }
  void TearDown() override {
    PlayerTest::TearDown();
    // The root is shared by the whole process, so it must not stay set for tests outside this
    // class.
    engine::Assets::SetRoot("");
  }
  // Reads the run's bonus for one stat, which is where the moving and standing effects add and
  // remove their share.
  float Bonus(std::string_view key) const { return static_cast<float>(local->Bonus.Get(StatKey(key))); }
};

// --- stats ---

TEST_F(PlayerControllerTest, StatRefreshClampsHealthAndDodgeAndScalesTheBaseSpeed) {
  struct Case {
    int maxHp, hpCap, dodge, dodgeCap, speed;
    int wantHp;
    float wantDodge;
    int wantSpeed;
  };
  // Health is held between 1 and its cap, and dodge becomes a fraction after its cap: 80 with a
  // cap of 60 gives 0.6. Speed is a percentage on a base of 300: +50 gives 450, -50 gives 150.
  const Case cases[] = {
      {0, 999999, 10, 60, 0, 1, 0.1f, 300},      // no health still leaves 1
      {-20, 999999, 0, 60, 50, 1, 0.f, 450},     // negative health too; +50 % speed
      {500, 120, 80, 60, 0, 120, 0.6f, 300},     // over the caps
      {90, 999999, 30, 20, -50, 90, 0.2f, 150},  // dodge above a lowered cap
  };
  FirstPlayerController& player = WavePlayer();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maxHp);
    local->SetStat("stat_max_hp", c.maxHp);
    local->SetStat("hp_cap", c.hpCap);
    local->SetStat("stat_dodge", c.dodge);
    local->SetStat("dodge_cap", c.dodgeCap);
    local->SetStat("stat_speed", c.speed);
    // One player goes through the cases, so a value left from the case before would show up here.
    player.UpdatePlayerStats();
    EXPECT_EQ(player.MaxStats.health, c.wantHp);
    EXPECT_FLOAT_EQ(player.MaxStats.dodge, c.wantDodge);
    EXPECT_EQ(player.MaxStats.speed, c.wantSpeed);
    // Speed has to reach the current stats too, since they are what the body moves by.
    EXPECT_EQ(player.CurrentStats.speed, c.wantSpeed);
  }
}

TEST_F(PlayerControllerTest, HealthIsRefilledAtTheFirstWaveAndAfterARestoredRunOnly) {
  struct Case {
    int wave;
    bool restored;
    int want;
  };
  // Wave index 0 starts a run and a restored run starts from a save, so both refill to 100. A
  // later wave keeps the 40 it was given.
  const Case cases[] = {{0, false, 100}, {1, false, 40}, {5, false, 40}, {3, true, 100}};
  FirstPlayerController& player = WavePlayer();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wave);
    player.CleanUp();
    // Set between CleanUp and Init, so it is the health that the new wave finds.
    player.CurrentStats.health = 40;
    PlayerRunData::WaveIndex = c.wave;
    PlayerRunData::LoadedFromSave = c.restored;
    player.Init();
    EXPECT_EQ(player.CurrentStats.health, c.want);
  }
  // A resumed game refills health as well.
  player.CurrentStats.health = 10;
  player.ResumedGameSetStats();
  EXPECT_EQ(player.CurrentStats.health, 100);
}

// --- regeneration and healing ---

TEST_F(PlayerControllerTest, RegenerationStopsAtFullHealthAndStartsAgainAfterTheNextHurt) {
  local->SetStat("stat_hp_regeneration", 1);  // one heal every 5 s
  FirstPlayerController& player = WavePlayer();
  Frames(5 * 60 + 2, &player);
  // At full health the timer may be missing or cancelled; what matters is that none is running.
  EXPECT_TRUE(!player.RegenTimer || player.RegenTimer.IsCancelled()) << "no heal runs at full health";
  // Health goes from 100 to 98, which starts the timer. Two heals of 1, five seconds apart, bring
  // it back, and the second one has to stop the timer.
  player.TakeDamage(2, nullptr, false, false, nullptr, 1.f, true);
  ASSERT_EQ(player.CurrentStats.health, 98);
  ASSERT_TRUE(player.RegenTimer);
  EXPECT_FLOAT_EQ(player.RegenInterval, 5.f);
  Frames(5 * 60 + 2, &player);
  EXPECT_EQ(player.CurrentStats.health, 99);
  Frames(5 * 60 + 2, &player);
  EXPECT_EQ(player.CurrentStats.health, 100);
  EXPECT_TRUE(player.RegenTimer.IsCancelled()) << "stopped exactly at the maximum";
  // One more interval passes after the stop, so a timer still running would show itself here.
  Frames(6 * 60, &player);
  EXPECT_EQ(player.CurrentStats.health, 100);

  player.TakeDamage(1, nullptr, false, false, nullptr, 1.f, true);
  // The timer was cancelled, not lost for good: losing health has to start a new one.
  EXPECT_FALSE(player.RegenTimer.IsCancelled()) << "the hurt started it again";
  Frames(5 * 60 + 2, &player);
  EXPECT_EQ(player.CurrentStats.health, 100);
}

TEST_F(PlayerControllerTest, TortureHealsOnlyByRegenerationAndSetsItsPace) {
  struct Case {
    int torture;
    float interval;
    int perTick;
  };
  // With torture 1 a heal of 1 comes after 99 s; with torture 3 a heal of 3 comes after 1 s.
  for (const Case c : {Case{1, 99.f, 1}, Case{3, 1.f, 3}}) {
    SCOPED_TRACE(c.torture);
    local->SetStat("torture", c.torture);
    // Ordinary regeneration is off, so the pace can come from torture alone.
    local->SetStat("stat_hp_regeneration", 0);
    FirstPlayerController& player = WavePlayer();
    player.TakeDamage(20, nullptr, false, false, nullptr, 1.f, true);
    EXPECT_FLOAT_EQ(player.RegenInterval, c.interval);
    // Tries both ways a heal arrives, the direct call and the run's event. Health must stay at 100
    // - 20 = 80.
    player.OnHealingEffect(10, false);
    RunEvents::RaiseHeal(10);
    EXPECT_EQ(player.CurrentStats.health, 80) << "other heals are blocked";
    // Calls the tick directly, as waiting for it would take 99 s of frames in the first case.
    player.RegenTick();
    EXPECT_EQ(player.CurrentStats.health, 80 + c.perTick);
    // Removes this player before the next case makes its own, so that two players do not answer
    // the same events.
    engine::Destroy(&player.gameObject());
    Frames(1);
  }
}

TEST_F(PlayerControllerTest, HealsNeverExceedTheMissingHealthAndShowTheirAmount) {
  std::vector<int> shown;
  PlayerController::links().showHealthText = [&shown](int amount, engine::Vec2) { shown.push_back(amount); };
  FirstPlayerController& player = WavePlayer();
  player.TakeDamage(5, nullptr, false, false, nullptr, 1.f, true);
  RunEvents::RaiseHeal(3);  // the run's heal event reaches the local player
  // Of the 5 lost, 3 came back through the event, so 2 are missing. The heal of 50 is cut to 2,
  // and that is the number shown.
  player.OnHealingEffect(50, false);
  player.OnHealingEffect(7, false);  // at full health: nothing at all
  EXPECT_EQ(player.CurrentStats.health, 100);
  EXPECT_EQ(shown, (std::vector<int>{3, 2}));
}

TEST_F(PlayerControllerTest, TwoLifeStealsWithinATenthOfASecondHealOnce) {
  FirstPlayerController& player = WavePlayer();
  player.TakeDamage(30, nullptr, false, false, nullptr, 1.f, true);
  RunEvents::RaiseLifeSteal(1);
  // Three frames are 0.05 s, inside the tenth of a second, so the second steal is dropped and
  // health stays at 71. Four more make 7 frames, about 0.117 s, and the third steal counts.
  Frames(3, &player);  // 0.05 s
  RunEvents::RaiseLifeSteal(1);
  EXPECT_EQ(player.CurrentStats.health, 71);
  Frames(4, &player);  // past 0.1 s
  RunEvents::RaiseLifeSteal(1);
  EXPECT_EQ(player.CurrentStats.health, 72);
}

// --- damage ---

TEST_F(PlayerControllerTest, ADodgedAttackStillStartsTheShortestProtection) {
  local->SetStat("stat_dodge", 100);
  // The lower of the stat and its cap decides, so both must be 100 to make the dodge certain.
  local->SetStat("dodge_cap", 100);
  FirstPlayerController& player = WavePlayer();
  const std::array<int, 3> r = player.TakeDamage(40, nullptr, true, true, nullptr, 1.f, false);
  // The third value reports the dodge. A hit stopped by the protection returns 0 there as well, so
  // the two can be told apart.
  EXPECT_EQ(r[2], 1);
  EXPECT_EQ(player.CurrentStats.health, 100);
  EXPECT_TRUE(player.IsHitProtected);
  EXPECT_FLOAT_EQ(player.HitProtectionTimer.Duration(), 0.2f);
  EXPECT_EQ(player.TakeDamage(40, nullptr, true, true, nullptr, 1.f, false), (std::array<int, 3>{0, 0, 0}))
      << "protected";
  // 14 frames are about 0.23 s, just past the protection of 0.2 s.
  Frames(14, &player);  // 0.23 s
  EXPECT_FALSE(player.IsHitProtected);
}

TEST_F(PlayerControllerTest, ADodgeHealsByTheRolledEntriesAndStrikesBackAtALivingAttacker) {
  local->SetStat("stat_dodge", 100);
  local->SetStat("dodge_cap", 100);
  GiveChance("heal_on_dodge", "stat_max_hp", 4);
  GiveChance("heal_on_dodge", "stat_max_hp", 9, 0);  // never rolled
  GiveChance("dmg_on_dodge", "stat_max_hp", 10);     // 10 % of 100 maximum health
  FirstPlayerController& player = WavePlayer();
  Unit& attacker = MakeUnit("Attacker", 50);
  HitBox& hit = MakeHit(30, &attacker);
  player.TakeDamage(20, nullptr, false, false, nullptr, 1.f, true);
  // The hurt above started the protection, which would stop the next hit before its dodge is
  // rolled.
  player.IsHitProtected = false;
  // The hit box carries the attacker, which gives the dodge someone to strike back at.
  player.TakeDamage(30, &hit, true, true, nullptr, 1.f, false);
  // 100 - 20 = 80, and the entry of 4 heals to 84. The entry of 9 has a chance of 0 and adds
  // nothing.
  EXPECT_EQ(player.CurrentStats.health, 84);
  EXPECT_LT(attacker.CurrentStats.health, 50);
}

TEST_F(PlayerControllerTest, AlienEyesFireTheirVolleyEveryThreeSecondsUntilTheWaveEnds) {
  // Two entries with values 2 and 1 make a volley of 2 + 1 = 3 shots, not one volley for each
  // entry.
  Give(EffectKind::ProjectileEffect, "alien_eyes", 2, {{"WeaponStats", {{"damage", 4}, {"maxRange", 400}}}});
  Give(EffectKind::ProjectileEffect, "alien_eyes", 1, {{"WeaponStats", {{"damage", 9}, {"maxRange", 400}}}});
  FirstPlayerController& player = WavePlayer();
  int frames = 0;
  // Stops at the first frame with a shot in the pool; the limit of 400 ends the loop if none is
  // fired.
  for (; pool->ActiveCount() == 0 && frames < 400; ++frames) Frames(1, &player);
  EXPECT_NEAR(frames, 180, 2) << "three seconds";
  EXPECT_EQ(pool->ActiveCount(), 3) << "one shot per value of every entry";
  player.CleanUp();
  const int fired = pool->ActiveCount();
  Frames(200, &player);
  // Not an exact count, since shots already in flight may end meanwhile. A new volley would raise
  // it.
  EXPECT_LE(pool->ActiveCount(), fired) << "no volley after the end of the wave";
}

TEST_F(PlayerControllerTest, ProtectionTimeGrowsWithTheShareOfHealthLost) {
  FirstPlayerController& player = WavePlayer();
  struct Case {
    int damage;
    float want;
  };
  // Damage is measured against 100 maximum health. Losing 5 % still gives the shortest time of 0.2
  // s, 10 % lies in between, and from 15 % on the time stays at 0.4 s.
  for (const Case c : {Case{0, 0.2f}, Case{5, 0.2f}, Case{10, 0.268f}, Case{15, 0.4f}, Case{90, 0.4f}}) {
    EXPECT_NEAR(player.HitProtectionTime(c.damage), c.want, 1e-5f) << c.damage;
  }
}

// An item that explodes on hits gained in the fight has its explosion computed into the record
// made when the player was set up for the wave (with room for its scaling stats), and every reload
// of the stats computes into that record again, as a fresh computation would.
TEST_F(PlayerControllerTest, TheExplosionOnHitIsComputedIntoTheRecordMadeForTheWave) {
  FirstPlayerController& player = WavePlayer();
  EXPECT_EQ(player.ExplodeOnHitStats, nullptr) << "no item explodes on hits yet";
  ASSERT_NE(player.ExplodeOnHitRoom, nullptr);
  // The address is kept to prove later that the stats were computed into this record and not into
  // a new one.
  const WeaponStats* room = player.ExplodeOnHitRoom.get();
  EXPECT_GE(room->ScalingStats.capacity(), 1u);
  // The long remark does not fit into the string object itself, and the scaling entry needs room
  // in its list: both are parts of a record that can need memory of their own.
  const nlohmann::json block = {{"damage", 10}, {"Remarks", "a remark longer than a short text"},
                                {"ScalingStats", {{{"StatName", "stat_armor"}, {"StatScale", 2.0}}}}};
  Give(EffectKind::ItemExplodingEffect, "explode_on_hit", 0, {{"Chance", 0.25}, {"WeaponStats", block}});
  // An exploding effect with nothing set stands for the item in the fresh computation, so both
  // sides are worked out with the same kind of effect.
  const ExplodingEffect bare;
  const WeaponStatsCalculator::EffectPtrs one{&bare};
  const std::unique_ptr<WeaponStats> asset = WeaponStats::FromJson(block, WeaponStats::Kind::Plain);
  // Armour goes up and then down again, so a value left in the record by the computation before
  // would differ from the fresh one.
  for (const int armor : {0, 7, 3}) {
    SCOPED_TRACE(armor);
    local->SetStat("stat_armor", armor);
    player.UpdatePlayerStats();  // as the fight's reload of the stats
    ASSERT_EQ(player.ExplodeOnHitStats.get(), room);
    const std::unique_ptr<WeaponStats> fresh =
        WeaponStatsCalculator::CalculateWeaponStats(local, asset.get(), -1, nullptr, &one, false, nullptr);
    EXPECT_EQ(room->damage, fresh->damage);
    EXPECT_FLOAT_EQ(room->accuracy, fresh->accuracy);
    EXPECT_FLOAT_EQ(room->critChance, fresh->critChance);
    EXPECT_FLOAT_EQ(room->critDamage, fresh->critDamage);
    EXPECT_EQ(room->Remarks, fresh->Remarks);
    // The list has to be replaced and not added to: after three reloads it still holds the one
    // entry.
    ASSERT_EQ(room->ScalingStats.size(), 1u);
    EXPECT_FLOAT_EQ(room->ScalingStats[0].StatScale, fresh->ScalingStats[0].StatScale);
    EXPECT_FLOAT_EQ(room->BurningData.Damage, fresh->BurningData.Damage);
  }
  // The last pass ran with armour 3, so damage above the block's own 10 can come from the scaling.
  EXPECT_GT(room->damage, 10) << "the armour scales it";
}

TEST_F(PlayerControllerTest, ArmourReducesAttacksByItsFactorRoundedHalfToEven) {
  FirstPlayerController& player = WavePlayer();
  struct Case {
    int armor, damage;
    bool armourApplies;
    int want;
  };
  // Armour 15 halves the damage: 10 becomes 5, while 5 becomes 2.5 and rounds to the even 2.
  // Damage of 1 would round to 0 but is kept at 1. Armour -15 adds half, so 10 becomes 15, and an
  // attack that ignores armour stays at 10.
  const Case cases[] = {
      {0, 7, true, 7}, {15, 10, true, 5}, {15, 1, true, 1}, {15, 10, false, 10}, {-15, 10, true, 15}, {15, 5, true, 2},
  };
  for (const Case& c : cases) {
    // Written to the current stats directly, so the reduction is tested without a refresh of the
    // stats.
    player.CurrentStats.armor = c.armor;
    EXPECT_EQ(player.ReduceByArmor(c.damage, c.armourApplies, false), c.want) << c.armor << " " << c.damage;
  }
}

TEST_F(PlayerControllerTest, DamageWhileTheWaveIsTornDownIsIgnored) {
  FirstPlayerController& player = WavePlayer();
  // CleanUp marks the player as being torn down until the next Init. In between, a hit returns
  // zeros and takes no health.
  player.CleanUp();
  EXPECT_EQ(player.TakeDamage(50, nullptr, true, true, nullptr, 1.f, true), (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(player.CurrentStats.health, 100);
}

// --- loot ---

TEST_F(PlayerControllerTest, AConsumableTouchedAtFullHealthWaitsForTheFirstRealHurt) {
  FirstPlayerController& player = WavePlayer();
  // Makes a loot from the shared template and sets its type, which decides how the player treats
  // it.
  auto drop = [](PickupType type) -> PickupLoot& {
    PickupLoot& loot = *engine::Instantiate(PickupLoot::DefaultTemplate()).GetComponent<PickupLoot>();
    loot.PickupType = type;
    return loot;
  };
  PickupLoot& food = drop(PickupType::Food);
  PickupLoot& box = drop(PickupType::Box);
  PickupLoot& gold = drop(PickupType::Gold);
  player.OnLootTouched(food.TriggerArea);
  player.OnLootTouched(box.TriggerArea);
  player.OnLootTouched(gold.TriggerArea);
  EXPECT_EQ(gold.AttractedBy.get(), &player.transform()) << "gold always flies";
  EXPECT_EQ(food.AttractedBy.get(), nullptr);
  // At full health food and box are put on a waiting list instead of being drawn in; gold is not
  // listed.
  EXPECT_EQ(player.PendingConsumables.size(), 2u);

  // The box leaves the area again; a hurt absorbed by a protection charge takes no health.
  player.OnAttractAreaExit(box.TriggerArea);
  // One charge takes the whole hit of 10, so health stays full and the food has to go on waiting.
  player.HitProtection = 1;
  player.TakeDamage(10, nullptr, false, false, nullptr, 1.f, true);
  EXPECT_EQ(food.AttractedBy.get(), nullptr);

  // The charge is used up, so this 1 is the first health really lost. It calls in what still
  // waits, which the box no longer does after leaving the area.
  player.TakeDamage(1, nullptr, false, false, nullptr, 1.f, true);
  EXPECT_EQ(food.AttractedBy.get(), &player.transform());
  EXPECT_EQ(box.AttractedBy.get(), nullptr);
  EXPECT_EQ(player.PendingConsumables.size(), 1u) << "it stays listed until picked";

  // Below full health a consumable flies at once.
  PickupLoot& more = drop(PickupType::Food);
  player.OnLootTouched(more.TriggerArea);
  EXPECT_EQ(more.AttractedBy.get(), &player.transform());
}

TEST_F(PlayerControllerTest, ThePickupRadiusFollowsTheRangeStatWithAFloor) {
  FirstPlayerController& player = WavePlayer();
  struct Case {
    int range;
    float radius;
  };
  // The base radius is 150 and the stat a percentage of it: 100 gives 300, -50 gives 75. At -100
  // nothing would be left, so the floor of 30 holds there and below.
  for (const Case c : {Case{0, 150.f}, Case{100, 300.f}, Case{-50, 75.f}, Case{-100, 30.f}, Case{-400, 30.f}}) {
    local->SetStat("pickup_range", c.range);
    player.SetPickRange();
    EXPECT_FLOAT_EQ(player.ItemAttractArea->Collider2D()->radius(), c.radius) << c.range;
  }
}

// --- moving and standing still ---

// The dust behind the player is made with the body: its first step plays it in that room.
TEST_F(PlayerControllerTest, TheFirstStepPlaysTheDustInRoomMadeWithTheBody) {
  FirstPlayerController& player = WavePlayer();
  ASSERT_TRUE(player.RunSmoke);
  // Keeps the address of the particles so that the first step can be shown to use the same ones
  // and make none during play.
  const auto* room = player.RunSmoke->particles();
  EXPECT_NE(room, nullptr) << "no particles were made with the body";
  player.Move({});
  player.Move({1.f, 0.f});
  EXPECT_TRUE(player.RunSmoke->isPlaying());
  EXPECT_EQ(player.RunSmoke->particles(), room);
  player.Move({});
  // Asks about emitting rather than playing, because dust already in the air may outlast the step.
  EXPECT_FALSE(player.RunSmoke->isEmitting());
}

TEST_F(PlayerControllerTest, StandingStillAppliesItsBonusesOnceAndTheFirstStepRemovesThem) {
  GiveTemp("temp_stats_while_not_moving", "stat_armor", 5);
  GiveTemp("temp_stats_while_moving", "stat_speed", 20);
  FirstPlayerController& player = WavePlayer();
  // Ten calls in a row while standing must give 5 armour and not 50: the bonus belongs to the
  // change of state, not to the call.
  for (int i = 0; i < 10; ++i) player.Move({});
  EXPECT_EQ(Bonus("stat_armor"), 5.f);
  EXPECT_EQ(Bonus("stat_speed"), 0.f);
  player.Move({1.f, 0.f});
  EXPECT_EQ(Bonus("stat_armor"), 0.f);
  EXPECT_EQ(Bonus("stat_speed"), 20.f);
  // A change of direction is still moving, so the speed bonus stays at 20 and is not added again.
  player.Move({0.f, 1.f});
  EXPECT_EQ(Bonus("stat_speed"), 20.f);
  player.Move({});
  EXPECT_EQ(Bonus("stat_speed"), 0.f);
  EXPECT_EQ(Bonus("stat_armor"), 5.f);
}

TEST_F(PlayerControllerTest, MaterialsPerSecondGiveAtLeastOneAndTakeAtLeastOne) {
  struct Case {
    const char* list;
    int percent;
    int materials;
    engine::Vec2 move;
    int afterTwoSeconds;
  };
  // Each second takes a percentage of the materials held at that time, and at least 1. From 3, 5 %
  // is 0.15, so 1 is taken twice and 1 is left. The last row stands still, so its moving effect
  // does nothing.
  const Case cases[] = {
      {"temp_stats_while_not_moving", 10, 0, {}, 2},        // nothing held: still 1 a second
      {"temp_stats_while_not_moving", 50, 100, {}, 225},    // 50, then 75
      {"temp_stats_while_moving", -5, 3, {1.f, 0.f}, 1},    // 0.15 still takes 1
      {"temp_stats_while_moving", 10, 0, {}, 0},            // the moving clock does not run
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.list) + " " + std::to_string(c.percent));
    // Takes out the effects and stats of the row before, which would go on paying in this one.
    rundata::EventLog::DetachAll();
    local->ResetRun(false);
    GiveTemp(c.list, "percent_materials", c.percent);
    local->Materials = c.materials;
    std::vector<int> pops;
    RunEvents::StatPopup += RunEvents::StatChangedEvent::DelegateType::Lambda(
        this, &pops, [&pops](PlayerRunData&, StatKey, int n) { pops.push_back(n); });
    FirstPlayerController& player = WavePlayer();
    // 125 frames are about 2.08 s, enough for two ticks and too short for a third. Move is called
    // after each frame, because it tells the clocks whether the player stands or walks.
    for (int i = 0; i < 125; ++i) {
      engine::MainLoop::RunFrame(kFrame);
      player.Move(c.move);
    }
    EXPECT_EQ(local->Materials, c.afterTwoSeconds);
    EXPECT_EQ(Bonus("percent_materials"), 0.f) << "never a bonus";
    // One popup belongs to each gain, so two seconds give two. Rows that lose materials or gain
    // none are left out of this check.
    if (c.percent > 0 && c.afterTwoSeconds > 0) {
      EXPECT_EQ(pops.size(), 2u);
    }
    // The listener writes to a local list that ends with this pass, so it must be removed first.
    RunEvents::StatPopup.Clear();
    engine::Destroy(&player.gameObject());
    Frames(1);
  }
}

TEST_F(PlayerControllerTest, ACappedMaterialsGainStopsAtItsMaximum) {
  Give(EffectKind::StatWithMaxEffect, "percent_materials", 50, {{"MaxValue", 4}}, "temp_stats_while_not_moving");
  local->Materials = 100;
  FirstPlayerController& player = WavePlayer();
  // 50 % of 100 would be 50, but the effect's maximum of 4 limits the gain. The handler is called
  // directly, which gives exactly one tick.
  player.HandleGoldStat(StatKey("temp_stats_while_not_moving"));
  EXPECT_EQ(local->Materials, 104);
}

TEST_F(PlayerControllerTest, OutsideTheAllowedAreaEachSecondCostsTheWaveNumber) {
  FirstPlayerController& player = WavePlayer();
  PlayerRunData::WaveIndex = 2;
  // Index 2 is wave 3, so a second outside costs 3 health. 2.5 s hold two whole seconds: 100 - 2 *
  // 3 = 94.
  player.SetInMoveArea(false);
  Frames(150, &player);  // 2.5 s
  EXPECT_EQ(player.CurrentStats.health, 94);
  player.SetInMoveArea(true);
  Frames(120, &player);
  EXPECT_EQ(player.CurrentStats.health, 94);
}

TEST_F(PlayerControllerTest, LosingHealthEverySecondBypassesProtection) {
  local->SetStat("lose_hp_per_second", 2);
  FirstPlayerController& player = WavePlayer();
  // Ten seconds of protection cover the whole run of 125 frames, and two ticks of 2 still bring
  // health down to 96.
  player.StartHitProtection(10.f);
  Frames(125, &player);
  EXPECT_EQ(player.CurrentStats.health, 96);
  player.CleanUp();
  Frames(120, &player);
  EXPECT_EQ(player.CurrentStats.health, 96) << "the end of the wave stops it";
}

// --- death and revive ---

TEST_F(PlayerControllerTest, DeathWithRevivesLeftFailsOnlyWhenTheOfferIsDeclined) {
  struct Case {
    int revives;
    bool offered;  // something answers the offer
    bool waitsForTheOffer;
  };
  for (const Case c : {Case{1, true, true}, Case{0, true, false}, Case{2, false, false}}) {
    SCOPED_TRACE(c.revives);
    PlayerRunData::RebirthsLeft = c.revives;
    std::function<void()> decline;
    // Drops the listener of the case before, which refers to a variable that no longer exists.
    RunEvents::RebirthOffer.Clear();
    if (c.offered) {
      RunEvents::RebirthOffer += RunEvents::RebirthOfferEvent::DelegateType::Lambda(
          this, &decline, [&decline](const std::function<void()>& k) { decline = k; });
    }
    FirstPlayerController& player = WavePlayer();
    ASSERT_NE(player.Armature.get(), nullptr) << "the character figure is built";
    int ended = 0;
    player.AddUnitDead(Unit::UnitDeadListener::Lambda(this, &ended, [&ended](Unit*, Unit*) { ++ended; }));
    player.TakeDamage(500, nullptr, false, false, nullptr, 1.f, true);
    ASSERT_TRUE(player.IsDead);
    // The callback is filled in just when the offer was raised, so it also tells whether the
    // player is waiting.
    EXPECT_EQ(static_cast<bool>(decline), c.waitsForTheOffer);
    if (c.waitsForTheOffer) {
      EXPECT_EQ(player.Armature->animation().lastAnimationName(), "Die");
      // While the offer is open the death is not reported. Declining plays the failure and reports
      // it, once, to those who listen for the dead unit.
      EXPECT_EQ(ended, 0);
      decline();
    }
    EXPECT_EQ(player.Armature->animation().lastAnimationName(), "Failed");
    EXPECT_EQ(ended, 1);
    engine::Destroy(&player.gameObject());
    Frames(1);
  }
}

TEST_F(PlayerControllerTest, ARevivedPlayerIsWholeAtTheBottomAndProtectedForTwoSeconds) {
  PlayerRunData::RebirthsLeft = 1;
  // A listener that does nothing keeps the offer open, so the player is dead but has not failed
  // when it is revived.
  RunEvents::RebirthOffer += RunEvents::RebirthOfferEvent::DelegateType::Lambda(
      this, this, [](const std::function<void()>&) {});
  FirstPlayerController& player = WavePlayer();
  player.TakeDamage(500, nullptr, false, false, nullptr, 1.f, true);
  ASSERT_TRUE(player.IsDead);
  player.Rebirth();
  EXPECT_FALSE(player.IsDead);
  EXPECT_TRUE(player.CanMove);
  EXPECT_EQ(player.CurrentStats.health, 100);
  EXPECT_EQ(player.transform().position(), (engine::Vec2{0.f, -400.f}));
  EXPECT_TRUE(player.IsHitProtected);
  // The second value is the health taken: 0 under the protection, and the full 10 once its two
  // seconds are over. 125 frames are about 2.08 s.
  EXPECT_EQ(player.TakeDamage(10, nullptr, true, true, nullptr, 1.f, false)[1], 0);
  Frames(125, &player);
  EXPECT_FALSE(player.IsHitProtected);
  EXPECT_EQ(player.TakeDamage(10, nullptr, true, true, nullptr, 1.f, false)[1], 10);
}

// --- animations and the end of a wave ---

TEST_F(PlayerControllerTest, CutscenesPlayTheirAnimationOrFallBackToIdle) {
  FirstPlayerController& player = WavePlayer();
  ASSERT_NE(player.Armature.get(), nullptr);
  const float win = player.PlayCutscene(MoveState::CutsceneWin, 0);
  EXPECT_GT(win, 0.f);
  // The return value is the length of the animation that was played, so a caller can wait for its
  // end.
  EXPECT_FLOAT_EQ(win, player.Armature->animation().Duration("Win_02_Hand"));
  EXPECT_EQ(player.CurrentMoveState, MoveState::CutsceneWin);
  EXPECT_GT(player.PlayCutscene(MoveState::CutsceneStart, 1), 0.f);
  EXPECT_EQ(player.Armature->animation().lastAnimationName(), "Start_02_Hand");
  player.PlayCutscene(MoveState::CutsceneEnd, 1);
  // Either of the two end animations may be played, so both names are accepted.
  EXPECT_TRUE(player.Armature->animation().lastAnimationName() == "End_Hand" ||
              player.Armature->animation().lastAnimationName() == "End_02_Hand");
  // Move is not a cutscene, so Idle is played, a fixed 0.6 s is returned, and the move state keeps
  // its last cutscene.
  EXPECT_FLOAT_EQ(player.PlayCutscene(MoveState::Move, 1), 0.6f);
  EXPECT_EQ(player.Armature->animation().lastAnimationName(), "Idle");
  EXPECT_EQ(player.CurrentMoveState, MoveState::CutsceneEnd) << "unchanged";
}

TEST_F(PlayerControllerTest, WalkingPlaysTheWalkAndFacesTheWayOfTheStep) {
  FirstPlayerController& player = WavePlayer();
  player.Move({-1.f, 0.f});
  EXPECT_EQ(player.CurrentMoveState, MoveState::Move);
  EXPECT_EQ(player.Armature->animation().lastAnimationName(), "Walk2");
  EXPECT_FALSE(player.FaceRight);
  // The figure faces left by a negative x scale on its root, not by an animation of its own.
  EXPECT_LT(player.AppearanceRoot->localScale().x, 0.f);
  // The direction times the base speed of 300, set on the body at the call itself.
  EXPECT_EQ(player.Rigidbody->velocity(), (engine::Vec2{-300.f, 0.f}));
  // A step with no sideways part says nothing about left or right, so the player goes on facing
  // left.
  player.Move({0.f, 1.f});
  EXPECT_FALSE(player.FaceRight) << "a vertical step keeps the facing";
  player.Move({});
  EXPECT_EQ(player.CurrentMoveState, MoveState::Idle);
  EXPECT_EQ(player.Armature->animation().lastAnimationName(), "Idle");
  EXPECT_EQ(player.Rigidbody->velocity(), (engine::Vec2{}));
}

TEST_F(PlayerControllerTest, TheEndOfAWaveStopsTheBodyAndPlaysTheWin) {
  FirstPlayerController& player = WavePlayer();
  player.TakeDamage(10, nullptr, false, false, nullptr, 1.f, true);
  // Sets the body in motion first, so the zero velocity below shows that CleanUp stopped it.
  player.Move({1.f, 0.f});
  player.CleanUp();
  EXPECT_TRUE(player.m_CleaningUp);
  EXPECT_FALSE(player.CanMove);
  EXPECT_EQ(player.Rigidbody->velocity(), (engine::Vec2{}));
  EXPECT_EQ(player.CurrentMoveState, MoveState::CutsceneWin);
  EXPECT_EQ(player.Armature->animation().lastAnimationName(), "Win_02_Hand");
  // Init ends the teardown: until it runs, the player can neither move nor be hurt.
  player.Init();
  EXPECT_FALSE(player.m_CleaningUp);
  EXPECT_TRUE(player.CanMove);
}

}  // namespace
}  // namespace players
