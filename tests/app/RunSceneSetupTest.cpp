// The run scene as the game wires it: loading it sets the arena up, so the monsters, structures and
// shots the database names have templates, the run's layers are named and the maps are described.
#include <gtest/gtest.h>

#include "combat/arena/MapDescription.h"
#include "combat/arena/ProjectileTemplates.h"
#include "combat/arena/RunLayers.h"
#include "combat/arena/UnitTemplates.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsSystem2D.h"
#include "framework/StartupScenes.h"
#include "tests/app/RunSceneFixture.h"

namespace {

class RunSceneSetupTest : public RunSceneTest {};

TEST_F(RunSceneSetupTest, LoadingTheRunSceneRegistersTheArenasTemplates) {
  UnitTemplates::Clear();
  ProjectileTemplates::Clear();
  MapDescriptions::Clear();
  ASSERT_EQ(MapDescriptions::Find("Map_01"), nullptr);
  engine::SceneManager::LoadScene(StartupScenes::kRunIndex);
  Frames(1);
  ASSERT_NE(engine::SceneManager::GetActiveScene(), nullptr);
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), StartupScenes::kRunScene);
  for (const char* path : {"Prefabs/Monsters/Slime", "Prefabs/Bosses/Rhino", "Prefabs/Neutral/Tree",
                           "Prefabs/Structures/Turret", "Prefabs/NPC/ShopNPC"})
    EXPECT_NE(UnitTemplates::Find(path), nullptr) << path;
  EXPECT_NE(ProjectileTemplates::Find("Prefabs/Projectiles/Bullet"), nullptr);
  EXPECT_NE(ProjectileTemplates::Find("Prefabs/EnemyProjectiles/Spit"), nullptr);
  EXPECT_NE(MapDescriptions::Find("Map_01"), nullptr);
  EXPECT_EQ(engine::PhysicsSystem2D::world().layers().IndexOf("Enemy"), RunLayers::IndexOf("Enemy"));
}

}  // namespace
