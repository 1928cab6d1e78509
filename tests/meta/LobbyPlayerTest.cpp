// The lobby's start-up slot registers the local player through the player registry.
#include <gtest/gtest.h>

#include "data/LocalPrefs.h"
#include "meta/LobbyMenus.h"
#include "tests/run/RunFixture.h"

namespace {

class LobbyPlayerTest : public runtest::RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    StartupHooks::GetRandomName = [] { return std::string("Rook"); };
  }
};

// One record, its run data reset for a new run and read by the game data.
TEST_F(LobbyPlayerTest, TheLobbyRegistersTheLocalPlayerWithAResetRun) {
  LocalPrefs::Instance().SetPlayerName("Ada");
  LobbyMenus::Install();
  ASSERT_TRUE(StartupHooks::InitMyPlayer);
  PlayerManager::InitPlayer();
  StartupHooks::InitMyPlayer();
  StartupHooks::InitMyPlayer();
  ASSERT_EQ(PlayerManager::players.size(), 1u);
  PlayerEntry* me = PlayerManager::GetMyPlayer();
  ASSERT_NE(me, nullptr);
  EXPECT_EQ(me->Nickname, "Ada");
  ASSERT_NE(me->RunData, nullptr);
  EXPECT_EQ(PlayerRunData::Mine(), me->RunData.get());
  EXPECT_EQ(RunView::Local()->GetValue(engine::Name("stat_max_hp")), 10);
  EXPECT_EQ(me->RunData->Materials, 30);
  EXPECT_EQ(me->RunData->FreeRefreshes, 1);
}

}  // namespace
