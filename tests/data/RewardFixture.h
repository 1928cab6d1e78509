#pragma once
// The reward tests' world: the fixture database, the profile in a store on disk, a fixed clock, and
// a relaunch that drops every singleton and opens the store again from its file, as a killed and
// restarted game would.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/ClientStaticConfig.h"
#include "data/CurrentSettings.h"
#include "data/GameData.h"
#include "data/SaveManager.h"
#include "engine/core/MainLoop.h"
#include "engine/services/Assets.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/SqliteStore.h"
#include "framework/MatchSettings.h"
#include "tests/engine/services/TestSupport.h"

namespace rewardtest {

inline std::string FixtureRoot() { return std::string(GAME_SOURCE_DIR) + "/tests/data/fixtures/db"; }

class RewardTest : public ::testing::Test {
 protected:
  static constexpr int64_t kNow = 1'700'000'000;

  void SetUp() override {
    engine::MainLoop::ResetForTests();
    OpenStore();
    MatchSettings::mode = GameMode::Single;
    ClientStaticConfig::SetInstance(ClientStaticConfig{});
    SaveManager::clock = [] { return kNow; };
    SaveManager::cardCounts = nullptr;
    SaveManager::bagLayout = nullptr;
    engine::Assets::SetRoot(FixtureRoot());
    auto loaded = GameData::LoadFromPath("Singletons/GameData");
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    db = std::make_shared<GameData>(std::move(loaded).value());
    GameData::SetInstance(db);
  }
  void TearDown() override {
    engine::MainLoop::ResetForTests();
    engine::SetStore(nullptr);
    GameData::SetInstance(nullptr);
    engine::Assets::SetRoot("");
    SaveManager::clock = nullptr;
    ClientStaticConfig::SetInstance(ClientStaticConfig{});
  }

  void OpenStore() {
    engine::SetStore(nullptr);
    std::unique_ptr<engine::SqliteStore> store = engine::SqliteStore::Open(dir / "player.db");
    ASSERT_NE(store, nullptr);
    engine::SetStore(std::move(store));
  }
  // The game killed and started again: nothing kept but what the store holds on disk.
  void Relaunch() {
    engine::MainLoop::ResetForTests();
    OpenStore();
  }
  SaveManager& Saves() { return *SaveManager::Instance(); }
  PlayerSave& Profile() { return SaveManager::Instance()->state; }
  int Debris(const char* name) { return Saves().GetWeaponDebrisCountByName(name); }

  engine::test::TempDir dir;
  std::shared_ptr<GameData> db;
};

}  // namespace rewardtest
