/*
 * Runs the lobby's start step: Start either does the one-time housekeeping or clears the menus
 * left open, then both paths meet in OpenLobby. Profile data is reached through the StartupHooks
 * calls, while the date of the last reset is kept in the key-value store. Work that needs the open
 * page travels as a callback: OpenLobby hands it to PushMenu, GreetOnFirstEntry shows a pending
 * notice, and OfferResume comes last.
 */
#include "framework/InitGame.h"

#include <ctime>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/KeyValueStore.h"
#include "framework/GameUtils.h"
#include "framework/MatchSettings.h"
#include "framework/MetaClock.h"
#include "framework/StartupHooks.h"
#include "framework/UIManagers.h"

namespace {

using Hooks = StartupHooks;

}  // namespace

std::chrono::year_month_day InitGame::Today() { return today ? today() : MetaClock::Today(); }

void InitGame::Start() {
  engine::Time::SetTimeScale(1.f);
  // Stays empty on a later entry, so the greeting and the resume offer belong to the first entry
  // alone.
  std::function<void(UIMenuBase*)> lobbyCallback;
  if (firstEntry_) {
    firstEntry_ = false;
    FirstEntryHousekeeping();
    lobbyCallback = &InitGame::GreetOnFirstEntry;
  } else if (UIManagers* menus = UIManagers::Instance()) {
    menus->RemoveAllOverlayMenu(true);
    menus->PopAllMenus();
    menus->DestroyAllUI();
  }
  OpenLobby(std::move(lobbyCallback));
}

void InitGame::FirstEntryHousekeeping() {
  if (Hooks::Ask(Hooks::GetPlayerName, "GetPlayerName", std::string()).empty()) {
    const std::string name = Hooks::Ask(Hooks::GetRandomName, "GetRandomName", std::string());
    if (!name.empty()) Hooks::Run(Hooks::SetPlayerName, "SetPlayerName", name);
  }
  if (!Hooks::Ask(Hooks::IsNewPlayer, "IsNewPlayer", true)) {
    Hooks::Run(Hooks::SetUpNewPlayer, "SetUpNewPlayer");
  }
  if (Hooks::Ask(Hooks::GetRegisterTime, "GetRegisterTime", int64_t{1}) == 0)
    Hooks::Run(Hooks::SetRegisterTime, "SetRegisterTime", MetaClock::Now());
  const std::chrono::year_month_day date = Today();
  // The reset precedes the login report, so the login counts towards the day that has just begun.
  DailyReset(date);
  // The login carries today's date stamp: a login mission counts a later day once, whatever the
  // day of the month, and a clock moved back counts none.
  Hooks::Run(Hooks::ReportMission, "ReportMission", kDailyLoginMission, 1, 0, MetaClock::DayStamp(date));
}

// Two rules decide the new day: the stored date stamp when there is one, else the bare day of the
// month. A profile without a stamp whose day already matches, say 5 on the 5th, resets nothing but
// still gets its stamp, so the next call compares dates.
void InitGame::DailyReset(std::chrono::year_month_day date) {
  engine::KeyValueStore& store = engine::Store();
  const int32_t stamp = MetaClock::DayStamp(date);
  const int32_t day = static_cast<int32_t>(static_cast<unsigned>(date.day()));
  const bool hasDate = store.HasKey(kDailyRefreshDateKey);
  const bool newDay = hasDate ? MetaClock::IsNewDay(store.GetInt(kDailyRefreshDateKey), stamp)
                              : Hooks::Ask(Hooks::GetDailyRefresh, "GetDailyRefresh", 0) != day;
  if (!newDay && hasDate) return;
  // One transaction: a process killed half-way leaves the day either reset (and counted) or not
  // touched, so the next start neither loses the day's login nor counts it twice.
  const bool stored = store.Atomically([&](engine::KeyValueStore::Batch& batch) {
    if (newDay) {
      Hooks::Run(Hooks::ResetDailyMissions, "ResetDailyMissions", batch);
      Hooks::Run(Hooks::WriteDailyReset, "WriteDailyReset", batch, day);
    }
    batch.SetInt(kDailyRefreshDateKey, stamp);
  });
  if (!stored) engine::log::Error("InitGame: the daily reset could not be stored; it is tried again at the next start");
}

void InitGame::OpenLobby(std::function<void(UIMenuBase*)> lobbyCallback) {
  Hooks::Run(Hooks::InitMyPlayer, "InitMyPlayer");
  MatchSettings::Set(GameMode::Single, false, false);
  UIManagers* menus = UIManagers::Instance();
  // The player and the match settings are already set up at this point, so a missing manager costs
  // only the page and its greeting.
  if (!menus) {
    engine::log::Error("InitGame: no menu manager; the lobby page cannot open");
    return;
  }
  menus->PushMenu<UIMenuBase>(MenuId::MenuChoicePage, [lobbyCallback = std::move(lobbyCallback)](UIMenuBase* lobby) {
    // The manager is fetched again because this callback may run after OpenLobby has returned.
    if (Hooks::Ask(Hooks::OpenLevelUp, "OpenLevelUp", true))
      if (UIManagers* m = UIManagers::Instance()) m->AddOverlayMenu<UIMenuBase>(MenuId::MenuNavigation);
    if (lobbyCallback && lobby) lobbyCallback(lobby);
  });
}

void InitGame::GreetOnFirstEntry(UIMenuBase* lobby) {
  const std::string notice = Hooks::Ask(Hooks::TakeProfileResetNotice, "TakeProfileResetNotice", std::string());
  UIManagers* menus = UIManagers::Instance();
  if (notice.empty() || !menus) {
    OfferResume(lobby);
    return;
  }
  // The resume offer follows once the notice has floated away: one toast at a time.
  engine::Ref<UIMenuBase> page(lobby);
  // The page is held by a Ref because the lobby may be destroyed while the toast is up;
  // OfferResume then gets null and does nothing.
  menus->ShowToast(ToastKind::Tips2, GameUtils::Localize(notice), 0.f, {}, {}, [page] { OfferResume(page.get()); });
}

void InitGame::OfferResume(UIMenuBase* lobby) {
  if (!lobby || !Hooks::Ask(Hooks::HasSavedRun, "HasSavedRun", false)) return;
  UIManagers* menus = UIManagers::Instance();
  if (!menus) return;
  engine::Ref<UIMenuBase> page(lobby);
  // The first callback resumes the run and needs a living page to pass on; the second discards the
  // saved data whether or not the page still exists.
  menus->ShowToast(
      ToastKind::Tips3, GameUtils::Localize(kResumeText), -1.f,
      [page] {
        if (page) Hooks::Run(Hooks::GameResume, "GameResume", *page);
      },
      [] { Hooks::Run(Hooks::DeleteGameData, "DeleteGameData"); });
}
