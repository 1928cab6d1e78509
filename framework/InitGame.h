#pragma once
// The start step of the lobby scene ("Menu"). On the first entry of the process it does the
// profile's housekeeping (nickname, default equipment, registration time, the daily reset and the
// daily-login mission) and, once the lobby page is open, tells the player when the profile had to
// be reset and offers to resume an unfinished run; on a
// later entry (back from a run) it clears every menu first. Each entry sets the time scale to 1,
// registers the local player, resets the match settings and pushes the lobby page.
//
// The daily reset compares whole local dates: the date of the last reset is kept as yyyymmdd under
// kDailyRefreshDateKey beside the day of the month of "DailyRefresh". A profile that has only the
// day of the month is judged by it once, then switches over to the date.
#include <chrono>
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"

class UIMenuBase;

class InitGame : public engine::Component {
 public:
  static constexpr const char* kDailyRefreshDateKey = "DailyRefreshDate";
  static constexpr int32_t kDailyLoginMission = 1001;
  static constexpr const char* kResumeText = "Txt_UITips_ReadGame";

  void Start() override;

  // Today's local date; tests replace it.
  static inline std::function<std::chrono::year_month_day()> today;
  static std::chrono::year_month_day Today();

  // Whether the next entry is the first of the process (tests put it back).
  static bool firstEntry() { return firstEntry_; }
  static void ResetFirstEntry() { firstEntry_ = true; }

  // The steps, public for tests.
  static void FirstEntryHousekeeping();
  // Once the lobby page is open on the first entry: tells the player when an unreadable profile
  // was set aside, then offers to resume an unfinished run.
  static void GreetOnFirstEntry(UIMenuBase* lobby);
  static void OfferResume(UIMenuBase* lobby);
  // The daily reset judged again on today's date: the platform runs it once the network time is
  // settled, so a first entry that judged the day on the local clock is judged on the meta clock.
  // Under the new-day rule a second run on the same day changes nothing.
  static void DailyResetNow() { DailyReset(Today()); }

 private:
  static void OpenLobby(std::function<void(UIMenuBase*)> lobbyCallback);
  static void DailyReset(std::chrono::year_month_day date);

  static inline bool firstEntry_ = true;
};
