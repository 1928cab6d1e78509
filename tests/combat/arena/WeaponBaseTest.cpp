// The weapon component: cooldown with its jitter by the number of weapons, the additional
// cooldown, targeting by the nearest unit in reach on the run's layers, range bounds, aim jitter,
// kill counting and facing.
#include <cmath>

#include "WeaponFixture.h"
#include "combat/arena/MeleeWeapon.h"
#include "combat/arena/RunLayers.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsSystem2D.h"
#include "engine/physics/TriggerArea2D.h"
#include "combat/arena/Structure.h"
#include "combat/arena/WeaponStatsRecords.h"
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

// Monsters on the run's layers, seen by weapons only once a physics step has placed them.
class Targets : public Weapons {
 protected:
  void SetUp() override {
    Weapons::SetUp();
    RunLayers::Install();
  }
  static void Step() { engine::PhysicsSystem2D::FixedStep(0.02f); }
  // A monster with a hurt area of radius 20 on the monsters' layer, far out of any weapon's reach.
  Unit& Monster(const std::string& name) {
    Unit& u = MakeUnit(name, 10, kAway);
    u.MainCollider->gameObject().SetLayer(RunLayers::IndexOf("Enemy"));
    return u;
  }
  static void WalkTo(Unit& u, Vec2 at) { u.transform().SetPosition(at); }
  static constexpr Vec2 kAway{5000.f, 5000.f};
};

TEST_F(Targets, TheNearestUnitInReachAndTheLaterSpawnedOfEqualOnes) {
  PlayerBody& player = Player();
  RangeWeapon& weapon = MakeWeapon<RangeWeapon>(&player, Card(20300, {{"maxRange", 500}}));
  Unit& far = Monster("far");
  Unit& nearFirst = Monster("nearFirst");
  Unit& nearLater = Monster("nearLater");
  Step();
  EXPECT_FLOAT_EQ(weapon.GetDirectionAndCalculateTarget(), weapon.IdleDirection) << "nothing in reach";
  EXPECT_EQ(weapon.Target.get(), nullptr);

  WalkTo(far, {300.f, 0.f});
  WalkTo(nearFirst, {0.f, 100.f});
  WalkTo(nearLater, {-100.f, 0.f});
  EXPECT_FLOAT_EQ(weapon.GetDirectionAndCalculateTarget(), weapon.IdleDirection)
      << "units that walked in are seen once a step has placed them";
  Step();
  EXPECT_FLOAT_EQ(weapon.GetDirectionAndCalculateTarget(), 180.f);
  EXPECT_EQ(weapon.Target.get(), &nearLater) << "equal distances: the one that came later";
  EXPECT_FLOAT_EQ(weapon.TargetDistance, 100.f);

  WalkTo(nearLater, kAway);
  Step();
  EXPECT_FLOAT_EQ(weapon.GetDirectionAndCalculateTarget(), 90.f) << "a target that leaves is not found again";
  EXPECT_EQ(weapon.Target.get(), &nearFirst);

  // A unit that dies is dropped at once, before any physics step.
  nearFirst.Die(nullptr, {}, false);
  EXPECT_FLOAT_EQ(weapon.GetDirectionAndCalculateTarget(), 0.f);
  EXPECT_EQ(weapon.Target.get(), &far);
  EXPECT_FLOAT_EQ(weapon.TargetDistance, 300.f);

  // Outside play the target stays and the weapon rests at its idle direction.
  manager->SetMatchState(MatchState::Shoping);
  weapon.IdleDirection = 33.f;
  WalkTo(nearLater, {-50.f, 0.f});
  Step();
  EXPECT_FLOAT_EQ(weapon.GetDirectionAndCalculateTarget(), 33.f);
  EXPECT_EQ(weapon.Target.get(), &far);
}

// The reach is the old range circle's: maxRange + 200, touched by the unit's area.
TEST_F(Targets, AUnitIsInReachWhileItsAreaTouchesTheReachCircle) {
  struct Row {
    Vec2 at;
    bool seen;
  };
  const Row rows[] = {
      {{719.f, 0.f}, true},   {{0.f, -720.f}, true},  {{721.f, 0.f}, false},
      {{-500.f, 500.f}, true}, {{-520.f, 520.f}, false}, {{3000.f, 40.f}, false},
  };
  PlayerBody& player = Player();
  RangeWeapon& weapon = MakeWeapon<RangeWeapon>(&player, Card(20310, {{"maxRange", 500}}));
  Unit& monster = Monster("walker");
  for (const Row& r : rows) {
    WalkTo(monster, r.at);
    Step();
    weapon.GetDirectionAndCalculateTarget();
    EXPECT_EQ(weapon.Target.get() == &monster, r.seen) << r.at.x << "," << r.at.y;
  }
}

// Many monsters in a crowd around the weapon: the grid's nearest-first walk finds the same unit as
// a look at every one of them.
TEST_F(Targets, InACrowdTheNearestIsTheOneAFullScanFinds) {
  PlayerBody& player = Player({37.f, -12.f});
  RangeWeapon& weapon = MakeWeapon<RangeWeapon>(&player, Card(20320, {{"maxRange", 400}}));
  std::vector<Unit*> crowd;
  engine::Random rng{7};
  for (int i = 0; i < 300; ++i) crowd.push_back(&Monster("m" + std::to_string(i)));
  for (int round = 0; round < 8; ++round) {
    for (Unit* u : crowd) WalkTo(*u, {rng.Range(-2000.f, 2000.f), rng.Range(-2000.f, 2000.f)});
    Step();
    const Vec2 here = weapon.transform().position();
    Unit* want = nullptr;
    float wantDistance = 0.f;
    for (Unit* u : crowd) {
      const float d = Vec2::Distance(here, u->transform().position());
      if (d - 20.f <= weapon.Reach() && (!want || d < wantDistance)) {
        want = u;
        wantDistance = d;
      }
    }
    weapon.GetDirectionAndCalculateTarget();
    EXPECT_EQ(weapon.Target.get(), want) << "round " << round;
    if (want) {
      EXPECT_FLOAT_EQ(weapon.TargetDistance, wantDistance);
    }
  }
}

TEST_F(Targets, RangeBoundsAreInclusiveAndASweepReachesOnlyItsRange) {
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
  Unit& target = Monster("target");
  for (const Row& r : rows) {
    WeaponBase& weapon = r.melee ? static_cast<WeaponBase&>(sword) : gun;
    WalkTo(target, {r.distance, 0.f});
    Step();
    weapon.GetDirectionAndCalculateTarget();
    weapon.CurrentCooldown = 0.f;
    EXPECT_EQ(weapon.ShouldShoot(), r.want) << (r.melee ? "sweep at " : "shot at ") << r.distance;
  }
}

TEST_F(Targets, MovingOwnersWaitUnlessTheRunAllowsItAndDefenceWeaponsNeedNoTarget) {
  PlayerBody& player = Player();
  RangeWeapon& gun = MakeWeapon<RangeWeapon>(&player, Card(20500, {{"maxRange", 300}}));
  Unit& target = Monster("target");
  WalkTo(target, {200.f, 0.f});
  Step();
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

// The weapon's stats are computed again whenever its owner's stats change, into records that are
// reused: a shot in flight keeps the numbers it was fired with however often that happens, and
// records nothing holds any more are taken again instead of new ones.
TEST_F(Weapons, StatsComputedAgainNeverOverwriteTheRecordOfAShotInFlight) {
  PlayerBody& player = Player();
  RangeWeapon& weapon = MakeWeapon<RangeWeapon>(&player, Card(20750, {{"damage", 10}, {"maxRange", 500}}));
  const auto fire = [&] {
    PlayerProjectile* shot = WeaponStatsCalculator::SpawnProjectile(0.f, weapon.RangedStatsPtr(), {}, {1.f, 0.f},
                                                                    nullptr, &player, false, &weapon);
    EXPECT_NE(shot, nullptr);
    return shot;
  };
  const auto recompute = [&](int percent) {
    local->SetStat(StatKey("stat_percent_damage"), percent);
    weapon.InitWeaponStats(&player, false);
  };
  std::vector<PlayerProjectile*> shots;
  for (int i = 0; i < 12; ++i) {
    recompute(10 * i);
    ASSERT_EQ(weapon.RangedStatsPtr()->damage, 10 + i);
    shots.push_back(fire());
  }
  recompute(500);
  EXPECT_EQ(weapon.RangedStatsPtr()->damage, 60);
  for (int i = 0; i < 12; ++i) {
    ASSERT_NE(shots[i]->WeaponStats(), nullptr);
    EXPECT_EQ(shots[i]->WeaponStats()->damage, 10 + i) << "shot " << i << " keeps the record it was fired with";
    EXPECT_EQ(shots[i]->GetHitBox()->Damage, 10 + i) << "shot " << i;
    for (int j = 0; j < i; ++j) EXPECT_NE(shots[i]->WeaponStats(), shots[j]->WeaponStats());
  }

  // With the shots' records held, the weapon's own calculations take back the records they freed.
  recompute(0);
  const size_t made = WeaponStatsRecords::Made();
  for (int i = 1; i < 20; ++i) recompute(10 * i);
  EXPECT_EQ(WeaponStatsRecords::Made(), made) << "free records are taken again";
  for (int i = 0; i < 12; ++i) EXPECT_EQ(shots[i]->WeaponStats()->damage, 10 + i) << "shot " << i;
  EXPECT_EQ(weapon.RangedStatsPtr()->damage, 29);

  // Retired shots lying idle in the pool give their records back: a new crowd of recomputes and shots
  // as large as the first makes no record.
  for (PlayerProjectile* shot : shots) {
    shot->SetTobeDisabled();
    EXPECT_EQ(shot->WeaponStats(), nullptr);
  }
  shots.clear();
  for (int i = 0; i < 12; ++i) {
    recompute(10 * i);
    shots.push_back(fire());
  }
  EXPECT_EQ(WeaponStatsRecords::Made(), made) << "the idle shots' records serve again";
  EXPECT_EQ(shots.back()->WeaponStats()->damage, 21);
}

// A weapon switched on keeps records free for the reloads of its stats, as many as its card's
// weapons have held at once so far (and one more), each a copy of its stats: a reload computed into
// one gives the numbers and texts of a record made on the spot, and taking them makes none.
TEST_F(Weapons, RecordsKeptForAWeaponsReloadsFollowTheMostHeldAndComputeAsNewOnes) {
  PlayerBody& player = Player();
  WeaponCard& card = Card(20760, {{"damage", 10}, {"maxRange", 500}, {"ProjectilePrefabPath", "Shots/Kept/For/Its/Reloads"}});
  RangeWeapon& first = MakeWeapon<RangeWeapon>(&player, card);
  const void* source = first.CardAsset();
  ASSERT_NE(source, nullptr);
  // The first wave: five reloads, each with a shot in flight.
  std::vector<PlayerProjectile*> shots;
  for (int i = 1; i <= 5; ++i) {
    local->SetStat(StatKey("stat_percent_damage"), 10 * i);
    first.InitWeaponStats(&player, false);
    shots.push_back(WeaponStatsCalculator::SpawnProjectile(0.f, first.RangedStatsPtr(), {}, {1.f, 0.f}, nullptr, &player,
                                                           false, &first));
  }
  const size_t most = WeaponStatsRecords::MostHeld(source);
  EXPECT_EQ(most, 5u) << "the five shots' records, the last the weapon's own";
  EXPECT_EQ(WeaponStatsRecords::MostHeld(&card), 0u) << "a source never kept for is not counted";

  // The next wave's weapon of the card: while every record the last wave used is still held, its
  // reloads take the ones kept for them.
  MakeWeapon<RangeWeapon>(&player, card);
  const size_t made = WeaponStatsRecords::Made();
  std::vector<std::shared_ptr<WeaponStats>> taken;
  const auto* asset = static_cast<const RangedWeaponStats*>(first.CardAsset());
  for (size_t i = 0; i < most; ++i) {
    SCOPED_TRACE(i);
    taken.push_back(WeaponStatsRecords::Take(WeaponStats::Kind::Ranged, source));
    auto& kept = static_cast<RangedWeaponStats&>(*taken.back());
    EXPECT_EQ(kept.ProjectilePrefabPath, "Shots/Kept/For/Its/Reloads") << "a copy of the weapon's stats";
    RangedWeaponStats fresh;
    WeaponStatsCalculator::CalculateRangedStatsInto(fresh, local, asset, card.CardNumber, &card.CardTypes, nullptr, false, nullptr);
    WeaponStatsCalculator::CalculateRangedStatsInto(kept, local, asset, card.CardNumber, &card.CardTypes, nullptr, false, nullptr);
    EXPECT_EQ(kept.damage, fresh.damage);
    EXPECT_EQ(kept.maxRange, fresh.maxRange);
    EXPECT_EQ(kept.ProjectilePrefabPath, fresh.ProjectilePrefabPath);
  }
  EXPECT_EQ(WeaponStatsRecords::Made(), made) << "every reload took a record kept for it";
  for (PlayerProjectile* shot : shots)
    if (shot) shot->SetTobeDisabled();
  local->SetStat(StatKey("stat_percent_damage"), 0);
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

// The reach as the run's physics places the areas, with nothing fed by hand: the weapon templates
// put it on the players' weapon layer, which touches the monsters' hurt areas and not the player.
TEST_F(Targets, BothKindsSeeAMonsterWalkIntoRangeOnTheRunLayers) {
  PlayerBody& player = Player();
  engine::GameObject& hurt = engine::GameObject::Create("PlayerHurt", &player.transform());
  hurt.SetLayer(RunLayers::IndexOf("Player"));
  hurt.AddComponent<engine::TriggerArea2D>().SetCircle(20.f);
  RangeWeapon& ranged = MakeWeapon<RangeWeapon>(&player, Card(20910, {{"maxRange", 300}}));
  MeleeWeapon& melee = MakeWeapon<MeleeWeapon>(&player, Card(20911, {{"maxRange", 100}}, AttackType::SWEEP));
  for (WeaponBase* weapon : {static_cast<WeaponBase*>(&ranged), static_cast<WeaponBase*>(&melee)}) {
    EXPECT_EQ(weapon->RangeLayer, RunLayers::IndexOf("Player_Weapon"));
    EXPECT_EQ(weapon->BoxCollider->gameObject().layer(), RunLayers::IndexOf("Player_Weapon"));
  }
  const auto aim = [&] {
    for (WeaponBase* weapon : {static_cast<WeaponBase*>(&ranged), static_cast<WeaponBase*>(&melee)})
      weapon->GetDirectionAndCalculateTarget();
  };

  Unit& monster = Monster("monster");
  Step();
  aim();
  EXPECT_EQ(ranged.Target.get(), nullptr) << "its own player is not in range";
  EXPECT_EQ(melee.Target.get(), nullptr);

  WalkTo(monster, {250.f, 0.f});  // inside both reaches (range + 200)
  Step();
  aim();
  EXPECT_EQ(ranged.Target.get(), &monster);
  EXPECT_EQ(melee.Target.get(), &monster);
  EXPECT_FLOAT_EQ(ranged.TargetDistance, 250.f);

  WalkTo(monster, {5000.f, 0.f});
  Step();
  aim();
  EXPECT_EQ(ranged.Target.get(), nullptr);
  EXPECT_EQ(melee.Target.get(), nullptr);
}

TEST_F(Targets, TargetingLeavesNoListenerOnTheUnitsItLooksAt) {
  PlayerBody& player = Player();
  RangeWeapon& weapon = MakeWeapon<RangeWeapon>(&player, Card(20900, {{"maxRange", 500}}));
  Unit& dying = Monster("dying");
  Unit& staying = Monster("staying");
  WalkTo(dying, {100.f, 0.f});
  WalkTo(staying, {200.f, 0.f});
  Step();
  weapon.GetDirectionAndCalculateTarget();
  ASSERT_EQ(weapon.Target.get(), &dying);
  EXPECT_TRUE(dying.UnitDeadListeners.empty());
  EXPECT_TRUE(staying.UnitDeadListeners.empty());

  dying.Die(nullptr, {}, false);
  weapon.GetDirectionAndCalculateTarget();
  EXPECT_EQ(weapon.Target.get(), &staying);
  // A reused unit comes back at its new place and is found there once a step has placed it.
  dying.Init();
  WalkTo(dying, {30.f, 0.f});
  weapon.GetDirectionAndCalculateTarget();
  EXPECT_EQ(weapon.Target.get(), &staying);
  Step();
  weapon.GetDirectionAndCalculateTarget();
  EXPECT_EQ(weapon.Target.get(), &dying);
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
