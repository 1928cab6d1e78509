// Hit areas meeting hurt areas through the trigger world, and the damage vignette.
#include <cmath>
#include <string>

#include "FighterFixture.h"
#include "combat/units/DamageVignette.h"
#include "combat/units/SpecialEffects.h"
#include "engine/render/Material.h"

namespace fighters {
namespace {

using engine::Vec2;

// Each test places hit and hurt circles in the trigger world, runs fixed-step frames and then
// reads what the contact changed. The contact table drives one loop: a row's defaults describe an
// active, damaging, ownerless hit that is expected to change nothing, so a row spells out only its
// deviations and the results it expects. Explosions and projectiles are counted through the static
// `Unit` hooks, which the base fixture clears after each test. The remaining tests cover areas
// without a hit, references to units whose scene is unloaded, and the limits of the vignette
// multiplier.
struct ContactCase {
  std::string name;
  // Set-up of the hit area relative to the unit.
  bool active = true, dealsDamage = true, ignoreUnit = false, ownHit = false, fromStructure = false;
  bool healing = false, burning = false;
  int explodingEffects = 0;
  int projectiles = -1;  // -1: no projectiles on hit
  // What the contact does.
  int healthLost = 0;
  int hitCallbacks = 0, explosions = 0, projectilesFired = 0;
  bool burns = false;
};

class HitAreaTest : public FighterTest {};

TEST_F(HitAreaTest, ContactRulesTable) {
  int explosions = 0, projectilesFired = 0;
  // The hooks are static but capture locals by reference, so they are valid only during this test
  // body.
  Unit::hooks().spawnExplosion = [&](Unit*, const ExplodingEffect&, Vec2, const HitBox&) { ++explosions; };
  Unit::hooks().spawnProjectileFromUnit = [&](Unit* source, Unit&, const ProjectileSpawnData&) {
    EXPECT_EQ(source, nullptr) << "only a player's hit fires the player's projectiles";
    ++projectilesFired;
  };
  EffectDef explodingDef;
  explodingDef.Kind = EffectKind::ExplodingEffect;
  // A chance of 1 makes the explosion certain, so the rows can expect exact counts.
  explodingDef.Fields = {{"Chance", 1.0}};
  const Effect* exploding = Effect::Of(explodingDef);

  const std::vector<ContactCase> cases = {
      {.name = "a plain hit hurts", .healthLost = 3, .hitCallbacks = 1},
      {.name = "an inactive area hits nothing", .active = false},
      {.name = "an ignored unit is not hit", .ignoreUnit = true},
      {.name = "a unit's own hit does nothing", .ownHit = true},
      {.name = "its own structure's hit hurts it", .ownHit = true, .fromStructure = true, .healthLost = 3,
       .hitCallbacks = 1},
      {.name = "no damage: only the hit callback", .dealsDamage = false, .burning = true, .explodingEffects = 1,
       .projectiles = 2, .hitCallbacks = 1},
      {.name = "two explosions replace the damage; projectiles still fire", .explodingEffects = 2, .projectiles = 2,
       .hitCallbacks = 1, .explosions = 2, .projectilesFired = 2},
      {.name = "a healing hit never burns", .healing = true, .burning = true, .healthLost = 3, .hitCallbacks = 1},
      {.name = "a burning hit burns", .burning = true, .healthLost = 3, .hitCallbacks = 1, .burns = true},
      {.name = "no projectiles for a count of 0", .projectiles = 0, .healthLost = 3, .hitCallbacks = 1},
  };
  float x = 0.f;
  for (const ContactCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Units from earlier rows stay alive, so each row moves 1000 along x to keep its hit away from
    // them.
    x += 1000.f;
    explosions = projectilesFired = 0;
    Unit& unit = MakeUnit(c.name, 10, {x, 0.f});
    // The centres are 15 apart while the radii are 20 and 10, so the circles overlap as soon as
    // physics steps.
    HitBox& hit = MakeHit(3, c.ownHit ? &unit : nullptr, {x + 15.f, 0.f});
    hit.Active = c.active;
    hit.Deals_damage = c.dealsDamage;
    hit.IsFromStructure = c.fromStructure;
    hit.is_healing = c.healing;
    if (c.ignoreUnit) hit.Ignore(&unit);
    if (c.burning) hit.Burning_data = BurningData(1.f, 2.f, 3, 0, BurningKind::ELEMENTAL);
    // The same effect pointer is pushed repeatedly, and each entry counts: two entries give two
    // explosions.
    for (int i = 0; i < c.explodingEffects; ++i) hit.Effects.push_back(exploding);
    // A negative count leaves `ProjectilesOnHit` unset, whereas 0 sets it with nothing to fire;
    // both must end with no projectiles.
    if (c.projectiles >= 0) hit.ProjectilesOnHit = ProjectileSpawnData{c.projectiles, nullptr, false};
    int callbacks = 0;
    hit.OnHitSomeThins = [&](Unit* u) {
      EXPECT_EQ(u, &unit);
      ++callbacks;
    };

    // Contact is resolved inside the frame, so all flags, effects and callbacks have to be in
    // place before it runs.
    Frames(1);

    EXPECT_EQ(10 - unit.CurrentStats.health, c.healthLost);
    EXPECT_EQ(callbacks, c.hitCallbacks);
    EXPECT_EQ(explosions, c.explosions);
    EXPECT_EQ(projectilesFired, c.projectilesFired);
    EXPECT_EQ(unit.BurningData.has_value(), c.burns);
    engine::Destroy(&hit.gameObject());
  }
}

TEST_F(HitAreaTest, AreasWithoutAHitAreaAreIgnored) {
  Unit& unit = MakeUnit("unit", 10);
  // At a distance of 5 the two hurt circles of radius 20 overlap each other, yet neither carries a
  // `HitBox`.
  Unit& neighbour = MakeUnit("neighbour", 10, {5.f, 0.f});
  engine::GameObject& plain = engine::GameObject::Create("plain");
  plain.AddComponent<engine::TriggerArea2D>().SetCircle(50.f);
  Frames(2);
  EXPECT_EQ(unit.CurrentStats.health, 10);
  EXPECT_EQ(neighbour.CurrentStats.health, 10);
}

TEST_F(HitAreaTest, UnitsHeldByHitAreasAndSpreadListsGoWithTheirScene) {
  engine::Scene& main = engine::SceneManager::EnsureActiveScene();
  engine::Scene* arena = engine::SceneManager::CreateScene("Arena");
  // New objects join the active scene, so only `doomed` is built while the arena is active; the
  // other units and the hit must survive the unload.
  engine::SceneManager::SetActiveScene(arena);
  Unit& doomed = MakeUnit("doomed", 10, {0.f, 0.f});
  engine::SceneManager::SetActiveScene(&main);
  Unit& burning = MakeUnit("burning", 10, {2000.f, 0.f});

  HitBox& hit = MakeHit(1, &doomed);
  hit.Ignore(&doomed);
  ASSERT_TRUE(hit.Ignores(&doomed));
  // The burning unit's spread area reaches the doomed unit.
  local->SetStat("burning_spread", 1);
  // `MakeUnit` called `Init` before the stat was set, so it runs again with spreading enabled.
  burning.Init();
  burning.ApplyBurning(BurningData(1.f, 1.f, 5, 2, BurningKind::ELEMENTAL));
  burning.transform().SetPosition({10.f, 0.f});
  Frames(1);
  ASSERT_EQ(burning.BurningFx->unitsInRange().size(), 1u);

  engine::SceneManager::UnloadScene(arena);
  EXPECT_EQ(hit.From.get(), nullptr);
  // A reference to a gone unit reads as null, so a plain pointer comparison would wrongly match a
  // null argument here.
  EXPECT_FALSE(hit.Ignores(nullptr));
  EXPECT_TRUE(hit.IgnoredObjects.empty()) << "gone units are dropped from the ignored list";
  EXPECT_EQ(burning.BurningFx->unitsInRange().front().get(), nullptr);
  burning.OnUpdate();  // the spread step walks a list with a gone unit
  // The gone unit must not use up a spread: the count stays at the 2 it was given.
  EXPECT_EQ(burning.BurningData->Spread, 2);
}

TEST_F(HitAreaTest, VignetteFollowsHealthWithinItsBounds) {
  struct Case {
    float current, maximum, expected;
  };
  // Full health gives 1, capped to 0.8, and 1 of 10 gives 0.1, raised to 0.3. A maximum of 0 must
  // not yield NaN for 0 of 0. For 3 of -4 the bare ratio is -0.75, which clamping alone would turn
  // into 0.3, but 0.8 is expected.
  for (const Case& c : {Case{10, 10, 0.8f}, Case{1, 10, 0.3f}, Case{5, 10, 0.5f}, Case{5, 0, 0.8f}, Case{0, 0, 0.3f},
                        Case{3, -4, 0.8f}}) {
    SCOPED_TRACE(std::to_string(c.current) + " of " + std::to_string(c.maximum));
    const float m = DamageVignette::MultiplierFor(c.current, c.maximum);
    EXPECT_FALSE(std::isnan(m));
    EXPECT_FLOAT_EQ(m, c.expected);
  }
  engine::GameObject& o = engine::GameObject::Create("vignette");
  DamageVignette& vignette = o.AddComponent<DamageVignette>();
  vignette.Vignette = std::make_shared<engine::Material>("vignette");
  vignette.UpdateFromHp(0.f, 0.f);
  EXPECT_FLOAT_EQ(vignette.Vignette->GetFloat("_multiplier"), 0.3f);
}

}  // namespace
}  // namespace fighters
