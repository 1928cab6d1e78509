/*
 * Drives the lobby's start step through the engine and checks what it leaves in the store, the
 * preferences and the menus. The fixture swaps the startup hooks for recorders, so a test can
 * count resets, reports and player inits without the real systems behind them. A test seeds a
 * profile or a saved run, then either calls the housekeeping directly or enters the lobby and runs
 * frames until a page or toast is showing. Tests that loop over cases call SetUp again for each
 * one, so their cases do not share a profile.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "data/LocalPrefs.h"
#include "data/WeaponCard.h"
#include "engine/core/GameObject.h"
#include "engine/services/MemoryStore.h"
#include "framework/GameUtils.h"
#include "framework/MatchSettings.h"
#include "tests/framework/DyingStore.h"
#include "tests/framework/StartupFixture.h"

namespace {

using Report = std::array<int32_t, 4>;

class InitGameTest : public StartupTest {
 protected:
  // Also called from inside the looping tests, where one fixture object lives through all the
  // cases. The counters, reports and resumedOn are therefore cleared here and not left to their
  // initialisers; otherwise the second case would start with the first one's counts. The hooks are
  // assigned after the base step, so they replace whatever it leaves in them.
  void SetUp() override {
    StartupTest::SetUp();
    missionResets = playerInits = 0;
    reports.clear();
    resumedOn = nullptr;
    StartupHooks::GetRandomName = [] { return std::string("Nick"); };
    // The batch is ignored: the test counts the call and adds no mission keys of its own to the
    // reset.
    StartupHooks::ResetDailyMissions = [this](engine::KeyValueStore::Batch&) { ++missionResets; };
    StartupHooks::ReportMission = [this](int32_t kind, int32_t add, int32_t value, int32_t param) {
      reports.push_back({kind, add, value, param});
    };
    StartupHooks::InitMyPlayer = [this] { ++playerInits; };
    StartupHooks::GameResume = [this](UIMenuBase& lobby) { resumedOn = &lobby; };
  }

  // Yields an empty list when there is no game data. A loop over it would then pass without
  // checking anything, so the housekeeping test asserts that the list is not empty before it
  // relies on it.
  static std::vector<WeaponCard*> TierOneWeapons() {
    const GameData* data = GameData::Instance();
    return data ? data->GetWeaponsOfTier(1, false) : std::vector<WeaponCard*>{};
  }

  // The lobby scene's start step, with a menu manager beside it.
  static void EnterLobby() {
    // Added only when none exists, so a second entry in the same test meets the manager and menus
    // left by the first.
    if (!UIManagers::Instance()) AddMenuManager();
    engine::GameObject::Create("InitGame").AddComponent<InitGame>();
  }
  // Gives the page only while the manager counts it as a current menu. A page that is loaded but
  // not yet opened reads as null, which lets RunUntil wait for the opening itself.
  static UIMenuBase* LobbyPage() {
    UIManagers* menus = UIManagers::Instance();
    UIMenuBase* page = menus ? menus->GetMenu<UIMenuBase>(MenuId::MenuChoicePage) : nullptr;
    return page && menus->IsMenu(page) ? page : nullptr;
  }
  // A toast that is loaded but no longer an overlay also reads as null, so this serves both to
  // wait for a toast and to see it leave.
  static UIMenuToast* ShownToast() {
    UIManagers* menus = UIManagers::Instance();
    UIMenuToast* toast = menus ? menus->GetMenu<UIMenuToast>(MenuId::MenuToast) : nullptr;
    return toast && menus->IsOverlayMenu(toast) ? toast : nullptr;
  }

  int missionResets = 0;
  int playerInits = 0;
  std::vector<Report> reports;
  // Kept only to compare its address with the lobby page; null means that no resume was asked for.
  UIMenuBase* resumedOn = nullptr;
};

TEST_F(InitGameTest, FirstEntryHousekeepingByProfileState) {
  engine::KeyValueStore* store = nullptr;
  // Writes the full date and the day of the month together, as a finished reset leaves them. It
  // captures the store pointer by reference, because that pointer is set only inside the loop,
  // once the row's own store exists.
  auto dated = [&](int32_t stamp, int32_t day) {
    store->SetInt(InitGame::kDailyRefreshDateKey, stamp);
    SaveManager::DailyRefresh.Set(day);
  };
  struct Row {
    const char* name;
    std::function<void()> profile;  // keys stored before the launch (none: a new profile)
    bool reset;
    // The date stamp expected afterwards, as year, month and day digits. The default is the day of
    // the entry; only the row with the clock moved back keeps a later one.
    int32_t stampAfter = 20240514;
  };
  // The two rows that set only DailyRefresh have no full date to compare, so the day number
  // decides: 10 against 14 is a new day, 14 against 14 is not. With a full date stored, an equal
  // day number does not hide a new month or year.
  const std::vector<Row> rows = {
      {"new profile", nullptr, true},
      {"same day", [&] { dated(20240514, 14); }, false},
      {"next day", [&] { dated(20240513, 13); }, true},
      {"same day number a month later", [&] { dated(20240414, 14); }, true},
      {"same day number a year later", [&] { dated(20230514, 14); }, true},
      {"kept only the day of the month, another day", [&] { SaveManager::DailyRefresh.Set(10); }, true},
      {"kept only the day of the month, the same number", [&] { SaveManager::DailyRefresh.Set(14); }, false},
      // The clock was moved back: not a new day, and the later stamp stays until its day passes.
      {"clock moved back", [&] { dated(20240520, 20); }, false, 20240520},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SetUp();
    // Fetched again for each row, after SetUp, so that neither the row's profile step nor the
    // checks use an earlier row's store.
    store = &engine::Store();
    const bool existing = static_cast<bool>(row.profile);
    if (existing) {
      LocalPrefs::Instance().SetNewPlayer(1);
      LocalPrefs::Instance().SetPlayerName("Old");
      SaveManager::RegisterTime.Set(1000);
      SaveManager::LoginDays.Set(5);
      SaveManager::Day_EnterGame.Set(3);
      SaveManager::FreeSweep.Set(1);
      // Equips exactly the weapons that a new profile would leave out. If the first deployment ran
      // on an existing profile, the check at the end of the row would notice the difference.
      for (WeaponCard* w : TierOneWeapons()) w->SetIsEquiped(!w->IsDefaultLock());
      row.profile();
    }

    InitGame::FirstEntryHousekeeping();

    EXPECT_EQ(missionResets, row.reset ? 1 : 0);
    // An existing profile goes from 5 to 6 on a new day and stays at 5 otherwise; a new one goes
    // from 0 to 1, since its first entry is a reset too.
    EXPECT_EQ(SaveManager::LoginDays.Get(), (existing ? 5 : 0) + (row.reset ? 1 : 0));
    EXPECT_EQ(SaveManager::Day_EnterGame.Get(), existing && !row.reset ? 3 : 0);
    EXPECT_EQ(SaveManager::FreeSweep.Get(), existing && !row.reset ? 1 : SaveManager::kFreeSweepsPerDay);
    // The last two digits of the stamp are the day of the month: 20240520 % 100 = 20, so both keys
    // must still agree after the entry.
    EXPECT_EQ(SaveManager::DailyRefresh.Get(), row.stampAfter % 100);
    EXPECT_EQ(store->GetInt(InitGame::kDailyRefreshDateKey), row.stampAfter);
    ASSERT_EQ(reports.size(), 1u);
    // The login report goes out with or without a reset and carries the current date. In the row
    // with the clock moved back it still says 20240514 while the stored stamp remains 20240520.
    EXPECT_EQ(reports[0], (Report{1001, 1, 0, 20240514}));

    EXPECT_EQ(LocalPrefs::Instance().GetPlayerName(), existing ? "Old" : "Nick");
    EXPECT_TRUE(LocalPrefs::Instance().IsNewPlayer());
    const int64_t registered = existing ? 1000 : GameUtils::GetUnixTimeSeconds();
    // A new profile takes its time from the running clock, which can tick between the entry and
    // this check, hence the tolerance of five seconds.
    EXPECT_NEAR(static_cast<double>(SaveManager::RegisterTime.Get()), static_cast<double>(registered), 5.0);
    const std::vector<WeaponCard*> tierOne = TierOneWeapons();
    ASSERT_FALSE(tierOne.empty());
    // A new profile deploys the first weapons open from the start, as many as the deploy cells hold.
    size_t open = 0;
    for (const WeaponCard* w : tierOne) {
      // The short circuit matters: open grows only for weapons that are open from the start, so
      // locked ones in between do not use up a deploy cell.
      const bool deployedNew = w->IsDefaultLock() && open++ < GameData::kDeployedWeapons;
      EXPECT_EQ(w->IsEquiped(), existing ? !w->IsDefaultLock() : deployedNew) << w->ItemName;
    }
    if (!existing) {
      EXPECT_FALSE(SaveManager::Instance()->state.EquipDatas.empty()) << "starting equipment";
    }
  }
}

// A process killed at any write of the first entry leaves the day either reset with its login
// counted or not touched; the next start then completes it, counting the login exactly once.
TEST_F(InitGameTest, ADailyResetCutShortLeavesAllItsKeysOrNone) {
  // The smallest write budget that let the reset through, or -1 while none has. The loop tries 0,
  // 1, 2 and so on and stops at the first success, so every shorter budget has been checked as a
  // cut.
  int completeAt = -1;
  for (int left = 0; left <= 40 && completeAt < 0; ++left) {
    SCOPED_TRACE(left);
    SetUp();
    auto owned = std::make_unique<DyingStore>();
    // Ownership moves to the engine on the next line; this reference keeps the write budget and
    // the inner store within reach. The store is installed before the seeding, so yesterday's
    // profile lands in it.
    DyingStore& store = *owned;
    engine::SetStore(std::move(owned));
    // Yesterday's profile of a returning player.
    LocalPrefs::Instance().SetNewPlayer(1);
    LocalPrefs::Instance().SetPlayerName("Old");
    SaveManager::RegisterTime.Set(1000);
    SaveManager::LoginDays.Set(5);
    SaveManager::Day_EnterGame.Set(3);
    SaveManager::Day_FailGameTimes.Set(2);
    SaveManager::DoubleRewardTimes.Set(1);
    SaveManager::DailyRefresh.Set(13);
    store.SetInt(InitGame::kDailyRefreshDateKey, 20240513);

    // Set after the seeding, so that only the writes of the first entry use up the budget.
    store.writesLeft = left;
    InitGame::FirstEntryHousekeeping();
    // The date stamp that reached the inner store decides which outcome is expected; the other
    // keys must then all match it, which is what makes a half-done reset fail.
    const bool reset = store.inner.GetInt(InitGame::kDailyRefreshDateKey) == 20240514;
    if (reset) completeAt = left;
    EXPECT_EQ(SaveManager::DailyRefresh.Get(), reset ? 14 : 13);
    EXPECT_EQ(SaveManager::Day_EnterGame.Get(), reset ? 0 : 3);
    EXPECT_EQ(SaveManager::Day_FailGameTimes.Get(), reset ? 0 : 2);
    EXPECT_EQ(SaveManager::DoubleRewardTimes.Get(), reset ? 10 : 1) << "the daily counters go with the reset";
    EXPECT_EQ(SaveManager::LoginDays.Get(), reset ? 6 : 5);

    store.writesLeft = -1;
    // Stands in for a restart of the process, after which the entry counts as the first one again.
    InitGame::ResetFirstEntry();
    InitGame::FirstEntryHousekeeping();
    EXPECT_EQ(SaveManager::DailyRefresh.Get(), 14);
    EXPECT_EQ(SaveManager::Day_EnterGame.Get(), 0);
    // If the cut run had already reset the day, the count is 6 and must not become 7; if not, it
    // goes from 5 to 6 now.
    EXPECT_EQ(SaveManager::LoginDays.Get(), 6) << "the day's login counts once";
    EXPECT_EQ(store.inner.GetInt(InitGame::kDailyRefreshDateKey), 20240514);
  }
  EXPECT_GE(completeAt, 0) << "some budget lets the whole reset through";
}

// A profile that could not be read was set aside: the lobby says so once, then offers the run.
TEST_F(InitGameTest, AResetProfileIsAnnouncedOnceBeforeTheResumeOffer) {
  engine::Store().SetString(SaveManager::kProfileKey, "<not a profile");
  // Saving a run makes the resume offer due as well, so the test can see which of the two toasts
  // comes first.
  ASSERT_TRUE(SaveManager::Instance()->SaveGameData(std::make_shared<GameSave>()));
  ASSERT_EQ(engine::Store().GetInt(SaveManager::kProfileResetNoticeKey), 1);
  EnterLobby();
  ASSERT_TRUE(RunUntil([] { return ShownToast() != nullptr; }, 10));
  UIMenuToast* toast = ShownToast();
  EXPECT_EQ(toast->kind(), ToastKind::Tips2);
  EXPECT_EQ(toast->text(), engine::Localization::Main().Translate(SaveManager::kProfileResetToast));
  // The check above would also pass if the translation merely gave the key back; this one would
  // not.
  EXPECT_NE(toast->text(), SaveManager::kProfileResetToast);
  EXPECT_FALSE(engine::Store().HasKey(SaveManager::kProfileResetNoticeKey)) << "taken";
  EXPECT_FALSE(SaveManager::Instance()->TakeProfileResetNotice());
  // The notice floats away by itself; the resume question follows.
  ASSERT_TRUE(RunUntil([] { return ShownToast() && ShownToast()->kind() == ToastKind::Tips3; }, 400));
  EXPECT_EQ(ShownToast()->text(), engine::Localization::Main().Translate(InitGame::kResumeText));
}

TEST_F(InitGameTest, TheLobbyOpensWithTheNavigationBarWhenLevelsAreOpen) {
  for (const bool openLevelUp : {true, false}) {
    SCOPED_TRACE(openLevelUp);
    SetUp();
    ClientStaticConfig config;
    config.OpenLevelUp = openLevelUp;
    ClientStaticConfig::SetInstance(config);
    // Starts from live match settings and a stopped clock, so the single mode, cleared flags and
    // time scale of 1 checked below must come from the lobby.
    MatchSettings::Set(GameMode::Live, true, true);
    engine::Time::SetTimeScale(0.f);
    EnterLobby();
    ASSERT_TRUE(RunUntil([] { return LobbyPage() != nullptr; }, 10));
    Frames(2);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_EQ(MatchSettings::mode, GameMode::Single);
    EXPECT_FALSE(MatchSettings::IsLiveMatch);
    EXPECT_FALSE(MatchSettings::NeutralAIPlayers);
    EXPECT_EQ(playerInits, 1);
    UIManagers* menus = UIManagers::Instance();
    EXPECT_EQ(menus->IsOverlayMenu(menus->GetMenu<UIMenuBase>(MenuId::MenuNavigation)), openLevelUp);
  }
}

TEST_F(InitGameTest, AnUnfinishedRunIsOfferedAndResumedOrDropped) {
  // OK resumes on the lobby page; close drops the saved run.
  for (const bool accept : {true, false}) {
    SCOPED_TRACE(accept);
    SetUp();
    ASSERT_TRUE(SaveManager::Instance()->SaveGameData(std::make_shared<GameSave>()));
    EnterLobby();
    ASSERT_TRUE(RunUntil([] { return ShownToast() != nullptr; }, 10));
    UIMenuToast* toast = ShownToast();
    EXPECT_EQ(toast->kind(), ToastKind::Tips3);
    EXPECT_EQ(toast->text(), engine::Localization::Main().Translate(InitGame::kResumeText));
    EXPECT_NE(toast->text(), InitGame::kResumeText);
    EXPECT_LT(toast->seconds(), 0.f) << "stays until answered";
    if (accept) toast->onClickOK(0);
    else toast->onClickClose(0);
    // The answer runs at once; the toast shrinks away for 0.25 s before it leaves.
    EXPECT_TRUE(RunUntil([] { return ShownToast() == nullptr; }, 30));
    EXPECT_EQ(resumedOn, accept ? LobbyPage() : nullptr);
    EXPECT_EQ(SaveManager::Instance()->GameSaveData != nullptr, accept);
    // Closing must drop the run both from memory and from the store, or the next start would offer
    // it again.
    EXPECT_EQ(engine::Store().HasKey(SaveManager::kRunKey), accept);
  }
}

TEST_F(InitGameTest, NoRunSavedNoOffer) {
  EnterLobby();
  ASSERT_TRUE(RunUntil([] { return LobbyPage() != nullptr; }, 10));
  // Runs on past the opening of the page, so that an offer arriving a little late would still be
  // caught.
  Frames(5);
  EXPECT_EQ(ShownToast(), nullptr);
}

TEST_F(InitGameTest, ComingBackFromARunClearsTheMenusAndSkipsTheFirstEntrySteps) {
  EnterLobby();
  ASSERT_TRUE(RunUntil([] { return LobbyPage() != nullptr; }, 10));
  ASSERT_EQ(reports.size(), 1u);
  UIManagers* menus = UIManagers::Instance();
  // A tracking reference and not a raw pointer: it turns false once the page is destroyed, which
  // tells a page loaded anew from the old one shown again.
  const engine::Ref<UIMenuBase> firstPage(LobbyPage());
  ASSERT_TRUE(SaveManager::Instance()->SaveGameData(std::make_shared<GameSave>()));
  // A saved run and an empty name are what a first entry would answer with an offer and a
  // nickname; the second entry must leave both alone.
  LocalPrefs::Instance().SetPlayerName("");

  EnterLobby();
  Frames(1);
  // Everything loaded before is gone; the lobby page is loaded again.
  EXPECT_EQ(menus->GetNumMenusInStack(), 0);
  EXPECT_EQ(menus->GetMenu<UIMenuBase>(MenuId::MenuChoicePage), nullptr);
  ASSERT_TRUE(RunUntil([] { return LobbyPage() != nullptr; }, 10));
  EXPECT_FALSE(firstPage);
  Frames(5);
  EXPECT_EQ(reports.size(), 1u) << "the daily login is reported once per process";
  EXPECT_EQ(LocalPrefs::Instance().GetPlayerName(), "") << "no new nickname";
  EXPECT_EQ(ShownToast(), nullptr) << "no resume offer";
  EXPECT_EQ(playerInits, 2);
}

}  // namespace
