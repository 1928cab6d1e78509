// Structures in a run as the game wires it: the structures an item given in the fight can bring are
// made before the wave, switched off and unwoken in the wave's structure scene, turrets with room in
// their range for every monster the wave may have; an item given in the fight brings its structure
// from them, woken where it waits.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "combat/arena/EntitySpawnerManager.h"
#include "combat/arena/StructureTemplates.h"
#include "combat/arena/Turret.h"
#include "combat/arena/UnitTemplates.h"
#include "combat/units/PlayerRunData.h"
#include "data/GameData.h"
#include "data/PropCard.h"
#include "engine/core/Scene.h"
#include "tests/app/RunSceneFixture.h"

namespace {

constexpr int kSeedPot = 100004;  // one garden, at the structure timer's first tick

class StructuresAheadSceneTest : public RunSceneTest {};

TEST_F(StructuresAheadSceneTest, AnItemGivenInTheFightBringsAStructureMadeBeforeTheWave) {
  ASSERT_NO_FATAL_FAILURE(StartFirstWave());
  EntitySpawnerManager* spawner = GameManager::Instance()->EntitySpawnerManager;
  ASSERT_NE(spawner, nullptr);
  PlayerRunData* run = PlayerRunData::Mine();
  ASSERT_NE(run, nullptr);
  const engine::Prefab* garden = UnitTemplates::Find(StructureTemplates::kGarden);
  ASSERT_NE(garden, nullptr);
  ASSERT_TRUE(spawner->StructuresList().empty()) << "the first character owns no structure";

  std::vector<engine::GameObject*> ahead;
  spawner->EntitiesSceneHandle->GetRootGameObjects(ahead);
  const int gardens = spawner->PooledCount(UnitType::STRUCTURE, garden);
  EXPECT_GE(gardens, 2) << "a greenhouse brings two";
  int turrets = 0;
  const int cap = PlayerRunData::LiveEnemyCap();
  for (const engine::GameObject* o : ahead) {
    const Structure* s = o->GetComponent<Structure>();
    ASSERT_NE(s, nullptr) << o->name();
    EXPECT_FALSE(o->activeSelf()) << o->name();
    EXPECT_EQ(s->Animator(), nullptr) << o->name() << " woke before it was taken";
    if (const auto* turret = dynamic_cast<const Turret*>(s)) {
      ++turrets;
      EXPECT_GE(turret->TargetsInRange.capacity(), static_cast<size_t>(cap)) << "room for every monster at once";
    }
  }
  EXPECT_GT(turrets, 0);

  PropCard* pot = GameData::Instance()->FindProp(kSeedPot);
  ASSERT_NE(pot, nullptr);
  run->AddItem(pot);
  ASSERT_TRUE(Settle([spawner] { return !spawner->StructuresList().empty(); })) << "no garden came in";
  Structure* placed = spawner->StructuresList()[0].get();
  ASSERT_NE(placed, nullptr);
  EXPECT_NE(std::find(ahead.begin(), ahead.end(), &placed->gameObject()), ahead.end()) << "made in the fight";
  EXPECT_EQ(placed->Owner, garden);
  EXPECT_TRUE(placed->gameObject().activeInHierarchy());
  EXPECT_NE(placed->Animator(), nullptr);
  EXPECT_EQ(spawner->PooledCount(UnitType::STRUCTURE, garden), gardens - 1);
  std::vector<engine::GameObject*> now;
  spawner->EntitiesSceneHandle->GetRootGameObjects(now);
  EXPECT_EQ(now.size(), ahead.size());
}

}  // namespace
