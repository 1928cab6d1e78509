/*
 * Checks the text arguments a turret effect gives for its description, and that a definition of
 * the turret kind is built as a TurretEffect. Definitions come from StructureDef, which puts the
 * second argument under "Stats" and merges the third into the top-level fields; the fixture's
 * Effect keeps definition and live effect until the test ends.
 */
#include <string>
#include <vector>

#include "StructureTestSupport.h"
#include "combat/units/EffectFactory.h"

namespace arena_test {
namespace {

class TurretEffectTest : public StructureTest {};

TEST_F(TurretEffectTest, ABurningTurretsTextRoundsItsBurningDamageHalfToEven) {
  struct Case {
    float scalingSum;  // engineering × 0.5
    float burning;
    std::string expected;
  };
  // The scaled and the burning damage are added before rounding: 1 + 1.5 = 2.5 gives 2, while 3.5
  // gives 4. A sum of 0 is shown as 1.
  for (const Case& c : std::vector<Case>{{2.5f, 0.f, "2"}, {3.5f, 0.f, "4"}, {0.f, 0.f, "1"}, {1.f, 1.5f, "2"}}) {
    SCOPED_TRACE(c.expected);
    EffectDef def = StructureDef(StructureTemplates::kFlameTurret,
                                 {{"ScalingStats", {{{"StatName", "stat_engineering"}, {"StatScale", 0.5}}}}},
                                 {{"IsBurning", true}});
    EffectDef burning;
    burning.Kind = EffectKind::BurningEffect;
    burning.Fields = {{"BurningData", {{"Damage", c.burning}, {"Duration", 4}}}};
    def.Effects.push_back(burning);
    // The scale is 0.5, so the stat is twice the wanted sum: 2.5 needs 5 engineering.
    mine->SetStat("stat_engineering", static_cast<int>(c.scalingSum * 2.f));
    const std::vector<std::string> args = Effect(def).GetArgs(mine, nullptr, 0, -1);
    ASSERT_EQ(args.size(), 3u);
    EXPECT_EQ(args[0], c.expected);
    EXPECT_EQ(args[2], "4");
  }
}

TEST_F(TurretEffectTest, AGardensTextIsTheSecondsBetweenFruitsAndATurretsItsNumbers) {
  // Cooldowns count 60 ticks a second, so 150 ticks are 2.5 s, shown as "2".
  const TurretEffect& garden =
      Effect(StructureDef(StructureTemplates::kGarden, {{"coolDown", 150}}, {{"IsSpawning", true}}));
  EXPECT_EQ(garden.GetArgs(mine, nullptr, 0, -1), (std::vector<std::string>{"2"}));

  // The SpawnCooldown of 5 replaces the helper's default of -1 and comes out as the third
  // argument.
  const TurretEffect& turret = Effect(StructureDef(
      StructureTemplates::kTurret, {{"damage", 7}, {"NbProjectiles", 2}, {"Bounce", 1}}, {{"SpawnCooldown", 5}}));
  const std::vector<std::string> args = turret.GetArgs(mine, nullptr, 0, -1);
  ASSERT_EQ(args.size(), 5u);
  EXPECT_EQ(args[0], "7");
  EXPECT_EQ(args[2], "5");
  EXPECT_EQ(args[3], "2");
  EXPECT_EQ(args[4], "1");
}

TEST_F(TurretEffectTest, TurretDefinitionsAreBuiltAsTurretEffects) {
  EffectDef def = StructureDef(StructureTemplates::kTurret, {{"damage", 3}}, {{"ShootingAnimationSpeed", 2.5}});
  // The leading :: is needed because the fixture's method Effect hides the class of that name.
  const auto* effect = dynamic_cast<const TurretEffect*>(::Effect::Of(def));
  ASSERT_NE(effect, nullptr);
  EXPECT_FLOAT_EQ(effect->ShootingAnimationSpeed, 2.5f);
  EXPECT_EQ(effect->PrefabPath, StructureTemplates::kTurret);
}

}  // namespace
}  // namespace arena_test
