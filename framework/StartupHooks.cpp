/*
 * Reports missing start-up entries at debug level and empties the shared static entries between
 * tests.
 */
#include "framework/StartupHooks.h"

#include "engine/core/Log.h"

void StartupHooks::LogMissing(const char* name) { engine::log::Debug("start-up: {} is not installed; skipped", name); }

// The entries are listed by hand, so one added to the struct needs its line here too, or it stays
// installed after a reset.
void StartupHooks::Reset() {
  CheckConfig = nullptr;
  ApplyConfig = nullptr;
  InitAds = nullptr;
  InitPay = nullptr;
  StartupFinished = nullptr;
  OpenLevelUp = nullptr;
  GetPlayerName = nullptr;
  SetPlayerName = nullptr;
  GetRandomName = nullptr;
  IsNewPlayer = nullptr;
  SetUpNewPlayer = nullptr;
  GetRegisterTime = nullptr;
  SetRegisterTime = nullptr;
  GetDailyRefresh = nullptr;
  WriteDailyReset = nullptr;
  ResetDailyMissions = nullptr;
  ReportMission = nullptr;
  HoldMissionReports = nullptr;
  InitMyPlayer = nullptr;
  HasSavedRun = nullptr;
  DeleteGameData = nullptr;
  TakeProfileResetNotice = nullptr;
  GameResume = nullptr;
  ShowFrameRate = nullptr;
}
