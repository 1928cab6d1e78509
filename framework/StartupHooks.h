#pragma once
// What the start-up scenes call in the layers above the framework (the configuration record, the
// saves, the ad and payment managers, the missions, the player registry, the lobby page). Each
// module installs its own entries when the game is wired (app/StartupWiring.h installs the
// data layer's). A missing entry is skipped with a debug line, or gives the value named beside it.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/services/KeyValueStore.h"

class UIMenuBase;

struct StartupHooks {
  // --- the configuration (configuration scene) ---
  // Why the text is not a configuration document; empty when it is. Missing: every text is one.
  static inline std::function<std::string(std::string_view text)> CheckConfig;
  // Parses the text into the one configuration record.
  static inline std::function<void(std::string_view text)> ApplyConfig;
  // The ad manager builds its networks from the text (ADMgr.InitSDK).
  static inline std::function<void(const std::string& text)> InitAds;
  // The payment dispatcher builds its wrappers from the text (PayMgr.Init).
  static inline std::function<void(const std::string& text)> InitPay;
  // The configuration scene is done and the menu scene loads next (ChannelConfig.StartupFinished,
  // read by the channel services).
  static inline std::function<void()> StartupFinished;
  // ClientStaticConfig.OpenLevelUp. Missing: true.
  static inline std::function<bool()> OpenLevelUp;

  // --- the profile (first entry into the lobby) ---
  static inline std::function<std::string()> GetPlayerName;
  static inline std::function<void(std::string_view)> SetPlayerName;
  // RandomNames.GetRandomName. Missing: no nickname is given.
  static inline std::function<std::string()> GetRandomName;
  // LocalPrefs.IsNewPlayer: the key "NewPlayer" is 1 (the profile was set up). Missing: true.
  static inline std::function<bool()> IsNewPlayer;
  // The new player's set-up, one store transaction: SaveManager.InitEquipData (the default pieces
  // and their slot keys), the tier-1 weapons open from the start deployed, and
  // LocalPrefs.SetNewPlayer(1). Stored whole or not at all (then the next start does it again).
  static inline std::function<void()> SetUpNewPlayer;
  // SaveManager.RegisterTime (Unix seconds; 0: never set).
  static inline std::function<int64_t()> GetRegisterTime;
  static inline std::function<void(int64_t)> SetRegisterTime;
  // SaveManager.DailyRefresh: the day of the month of the last daily reset (0: none).
  static inline std::function<int32_t()> GetDailyRefresh;
  // The profile's part of a day's reset, written into the reset's one transaction: DailyRefresh
  // set to the day of the month, SaveManager.ClearDayData and one more SaveManager.LoginDays.
  static inline std::function<void(engine::KeyValueStore::Batch&, int32_t day)> WriteDailyReset;
  // MissionData_SO.ResetDailyMissions, written into the same transaction, and
  // MissionData_SO.ReportMission (kind, add, value, param).
  static inline std::function<void(engine::KeyValueStore::Batch&)> ResetDailyMissions;
  static inline std::function<void(int32_t, int32_t, int32_t, int32_t)> ReportMission;
  // MissionData_SO.HoldReports: true from the fight's start, false (the held reports written in
  // one transaction) at the wave's end and the run's end.
  static inline std::function<void(bool)> HoldMissionReports;

  // --- the lobby ---
  // PlayerManager.InitMyPlayer.
  static inline std::function<void()> InitMyPlayer;
  // A run save to resume is kept (SaveManager.CheckedGameSave). Missing: false.
  static inline std::function<bool()> HasSavedRun;
  // SaveManager.DeleteGameData.
  static inline std::function<void()> DeleteGameData;
  // SaveManager.TakeProfileResetNotice: the text key of the toast that tells the player an
  // unreadable profile was set aside, given once; empty when there is nothing to tell. Missing: empty.
  static inline std::function<std::string()> TakeProfileResetNotice;
  // UIChoicePage.GameResume on the lobby page.
  static inline std::function<void(UIMenuBase& lobby)> GameResume;
  // CurrentSettings.ShowFrameRate. Missing: false.
  static inline std::function<bool()> ShowFrameRate;

  // Forgets every entry (tests).
  static void Reset();

  // Calls an entry; a missing one is skipped with a debug line naming it.
  template <typename... A, typename... Args>
  static void Run(const std::function<void(A...)>& hook, const char* name, Args&&... args) {
    if (hook) hook(std::forward<Args>(args)...);
    else LogMissing(name);
  }
  // The entry's answer, or `fallback` (with a debug line) when it is missing.
  template <typename R>
  static R Ask(const std::function<R()>& hook, const char* name, R fallback) {
    if (hook) return hook();
    LogMissing(name);
    return fallback;
  }

 private:
  static void LogMissing(const char* name);
};
