// The missions in the wired game: the start-up's daily reset on the meta-game's clock resets the
// daily missions and refills the daily counters on a new day only (a month later on the same day
// number included, a clock moved back excluded) and leaves the new-player missions alone; the
// start-up login and a kill in a run reach the missions through the installed hooks (the kill
// written at the wave's end, not when it happens); the lobby
// opens the daily task menu and its claim grants.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "combat/units/Unit.h"
#include "data/SaveManager.h"
#include "engine/ui/Button.h"
#include "framework/InitGame.h"
#include "framework/MetaClock.h"
#include "framework/StartupHooks.h"
#include "meta/ChoicePageRewards.h"
#include "meta/MenuDailyTask.h"
#include "meta/MissionData_SO.h"
#include "meta/UIChoicePage.h"
#include "meta/UIMissionItem.h"
#include "combat/arena/EntitySpawnerManager.h"
#include "tests/app/RunSceneFixture.h"

namespace {

using namespace std::chrono;

// Noon of a local date.
int64_t NoonOf(year_month_day date) {
  std::tm t{};
  t.tm_year = static_cast<int>(date.year()) - 1900;
  t.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
  t.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
  t.tm_hour = 12;
  t.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&t));
}

class MissionWiringTest : public RunSceneTest {
 protected:
  void SetUp() override {
    RunSceneTest::SetUp();
    MissionData_SO::SetInstance(nullptr);
    MetaClock::source = [this] { return NoonOf(today); };
  }
  void TearDown() override {
    MetaClock::source = nullptr;
    MissionData_SO::SetInstance(nullptr);
    RunSceneTest::TearDown();
  }
  static const MissionConfig& M(int id) {
    const MissionData_SO* missions = MissionData_SO::Instance();
    EXPECT_NE(missions, nullptr);
    const MissionConfig* m = missions ? missions->Find(id) : nullptr;
    EXPECT_NE(m, nullptr) << "shipped mission " << id;
    return *m;
  }
  // The shipped table's daily login and kill missions and a new-player kill mission of day 1.
  static constexpr int kDailyLogin = 9001, kDailyKills = 9002, kNewPlayerKills = 102;
};

TEST_F(MissionWiringTest, TheDailyResetOnTheClockResetsDailyMissionsAndRefillsTheCounters) {
  struct Case {
    const char* what;
    year_month_day next;
    bool newDay;
  };
  const year_month_day first = kToday;  // 2024-05-14
  for (const Case& c : {Case{"same_day", first, false}, Case{"next_day", year_month_day{sys_days(first) + days(1)}, true},
                        Case{"same_day_number_a_month_later", first + months(1), true},
                        Case{"clock_moved_back", year_month_day{sys_days(first) - days(1)}, false}}) {
    SCOPED_TRACE(c.what);
    engine::Store().DeleteAll();
    MissionData_SO::SetInstance(nullptr);
    today = first;
    InitGame::FirstEntryHousekeeping();
    EXPECT_EQ(M(kDailyLogin).CurValue(), 1) << "the start-up's login reaches the missions";
    for (const IntPref& counter : SaveManager::kDailyCounters) EXPECT_EQ(counter.Get(), counter.fallback) << counter.key;

    // A day of play: kills, a claimed login, every counter spent.
    StartupHooks::ReportMission(static_cast<int>(MissionKind::KillMonsters), 1, 0, 0);
    StartupHooks::ReportMission(static_cast<int>(MissionKind::KillMonsters), 1, 0, 0);
    ASSERT_TRUE(M(kDailyLogin).SetIsGet(true));
    for (const IntPref& counter : SaveManager::kDailyCounters) ASSERT_TRUE(counter.Set(counter.fallback == 0 ? 1 : 0));

    // The next start of the game, on the case's date (the missions' cache kept, as in one process).
    today = c.next;
    InitGame::FirstEntryHousekeeping();
    EXPECT_EQ(M(kDailyKills).CurValue(), c.newDay ? 0 : 2);
    EXPECT_EQ(M(kDailyLogin).IsGet(), !c.newDay);
    EXPECT_EQ(M(kDailyLogin).CurValue(), 1) << "reset and counted again, or kept";
    EXPECT_EQ(M(kNewPlayerKills).CurValue(), 2) << "new-player missions are never reset";
    for (const IntPref& counter : SaveManager::kDailyCounters)
      EXPECT_EQ(counter.Get(), c.newDay ? counter.fallback : (counter.fallback == 0 ? 1 : 0)) << counter.key;

    // What the store holds: a reloaded table reads the same.
    MissionData_SO::SetInstance(nullptr);
    EXPECT_EQ(M(kDailyKills).CurValue(), c.newDay ? 0 : 2) << "as stored";
    EXPECT_EQ(M(kDailyLogin).IsGet(), !c.newDay) << "as stored";
  }
}

TEST_F(MissionWiringTest, AKillInARunReachesTheMissionsAtTheWavesEndThroughTheInstalledHooks) {
  ASSERT_NO_FATAL_FAILURE(StartFirstWave());
  EXPECT_EQ(M(kDailyLogin).CurValue(), 1) << "the start-up's login";
  EXPECT_EQ(M(9005).CurValue(), 1) << "the run's start reports its character";
  EntitySpawnerManager* spawner = GameManager::Instance()->EntitySpawnerManager;
  ASSERT_NE(spawner, nullptr);
  Unit* monster = nullptr;
  ASSERT_TRUE(Settle([&] {
    for (Entity* e : spawner->GetllAllEnemies())
      if (auto* unit = dynamic_cast<Unit*>(e); unit && unit->IsAlive() && !unit->IsDead) monster = unit;
    return monster != nullptr;
  })) << "no enemy came";
  const int before = M(kDailyKills).CurValue();
  monster->TakeDamage(monster->CurrentStats.health * 10 + 1000, nullptr, false, false, nullptr, 0.f, false);
  Frames(2);
  // The fight's kills are kept in memory: nothing reaches the store until the wave ends.
  EXPECT_TRUE(MissionData_SO::HoldingReports());
  EXPECT_EQ(MissionData_SO::HeldReportCount(), 1u);
  EXPECT_EQ(engine::Store().GetInt(M(kDailyKills).valueKey, 0), before) << "not written per kill";
  UIMatchInfor::Instance()->SetGameTimeDownToOver();
  ASSERT_TRUE(Settle([] { return GameManager::GetMatchState() != MatchState::Playing; })) << "the wave did not end";
  EXPECT_FALSE(MissionData_SO::HoldingReports());
  EXPECT_EQ(MissionData_SO::HeldReportCount(), 0u);
  EXPECT_EQ(M(kDailyKills).CurValue(), before + 1);
  EXPECT_EQ(engine::Store().GetInt(M(kDailyKills).valueKey, 0), before + 1) << "written at the wave's end";
}

TEST_F(MissionWiringTest, TheLobbyOpensTheDailyTaskMenuAndItsClaimGrants) {
  engine::Store().SetInt(PrivacyScene::kAgreedKey, 1);
  GameStartup::Launch();
  ASSERT_TRUE(Settle([] { return GameStartup::LobbyShown(); })) << "the lobby did not open";
  UIManagers* menus = UIManagers::Instance();
  // The lobby page's daily-task button shows a red point while the day's login waits.
  UIChoicePage* page = menus->GetMenu<UIChoicePage>(MenuId::MenuChoicePage);
  ASSERT_TRUE(page && page->Rewards && page->Rewards->DailyTaskRedPoint);
  page->Rewards->RefreshDailyTaskRedPoint();
  EXPECT_TRUE(page->Rewards->DailyTaskRedPoint->activeSelf());
  MenuDailyTask* menu = nullptr;
  menus->AddOverlayMenu<MenuDailyTask>(MenuId::MenuDailyTask, [&menu](MenuDailyTask* m) { menu = m; });
  ASSERT_TRUE(Settle([&menu] { return menu && menu->gameObject().activeInHierarchy(); }));
  std::vector<UIMissionItem*> rows;
  for (const engine::Ref<UIMissionItem>& row : menu->Items)
    if (row && row->gameObject().activeSelf()) rows.push_back(row.get());
  ASSERT_EQ(rows.size(), MissionData_SO::Instance()->DailyMissionConfig.size());
  UIMissionItem& login = *rows.at(0);
  ASSERT_EQ(login.GetMissionConfig(), &M(kDailyLogin));
  ASSERT_TRUE(login.BtnGet->activeSelf()) << "today's login is complete";
  const int diamonds = SaveManager::Instance()->state.DiamondNumber;
  login.BtnGet->GetComponent<engine::Button>()->Press();
  EXPECT_EQ(SaveManager::Instance()->state.DiamondNumber, diamonds + M(kDailyLogin).Diamond);
  EXPECT_TRUE(M(kDailyLogin).IsGet());
  EXPECT_TRUE(login.GetObj->activeSelf());
  page->Rewards->RefreshDailyTaskRedPoint();
  EXPECT_EQ(page->Rewards->DailyTaskRedPoint->activeSelf(), MissionData_SO::Instance()->HasClaimableDaily());
}

}  // namespace
