// The Live circle in a run the lobby starts, as the game wires it: outside Live its object is
// away, so a player who walks past its ring keeps the right to move there and loses no health.
#include <gtest/gtest.h>

#include "combat/arena/MapDescription.h"
#include "combat/units/PlayerRunData.h"
#include "data/DifficultyCard.h"
#include "framework/MatchSettings.h"
#include "run/FirstPlayerController.h"
#include "run/MapMananger.h"
#include "tests/app/RunSceneFixture.h"

namespace {

class ArenaCircleTest : public RunSceneTest {};

TEST_F(ArenaCircleTest, OutsideLiveTheCircleIsAwayAndLeavingItsRingCostsNothing) {
  ASSERT_NO_FATAL_FAILURE(StartFirstWave());
  ASSERT_EQ(MatchSettings::mode, GameMode::Single);
  MapMananger* map = MapMananger::Instance();
  ASSERT_NE(map, nullptr);
  ASSERT_NE(map->LiveModeCircle, nullptr);
  EXPECT_FALSE(map->LiveModeCircle->gameObject().activeInHierarchy());

  const MapDescription* description = MapDescriptions::Find(PlayerRunData::Difficulty->DifficultyMapInfor.MapAssetName);
  ASSERT_NE(description, nullptr);
  FirstPlayerController& player = *MainService::Instance()->Player;
  // Inside the circle first, then past its ring (still inside the arena's spawn area's bounds).
  const float r = description->LiveCircleRadius * MapMananger::MapScale;
  player.transform().SetPosition(description->LiveCircleCenter * MapMananger::MapScale);
  Frames(3, 1.0 / 60.0);
  player.transform().SetPosition(description->LiveCircleCenter * MapMananger::MapScale + engine::Vec2{r + 40.f, 0.f});
  Frames(3, 1.0 / 60.0);
  EXPECT_TRUE(player.isInMoveArea()) << "the player was told it left a circle that is not there";
}

}  // namespace
