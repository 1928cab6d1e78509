// The weapon component: cooldown with its jitter by the number of weapons, the additional
// cooldown, targeting, range bounds, aim jitter, kill counting, facing, and the death listeners it
// leaves on units.
#include <cmath>

#include "WeaponFixture.h"
#include "combat/arena/MeleeWeapon.h"
#include "combat/arena/RunLayers.h"
#include "engine/physics/TriggerArea2D.h"
#include "combat/arena/Structure.h"
#include "combat/units/SpecialEffects.h"
#include "engine/render/SpriteRenderer.h"

namespace weapons {
namespace {

using engine::Vec2;
using rundata::Def;

class Weapons : public WeaponTest {};

TEST_F(Weapons, CooldownIsJitteredByTheNumberOfCarriedWeapons) {
  struct Row {
    int coolDown, weapons;
    float draw;  // 1 gives the lower bound, 0 the upper
    float want;
  };
  const Row rows[] = {
      {60, 1, 1.f, 55.f}, {60, 1, 0.f, 65.f},  // ± min(12, 5)
      {60, 6, 1.f, 30.f}, {60, 6, 0.f, 90.f},  // ± min(72, 30)
      {2, 6, 1.f, 1.f},   {2, 6, 0.f, 4.4f},   // ± 2.4, never under 1
  };
  PlayerBody& player = Player();
  for (const Row& r : rows) {
    WeaponCard& card = Card(20100 + r.coolDown * 10 + r.weapons, {{"coolDown", r.coolDown}, {"maxRange", 500}});
    RangeWeapon& weapon = MakeWeapon<RangeWeapon>(&player, card, r.weapons);
    EXPECT_FLOAT_EQ(weapon.CurrentCooldown, static_cast<float>(r.coolDown)) << "the first cooldown is the stat";
    random.value = r.draw;
    weapon.Shoot();
    EXPECT_FLOAT_EQ(weapon.CurrentCooldown, r.want) << r.coolDown << " with " << r.weapons << " weapons";
    EXPECT_FLOAT_EQ(weapon.MaxCooldown, r.want);
  }
}

TEST_F(Weapons, EveryThirdAttackGetsTheAdditionalCooldownAndItsSprite) {
  PlayerBody& player = Player();
  WeaponCard& card = Card(20200, {{"coolDown", 60},
                                  {"AdditionalCooldownEveryXShots", 3},
                                  {"AdditionalCooldownMultiplier", 2.0},
                                  {"CustomOnCooldownSpritePath", "Weapons/cooling"}});
  RangeWeapon& weapon = MakeWeapon<RangeWeapon>(&player, card);
  const auto& cooling = weapon.CardAsset()->CustomOnCooldownSprite();
  ASSERT_TRUE(cooling);
  random.value = 0.5f;
  for (int attack = 1; attack <= 6; ++attack) {
    weapon.SetShooting(false);
    weapon.weaponSprite->SetSprite(weapon.NormalSprite);
    weapon.Shoot();
    if (attack % 3 == 0) {
      EXPECT_FLOAT_EQ(weapon.CurrentCooldown, 120.f) << "attack " << attack;
      EXPECT_EQ(weapon.weaponSprite->sprite(), cooling) << "attack " << attack;
    } else {
      EXPECT_FLOAT_EQ(weapon.CurrentCooldown, 60.f) << "attack " << attack << " (draw 0.5: the middle)";
      EXPECT_NE(weapon.weaponSprite->sprite(), cooling) << "attack " << attack;
    }
  }
  // Near the end of the cooldown the card's picture comes back.
  weapon.weaponSprite->SetSprite(cooling);
  weapon.CurrentCooldown = 10.f;
  weapon.SetShooting(true);
  weapon.OnFixedUpdate();
  EXPECT_EQ(weapon.weaponSprite->sprite(), weapon.NormalSprite);
}

TEST_F(Weapons, TargetsTheNearestUnitAndTheLaterOfEqualOnes) {
  PlayerBody& player = Player();
  RangeWeapon& weapon = MakeWeapon<RangeWeapon>(&player, Card(20300, {{"maxRange", 500}}));
  Unit& far = MakeUnit("far", 10, {300.f, 0.f});
  Unit& nearFirst = MakeUnit("nearFirst", 10, {0.f, 100.f});
  Unit& nearLater = MakeUnit("nearLater", 10, {-100.f, 0.f});
  for (Unit* u : {&far, &nearFirst, &nearLater}) weapon.OnUnitEnteredRange(u);

  EXPECT_FLOAT_EQ(weapon.GetDirectionAndCalculateTarget(), 180.f);
  EXPECT_EQ(weapon.Target.get(), &nearLater) << "equal distances: the one that entered later";
  EXPECT_FLOAT_EQ(weapon.TargetDistance, 100.f);

  weapon.OnUnitLeftRange(&nearLater);
  EXPECT_EQ(weapon.Target.get(), nullptr) << "a target that leaves is dropped at once";
  EXPECT_FLOAT_EQ(weapon.GetDirectionAndCalculateTarget(), 90.f);
  EXPECT_EQ(weapon.Target.get(), &nearFirst);

  // Outside play the target stays and the weapon rests at its idle direction.
  manager->SetMatchState(MatchState::Shoping);
  weapon.IdleDirection = 33.f;
  weapon.OnUnitEnteredRange(&nearLater);
  EXPECT_FLOAT_EQ(weapon.GetDirectionAndCalculateTarget(), 33.f);
  EXPECT_EQ(weapon.Target.get(), &nearFirst);
}

TEST_F(Weapons, RangeBoundsAreInclusiveAndASweepReachesOnlyItsRange) {
  struct Row {
    float distance;
    bool melee;
    bool want;
  };
  const Row rows[] = {
      {99.f, false, false}, {100.f, false, true}, {350.f, false, true}, {351.f, false, false},
      {100.f, true, true},  {300.f, true, true},  {301.f, true, false},
  };
  PlayerBody& player = Player();
  RangeWeapon& gun = MakeWeapon<RangeWeapon>(&player, Card(20400, {{"minRange", 100}, {"maxRange", 300}}));
  MeleeWeapon& sword =
      MakeWeapon<MeleeWeapon>(&player, Card(20401, {{"minRange", 100}, {"maxRange", 300}}, AttackType::SWEEP));
  for (const Row& r : rows) {
    WeaponBase& weapon = r.melee ? static_cast<WeaponBase&>(sword) : gun;
    Unit& target = MakeUnit("target", 10, {r.distance, 0.f});
    weapon.OnUnitEnteredRange(&target);
    weapon.GetDirectionAndCalculateTarget();
    weapon.CurrentCooldown = 0.f;
    EXPECT_EQ(weapon.ShouldShoot(), r.want) << (r.melee ? "sweep at " : "shot at ") << r.distance;
    weapon.OnUnitLeftRange(&target);
  }
}

TEST_F(Weapons, MovingOwnersWaitUnlessTheRunAllowsItAndDefenceWeaponsNeedNoTarget) {
  PlayerBody& player = Player();
  RangeWeapon& gun = MakeWeapon<RangeWeapon>(&player, Card(20500, {{"maxRange", 300}}));
  Unit& target = MakeUnit("target", 10, {200.f, 0.f});
  gun.OnUnitEnteredRange(&target);
  gun.GetDirectionAndCalculateTarget();
  gun.CurrentCooldown = 0.f;
  player.CurrentMoveState = MoveState::Move;
  EXPECT_TRUE(gun.ShouldShoot()) << "a fresh run lets weapons fire on the move";
  local->SetStat(StatKey("can_attack_while_moving"), 0);
  EXPECT_FALSE(gun.ShouldShoot());
  player.CurrentMoveState = MoveState::Idle;
  EXPECT_TRUE(gun.ShouldShoot());
  gun.CurrentCooldown = 0.5f;
  EXPECT_FALSE(gun.ShouldShoot());

  RangeWeapon& shield = MakeWeapon<RangeWeapon>(&player, Card(20501, {}, AttackType::SHOOT, {}, {CardType::Defense}));
  shield.CurrentCooldown = 0.f;
  EXPECT_TRUE(shield.CanShouldShoot());
  EXPECT_FALSE(gun.CanShouldShoot());
}

TEST_F(Weapons, AccuracyTurnsTheWeaponByUpToItsSpread) {
  PlayerBody& player = Player();
  RangeWeapon& sharp = MakeWeapon<RangeWeapon>(&player, Card(20600, {{"accuracy", 1.0}}));
  RangeWeapon& loose = MakeWeapon<RangeWeapon>(&player, Card(20601, {{"accuracy", 0.8}}));
  for (float draw : {0.f, 1.f}) {
    random.value = draw;
    for (RangeWeapon* w : {&sharp, &loose}) w->transform().SetLocalRotation(0.f);
    sharp.UpdateCurrentSpread();
    loose.UpdateCurrentSpread();
    EXPECT_FLOAT_EQ(sharp.transform().localRotation(), 0.f);
    EXPECT_NEAR(loose.transform().localRotation(), draw == 0.f ? 11.4592f : -11.4592f, 1e-3f);
  }
}

TEST_F(Weapons, KillEffectsAddTheirStatEveryNthKillOfTheWave) {
  PlayerBody& player = Player();
  WeaponCard& card = Card(20700, {}, AttackType::SHOOT,
                          {Def(EffectKind::GainStatEveryKilledEnemiesEffect, "gain", 3,
                               {{"Stat", "stat_armor"}, {"StatNumber", 1}})});
  RangeWeapon& weapon = MakeWeapon<RangeWeapon>(&player, card);
  const StatKey armor("stat_armor");
  const int start = local->GetInt(armor);
  for (int kill = 1; kill <= 9; ++kill) {
    weapon.OnKilledSomething(nullptr);
    EXPECT_EQ(local->GetInt(armor) - start, kill / 3) << "kill " << kill;
  }
  weapon.OnKilledSomething(nullptr);
  weapon.InitWeaponStats(&player, true);
  EXPECT_EQ(weapon.NumberEnmiesKilledThisWave, 0);
  weapon.OnKilledSomething(nullptr);
  weapon.OnKilledSomething(nullptr);
  EXPECT_EQ(local->GetInt(armor) - start, 3) << "the count starts again with the reset";
}

TEST_F(Weapons, FacingReadsTheStoredAngleFromZeroTo360) {
  PlayerBody& player = Player();
  RangeWeapon& weapon = MakeWeapon<RangeWeapon>(&player, Card(20800, {}));
  weapon.Muzzle->SetLocalPosition({10.f, 4.f});
  struct Row {
    float angle;
    bool flipped;
    float muzzleY;
  };
  const Row rows[] = {{45.f, false, 4.f}, {300.f, true, -4.f}, {-45.f, true, -4.f}, {0.f, false, 4.f}};
  for (const Row& r : rows) {
    weapon.transform().SetLocalRotation(r.angle);
    weapon.OnUpdate();
    EXPECT_EQ(weapon.weaponSprite->flipY(), r.flipped) << r.angle;
    EXPECT_FLOAT_EQ(weapon.Muzzle->localPosition().y, r.muzzleY) << r.angle;
  }
  weapon.IdleAngle = 20.f;
  player.FaceRight = false;
  weapon.OnUpdate();
  EXPECT_FLOAT_EQ(weapon.IdleDirection, 160.f);
}

// The range trigger as the run's physics reports it, with nothing fed by hand: the weapon templates
// put it on the players' weapon layer, which touches the monsters' hurt areas and not the player.
TEST_F(Weapons, BothKindsSeeAMonsterWalkIntoRangeOnTheRunLayers) {
  RunLayers::Install();
  const auto step = [] { engine::PhysicsSystem2D::FixedStep(0.02f); };
  PlayerBody& player = Player();
  engine::GameObject& hurt = engine::GameObject::Create("PlayerHurt", &player.transform());
  hurt.SetLayer(RunLayers::IndexOf("Player"));
  hurt.AddComponent<engine::TriggerArea2D>().SetCircle(20.f);
  RangeWeapon& ranged = MakeWeapon<RangeWeapon>(&player, Card(20910, {{"maxRange", 300}}));
  MeleeWeapon& melee = MakeWeapon<MeleeWeapon>(&player, Card(20911, {{"maxRange", 100}}, AttackType::SWEEP));
  for (const WeaponBase* weapon : {static_cast<const WeaponBase*>(&ranged), static_cast<const WeaponBase*>(&melee)}) {
    EXPECT_EQ(weapon->OnRangeTrigger->gameObject().layer(), RunLayers::IndexOf("Player_Weapon"));
    EXPECT_EQ(weapon->BoxCollider->gameObject().layer(), RunLayers::IndexOf("Player_Weapon"));
  }

  Unit& monster = MakeUnit("monster", 10, {5000.f, 0.f});
  monster.MainCollider->gameObject().SetLayer(RunLayers::IndexOf("Enemy"));
  step();
  EXPECT_TRUE(ranged.InRangeUnits.empty()) << "its own player is not in range";
  EXPECT_TRUE(melee.InRangeUnits.empty());

  monster.transform().SetPosition({250.f, 0.f});  // inside both triggers (range + 200)
  step();
  ASSERT_EQ(ranged.InRangeUnits.size(), 1u);
  EXPECT_EQ(ranged.InRangeUnits[0].get(), &monster);
  ASSERT_EQ(melee.InRangeUnits.size(), 1u);
  ranged.GetDirectionAndCalculateTarget();
  EXPECT_EQ(ranged.Target.get(), &monster);

  monster.transform().SetPosition({5000.f, 0.f});
  step();
  EXPECT_TRUE(ranged.InRangeUnits.empty());
  EXPECT_TRUE(melee.InRangeUnits.empty());
  EXPECT_EQ(ranged.Target.get(), nullptr);
}

TEST_F(Weapons, UnitsKeepNoDeathListenerOfAWeaponThatStoppedWatchingThem) {
  PlayerBody& player = Player();
  RangeWeapon& weapon = MakeWeapon<RangeWeapon>(&player, Card(20900, {{"maxRange", 500}}));
  Unit& dying = MakeUnit("dying", 10, {100.f, 0.f});
  Unit& staying = MakeUnit("staying", 10, {200.f, 0.f});
  weapon.OnUnitEnteredRange(&dying);
  weapon.OnUnitEnteredRange(&staying);
  weapon.GetDirectionAndCalculateTarget();
  ASSERT_EQ(weapon.Target.get(), &dying);
  ASSERT_EQ(dying.UnitDeadListeners.size(), 1u);

  // Death drops the unit and takes the listener off at once, before any physics step: a pooled
  // unit comes back without it.
  dying.Die(nullptr, {}, false);
  EXPECT_EQ(weapon.Target.get(), nullptr);
  EXPECT_EQ(weapon.InRangeUnits.size(), 1u);
  EXPECT_TRUE(dying.UnitDeadListeners.empty());

  // A destroyed weapon hears no exits: it takes its listeners off itself.
  ASSERT_EQ(staying.UnitDeadListeners.size(), 1u);
  engine::DestroyImmediate(&weapon.gameObject());
  EXPECT_TRUE(staying.UnitDeadListeners.empty());
}

TEST_F(Weapons, PerAttackDefenceShieldsTheOwner) {
  PlayerBody& player = Player();
  WeaponCard& card = Card(21000, {}, AttackType::SHOOT, {rundata::Sum("stat_def", 3)});
  RangeWeapon& weapon = MakeWeapon<RangeWeapon>(&player, card);
  int updates = 0;
  player.OnHealthUpdate += Unit::HealthEvent::DelegateType::Lambda(this, &updates, [&](float, float) { ++updates; });
  player.CurrentStats.def = 1.f;
  weapon.Shoot();
  EXPECT_FLOAT_EQ(player.CurrentStats.def, 4.f);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(weapon.AttackTimes, 1);
  EXPECT_EQ(weapon.ShotCount, 1);
}

}  // namespace
}  // namespace weapons

namespace weapons {
namespace {

// A player body fights for its record's run data as soon as it carries a weapon or its structures
// shoot, so its crit kills pay that run data with nothing set on the body beforehand.
TEST_F(Weapons, ACritKillWithACarriedWeaponPaysTheCarriersRunData) {
  Prop(501, {rundata::Def(EffectKind::StatEffect, "gold_on_crit_kill", 100, {{"EffectKey", "gold_on_crit_kill"}})});
  local->ApplyCard(db->AllProp.back(), -1);
  engine::GameObject& body = engine::GameObject::Create("Player");
  PlayerBody& player = body.AddComponent<PlayerBody>();
  player.Info = PlayerRoster::players[0].get();
  player.Info->Controller = &player;
  ASSERT_EQ(player.RunOwner, nullptr);

  MeleeWeapon& sword = MakeWeapon<MeleeWeapon>(&player, Card(21600, {{"damage", 10}, {"maxRange", 100}}, AttackType::THRUST));
  EXPECT_EQ(player.RunOwner, local);
  ASSERT_NE(sword.Hitbox, nullptr);
  sword.Hitbox->Crit_chance = 1.f;
  sword.Hitbox->Crit_damage = 2.f;
  Unit& monster = MakeUnit("monster", 5);
  const int before = local->Materials;
  monster.TakeDamage(10, sword.Hitbox, false, true, nullptr, 1.f, false);
  ASSERT_TRUE(monster.IsDead);
  EXPECT_EQ(local->Materials, before + 1);

  // The structures' shots come from the local player's body, which is bound the same way.
  player.RunOwner = nullptr;
  EXPECT_EQ(Structure::LocalController(), &player);
  EXPECT_EQ(player.RunOwner, local);
}

}  // namespace
}  // namespace weapons
