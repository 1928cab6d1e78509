#pragma once
// The run's end pages on the run's world: the shipped database, the player's store in a file that
// a relaunch opens again, the menu manager on a screen canvas loading the pages' templates, and an
// advert facade whose adverts the test completes, fails or never shows.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "ads/AdShowService.h"
#include "data/RandomSource.h"
#include "data/RewardEntry.h"
#include "data/SaveManager.h"
#include "engine/core/MainLoop.h"
#include "engine/services/Assets.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/SqliteStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITemplates.h"
#include "framework/UIManagers.h"
#include "tests/engine/services/TestSupport.h"
#include "tests/run/RunFixture.h"

namespace rewardpage {

// Integer draws min + the next queued offset (then min); float draws 0.
class Draws : public RandomSource {
 public:
  std::deque<int> offsets;
  float Value() override { return 0.f; }
  int32_t Range(int32_t min, int32_t max) override {
    if (max <= min) return min;
    int k = 0;
    if (!offsets.empty()) {
      k = offsets.front();
      offsets.pop_front();
    }
    return min + k % (max - min);
  }
};

// The gold of reward lines, and their fragment count by weapon rarity.
struct Earned {
  int gold = 0;
  std::map<int, int> fragments;
  bool operator==(const Earned&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Earned& e) {
  os << "{gold " << e.gold;
  for (auto [rarity, n] : e.fragments) os << ", rarity " << rarity << ": " << n;
  return os << "}";
}
inline Earned Sum(const std::vector<RewardEntry>& rewards) {
  Earned out;
  for (const RewardEntry& e : rewards) {
    if (e.Kind == RewardKind::Golds) out.gold += e.Amount;
    if (e.Kind == RewardKind::WeaponDebris) out.fragments[e.Rarity] += e.Amount;
  }
  return out;
}

// What the fake advert facade was asked, and the adverts still to finish.
struct Adverts {
  bool shows = true;  // false: "no advert shown"
  int asked = 0;
  int lastKind = 0;
  std::function<void()> completed, failed;
  void Complete() {
    auto done = std::move(completed);
    if (done) done();
  }
  void Fail() {
    auto done = std::move(failed);
    if (done) done();
  }
};

class RewardPageTest : public runtest::RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    OpenStore();
    engine::Assets::SetRoot(GAME_ASSETS_DIR);
    AdShowService::Install([this](int kind, AdShowService::Action completed, AdShowService::Action failed,
                                  AdShowService::Action) {
      ++ads.asked;
      ads.lastKind = kind;
      if (!ads.shows) return false;
      ads.completed = std::move(completed);
      ads.failed = std::move(failed);
      return true;
    });
    MakeMenus();
  }
  void TearDown() override {
    AdShowService::Install(nullptr);
    engine::UISystem::Uninstall();
    engine::EventSystem::Reset();
    engine::UITemplates::Clear();
    RunTest::TearDown();
    engine::SetStore(nullptr);
  }

  void OpenStore() {
    engine::SetStore(nullptr);
    std::unique_ptr<engine::SqliteStore> store = engine::SqliteStore::Open(dir / "player.db");
    ASSERT_NE(store, nullptr);
    engine::SetStore(std::move(store));
  }
  void MakeMenus() {
    engine::RectTransform& root = engine::RectTransform::Create("UIManagers");
    root.gameObject().AddComponent<engine::Canvas>().PlaceOnScreen();
    menus = &root.gameObject().AddComponent<UIManagers>();
  }
  // The game killed and started again: only what the store holds on disk is left.
  void Relaunch() {
    engine::MainLoop::ResetForTests();
    OpenStore();
  }

  // Opens the menu as an overlay, as the run opens it, and waits for its template.
  template <typename T>
  T* Open(MenuId id) {
    T* shown = nullptr;
    menus->AddOverlayMenu<T>(id, [&shown](T* m) { shown = m; });
    for (int i = 0; i < 10000 && !shown; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      Frames(1);
    }
    EXPECT_NE(shown, nullptr);
    return shown;
  }

  SaveManager& Saves() { return *SaveManager::Instance(); }
  PlayerSave& Profile() { return SaveManager::Instance()->state; }

  engine::test::TempDir dir;
  UIManagers* menus = nullptr;
  Adverts ads;
};

}  // namespace rewardpage
