// The run save as the game wires it: the snapshot takes the run's fighting time from the run
// controller.
#include <gtest/gtest.h>

#include "combat/units/PlayerRunData.h"
#include "data/GameSave.h"
#include "run/GameManager.h"
#include "tests/app/AppFixture.h"

namespace {

class RunSaveWiringTest : public AppTest {
 protected:
  void TearDown() override {
    GameManager::GameCombatTime = 0.f;
    AppTest::TearDown();
  }
};

TEST_F(RunSaveWiringTest, TheSnapshotSavesTheRunControllersFightingTime) {
  PlayerRunData run(nullptr);
  run.ResetRun(false);
  GameManager::GameCombatTime = 95.5f;
  EXPECT_EQ(run.BuildGameSave({}, -1, false)->GameCombatTime, 95.5f);
  GameManager::GameCombatTime = 120.f;
  EXPECT_EQ(run.BuildGameSave({}, -1, false)->GameCombatTime, 120.f);
}

}  // namespace
