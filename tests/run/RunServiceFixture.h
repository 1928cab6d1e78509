#pragma once
// Shared by the run service tests: the monster fixture (database, local and simulated player, run
// manager, spawner, difficulty of 20 waves) plus the local player's body, the run service with the
// advert dialog in the scene, a monster template for the spawner, and recorders of what the
// service asked of the run classes beside it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ADBuyUI.h"
#include "ads/AdShowService.h"
#include "combat/arena/PlayerBody.h"
#include "framework/StartupHooks.h"
#include "framework/UpdateManager.h"
#include "run/MainService.h"
#include "tests/combat/arena/MonsterFixture.h"

namespace run_service {

// A unit the bosses' rules apply to.
class TestBoss : public Unit {
  DECLARE_BEHAVIOUR(TestBoss)

 public:
  bool IsBoss() const override { return true; }
};

class RunServiceTest : public monsters::MonsterTest {
 protected:
  void SetUp() override {
    MonsterTest::SetUp();
    AdShowService::Install(nullptr);
    body = &Player();
    body->MaxStats.health = body->CurrentStats.health = 10;

    engine::GameObject& dialog = engine::GameObject::Create("ADBuyUI");
    adBuy = &dialog.AddComponent<ADBuyUI>();
    dialog.SetActive(false);

    // The dispatcher of the run scene: the service's frame steps run through it.
    engine::GameObject::Create("UpdateManager").AddComponent<UpdateManager>();
    engine::GameObject& o = engine::GameObject::Create("MainService");
    run = &o.AddComponent<MainService>();
    run->SpawnerManager = spawner;
    run->ADBuyUI = adBuy;
    Record();
    run->Start();

    StartupHooks::ReportMission = [this](int32_t kind, int32_t add, int32_t, int32_t) {
      missions.push_back({kind, add});
    };
    MonsterTemplate("Monsters/Test");
    monster = &StatsFor("Monsters/Test");
    monster->CoinsDropped = 4;
  }
  void TearDown() override {
    StartupHooks::ReportMission = nullptr;
    AdShowService::Install(nullptr);
    RunEvents::WaveClosed.Clear();
    RunEvents::RebirthOffer.Clear();
    engine::Time::SetTimeScale(1.f);
    MatchSettings::mode = GameMode::Single;
    MonsterTest::TearDown();
  }

  // Every link writes its name (and argument) into `calls`.
  void Record() {
    MainService::Links& l = run->links;
    l.gameFinish = [this](bool won) { calls.push_back(won ? "finish won" : "finish lost"); };
    l.cleanUpWaveRoom = [this] { calls.push_back("clean room"); };
    l.endWaveTimerNow = [this] { calls.push_back("timer over"); };
    l.addSpawnGroups = [this](std::vector<WaveGroupData> g) {
      calls.push_back("groups");
      groups = std::move(g);
    };
    l.setMapSize = [this](float s) { mapSizes.push_back(s); };
    l.setLiveCircleSize = [this](float s) { circle.push_back(s); };
    l.setBankPageState = [this](int s) { calls.push_back("page " + std::to_string(s)); };
    l.setBankSliderState = [this](int s) { calls.push_back("sliders " + std::to_string(s)); };
    l.openBackpackShop = [this] { calls.push_back("shop"); };
    l.showHarvestTip = [this](int amount, engine::Vec2) { tips.push_back(amount); };
    l.cleanUpPlayer = [this](PlayerBody& p) { calls.push_back(&p == body ? "clean local" : "clean other"); };
    l.rebirthPlayer = [this](PlayerBody&) { calls.push_back("rebirth"); };
    l.updatePlayerStats = [this](PlayerBody&) { ++statRefreshes; };
  }

  // A monster of the spawner's wave (its death listeners are the run service's).
  MonsterController& Enemy(engine::Vec2 at = {}) { return *Spawn(UnitType::ENEMY, *monster, at); }

  // `seconds` of game time through the main loop (updates, late updates, routines), in frames of at
  // most a quarter of a second (the loop caps a frame's time).
  void Frame(float seconds = 1.f / 60.f) {
    constexpr float kLongest = 0.25f;
    while (seconds > 0.f) {
      const float step = std::min(seconds, kLongest);
      SetFrameTime(step);
      engine::MainLoop::RunFrame(step);
      seconds -= step;
    }
  }

  int Count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }

  PlayerBody* body = nullptr;
  ADBuyUI* adBuy = nullptr;
  MainService* run = nullptr;
  UnitStats* monster = nullptr;
  std::vector<std::string> calls;
  std::vector<WaveGroupData> groups;
  std::vector<float> mapSizes, circle;
  std::vector<int> tips;
  std::vector<std::pair<int, int>> missions;
  int statRefreshes = 0;
};

}  // namespace run_service
