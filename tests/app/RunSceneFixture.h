#pragma once
// The game wired as the executable wires it, for tests that load its run scene: the arena's
// template registries and map descriptions the scene fills are emptied afterwards.
#include "combat/arena/MapDescription.h"
#include "combat/arena/ProjectileTemplates.h"
#include "combat/arena/UnitTemplates.h"
#include "engine/services/KeyValueStore.h"
#include "framework/MatchState.h"
#include "framework/PrivacyScene.h"
#include "run/GameManager.h"
#include "run/MainService.h"
#include "run/MenuGame.h"
#include "run/RunLaunch.h"
#include "run/RunShop.h"
#include "run/UIMatchInfor.h"
#include "tests/app/AppFixture.h"

class RunSceneTest : public AppTest {
 protected:
  void TearDown() override {
    UnitTemplates::Clear();
    ProjectileTemplates::Clear();
    MapDescriptions::Clear();
    AppTest::TearDown();
  }

  // The lobby, then a run of the first character on the first difficulty, through the shop's start
  // button to the first wave in play.
  static void StartFirstWave() {
    ASSERT_NO_FATAL_FAILURE(OpenFirstShop());
    ASSERT_NO_FATAL_FAILURE(StartFromShop());
  }
  // The lobby, then the run up to its first shop (not yet started).
  static void OpenFirstShop() {
    engine::Store().SetInt(PrivacyScene::kAgreedKey, 1);
    GameStartup::Launch();
    ASSERT_TRUE(Settle([] { return GameStartup::LobbyShown(); })) << "the lobby did not open";
    std::string error;
    ASSERT_TRUE(RunLaunch::Start(1001, 0, false, error)) << error;
    ASSERT_TRUE(Settle([] {
      RunShop* shop = RunShop::Instance();
      return MenuGame::Instance() && MainService::Instance() && MainService::Instance()->Player && shop && shop->isOpen();
    })) << "the run did not reach its shop";
  }
  // The open shop's start button, to the wave in play.
  static void StartFromShop() {
    RunShop::Instance()->StartGame();
    ASSERT_TRUE(Settle([] {
      const UIMatchInfor* panel = UIMatchInfor::Instance();
      return panel && panel->WavePlaying() && GameManager::GetMatchState() == MatchState::Playing;
    })) << "the wave did not start";
  }
};
