#pragma once
// The missions: counters that the rest of the game advances by reporting events, in two sets:
// new-player missions by day since registration (one more day opens each calendar day) and daily
// missions, reset by the start-up's daily reset. The tables are the data asset
// "Singletons/MissionData_SO"; each mission's progress, claimed flag and parameter memory are
// store keys built from its id ("MissionConfig", "MissionIsGet", "MissionParam" + id).
//
// Progress is cached for reads (a kill costs no store read) and written through at once when it
// changes: one transaction per report, nothing written when no mission changed, and one event per
// report that changed something (UpgradeDailyTask when a daily mission changed, else
// UpgradeMissionProgress). During a fight the reports are held in memory instead (like reports
// summed) and written together, in one transaction, when the hold ends: at the wave's end and
// the run's end. The rules that grant (claims, score boxes) live here and test again
// that the grant is due when they are called; a grant and its mark are one transaction.
#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/EnumNames.h"
#include "data/RewardEntry.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/Result.h"
#include "framework/SignletonsDataBase.h"

class DataReader;

// What a mission counts. The data files write the game's own names (MissionKindName).
enum class MissionKind : int32_t {
  None = 0,
  ClearChapter = 101,
  UseCharacter = 102,
  OpenChest = 103,  // nothing in the game reports it: such a mission never progresses
  FillWeapons = 104,
  UpgradeEquip = 105,
  FillEquips = 106,
  LevelUpCharacter = 107,
  ReachDodge = 108,
  ReachCritChance = 109,
  ReachMaxHp = 110,
  ReachElementalDamage = 111,
  ReachHpRegeneration = 112,
  ChopTrees = 113,
  KillMonsters = 114,
  OwnStructures = 115,
  WaveWithOneHp = 116,
  FinishDayTasks = 999,
  DailyLogin = 1001,
  UseDifferentCharacters = 1002,
  CharacterPromotion = 1003,
  FinishAllDailyTasks = 1999,
};

// The kind's name as the data files write it; "" for a value that is no kind.
std::string_view MissionKindName(MissionKind kind);
bool ParseMissionKind(std::string_view name, MissionKind& out);

// How a reported value is compared with a mission's NeedValue.
enum class MissionCompare : int32_t { Equal, Greater, Less, GreaterEqual, LessEqual, NotEqual, Within };

template <>
struct EnumNames<MissionCompare> {
  static constexpr std::array<std::string_view, 7> kNames = {"等于", "大于", "小于", "大于等于", "小于等于", "不等于", "区间内"};
};

// One mission of the asset, with its stored state.
struct MissionConfig {
  MissionKind MissionName = MissionKind::None;
  int missionID = 0;
  int Exp = 0;      // new-player score added by a claim
  int Diamond = 0;  // diamonds given by a claim
  int Value = 0;    // the target
  MissionCompare OperateType = MissionCompare::Equal;
  int NeedValue = 0;
  // The upper end of a "within" comparison (NeedValue <= value <= UpperValue).
  int UpperValue = 0;

  void Read(DataReader& r);

  // The stored state, read from the store once and then from the cache.
  int CurValue() const;
  bool IsGet() const;
  const std::string& CurParam() const;
  // Each writes its key at once; false (logged, nothing changed) when the store refused.
  bool SetCurValue(int value) const;
  bool SetIsGet(bool value) const;
  bool SetCurParam(std::string_view value) const;
  // Complete and not yet claimed.
  bool Claimable() const { return !IsGet() && CurValue() >= Value; }
  // The parameter test of kinds 1001 and 1002 (it may record `param` in the cache; the caller
  // writes it). False for a complete mission.
  bool CheckParam(int param) const;
  // CurValue 0, IsGet false, CurParam empty, in one transaction of the caller's.
  void ResetProgress(engine::KeyValueStore::Batch& batch) const;

  // The keys, built once when the asset is read.
  std::string valueKey, isGetKey, paramKey;

  // The cached state (mutable: the asset is shared and never changes; its missions' state does).
  struct State {
    int cur = 0;
    bool isGet = false;
    std::string param;
  };
  // Reads the state when it is not cached, or was cached from a store since replaced.
  void Load() const;
  void Forget() const { loaded_ = false; }
  mutable State state_;
  mutable bool loaded_ = false;
  mutable uint64_t generation_ = 0;  // of the store the cache was read from
  mutable bool changed_ = false;  // within one report pass
};

// One day of new-player missions, in display order.
struct NewMissionConfig {
  std::vector<MissionConfig> missions;
};

// The description of a mission kind: a text key with numbered placeholders.
struct MissionData {
  MissionKind MissionName = MissionKind::None;
  std::string description;
};

class MissionData_SO : public SignletonsDataBase<MissionData_SO> {
 public:
  // The score each new-player box needs, in box order.
  static constexpr std::array<int, 8> kBoxScores = {100, 200, 300, 400, 500, 700, 1200, 1400};

  std::vector<NewMissionConfig> NewPlayerMissionConfig;
  std::vector<RewardItemData> NewPlayerMissionDatas;  // element i: the rewards of box i
  std::vector<MissionConfig> DailyMissionConfig;
  std::vector<MissionData> missionDatas;

  // Rows that are not missions (an unknown kind or comparison, a negative target or reward, a
  // range whose upper end lies below its lower one, an id used before) are logged and left out;
  // a document that is not a mission table fails.
  static engine::Result<MissionData_SO> LoadFromAsset(const nlohmann::json& json);

  // --- reports (the instance is the asset; nothing happens while it is missing) ---
  static void ReportMission(int kind, int add, int value, int param);
  // true: reports are kept in memory from now on; false: the kept ones are written (one
  // transaction, one event) and reports are written at once again. A write the store refuses
  // keeps them for the next one, so nothing counted is lost while the store is out.
  static void HoldReports(bool hold);
  static bool HoldingReports() { return holding_; }
  // The reports kept and not written yet.
  static size_t HeldReportCount() { return held_.size(); }
  // The stat-threshold kinds from the local player's run stats, in one pass.
  static void ReportStatMissions();
  // Every daily mission's progress, flag and parameter memory cleared, in the caller's transaction.
  static void ResetDailyMissions(engine::KeyValueStore::Batch& batch);
  static bool CompareValue(int value, MissionCompare op, int need, int upper);

  struct Report {
    int kind = 0, add = 0, value = 0, param = 0;
  };
  // The reports applied in order, written in one transaction, one event raised. False when the
  // store refused the write (nothing of them is counted then).
  bool Apply(std::span<const Report> reports);

  // --- reads ---
  const MissionData* GetMissionData(MissionKind kind) const;
  // The new-player days open today: min(days in the asset, whole days since registration + 1).
  int UnlockedDays() const;
  // The day index of a new-player mission, or -1 when it is not one.
  int DayOf(const MissionConfig& mission) const;
  bool IsDaily(const MissionConfig& mission) const;
  // The mission with the id, in either set; null when none has it.
  const MissionConfig* Find(int missionId) const;
  // What the lobby's red points show: a daily mission to claim; a new-player mission of an open
  // day to claim, or a score box reached and not opened.
  bool HasClaimableDaily() const;
  bool HasClaimableNewPlayer() const;
  // Drops the cached state (the store was written behind the missions' back).
  void ForgetCachedState() const;

  // --- grants ---
  enum class Claim { Claimed, NotComplete, AlreadyTaken, NotAMission, NotSaved };
  // The diamonds granted and the mission marked claimed in one transaction (NotSaved: neither),
  // then the "all daily tasks" report. Tested again here: the mission is one of the asset's,
  // complete and not claimed.
  Claim ClaimDaily(const MissionConfig& mission);
  // As above, the score added in the same transaction, then the "day's tasks" report; the
  // mission's day must be open.
  Claim ClaimNewPlayer(const MissionConfig& mission);

  enum class Box { Opened, NotReached, AlreadyOpened, NoSuchBox, NotSaved };
  // Box i of the new-player score: its rewards granted (into `granted`) and the box marked opened
  // in one transaction (NotSaved: neither). Tested again here: the score reaches the box and it is
  // not open yet.
  Box OpenScoreBox(int box, std::vector<GoodsEntry>& granted);
  static bool BoxReached(int box, int score);

 private:
  void ApplyTo(const MissionConfig& m, const Report& r, bool& changed);
  static bool WriteHeld();
  std::vector<const MissionConfig*> changed_;  // reused between reports
  static inline bool holding_ = false;
  static inline std::vector<Report> held_;
  mutable int64_t registerTime_ = 0;
  mutable uint64_t registerGeneration_ = 0;
};
