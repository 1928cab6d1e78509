#pragma once
// The run's tests: the shipped database and item service, an in-memory store, the local player
// registered as the lobby registers it, and frames of the main loop.
#include <gtest/gtest.h>

#include <memory>


#include "engine/core/MainLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/services/Assets.h"
#include "framework/StartupHooks.h"
#include "platform/AnalyticsLog.h"
#include "run/GameManager.h"
#include "run/PlayerManager.h"
#include "run/RunShop.h"
#include "tests/combat/units/RunDataFixture.h"
#include "tests/data/ShippedAssets.h"

namespace runtest {

class RunTest : public rundata::RunDataTest {
 protected:
  void SetUp() override {
    RunDataTest::SetUp();
    ShippedAssets assets;
    assets.Load();
    ASSERT_TRUE(assets.db && assets.items);
    shipped = assets.db;
    GameData::SetInstance(shipped);
    items = assets.items;
    items->SetDatabase(shipped.get());
    ItemService::SetInstance(items);
    for (int n : {20001, 20005, 20009, 20016}) shipped->FindWeapon(n)->SetIsEquiped(true);

    GameManager::links() = {};
    RunShop::links() = {};
    PlayerRoster::players.clear();
    PlayerRoster::AccountID = 10000;
    PlayerManager::InitMyPlayer();
    local = PlayerRunData::Mine();
  }
  void TearDown() override {
    engine::SceneManager::Shutdown();
    GameManager::links() = {};
    RunShop::links() = {};
    GameManager::GameIsRetry = false;
    RunEvents::MatchStateChanged.Clear();
    GameManager::SetMatchState(MatchState::Finish);
    AnalyticsLog::Install(nullptr);
    StartupHooks::Reset();
    engine::Time::SetTimeScale(1.f);
    engine::Assets::SetRoot("");
    RunDataTest::TearDown();
    PlayerRoster::AccountID = 10000;
  }

  static void Frames(int n, double seconds = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) engine::MainLoop::RunFrame(seconds);
  }
  // A run controller on its own object (the run does not start: there is no player template).
  static GameManager& Manager() { return engine::GameObject::Create("GameManager").AddComponent<GameManager>(); }

  std::shared_ptr<GameData> shipped;
};

}  // namespace runtest
