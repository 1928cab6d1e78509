// Birth markers in a run as the game wires it: the wave starts with markers made ahead, held
// switched off outside it, one for each spawn request made ahead, listening to their areas; the
// wave's first monsters come in under them, in the wave's marker scene, on spawn requests made
// before the wave, without growing the physics world's store, and the schedule's repeats fill room
// made before it.
#include <gtest/gtest.h>

#include <vector>

#include "combat/arena/EntityBirth.h"
#include "combat/arena/EntitySpawnerManager.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsSystem2D.h"
#include "engine/physics/TriggerArea2D.h"
#include "run/UIMatchInfor.h"
#include "tests/app/RunSceneFixture.h"

namespace {

class MarkersAheadSceneTest : public RunSceneTest {};

TEST_F(MarkersAheadSceneTest, TheFirstWavesMonstersComeInUnderMarkersMadeBeforeIt) {
  ASSERT_NO_FATAL_FAILURE(StartFirstWave());
  EntitySpawnerManager* spawner = GameManager::Instance()->EntitySpawnerManager;
  ASSERT_NE(spawner, nullptr);
  const int held = spawner->HeldBirthCount();
  EXPECT_GE(static_cast<size_t>(held), EntitySpawnerManager::HeldMarkersAhead(0));
  EXPECT_EQ(spawner->FreeBirthCount(), 0) << "none shown yet in this run";
  const size_t requests = spawner->RequestCount();
  EXPECT_GT(requests, 0u) << "no spawn request was made before the wave";
  EXPECT_GE(static_cast<size_t>(held + spawner->FreeBirthCount()), requests) << "a request made ahead has no marker";
  // The held ones already listen to their areas, and the physics world has room for their areas.
  std::vector<EntityBirth*> markers;
  engine::SceneManager::FindObjectsOfType(markers, true);
  for (const EntityBirth* marker : markers) {
    const auto* area = marker->GetComponent<engine::TriggerArea2D>();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->onTriggerEnter.Count(), 1u);
  }
  const size_t worldRoom = engine::PhysicsSystem2D::world().AreaRoom();
  const WaveSchedule& schedule = UIMatchInfor::Instance()->Schedule;
  const size_t repeatRoom = schedule.Repeats().capacity();
  const auto shown = [spawner] { return static_cast<int>(spawner->ActiveBirths().size()); };
  ASSERT_TRUE(Settle([&] { return shown() > 0; })) << "no marker was shown";
  // Every marker shown so far came from those held, as long as they last.
  EXPECT_EQ(spawner->HeldBirthCount() + shown() + spawner->FreeBirthCount(), held);
  for (const auto& marker : spawner->ActiveBirths()) {
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->gameObject().scene(), spawner->BirthesSceneHandle) << "it sits with the wave's markers";
    EXPECT_TRUE(marker->gameObject().activeInHierarchy());
  }
  ASSERT_TRUE(Settle([spawner] { return !spawner->GetllAllEnemies().empty(); })) << "no monster came in";
  EXPECT_EQ(spawner->RequestCount(), requests) << "the fight made a spawn request";
  EXPECT_EQ(engine::PhysicsSystem2D::world().AreaRoom(), worldRoom) << "the world's store grew as they woke";
  EXPECT_EQ(schedule.Repeats().capacity(), repeatRoom) << "the fight made room for a repeat";
}

}  // namespace
