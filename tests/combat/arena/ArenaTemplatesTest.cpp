// Templates read from their files: what a description builds (controller, areas on their layers,
// behaviours with their fields, charge shots, boss phases, orbiting shots, shots, NPCs and
// structures), the faults that leave a file out with an error naming it and the field, and the
// run's layer matrix.
#include "combat/arena/ArenaTemplates.h"

#include <string>
#include <vector>

#include "combat/arena/Boss.h"
#include "combat/arena/ChargingAttackBehavior.h"
#include "combat/arena/EnemyProjectile.h"
#include "combat/arena/MonsterKinds.h"
#include "combat/arena/MovementBehaviors.h"
#include "combat/arena/NPCBase.h"
#include "combat/arena/Neutral.h"
#include "combat/arena/OnTriggerEvent.h"
#include "combat/arena/Pivot.h"
#include "combat/arena/PlayerProjectile.h"
#include "combat/arena/ProjectileTemplates.h"
#include "combat/arena/RunLayers.h"
#include "combat/arena/ShootingAttackBehavior.h"
#include "combat/arena/SpawningAttackBehavior.h"
#include "combat/arena/Turret.h"
#include "combat/units/HurtBox.h"
#include "engine/physics/CollisionLayers.h"
#include "tests/combat/arena/MonsterFixture.h"

namespace monsters {
namespace {

using Family = ArenaTemplates::Family;

// Fixture for templates built from inline JSON. Its checks go through Good(), which reports a
// failed read but lets the test go on with a null template, so each caller asserts the pointer
// before it instantiates anything.
class ArenaTemplatesTest : public MonsterTest {
 protected:
  void TearDown() override {
    // Registered shots are kept in a static registry that outlives the test object. Without this,
    // the Spit shot of the first test would still answer to its path in later ones, and results
    // would depend on the order the tests run in.
    ProjectileTemplates::Clear();
    MonsterTest::TearDown();
  }
  // The template of the text, which must read.
  std::shared_ptr<const engine::Prefab> Good(const std::string& text, Family family = Family::Unit) {
    // Warnings are gathered as well as errors, because a misspelt key does not stop a read. A typo
    // in one of the descriptions here would otherwise show up only as a default value further
    // down.
    std::vector<std::string> warnings;
    auto read = ArenaTemplates::Read("Templates/Test.json", text, family, "Test", &warnings);
    EXPECT_TRUE(read.ok()) << (read.ok() ? "" : read.error());
    EXPECT_TRUE(warnings.empty()) << (warnings.empty() ? "" : warnings.front());
    // gtest's EXPECT checks do not end the function, so a failed read reaches this line and must
    // become a null pointer instead of calling value() on an error.
    return read.ok() ? read.value() : nullptr;
  }
  // Layers are compared by name through the run's own table, so renumbering them needs no change
  // in these tests.
  static int LayerOf(const char* name) { return RunLayers::IndexOf(name); }
};

// Shaped for the checks below: the radii 25 and 35 differ, so contact and hurt cannot share a
// circle, and TargetRange is given while its randomization is left out, so one field shows a read
// value and the other a default.
constexpr const char* kLamprey = R"({
  "Controller": "LampreyEnemy", "Figure": "Monster_99",
  "Body": {"Radius": 25, "Layer": "Enemy_Hit"}, "Hurt": {"Radius": 35, "Layer": "Enemy"},
  "Movement": {"Kind": "StayInRangeFromPlayer", "TargetRange": 420},
  "Attack": {"Kind": "Charging", "ChargeSpeed": 777, "TargetType": "RAND_POINT_AROUND_PLAYER"},
  "ChargeShots": [{"Kind": "Shooting", "Projectile": "Prefabs/EnemyProjectiles/Spit", "NumberProjectiles": 3}]
})";

TEST_F(ArenaTemplatesTest, AMonsterGetsItsControllerAreasBehavioursAndChargeShots) {
  // The smallest description that the shot family accepts here. It is registered under the very
  // path that kLamprey's charge shot names, and before kLamprey is read, so the reference has
  // something to resolve to.
  const auto shot = Good(R"({"Controller": "EnemyProjectile", "Hit": {"Radius": 9, "Layer": "Enemy_Projectiles"}})", Family::Shot);
  ASSERT_TRUE(shot);
  ProjectileTemplates::Register("Prefabs/EnemyProjectiles/Spit", shot);
  const auto prefab = Good(kLamprey);
  ASSERT_TRUE(prefab);
  engine::GameObject& o = engine::Instantiate(*prefab);
  auto* lamprey = o.GetComponent<LampreyEnemy>();
  ASSERT_NE(lamprey, nullptr);
  EXPECT_EQ(lamprey->DataName, "Monster_99");
  ASSERT_NE(lamprey->BodyHitBox, nullptr);
  // The layer is read from the object that holds the area, not from the monster's root, since
  // contact and hurt sit on different layers.
  EXPECT_EQ(lamprey->BodyHitBox->gameObject().layer(), LayerOf("Enemy_Hit"));
  ASSERT_NE(lamprey->UnitHurtBox, nullptr);
  EXPECT_EQ(lamprey->UnitHurtBox->gameObject().layer(), LayerOf("Enemy"));
  EXPECT_NE(lamprey->UnitHurtBox->collider(), lamprey->BodyHitBox->collider()) << "circles of two sizes stay two areas";
  EXPECT_NE(o.GetComponent<engine::Body2D>(), nullptr);

  auto* movement = dynamic_cast<StayInRangeFromPlayerMovementBehavior*>(lamprey->FirstMovement());
  ASSERT_NE(movement, nullptr) << "the first movement is the described one";
  EXPECT_EQ(movement->TargetRange, 420);
  EXPECT_EQ(movement->TargetRangeRandomization, 100) << "a field left out keeps its default";
  // The charge shots are themselves a shooting behaviour on the same monster. FirstAttack() has to
  // pass over them and return the charger, or the lamprey would shoot in place of charging.
  auto* charge = dynamic_cast<ChargingAttackBehavior*>(lamprey->FirstAttack());
  ASSERT_NE(charge, nullptr) << "the charge shots do not take the attack's place";
  EXPECT_EQ(charge->ChargeSpeed, 777.f);
  EXPECT_EQ(charge->TargetType, ChargeTargetType::RAND_POINT_AROUND_PLAYER);
  ASSERT_NE(lamprey->CharginShootProjectilesBehavior, nullptr);
  EXPECT_EQ(lamprey->CharginShootProjectilesBehavior->NumberProjectiles, 3);
  // Compared by address: the behaviour refers to the registered template itself, which therefore
  // has to stay alive as long as the lamprey can shoot.
  EXPECT_EQ(lamprey->CharginShootProjectilesBehavior->ProjectileScene, shot.get());

  // Two objects of one template do not share their behaviours.
  engine::GameObject& other = engine::Instantiate(*prefab);
  // The field values of the two are equal, so only the addresses can tell them apart. A shared
  // behaviour would mix the running state of two monsters, such as a cooldown or a charge.
  EXPECT_NE(other.GetComponent<LampreyEnemy>()->FirstMovement(), lamprey->FirstMovement());
}

TEST_F(ArenaTemplatesTest, BossesTreesAndSupportMonstersGetWhatTheirKindWorksWith) {
  // Covers the parts that compete for the same slots: the boss has a movement and an attack of its
  // own, and each of its two phases brings another pair. Body and Hurt both have radius 60 but
  // name different layers, which is the condition for the merged area checked below.
  const auto predator = Good(R"({
    "Controller": "Predator", "Fields": {"CanBeBoosted": false},
    "Body": {"Radius": 60, "Layer": "Enemy_Hit"}, "Hurt": {"Radius": 60, "Layer": "Enemy"},
    "Movement": {"Kind": "FollowPlayer"}, "Attack": {"Kind": "Charging"},
    "Orbit": {"Count": 5, "Distance": 150, "RotationSpeed": 3, "Layer": "Enemy_Projectiles", "Damage": 4},
    "Phases": [
      {"HpStart": 0.6, "TimerStart": 30, "Movement": {"Kind": "PatrolEdgesOfMap", "EdgeDistance": 222},
       "Attack": {"Kind": "Spawning", "EnemyToSpawnName": "Slime", "nbToSpawn": 4}},
      {"HpStart": 0.2, "TimerStart": 99, "Movement": {"Kind": "TargetRandPos"}, "Attack": {"Kind": "Shooting"}}]
  })");
  ASSERT_TRUE(predator);
  auto& boss = *engine::Instantiate(*predator).GetComponent<Predator>();
  EXPECT_FALSE(boss.CanBeBoosted);
  std::vector<BossState*> phases;  // what the boss gathers at every spawn
  boss.gameObject().GetComponentsInChildren(phases, true);
  // The phases are expected in the order the file lists them: index 0 is the one starting at 0.6,
  // index 1 the one starting at 0.2. The size is asserted first because both indexes are used
  // right after.
  ASSERT_EQ(phases.size(), 2u);
  // 0.6 has no exact binary form, so this equality needs the parsed number to round to the same
  // float as the literal. Whole values such as 99 and 3 are exact anyway.
  EXPECT_EQ(phases[0]->HpStart, 0.6f);
  EXPECT_EQ(phases[1]->TimerStart, 99.f);
  ASSERT_NE(dynamic_cast<PatrolEdgesOfMapMovementBehavior*>(phases[0]->MovementBehavior), nullptr);
  // The static_cast is valid only because the assertion above has already proved the type and ends
  // the test otherwise.
  EXPECT_EQ(static_cast<PatrolEdgesOfMapMovementBehavior*>(phases[0]->MovementBehavior)->EdgeDistance, 222);
  ASSERT_NE(dynamic_cast<SpawningAttackBehavior*>(phases[0]->AttackBehavior), nullptr);
  EXPECT_EQ(static_cast<SpawningAttackBehavior*>(phases[0]->AttackBehavior)->nbToSpawn, 4);
  // Three attacks hang on this boss: Charging from the top level, Spawning from phase 0 and
  // Shooting from phase 1. Getting the charger shows that the phases' attacks do not displace the
  // boss's own.
  EXPECT_NE(dynamic_cast<ChargingAttackBehavior*>(boss.FirstAttack()), nullptr) << "the boss's own attack comes first";
  ASSERT_NE(boss.Pivot, nullptr);
  EXPECT_EQ(boss.Pivot->RotationSpeed, 3.f);
  // Orbit.Count becomes the number of projectiles on the pivot, here 5. RotationSpeed belongs to
  // the pivot, while Damage and Distance go to the shots.
  ASSERT_EQ(boss.Pivot->Projectiles.size(), 5u);
  auto* orbiting = dynamic_cast<EnemyProjectileRotating*>(boss.Pivot->Projectiles[0]);
  ASSERT_NE(orbiting, nullptr);
  EXPECT_EQ(orbiting->Damage, 4.f);
  // Orbit.Distance arrives under another name: 150 in the file is the shot's MinTargetDistance.
  EXPECT_EQ(orbiting->MinTargetDistance, 150);
  EXPECT_EQ(orbiting->gameObject().layer(), LayerOf("Enemy_Projectiles"));
  EXPECT_EQ(boss.BodyHitBox->gameObject().name(), "Body") << "the contact area is the first hit area";
  // Its contact and hurt areas are one circle on the two roles' layers: one area plays both.
  ASSERT_NE(boss.UnitHurtBox, nullptr);
  EXPECT_EQ(boss.UnitHurtBox->collider(), boss.BodyHitBox->collider());
  // The merged area sits on neither of the layers the file names. Enemy_Hit and Enemy each touch
  // only their own role's counterparts, so a single circle needs Enemy_Body, which touches what
  // both do; WhoTouchesWhom below lists the pairs.
  EXPECT_EQ(boss.BodyHitBox->gameObject().layer(), LayerOf("Enemy_Body"));
  std::vector<engine::TriggerArea2D*> areas;
  boss.BodyHitBox->gameObject().GetComponents(areas);
  // Equal collider pointers alone would not rule out a spare circle left on the object. Counting
  // the trigger areas does: the hit box and the hurt box both work through this one.
  EXPECT_EQ(areas.size(), 1u);

  // A description with a hurt area and no Movement or Attack is complete for a Neutral, and an
  // Attack on one is refused, as the fault cases show.
  const auto tree = Good(R"({"Controller": "Neutral", "Fields": {"NumberOfHitsBeforeDying": 3},
                             "Hurt": {"Radius": 40, "Layer": "Neutral"}})");
  ASSERT_TRUE(tree);
  engine::GameObject& treeObject = engine::Instantiate(*tree);
  ASSERT_NE(treeObject.GetComponent<Neutral>(), nullptr);
  EXPECT_EQ(treeObject.GetComponent<Neutral>()->NumberOfHitsBeforeDying, 3);
  // The lamprey above has a Body2D, so this tells a standing unit from a moving one.
  EXPECT_EQ(treeObject.GetComponent<engine::Body2D>(), nullptr) << "a tree does not move";

  // The Aura block is required or refused by controller: a Buffer without one and a plain monster
  // with one are both faults in the cases below.
  const auto healer = Good(R"({"Controller": "HealerEnemy", "Fields": {"Heal": 12.5},
                               "Hurt": {"Radius": 30, "Layer": "Enemy"}, "Aura": {"Radius": 180, "Layer": "Aura"},
                               "Movement": {"Kind": "FollowRandPosAroundPlayer", "AllowWithin": false}})");
  ASSERT_TRUE(healer);
  engine::GameObject& healerObject = engine::Instantiate(*healer);
  auto* h = healerObject.GetComponent<HealerEnemy>();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->Heal, 12.5f);
  ASSERT_NE(h->OnTriggerEvent, nullptr) << "the aura is found at start-up";
  EXPECT_EQ(h->OnTriggerEvent->gameObject().layer(), LayerOf("Aura"));
  EXPECT_FALSE(static_cast<FollowRandPosAroundPlayerMovementBehavior*>(h->FirstMovement())->AllowWithin);
}

TEST_F(ArenaTemplatesTest, ShotsNpcsAndStructures) {
  // Both areas are on the same layer, so only their order and their roles separate the hit circle
  // of radius 7 from the slowing circle of radius 21. HitDelay is accepted because the controller
  // is a delayed one; a plain PlayerProjectile with it is refused.
  const auto taser = Good(R"({"Controller": "DelayedTaserProjectile", "HitDelay": 4, "Sprite": "Sprites/Projectiles/Spark",
                              "Hit": {"Radius": 7, "Layer": "Player_Projectiles"}, "Slow": {"Radius": 21, "Layer": "Player_Projectiles"}})",
                          Family::Shot);
  ASSERT_TRUE(taser);
  engine::GameObject& shot = engine::Instantiate(*taser);
  auto* t = shot.GetComponent<DelayedTaserProjectile>();
  ASSERT_NE(t, nullptr) << "the projectile is on the root, where the pool looks";
  EXPECT_EQ(t->HitDelay, 4.f);
  ASSERT_NE(t->SlowHitBox, nullptr);
  // If both pointers named one area, the slow would reach only as far as the hit, or the hit as
  // far as the slow.
  EXPECT_NE(t->SlowHitBox, t->GetHitBox()) << "the slowing area is the second hit area";
  // For a shot the root itself carries the layer, unlike the monsters above, whose areas are
  // checked on their own objects.
  EXPECT_EQ(shot.layer(), LayerOf("Player_Projectiles"));

  // NPCs give Radius and Layer at the top level, with no Hit or Hurt block around them.
  const auto npc = Good(R"({"Controller": "LevelNPC", "Radius": 90, "Layer": "NPC", "SkinID": 2})", Family::Npc);
  ASSERT_TRUE(npc);
  engine::GameObject& npcObject = engine::Instantiate(*npc);
  auto* level = npcObject.GetComponent<LevelNPC>();
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->NPCType, ::NPCType::LevelNPC);
  EXPECT_EQ(level->SkinID, 2);
  EXPECT_EQ(npcObject.layer(), LayerOf("NPC"));

  const auto garden = Good(R"({"Controller": "Garden", "Sprite": "Sprites/Structures/Garden", "Layer": "Structure"})",
                           Family::Structure);
  ASSERT_TRUE(garden);
  engine::GameObject& gardenObject = engine::Instantiate(*garden);
  ASSERT_NE(gardenObject.GetComponent<Garden>(), nullptr);
  EXPECT_EQ(gardenObject.layer(), LayerOf("Structure"));
  for (engine::Transform* child : gardenObject.transform().children())
    if (child->gameObject().name() == "Range") {
      // The run's matrix lets Structure touch Enemy, so a range on this layer gets contacts from
      // monsters' hurt areas.
      EXPECT_EQ(child->gameObject().layer(), LayerOf("Structure")) << "its range sees monsters";
    }
}

TEST_F(ArenaTemplatesTest, AFaultyFileIsAnErrorNamingItAndTheField) {
  // A valid hurt area without outer braces, pasted into the unit cases whose fault lies elsewhere.
  // Without it they would also lack Hurt, and the error could name that instead of the field under
  // test.
  constexpr const char* kHurt = R"("Hurt": {"Radius": 30, "Layer": "Enemy"})";
  struct Case {
    const char* what;
    Family family;
    std::string text;
    const char* field;  // the error names it
  };
  // Each description carries the fault its label names. Nested fields are expected with their full
  // path, list index included, as in Phases[0].Attack. Counts are bounded at both ends: a volley
  // of 0 and one of 2000000000 are both refused while reading, before any object is built from
  // them.
  const std::vector<Case> cases = {
      {"not JSON", Family::Unit, "{\"Controller\": ", "Templates/Bad.json"},
      {"not an object", Family::Unit, "[1, 2]", "expected a JSON object"},
      {"no controller", Family::Unit, std::string("{") + kHurt + "}", "Controller"},
      {"an unknown controller", Family::Unit, std::string(R"({"Controller": "Dragon", )") + kHurt + "}", "Controller"},
      {"a shot controller for a monster", Family::Unit, std::string(R"({"Controller": "EnemyProjectile", )") + kHurt + "}", "Controller"},
      {"no hurt area", Family::Unit, R"({"Controller": "MonsterController"})", "Hurt"},
      {"an unknown layer", Family::Unit, R"({"Controller": "MonsterController", "Hurt": {"Layer": "Enemies"}})", "Hurt.Layer"},
      {"a negative radius", Family::Unit, R"({"Controller": "MonsterController", "Hurt": {"Radius": -5}})", "Hurt.Radius"},
      {"a radius as text", Family::Unit, R"({"Controller": "MonsterController", "Hurt": {"Radius": "big"}})", "Hurt.Radius"},
      {"an unknown movement", Family::Unit, std::string(R"({"Controller": "MonsterController", "Movement": {"Kind": "Teleport"}, )") + kHurt + "}", "Movement.Kind"},
      {"an unknown charge target", Family::Unit, std::string(R"({"Controller": "MonsterController", "Attack": {"Kind": "Charging", "TargetType": "MOON"}, )") + kHurt + "}", "Attack.TargetType"},
      {"no shots in a volley", Family::Unit, std::string(R"({"Controller": "MonsterController", "Attack": {"Kind": "Shooting", "NumberProjectiles": 0}, )") + kHurt + "}", "Attack.NumberProjectiles"},
      {"a huge volley", Family::Unit, std::string(R"({"Controller": "MonsterController", "Attack": {"Kind": "Shooting", "NumberProjectiles": 2000000000}, )") + kHurt + "}", "Attack.NumberProjectiles"},
      {"spawning nothing named", Family::Unit, std::string(R"({"Controller": "MonsterController", "Attack": {"Kind": "Spawning"}, )") + kHurt + "}", "Attack.EnemyToSpawnName"},
      {"a field of another kind", Family::Unit, std::string(R"({"Controller": "Pursuer", "Fields": {"Heal": 5}, )") + kHurt + "}", "Fields"},
      {"phases on a plain monster", Family::Unit, std::string(R"({"Controller": "MonsterController", "Phases": [{"Movement": {"Kind": "FollowPlayer"}, "Attack": {"Kind": "Charging"}}], )") + kHurt + "}", "Phases"},
      {"a boss without phases", Family::Unit, std::string(R"({"Controller": "RhinoBoss", )") + kHurt + "}", "Phases"},
      {"a phase without an attack", Family::Unit, std::string(R"({"Controller": "Boss", "Phases": [{"Movement": {"Kind": "FollowPlayer"}}], )") + kHurt + "}", "Phases[0].Attack"},
      {"an aura on a plain monster", Family::Unit, std::string(R"({"Controller": "MonsterController", "Aura": {"Radius": 5}, )") + kHurt + "}", "Aura"},
      {"a buffer without its aura", Family::Unit, std::string(R"({"Controller": "Buffer", )") + kHurt + "}", "Aura"},
      {"a lamprey without charge shots", Family::Unit, std::string(R"({"Controller": "LampreyEnemy", "Attack": {"Kind": "Charging"}, )") + kHurt + "}", "ChargeShots"},
      {"a charge shot that is no shot", Family::Unit, std::string(R"({"Controller": "LampreyEnemy", "ChargeShots": [{"Kind": "Charging"}], )") + kHurt + "}", "ChargeShots"},
      {"too many orbiting shots", Family::Unit, std::string(R"({"Controller": "CorruptedTree", "Orbit": {"Count": 100000}, )") + kHurt + "}", "Orbit.Count"},
      {"a tree that attacks", Family::Unit, std::string(R"({"Controller": "Neutral", "Attack": {"Kind": "Charging"}, )") + kHurt + "}", "Attack"},
      {"a zero size", Family::Unit, std::string(R"({"Controller": "MonsterController", "Size": [0, 10], )") + kHurt + "}", "Size"},
      {"a taser without its slowing area", Family::Shot, R"({"Controller": "TaserProjectile"})", "Slow"},
      {"a delay on a plain shot", Family::Shot, R"({"Controller": "PlayerProjectile", "HitDelay": 3})", "HitDelay"},
      {"a monster controller for a shot", Family::Shot, R"({"Controller": "MonsterController"})", "Controller"},
      {"an unknown NPC", Family::Npc, R"({"Controller": "BankNPC"})", "Controller"},
      {"an unknown structure", Family::Structure, R"({"Controller": "Wall"})", "Controller"},
  };
  for (const Case& c : cases) {
    // Puts the label of the case into every failure message, as all cases share the same assertion
    // lines.
    SCOPED_TRACE(c.what);
    auto read = ArenaTemplates::Read("Templates/Bad.json", c.text, c.family, "Bad");
    // An assertion, not an expectation: a description that reads has no error to look into, so the
    // test ends here instead of calling error() on a good result.
    ASSERT_FALSE(read.ok());
    EXPECT_NE(read.error().find("Templates/Bad.json"), std::string::npos) << read.error();
    // A substring search, so the wording of the message may change as long as the field's path
    // stays in it whole. For the broken JSON there is no field to name, and the file's path is
    // looked for again.
    EXPECT_NE(read.error().find(c.field), std::string::npos) << read.error();
  }
  // A misspelt key is a warning; the template still reads.
  std::vector<std::string> warnings;
  // Figur stands in for Figure, which is not a required key, so nothing but the unknown name can
  // be reported.
  auto read = ArenaTemplates::Read("Templates/Odd.json", std::string(R"({"Controller": "MonsterController", "Figur": "x", )") + kHurt + "}",
                                   Family::Unit, "Odd", &warnings);
  EXPECT_TRUE(read.ok());
  // Exactly one: the valid keys beside it must not raise warnings of their own. The assertion also
  // guards the index on the next line.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Figur"), std::string::npos);
}

TEST(RunLayers, WhoTouchesWhom) {
  // A matrix of its own, so installing the run's layers here leaves the physics world used by
  // other tests untouched.
  engine::CollisionLayers layers;
  // The name has to be set before Install, or there would be nothing to move. If the old entry
  // survived, a lookup by name could still answer 20 and the pairs below would be checked on the
  // wrong layer.
  layers.SetName(20, "Enemy");  // a name given elsewhere before moves to the run's layer
  RunLayers::Install(layers);
  EXPECT_EQ(layers.IndexOf("Enemy"), RunLayers::IndexOf("Enemy"));
  struct Case {
    const char *a, *b;
    bool touch;
  };
  // Each pair is listed once, in either order, since the loop checks both directions. The
  // Enemy_Body rows follow from the rows above: Enemy_Hit touches Player and Enemy touches
  // Player_Projectiles, so Enemy_Body touches both; neither touches Enemy, so it does not either.
  const Case cases[] = {
      {"Player_Projectiles", "Enemy", true},  {"Player_Weapon", "Enemy", true},     {"Enemy_Hit", "Player", true},
      {"Enemy_Projectiles", "Player", true},  {"Player_Projectiles", "Neutral", true}, {"Structure", "Enemy", true},
      {"Aura", "Enemy", true},                {"Pickup", "Player", true},            {"NPC", "Player", true},
      {"Neutral_Projectiles", "Enemy", true}, {"Enemy_Hit", "AIPlayer", true},
      {"Enemy_Hit", "Enemy", false},          {"Enemy_Projectiles", "Enemy", false}, {"Player_Projectiles", "Player", false},
      {"Enemy_Hit", "Neutral", false},        {"Aura", "Player", false},             {"SpawnZone", "Enemy", false},
      {"Enemy", "Enemy", false},              {"Player", "Player", false},           {"Pickup", "Enemy", false},
      // A monster's shared area touches what either role's layer touches, and nothing else.
      {"Enemy_Body", "Player", true},         {"Enemy_Body", "AIPlayer", true},      {"Enemy_Body", "Player_Projectiles", true},
      {"Enemy_Body", "Player_Weapon", true},  {"Enemy_Body", "Structure", true},     {"Enemy_Body", "Aura", true},
      {"Enemy_Body", "Neutral_Weapon", true}, {"Enemy_Body", "Enemy", false},        {"Enemy_Body", "Enemy_Body", false},
      {"Enemy_Body", "Enemy_Projectiles", false}, {"Enemy_Body", "Pickup", false},   {"Enemy_Body", "Neutral", false},
      // The players' loot areas meet the drops, the NPCs, the Live circle and the rivals' aim only.
      {"Player_Reach", "Pickup", true},       {"Player_Reach", "NPC", true},         {"Player_Reach", "LiveCircle", true},
      {"Player_Reach", "Neutral_Weapon", true}, {"Player_Reach", "Enemy_Body", false}, {"Player_Reach", "Enemy_Hit", false},
      {"Player_Reach", "Enemy_Projectiles", false}, {"Player_Reach", "Player_Projectiles", false},
      {"Player_Reach", "Neutral_Projectiles", false}, {"Player_Reach", "Player", false}, {"Player_Reach", "Player_Reach", false},
  };
  for (const Case& c : cases) {
    const int a = layers.IndexOf(c.a), b = layers.IndexOf(c.b);
    // A layer name missing from the matrix stops the test here with that name, before a negative
    // index can reach Collides.
    ASSERT_GE(a, 0) << c.a;
    ASSERT_GE(b, 0) << c.b;
    EXPECT_EQ(layers.Collides(a, b), c.touch) << c.a << " / " << c.b;
    // Contact has to be symmetric: a rule entered for one order only would pass the line above and
    // fail here.
    EXPECT_EQ(layers.Collides(b, a), c.touch) << c.b << " / " << c.a;
  }
}

}  // namespace
}  // namespace monsters
