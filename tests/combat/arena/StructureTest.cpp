#include <string>
#include <vector>

#include "StructureTestSupport.h"
#include "combat/arena/EntitySpawnerManager.h"
#include "combat/arena/LandMine.h"
#include "combat/arena/SpawnRequest.h"
#include "combat/arena/Turret.h"
#include "combat/units/BurningEffects.h"

namespace arena_test {
namespace {

const nlohmann::json kTurretStats = {{"coolDown", 60}, {"damage", 5}, {"maxRange", 400}};

class StructureLifeTest : public StructureTest {
 protected:
  void SetUp() override {
    StructureTest::SetUp();
    spawner = &engine::GameObject::Create("Spawner").AddComponent<EntitySpawnerManager>();
  }

  Structure* Spawn(const TurretEffect& effect) {
    SpawnRequest request;
    request.Set(UnitType::STRUCTURE, {0, 0}, static_cast<const StructureEffect*>(&effect));
    return dynamic_cast<Structure*>(spawner->SpawnEntity(request));
  }
  int Living() const {
    int n = 0;
    for (const auto& s : spawner->StructuresList())
      if (s && !s->IsDead) ++n;
    return n;
  }

  EntitySpawnerManager* spawner = nullptr;
};

TEST_F(StructureLifeTest, ADeadStructureLeavesTheListAndWaitsInItsTemplatesQueue) {
  const TurretEffect& effect = Effect(StructureDef(StructureTemplates::kTurret, kTurretStats));
  Structure* first = Spawn(effect);
  Structure* second = Spawn(effect);
  ASSERT_TRUE(first && second);
  ASSERT_EQ(spawner->StructuresList().size(), 2u);
  EXPECT_EQ(first->Owner, UnitTemplates::Find(StructureTemplates::kTurret));

  first->Die(nullptr, {}, false);
  first->Die(nullptr, {}, false);  // a second death changes nothing
  ASSERT_EQ(spawner->StructuresList().size(), 1u);
  EXPECT_EQ(spawner->StructuresList()[0].get(), second);
  EXPECT_EQ(spawner->PooledCount(UnitType::STRUCTURE, first->Owner), 1);

  // The next placement of that template takes it back, alive.
  EXPECT_EQ(Spawn(effect), first);
  EXPECT_FALSE(first->IsDead);
  EXPECT_EQ(first->Animator()->CurrentState(), "idle");
  EXPECT_EQ(spawner->StructuresList().size(), 2u);
}

TEST_F(StructureLifeTest, TheCapOfFiftyCountsStandingStructuresOnly) {
  const TurretEffect& mines = Effect(StructureDef(StructureTemplates::kLandMine, kTurretStats));
  std::vector<Structure*> placed;
  for (int i = 0; i < 55; ++i) placed.push_back(Spawn(mines));
  for (int i = 0; i < 5; ++i) static_cast<LandMine*>(placed[static_cast<size_t>(i)])->Explode(nullptr);
  EXPECT_EQ(Living(), 50);

  SpawnRequest request;
  request.Set(UnitType::STRUCTURE, {0, 0}, static_cast<const StructureEffect*>(&mines));
  spawner->StartBirth(&request);
  EXPECT_EQ(Living(), 50) << "a placement at 50 standing kills none of them";

  for (int i = 0; i < 3; ++i) Spawn(mines);
  spawner->StartBirth(&request);
  EXPECT_EQ(Living(), 50);
}

TEST_F(StructureTest, LiveStatsAreRebuiltFromTheRunAndCarryTheStructuresBurning) {
  EffectDef def = StructureDef(StructureTemplates::kFlameTurret,
                               {{"coolDown", 60}, {"damage", 5}, {"maxRange", 400},
                                {"ScalingStats", {{{"StatName", "stat_engineering"}, {"StatScale", 0.5}}}}});
  EffectDef burning;
  burning.Kind = EffectKind::BurningEffect;
  burning.Key = engine::Name("burning");
  burning.Fields = {{"BurningData", {{"Chance", 1.0}, {"Damage", 2.0}, {"Duration", 5}, {"Spread", 1}}}};
  def.Effects.push_back(burning);
  const TurretEffect& effect = Effect(def);
  mine->SetStat("stat_engineering", 6);

  Turret& flame = Place<Turret>(effect);
  EXPECT_EQ(flame.WeaponsStats()->damage, 1) << "a flame turret hits for 1";
  ASSERT_EQ(flame.Effects().size(), 1u);
  EXPECT_FLOAT_EQ(flame.WeaponsStats()->BurningData.Damage, 5.f) << "2 + 0.5 × 6";
  EXPECT_EQ(flame.WeaponsStats()->BurningData.Duration, 5);

  mine->SetStat("stat_engineering", 10);
  const auto* before = flame.WeaponsStats();
  flame.ReloadData();
  EXPECT_NE(flame.WeaponsStats(), before) << "a new live copy";
  EXPECT_FLOAT_EQ(flame.WeaponsStats()->BurningData.Damage, 7.f);
  EXPECT_EQ(flame.BaseStats()->damage, 5);
}

}  // namespace
}  // namespace arena_test
