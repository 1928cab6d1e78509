#pragma once
// The tower-defence arena in the tests: level tables in the database, the saved profile in a
// memory store, the run around the arena with its wave clock, the base, the two mines and an ad service whose
// answer the test gives.
#include <functional>
#include <memory>
#include <vector>

#include "ArenaObjectFixture.h"
#include "ads/AdShowService.h"
#include "combat/arena/TowerHome.h"
#include "combat/arena/TowerMiner.h"
#include "data/SaveManager.h"
#include "engine/services/MemoryStore.h"

namespace arena_test {

class TowerTest : public ArenaObjectTest {
 protected:
  void SetUp() override {
    ArenaObjectTest::SetUp();
    engine::SetStore(std::make_unique<engine::MemoryStore>());
    AdShowService::Install([this](int kind, AdShowService::Action done, AdShowService::Action failed, AdShowService::Action) {
      ads.push_back(kind);
      if (adWatched) done();
      else if (failed) failed();
      return true;
    });
  }
  void TearDown() override {
    AdShowService::Install(nullptr);
    TowerHome::hooks() = {};
    ArenaObjectTest::TearDown();
    engine::SetStore(nullptr);
  }

  // Home levels 0..n-1 with HP 100 × (i + 1), AddHP 0.5 × (i + 1), prices 10 × (i + 1).
  void HomeTable(int n) {
    db->HomeConfigs.clear();
    for (int i = 0; i < n; ++i) {
      HomeConfig c;
      c.HP = 100 * (i + 1);
      c.HPPrice = c.AddHPPrice = c.PropPrice = c.GoldRatePrice = c.SkipWavePrice = c.WaitEnemyPrice = 10 * (i + 1);
      c.AddHP = 0.5f * static_cast<float>(i + 1);
      c.SkipWave = i;
      db->HomeConfigs.push_back(c);
    }
  }
  // Miner levels 0..n-1 with CollectTime 2 − 0.1 i, MoveSpeed 100 + 10 i, AddNum 1 + i, IgnoreEnemy from level 1.
  void MinerTable(int n) {
    db->MinerConfigs.clear();
    for (int i = 0; i < n; ++i) {
      MinerConfig c;
      c.CollectTime = 2.f - 0.1f * static_cast<float>(i);
      c.MoveSpeed = 100.f + 10.f * static_cast<float>(i);
      c.AddNum = 1.f + static_cast<float>(i);
      c.IgnoreEnemy = i >= 1;
      c.CollectPrice = c.WoodPrice = c.MinerPrice = c.MoveSpeedPrice = c.AddNumPrice = c.IgnorePrice = 5 * (i + 1);
      c.WoodNum = i;
      c.MinerNum = 1 + i;
      db->MinerConfigs.push_back(c);
    }
  }
  SaveManager& Saves() { return *SaveManager::Instance(); }

  FakeRunHost& MakeGameManager() { return host; }
  // The wave timer, counting down `waitTime` seconds before play.
  ArenaHost::WaveClock& MakeClock(float waitTime) {
    host.clock = ArenaHost::WaveClock{0, waitTime};
    return *host.clock;
  }
  TowerHome& MakeHome(engine::Vec2 at = {}) {
    engine::GameObject& o = engine::GameObject::Create("TowerHome");
    o.transform().SetPosition(at);
    o.AddComponent<engine::TriggerArea2D>().SetCircle(50.f);
    return o.AddComponent<TowerHome>();
  }
  template <typename T>
  T& MakeMine(engine::Vec2 at) {
    engine::GameObject& o = engine::GameObject::Create("Mine");
    o.transform().SetPosition(at);
    return o.AddComponent<T>();
  }

  std::vector<int> ads;
  bool adWatched = true;
};

}  // namespace arena_test
