// The simulated player's own rules: life steal, loot, the health a wave starts with, the
// alien-eyes volleys, standing still, the wave's end, death, and the Live rival's layers.
#include <gtest/gtest.h>

#include <vector>

#include "combat/arena/OnTriggerEvent.h"
#include "combat/arena/PickupLoot.h"
#include "combat/arena/RunLayers.h"
#include "combat/arena/WeaponBase.h"
#include "combat/units/HurtBox.h"
#include "engine/physics/TriggerArea2D.h"
#include "engine/motion/Figure.h"
#include "engine/render/Drawable.h"
#include "tests/live/RivalFixture.h"

namespace rivals {
namespace {

using AIPlayerControllerTest = RivalTest;

TEST_F(AIPlayerControllerTest, OneLifeStealHealATenthOfASecondThroughTheRunDataRoll) {
  // Connects the run data's heal hooks to the simulated player's body; without these links
  // TryLifeSteal on the record would have no body to heal.
  AIPlayerController::InstallLinks();
  AIPlayerController& rival = WaveRival();
  // Leaves 70 of 100 health, so there is room for each heal to show: 71, 72, then 73.
  rival.TakeDamage(30, nullptr, false, false, nullptr, 1.f, true);
  random.value = 0.f;  // every roll succeeds
  other->TryLifeSteal(1.f);
  other->TryLifeSteal(1.f);
  EXPECT_EQ(rival.CurrentStats.health, 71) << "the second heal within 0.1 s is dropped";
  EXPECT_FALSE(rival.CanLifeSteal);
  // At 60 frames a second, 7 frames are about 0.117 s, while 6 would land right on the 0.1 s
  // limit.
  Drive(7, rival);  // past 0.1 s
  EXPECT_TRUE(rival.CanLifeSteal);
  other->TryLifeSteal(1.f);
  EXPECT_EQ(rival.CurrentStats.health, 72);

  // A crit kill's heal for the simulated player's run data heals its body.
  Unit::hooks().healOtherPlayer(*other, 1);
  EXPECT_EQ(rival.CurrentStats.health, 73);
  // The hooks are static and would outlive this test. The checks above are all EXPECT, so a failed
  // one still lets the test reach this reset.
  PlayerRunData::hooks() = {};
  Unit::hooks().healOtherPlayer = nullptr;
}

TEST_F(AIPlayerControllerTest, LootIsKeptOnlyAtFullHealthAndNeverGold) {
  AIPlayerController& rival = WaveRival();
  auto drop = [](PickupType type) -> PickupLoot& {
    PickupLoot& loot = *engine::Instantiate(PickupLoot::DefaultTemplate()).GetComponent<PickupLoot>();
    loot.PickupType = type;
    return loot;
  };
  PickupLoot& gold = drop(PickupType::Gold);
  PickupLoot& box = drop(PickupType::Box);
  // Health is full here, so the box is remembered for later while gold is ignored. The second
  // touch of the same box must not add a second entry.
  rival.OnLootTouched(gold.TriggerArea);
  rival.OnLootTouched(box.TriggerArea);
  rival.OnLootTouched(box.TriggerArea);
  EXPECT_EQ(gold.AttractedBy.get(), nullptr) << "a simulated player never draws loot on touch";
  EXPECT_EQ(box.AttractedBy.get(), nullptr);
  ASSERT_EQ(rival.PendingConsumables.size(), 1u);
  EXPECT_EQ(rival.PendingConsumables[0].get(), &box);

  // Leaving the area keeps it; below full health nothing more is kept.
  rival.OnAttractAreaExit(box.TriggerArea);
  EXPECT_EQ(rival.PendingConsumables.size(), 1u);
  // Losing health is what releases the kept loot: the box starts moving towards the player at
  // once, without another touch.
  rival.TakeDamage(5, nullptr, false, false, nullptr, 1.f, true);
  EXPECT_EQ(box.AttractedBy.get(), &rival.transform());
  PickupLoot& food = drop(PickupType::Food);
  rival.OnLootTouched(food.TriggerArea);
  // The one entry is still the box, which stays in the list while it is being drawn in; the food
  // was neither kept nor attracted.
  EXPECT_EQ(rival.PendingConsumables.size(), 1u);
  EXPECT_EQ(food.AttractedBy.get(), nullptr);

  // A pickup back in its pool is not kept.
  rival.CurrentStats.health = rival.MaxStats.health;
  PickupLoot& picked = drop(PickupType::Food);
  picked.Pickup();
  rival.OnLootTouched(picked.TriggerArea);
  EXPECT_EQ(rival.PendingConsumables.size(), 1u);
  // The next wave starts with nothing kept.
  rival.Init();
  EXPECT_TRUE(rival.PendingConsumables.empty());
}

TEST_F(AIPlayerControllerTest, AWaveStartsAtTheShareOfHealthItsStatsSay) {
  struct Case {
    int startWave, startNextWave, maxHp, want;
  };
  // The shares are percentages of the maximum: 50 of 30 gives 15 and 70 of 100 gives 70. One
  // percent of 30 is 0.3, which is raised to 1 so that a wave cannot start with a dead player.
  for (const Case c : {Case{100, 100, 30, 30}, Case{50, 100, 30, 15}, Case{100, 1, 30, 1}, Case{1, 100, 30, 1},
                       Case{70, 100, 100, 70}}) {
    SCOPED_TRACE(testing::Message() << c.startWave << " " << c.startNextWave);
    // Both shares are set before the rival is made, because its wave start reads them. The
    // next-wave share must be set again each round, as using it puts it back to 100.
    other->SetStat("hp_start_wave", c.startWave);
    other->SetStat("hp_start_next_wave", c.startNextWave);
    AIPlayerController& rival = WaveRival(c.maxHp);
    EXPECT_EQ(rival.MaxStats.health, c.maxHp);
    EXPECT_EQ(rival.CurrentStats.health, c.want);
    EXPECT_EQ(rival.CurHp, c.want);
    EXPECT_EQ(other->GetInt(StatKey("hp_start_next_wave")), 100) << "the next wave's share is used once";
    engine::Destroy(&rival.gameObject());
  }
}

TEST_F(AIPlayerControllerTest, AlienEyesFireEveryEntryByItsValueEveryThreeSeconds) {
  // Two entries with the same key but different values and damage: both have to fire, each as many
  // shots as its value, so one volley is 2 + 1 = 3.
  GiveTo(*other, EffectKind::ProjectileEffect, "alien_eyes", 2, {{"WeaponStats", {{"damage", 4}, {"maxRange", 400}}}});
  GiveTo(*other, EffectKind::ProjectileEffect, "alien_eyes", 1, {{"WeaponStats", {{"damage", 9}, {"maxRange", 400}}}});
  AIPlayerController& rival = WaveRival();
  EXPECT_FLOAT_EQ(rival.AlienEyesWait, 3.f);
  int frames = 0;
  // Counts the frames until the first projectile appears. The limit of 400 makes a volley that
  // does not come fail the check below instead of looping for ever.
  for (; pool->ActiveCount() == 0 && frames < 400; ++frames) Drive(1, rival);
  EXPECT_NEAR(frames, 180, 2) << "three seconds";
  EXPECT_EQ(pool->ActiveCount(), 3) << "2 + 1 shots, a third of a turn apart";
  rival.CleanUp();
  const int fired = pool->ActiveCount();
  // 200 frames are longer than the 180 between volleys, so a timer still running would fire again.
  // The count may drop as projectiles end, hence at most rather than equal.
  Drive(200, rival);
  EXPECT_LE(pool->ActiveCount(), fired) << "no volley after the end of the wave";
}

TEST_F(AIPlayerControllerTest, WithoutTheRightToAttackWhileMovingItStandsStill) {
  for (const int allowed : {1, 0}) {
    SCOPED_TRACE(allowed);
    // The stat is set before the rival is made, and each round makes a new rival so that no
    // movement state carries over.
    other->SetStat("can_attack_while_moving", allowed);
    AIPlayerController& rival = WaveRival(100, {300.f, 0.f});
    // No arena outline: the wanderer heads for the origin.
    Drive(30, rival);
    const float moved = (rival.transform().position() - engine::Vec2{300.f, 0.f}).Magnitude();
    if (allowed) {
      EXPECT_GT(moved, 10.f);
      EXPECT_EQ(rival.CurrentMoveState, MoveState::Move);
    } else {
      // The distance has to be exactly zero; even a small drift over the 30 frames counts as
      // moving.
      EXPECT_EQ(moved, 0.f);
      EXPECT_EQ(rival.CurrentMoveState, MoveState::Idle);
    }
    // The end of the wave's timer stops it where it stands.
    rival.GameRoundOver();
    EXPECT_EQ(rival.CurrentMoveState, MoveState::Idle);
    engine::Destroy(&rival.gameObject());
    Frames(1);
  }
}

TEST_F(AIPlayerControllerTest, ADeadSimulatedPlayerKeepsItsRecordHiddenAndInert) {
  WeaponCard& gun = Card(20001, {{"damage", 3}, {"maxRange", 300}, {"coolDown", 30}});
  // The weapon goes to the record first; the rival then builds its own weapon body from it at the
  // wave's start.
  other->AddWeapon(&gun, false);
  AIPlayerController& rival = WaveRival();
  ASSERT_EQ(rival.CurrentWeapons.size(), 1u);
  int listened = 0;
  rival.AddUnitDead(Unit::UnitDeadListener::Lambda(this, &listened, [&listened](Unit*, Unit*) { ++listened; }));
  // 500 damage is far above the 100 health, so a single hit kills and the listener must hear of it
  // exactly once.
  rival.TakeDamage(500, nullptr, false, false, nullptr, 1.f, true);
  ASSERT_TRUE(rival.IsDead);
  EXPECT_EQ(listened, 1);
  // Death removes the weapon bodies, but the weapon stays in the run data, which is how Init can
  // rebuild it below.
  EXPECT_TRUE(rival.CurrentWeapons.empty());
  EXPECT_EQ(PlayerRoster::players[1]->Controller, &rival) << "the record keeps its body until the replacement";
  std::vector<engine::Drawable*> drawables;
  rival.gameObject().GetComponentsInChildren(drawables, true);
  for (const engine::Drawable* d : drawables) EXPECT_FALSE(d->enabled());
  std::vector<engine::TriggerArea2D*> areas;
  rival.gameObject().GetComponentsInChildren(areas, true);
  for (const engine::TriggerArea2D* a : areas) EXPECT_FALSE(a->enabled());
  const engine::Vec2 at = rival.transform().position();
  // A dead rival still gets its updates here, and these must not move it.
  Drive(30, rival);
  EXPECT_EQ(rival.transform().position(), at);

  // The next wave's start brings it back.
  rival.Init();
  EXPECT_FALSE(rival.IsDead);
  EXPECT_EQ(rival.CurrentWeapons.size(), 1u);
  EXPECT_TRUE(rival.UnitHurtBox->collider()->enabled());
  EXPECT_TRUE(rival.ItemAttractArea->Collider2D()->enabled());
  if (rival.Armature) {
    EXPECT_TRUE(rival.Armature->enabled()) << "the body is drawn again";
  }
}

TEST_F(AIPlayerControllerTest, ALiveRivalFightsOnTheNeutralLayersAndATeammateOnThePlayers) {
  // The layers must be installed before any rival is made, since both the rival and the checks
  // look them up by name.
  RunLayers::Install();
  WeaponCard& gun = Card(20001, {{"damage", 3}, {"maxRange", 300}, {"coolDown", 30}});
  other->AddWeapon(&gun, false);
  struct Case {
    bool rivals;
    const char* body;
    const char* hurt;
    const char* reach;
  };
  // The fields are the layers of the body, of the hurt box and of the weapon's range. The same
  // weapon record serves both cases, because each new rival builds its own weapon from it.
  for (const Case c : {Case{true, "AIPlayer", "Neutral_Projectiles", "Neutral_Weapon"},
                       Case{false, "Player", "Player", "Player_Weapon"}}) {
    SCOPED_TRACE(c.body);
    // The mode must be set before the rival is made, because that is when the layers are chosen.
    MatchSettings::Set(c.rivals ? GameMode::Live : GameMode::Cooperation, c.rivals, c.rivals);
    AIPlayerController& rival = WaveRival();
    EXPECT_EQ(rival.gameObject().layer(), RunLayers::IndexOf(c.body));
    ASSERT_TRUE(rival.UnitHurtBox);
    EXPECT_EQ(rival.UnitHurtBox->gameObject().layer(), RunLayers::IndexOf(c.hurt));
    ASSERT_EQ(rival.CurrentWeapons.size(), 1u);
    EXPECT_EQ(rival.CurrentWeapons[0]->RangeLayer, RunLayers::IndexOf(c.reach));
    engine::Destroy(&rival.gameObject());
    Frames(1);
  }
}

}  // namespace
}  // namespace rivals
