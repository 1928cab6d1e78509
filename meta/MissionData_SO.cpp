/*
 * Loads the mission lists from JSON, counts gameplay reports toward them and pays out claims and
 * score boxes. A report enters through ReportMission, may wait in the held list, and reaches
 * Apply, which lets ApplyTo change the cached state of each matching mission and then stores all
 * changes in one transaction before an event goes out. Each mission caches its stored progress and
 * reads it again when the store's generation changes or Forget was called. Claims and boxes check
 * the cached or saved state first, then write reward and mark together, and a paid claim is itself
 * reported as progress.
 */
#include "meta/MissionData_SO.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <utility>

#include "combat/units/EffectStateStore.h"
#include "combat/units/PlayerRunData.h"
#include "combat/units/RunStatCatalog.h"
#include "combat/units/SpecialEffects.h"
#include "data/GrantTransaction.h"
#include "data/DataReader.h"
#include "data/SaveManager.h"
#include "engine/core/Log.h"
#include "framework/EventCenter.h"
#include "framework/GameUtils.h"
#include "framework/MetaClock.h"

namespace {

struct KindName {
  MissionKind kind;
  std::string_view name;
};

// The data file names kinds by these exact texts, so changing one here makes the rows that use it
// unreadable. "None" parses too, and RowFault then turns such a mission row away.
constexpr KindName kKindNames[] = {
    {MissionKind::None, "None"},
    {MissionKind::ClearChapter, "通关章节"},
    {MissionKind::UseCharacter, "使用角色"},
    {MissionKind::OpenChest, "开启宝箱"},
    {MissionKind::FillWeapons, "装满武器"},
    {MissionKind::UpgradeEquip, "装备升级"},
    {MissionKind::FillEquips, "装满装备"},
    {MissionKind::LevelUpCharacter, "角色升级"},
    {MissionKind::ReachDodge, "达到闪避"},
    {MissionKind::ReachCritChance, "达到暴击"},
    {MissionKind::ReachMaxHp, "达到最大生命值"},
    {MissionKind::ReachElementalDamage, "达到元素伤害"},
    {MissionKind::ReachHpRegeneration, "达到生命再生"},
    {MissionKind::ChopTrees, "砍树"},
    {MissionKind::KillMonsters, "击杀怪物"},
    {MissionKind::OwnStructures, "获得建筑物"},
    {MissionKind::WaveWithOneHp, "以1生命过小关"},
    {MissionKind::FinishDayTasks, "完成本日任务"},
    {MissionKind::DailyLogin, "每日登录"},
    {MissionKind::UseDifferentCharacters, "使用不同角色"},
    {MissionKind::CharacterPromotion, "角色提升"},
    {MissionKind::FinishAllDailyTasks, "完成所有每日任务"},
};

// A whole text read as a decimal integer.
bool ParseWhole(std::string_view text, int& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, out);
  // Both checks are needed: "12x" parses as 12 but stops before the end. In that case `out` has
  // already been written, so callers may use it only after true.
  return ec == std::errc() && ptr == end;
}


// A missing name leaves `kind` as it was without failing the reader; an unknown name fails the
// reader, which makes the caller drop the row.
void ReadMissionKind(DataReader& r, MissionKind& kind) {
  std::string name;
  r.Field("MissionName", name);
  if (r.failed() || !r.Has("MissionName")) return;
  if (!ParseMissionKind(name, kind)) r.FailAt("MissionName", "\"" + name + "\" is no mission kind");
}

// Why a read mission row cannot be used; empty when it can.
std::string RowFault(const MissionConfig& m) {
  if (m.MissionName == MissionKind::None) return "it has no kind";
  if (m.Value < 0) return "its target " + std::to_string(m.Value) + " is negative";
  if (m.Diamond < 0 || m.Exp < 0) return "its reward is negative";
  // Within includes both ends, so 5..5 is a usable range while 5..3 could match no value and the
  // mission could never advance.
  if (m.OperateType == MissionCompare::Within && m.UpperValue < m.NeedValue)
    return "its range " + std::to_string(m.NeedValue) + ".." + std::to_string(m.UpperValue) + " is empty";
  return {};
}

// The mission rows of one list; bad rows and ids used before are logged and left out.
std::vector<MissionConfig> ReadMissions(const nlohmann::json& list, const std::string& where, std::set<int>& ids) {
  std::vector<MissionConfig> out;
  // A field absent from the JSON arrives here as null and means no missions, without a log entry.
  if (list.is_null()) return out;
  if (!list.is_array()) {
    engine::log::Error("{}: not a list of missions; left out", where);
    return out;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string at = where + IndexText(i);
    MissionConfig m;
    if (!list[i].is_object()) {
      engine::log::Error("{}: not a mission object; left out", at);
      continue;
    }
    DataReader r(at, list[i]);
    m.Read(r);
    if (!r.failed()) r.CheckUnknownKeys();
    LogDataWarnings(r);
    std::string fault = r.failed() ? r.error() : RowFault(m);
    // The id is entered only when the row has no other fault, so a bad row does not block a later
    // good one with the same id. The set is shared by all days and the daily list, because the
    // store keys below depend on the id alone.
    if (fault.empty() && !ids.insert(m.missionID).second)
      fault = "mission id " + std::to_string(m.missionID) + " is used by an earlier mission";
    if (!fault.empty()) {
      engine::log::Error("{}: the mission is left out: {}", at, fault);
      continue;
    }
    const std::string id = std::to_string(m.missionID);
    // Saved progress is found under these names: mission 12 uses MissionConfig12, MissionIsGet12
    // and MissionParam12. A changed prefix or id makes the mission start from nothing for existing
    // players.
    m.valueKey = "MissionConfig" + id;
    m.isGetKey = "MissionIsGet" + id;
    m.paramKey = "MissionParam" + id;
    out.push_back(std::move(m));
  }
  return out;
}

void Broadcast(MetaEventType type) { EventCenter::Broadcast(type); }

}  // namespace

std::string_view MissionKindName(MissionKind kind) {
  for (const KindName& k : kKindNames)
    if (k.kind == kind) return k.name;
  return {};
}

bool ParseMissionKind(std::string_view name, MissionKind& out) {
  for (const KindName& k : kKindNames) {
    if (k.name == name) {
      out = k.kind;
      return true;
    }
  }
  return false;
}

// --- one mission ---

void MissionConfig::Read(DataReader& r) {
  ReadMissionKind(r, MissionName);
  r.Field("missionID", missionID);
  r.Field("Exp", Exp);
  r.Field("Diamond", Diamond);
  r.Field("Value", Value);
  r.Field("OperateType", OperateType);
  r.Field("NeedValue", NeedValue);
  r.Field("UpperValue", UpperValue);
}

// Fills the cache on first use and again after the store's generation has moved on. Const because
// only the cached state changes; keys never written read as progress 0, unclaimed and an empty
// parameter.
void MissionConfig::Load() const {
  if (loaded_ && generation_ == engine::StoreGeneration()) return;
  generation_ = engine::StoreGeneration();
  const engine::KeyValueStore& store = engine::Store();
  state_.cur = store.GetInt(valueKey, 0);
  state_.isGet = store.GetInt(isGetKey, 0) == 1;
  state_.param = store.GetString(paramKey, "");
  loaded_ = true;
}

int MissionConfig::CurValue() const {
  Load();
  return state_.cur;
}

bool MissionConfig::IsGet() const {
  Load();
  return state_.isGet;
}

const std::string& MissionConfig::CurParam() const {
  Load();
  return state_.param;
}

bool MissionConfig::SetCurValue(int value) const {
  Load();
  // The store is written before the cache, so after a failure the cache still agrees with what is
  // stored. The two setters below keep the same order.
  if (!engine::Store().SetInt(valueKey, value)) {
    engine::log::Error("mission {}: its progress {} could not be stored; it stays at {}", missionID, value, state_.cur);
    return false;
  }
  state_.cur = value;
  return true;
}

bool MissionConfig::SetIsGet(bool value) const {
  Load();
  if (!engine::Store().SetInt(isGetKey, value ? 1 : 0)) {
    engine::log::Error("mission {}: its claimed mark could not be stored", missionID);
    return false;
  }
  state_.isGet = value;
  return true;
}

bool MissionConfig::SetCurParam(std::string_view value) const {
  Load();
  if (!engine::Store().SetString(paramKey, value)) {
    engine::log::Error("mission {}: its parameter memory could not be stored", missionID);
    return false;
  }
  state_.param = std::string(value);
  return true;
}

// Tells whether a report's parameter lets it count, and notes the parameter in the cache where the
// kind needs it. Nothing is stored here: Apply writes the changed text, or forgets it when the
// write fails.
bool MissionConfig::CheckParam(int param) const {
  Load();
  // A mission at its target takes no more reports, which also stops its parameter text from
  // growing.
  if (state_.cur >= Value) return false;
  if (MissionName == MissionKind::UseDifferentCharacters) {
    // The text holds the parameters counted so far, each after a '#'. With "#3#7" the piece before
    // the first '#' is empty and fails to parse, then 3 and 7 are compared: a report of 7 is
    // refused, while 5 makes it "#3#7#5".
    std::string_view rest = state_.param;
    while (true) {
      const size_t cut = rest.find('#');
      int seen = 0;
      if (ParseWhole(rest.substr(0, cut), seen) && seen == param) return false;
      if (cut == std::string_view::npos) break;
      rest.remove_prefix(cut + 1);
    }
    state_.param += '#';
    state_.param += std::to_string(param);
    return true;
  }
  if (MissionName == MissionKind::DailyLogin) {
    // The login's date stamp: only a later day than the last counted one counts.
    int last = 0;
    // An empty text means no login has been counted yet, and a failed parse may have left a
    // partial number, so both start again from 0.
    if (!ParseWhole(state_.param, last)) last = 0;
    if (!MetaClock::IsNewDay(last, param)) return false;
    state_.param = std::to_string(param);
    return true;
  }
  return true;
}

// Only queues the cleared values; they take effect when the caller's transaction goes through. Do
// not read this mission between the two, or the cache could fill with the old progress again.
void MissionConfig::ResetProgress(engine::KeyValueStore::Batch& batch) const {
  batch.SetInt(valueKey, 0);
  batch.SetInt(isGetKey, 0);
  batch.SetString(paramKey, "");
  // Read again after the transaction: whether it was stored or not, the store tells.
  Forget();
}

// --- the asset ---

engine::Result<MissionData_SO> MissionData_SO::LoadFromAsset(const nlohmann::json& json) {
  // Fails as a whole only when the root is no object or there is no usable list of new-player
  // days. Other faults are logged and cost just the row, day or box they are in.
  const std::string file = Path() + ".json";
  if (!json.is_object()) return engine::Result<MissionData_SO>::Fail(file + ": expected a JSON object");
  MissionData_SO out;
  std::set<int> ids;
  const auto field = [&json](const char* name) -> const nlohmann::json& {
    // The lambda returns a reference, so an absent field needs a null value that outlives the
    // call.
    static const nlohmann::json none;
    const auto it = json.find(name);
    return it == json.end() ? none : *it;
  };

  const nlohmann::json& days = field("NewPlayerMissionConfig");
  if (!days.is_array()) return engine::Result<MissionData_SO>::Fail(file + ": NewPlayerMissionConfig is not a list of days");
  for (size_t d = 0; d < days.size(); ++d) {
    const std::string where = file + ": NewPlayerMissionConfig" + IndexText(d);
    if (!days[d].is_object()) {
      engine::log::Error("{}: not a day object; it is kept empty", where);
      // The empty entry holds the day's place: a day's index decides when it unlocks, so skipping
      // the entry would open the later days one day early.
      out.NewPlayerMissionConfig.emplace_back();
      continue;
    }
    const auto it = days[d].find("missions");
    out.NewPlayerMissionConfig.push_back(
        {ReadMissions(it == days[d].end() ? nlohmann::json() : *it, where + ".missions", ids)});
  }
  if (out.NewPlayerMissionConfig.empty()) return engine::Result<MissionData_SO>::Fail(file + ": no new-player day");

  out.DailyMissionConfig = ReadMissions(field("DailyMissionConfig"), file + ": DailyMissionConfig", ids);

  // The score boxes: each a list of reward records.
  const nlohmann::json& boxes = field("NewPlayerMissionDatas");
  if (boxes.is_array()) {
    for (size_t b = 0; b < boxes.size(); ++b) {
      RewardItemData box;
      const std::string where = file + ": NewPlayerMissionDatas" + IndexText(b);
      if (boxes[b].is_object()) {
        DataReader r(where, boxes[b]);
        r.ObjectList("Datas", [&box](DataReader& entry, size_t) {
          ItemData item;
          item.Read(entry);
          box.Datas.push_back(item);
        });
        if (!r.failed()) r.CheckUnknownKeys();
        LogDataWarnings(r);
        if (r.failed()) {
          engine::log::Error("{}: the box's rewards are left out: {}", where, r.error());
          // Rewards read before the failing one are dropped as well, so a box never pays part of a
          // broken list.
          box.Datas.clear();
        }
      } else {
        engine::log::Error("{}: not a box object; the box has no rewards", where);
      }
      // An amount of zero or less is removed on its own; the box keeps its other rewards.
      std::erase_if(box.Datas, [&where](const ItemData& item) {
        if (item.Value > 0) return false;
        engine::log::Error("{}: a reward of {} is refused", where, item.Value);
        return true;
      });
      // The box is added even when it has no rewards, because its index also selects its entry in
      // kBoxScores and its opened mark.
      out.NewPlayerMissionDatas.push_back(std::move(box));
    }
  }
  // A differing count is only a warning, since the code that opens boxes checks the index against
  // both lists.
  if (out.NewPlayerMissionDatas.size() != kBoxScores.size())
    engine::log::Warn("{}: {} score boxes have rewards; the menu shows {}", file, out.NewPlayerMissionDatas.size(),
                      kBoxScores.size());

  const nlohmann::json& kinds = field("missionDatas");
  if (kinds.is_array()) {
    for (size_t k = 0; k < kinds.size(); ++k) {
      const std::string where = file + ": missionDatas" + IndexText(k);
      if (!kinds[k].is_object()) {
        engine::log::Error("{}: not a description object; left out", where);
        continue;
      }
      DataReader r(where, kinds[k]);
      MissionData data;
      ReadMissionKind(r, data.MissionName);
      r.Field("description", data.description);
      if (!r.failed()) r.CheckUnknownKeys();
      LogDataWarnings(r);
      if (r.failed()) engine::log::Error("{}: the description is left out: {}", where, r.error());
      else out.missionDatas.push_back(std::move(data));
    }
  }
  // Keys that begin with "//" serve as notes in the JSON and pass without a warning.
  for (const auto& [key, value] : json.items())
    if (!key.starts_with("//") && key != "NewPlayerMissionConfig" && key != "NewPlayerMissionDatas" &&
        key != "DailyMissionConfig" && key != "missionDatas")
      engine::log::Warn("{}: unknown field {} ignored", file, key);
  return engine::Result<MissionData_SO>::Ok(std::move(out));
}

// --- reports ---

bool MissionData_SO::CompareValue(int value, MissionCompare op, int need, int upper) {
  switch (op) {
    case MissionCompare::Equal: return value == need;
    case MissionCompare::Greater: return value > need;
    case MissionCompare::Less: return value < need;
    case MissionCompare::GreaterEqual: return value >= need;
    case MissionCompare::LessEqual: return value <= need;
    case MissionCompare::NotEqual: return value != need;
    // Both ends count: a range of 3..5 accepts 3, 4 and 5.
    case MissionCompare::Within: return need <= value && value <= upper;
  }
  return false;
}

// `add` is the amount of progress, `value` is what a mission's condition is compared with, and
// `param` is the identity or date that CheckParam looks at. Without a loaded asset the report is
// dropped, even while reports are being held.
void MissionData_SO::ReportMission(int kind, int add, int value, int param) {
  MissionData_SO* missions = Instance();
  if (!missions) return;
  const Report report{kind, add, value, param};
  if (holding_) {
    // A report like one already held adds to it; the kinds that remember each parameter they
    // counted are kept one by one.
    const bool summable = kind != static_cast<int>(MissionKind::UseDifferentCharacters) &&
                          kind != static_cast<int>(MissionKind::DailyLogin);
    for (Report& r : held_) {
      // Gains and losses stay apart because Apply stops at 0 after each report. From 0, a -2
      // followed by a +3 ends at 3 if the target allows it; merged into +1 it would end at 1.
      if (summable && r.kind == kind && r.value == value && r.param == param && (r.add >= 0) == (add >= 0)) {
        r.add += add;
        return;
      }
    }
    held_.push_back(report);
    return;
  }
  missions->Apply(std::span<const Report>(&report, 1));
}

// While holding, reports gather in memory instead of each causing a store write. Releasing lowers
// the flag first and then writes what was gathered; if that fails, the reports stay for a later
// WriteHeld.
void MissionData_SO::HoldReports(bool hold) {
  if (hold) {
    if (held_.capacity() == 0) held_.reserve(16);
    holding_ = true;
    return;
  }
  holding_ = false;
  WriteHeld();
}

bool MissionData_SO::WriteHeld() {
  if (held_.empty()) return true;
  MissionData_SO* missions = Instance();
  if (!missions) return false;
  // The list is emptied only after a successful write. A failed Apply has put the caches back to
  // the stored state, so trying the same reports again does not count them twice.
  if (!missions->Apply(held_)) {
    engine::log::Error("missions: {} reports of the fight are kept for the next write", held_.size());
    return false;
  }
  held_.clear();
  return true;
}

// Compares the local player's current stats with the missions' conditions; each match adds 1.
// These reports go straight to Apply, even while others are held, and do nothing when there is no
// run data.
void MissionData_SO::ReportStatMissions() {
  MissionData_SO* missions = Instance();
  const PlayerRunData* mine = PlayerRunData::Mine();
  if (!missions || !mine) return;
  const StatDictionary& stats = mine->Stats;
  const auto* structures = GameUtils::GetTableValue<EffectList<StructureEffect>>(stats, RunStats::Structures);
  const Report reports[] = {
      {static_cast<int>(MissionKind::ReachDodge), 1, GameUtils::GetValue(stats, RunStats::Dodge), 0},
      {static_cast<int>(MissionKind::ReachCritChance), 1, GameUtils::GetValue(stats, RunStats::CritChance), 0},
      {static_cast<int>(MissionKind::ReachMaxHp), 1, GameUtils::GetValue(stats, RunStats::MaxHp), 0},
      {static_cast<int>(MissionKind::ReachElementalDamage), 1, GameUtils::GetValue(stats, RunStats::ElementalDamage), 0},
      {static_cast<int>(MissionKind::ReachHpRegeneration), 1, GameUtils::GetValue(stats, RunStats::HpRegeneration), 0},
      {static_cast<int>(MissionKind::OwnStructures), 1, structures ? static_cast<int>(structures->size()) : 0, 0},
  };
  missions->Apply(reports);
}

// Touches the daily list only; new-player progress is kept. The caller owns the batch and commits
// it.
void MissionData_SO::ResetDailyMissions(engine::KeyValueStore::Batch& batch) {
  MissionData_SO* missions = Instance();
  if (!missions) return;
  for (const MissionConfig& m : missions->DailyMissionConfig) m.ResetProgress(batch);
}

// Changes the cached state only and lists the mission in changed_; Apply must follow up by storing
// or forgetting it.
void MissionData_SO::ApplyTo(const MissionConfig& m, const Report& r, bool& changed) {
  if (static_cast<int>(m.MissionName) != r.kind) return;
  // Load runs before the copy, so the snapshot is taken from current state and not from a cache of
  // an earlier store generation.
  const MissionConfig::State before = (m.Load(), m.state_);
  const bool passed = m.CheckParam(r.param) && CompareValue(r.value, m.OperateType, m.NeedValue, m.UpperValue) &&
                      !m.state_.isGet;
  if (passed) {
    // The sum is made in 64 bits so that a large amount cannot overflow before the clamp. With a
    // target of 5, progress 4 plus 3 becomes 5, and 1 minus 3 becomes 0.
    const int64_t sum = int64_t{m.state_.cur} + r.add;
    m.state_.cur = static_cast<int>(std::clamp<int64_t>(sum, 0, m.Value));
  }
  // The parameter text is compared too, since it can change while the progress number stays the
  // same.
  if (m.state_.cur == before.cur && m.state_.param == before.param) return;
  changed = true;
  // The flag keeps a mission in changed_ once, however many reports of the batch move it.
  if (m.changed_) return;
  m.changed_ = true;
  changed_.push_back(&m);
}

bool MissionData_SO::Apply(std::span<const Report> reports) {
  bool newPlayerChanged = false, dailyChanged = false;
  // Missions of days still locked do not see the reports, and nothing is kept for them to catch up
  // on later.
  const int unlocked = UnlockedDays();
  for (const Report& r : reports) {
    for (int d = 0; d < unlocked; ++d)
      for (const MissionConfig& m : NewPlayerMissionConfig[static_cast<size_t>(d)].missions) ApplyTo(m, r, newPlayerChanged);
    for (const MissionConfig& m : DailyMissionConfig) ApplyTo(m, r, dailyChanged);
  }
  // Reports that moved nothing count as success, with no store write and no event.
  if (changed_.empty()) return true;
  // All changed missions are written together, so a batch of reports is either counted in full or
  // not at all.
  const bool stored = engine::Store().Atomically([this](engine::KeyValueStore::Batch& batch) {
    for (const MissionConfig* m : changed_) {
      batch.SetInt(m->valueKey, m->state_.cur);
      batch.SetString(m->paramKey, m->state_.param);
    }
  });
  for (const MissionConfig* m : changed_) {
    m->changed_ = false;
    // Not stored: the cache goes back to what the store holds.
    if (!stored) m->Forget();
  }
  changed_.clear();
  if (!stored) {
    engine::log::Error("missions: the progress of a report (kind {}) could not be stored; it is not counted",
                       reports.empty() ? 0 : reports.front().kind);
    return false;
  }
  // Sent after the write, so listeners read stored progress. One event goes out per batch: the
  // daily one if any daily mission moved, even when new-player missions moved with it.
  Broadcast(dailyChanged ? MetaEventType::UpgradeDailyTask : MetaEventType::UpgradeMissionProgress);
  return true;
}

// --- reads ---

const MissionData* MissionData_SO::GetMissionData(MissionKind kind) const {
  for (const MissionData& d : missionDatas)
    if (d.MissionName == kind) return &d;
  return nullptr;
}

int MissionData_SO::UnlockedDays() const {
  // A time of 0 is never treated as cached, so a registration made after the first call is noticed
  // by the next one.
  if (registerTime_ == 0 || registerGeneration_ != engine::StoreGeneration()) {
    registerTime_ = SaveManager::RegisterTime.Get();
    registerGeneration_ = engine::StoreGeneration();
  }
  const int64_t now = MetaClock::Now();
  // Not registered yet, or a clock set before the registration: the first day only.
  const int days = registerTime_ == 0 || now < registerTime_ ? 0 : GameUtils::GetDaysBetween(now, registerTime_);
  // The registration day itself opens the first entry, hence the + 1: with seven days configured,
  // a difference of 3 opens four and a difference of 10 opens all seven.
  return static_cast<int>(std::min<int64_t>(static_cast<int64_t>(NewPlayerMissionConfig.size()), int64_t{days} + 1));
}

// Matches by address, not by id, so the argument must be a reference into this asset's own lists;
// a copy gives -1. IsDaily works the same way.
int MissionData_SO::DayOf(const MissionConfig& mission) const {
  for (size_t d = 0; d < NewPlayerMissionConfig.size(); ++d)
    for (const MissionConfig& m : NewPlayerMissionConfig[d].missions)
      if (&m == &mission) return static_cast<int>(d);
  return -1;
}

bool MissionData_SO::IsDaily(const MissionConfig& mission) const {
  return std::any_of(DailyMissionConfig.begin(), DailyMissionConfig.end(),
                     [&mission](const MissionConfig& m) { return &m == &mission; });
}

// Ids are unique across both lists after loading, so the order of the search does not matter. The
// pointer refers to an entry owned by this asset.
const MissionConfig* MissionData_SO::Find(int missionId) const {
  for (const NewMissionConfig& day : NewPlayerMissionConfig)
    for (const MissionConfig& m : day.missions)
      if (m.missionID == missionId) return &m;
  for (const MissionConfig& m : DailyMissionConfig)
    if (m.missionID == missionId) return &m;
  return nullptr;
}

bool MissionData_SO::HasClaimableDaily() const {
  return std::any_of(DailyMissionConfig.begin(), DailyMissionConfig.end(),
                     [](const MissionConfig& m) { return m.Claimable(); });
}

// Looks at missions of open days first, then at score boxes that are reached and not yet opened. A
// finished mission of a locked day does not count, matching what ClaimNewPlayer accepts.
bool MissionData_SO::HasClaimableNewPlayer() const {
  const int unlocked = UnlockedDays();
  for (int d = 0; d < unlocked; ++d)
    for (const MissionConfig& m : NewPlayerMissionConfig[static_cast<size_t>(d)].missions)
      if (m.Claimable()) return true;
  const int score = SaveManager::NewTaskScore.Get();
  for (int box = 0; box < static_cast<int>(kBoxScores.size()) && box < static_cast<int>(NewPlayerMissionDatas.size()); ++box)
    if (BoxReached(box, score) && !SaveManager::GetNewTaskBoxState(box)) return true;
  return false;
}

void MissionData_SO::ForgetCachedState() const {
  // Zero makes the next UnlockedDays read the registration time again.
  registerTime_ = 0;
  for (const NewMissionConfig& day : NewPlayerMissionConfig)
    for (const MissionConfig& m : day.missions) m.Forget();
  for (const MissionConfig& m : DailyMissionConfig) m.Forget();
}

// --- grants ---

namespace {

// The mission's diamonds into the profile and its claimed mark (with the new-player score when
// `score` is given), in one transaction; false (logged, nothing granted or marked) when it could not
// be written.
bool GrantClaim(const MissionConfig& m, const int* score) {
  const bool stored = GrantTransaction::Run([&](engine::KeyValueStore::Batch& batch) {
    // A mission without diamonds grants nothing but still gets its claimed mark and score.
    if (m.Diamond > 0) {
      const RewardEntry diamonds{RewardKind::Diamond, 0, m.Diamond, {}, 1};
      reward::GrantRewards(std::span<const RewardEntry>(&diamonds, 1));
    }
    batch.SetInt(m.isGetKey, 1);
    if (score) batch.SetInt(SaveManager::NewTaskScore.key, *score);
  });
  if (!stored) {
    engine::log::Error("mission {}: the claim could not be saved; nothing is granted and the task stays open", m.missionID);
    return false;
  }
  // The batch wrote past the cache, so the cached mark is set by hand, and only once the write has
  // succeeded. Otherwise the mission would still look claimable.
  m.state_.isGet = true;
  return true;
}

// Claimed here means that nothing stands against the claim. A target of 0 passes at once, since
// progress 0 is not below it.
MissionData_SO::Claim Refusal(const MissionConfig& m) {
  if (m.IsGet()) return MissionData_SO::Claim::AlreadyTaken;
  if (m.CurValue() < m.Value) return MissionData_SO::Claim::NotComplete;
  return MissionData_SO::Claim::Claimed;
}

}  // namespace

MissionData_SO::Claim MissionData_SO::ClaimDaily(const MissionConfig& mission) {
  if (!IsDaily(mission)) {
    engine::log::Error("mission {} is not a daily mission; nothing is claimed", mission.missionID);
    return Claim::NotAMission;
  }
  if (const Claim refused = Refusal(mission); refused != Claim::Claimed) {
    engine::log::Info("daily mission {} cannot be claimed now ({})", mission.missionID,
                      refused == Claim::AlreadyTaken ? "already claimed" : "not complete");
    return refused;
  }
  if (!GrantClaim(mission, nullptr)) return Claim::NotSaved;
  // Reported after the grant, so a claim that could not be saved is not counted. The report may in
  // turn advance other missions.
  ReportMission(static_cast<int>(MissionKind::FinishAllDailyTasks), 1, 0, 0);
  return Claim::Claimed;
}

MissionData_SO::Claim MissionData_SO::ClaimNewPlayer(const MissionConfig& mission) {
  const int day = DayOf(mission);
  if (day < 0 || day >= UnlockedDays()) {
    engine::log::Error("mission {} is not a new-player mission of an open day; nothing is claimed", mission.missionID);
    return Claim::NotAMission;
  }
  if (const Claim refused = Refusal(mission); refused != Claim::Claimed) {
    engine::log::Info("new-player mission {} cannot be claimed now ({})", mission.missionID,
                      refused == Claim::AlreadyTaken ? "already claimed" : "not complete");
    return refused;
  }
  // The diamonds, the mark and the score together: a claim never pays twice nor loses its score.
  const int score = SaveManager::NewTaskScore.Get() + mission.Exp;
  if (!GrantClaim(mission, &score)) return Claim::NotSaved;
  // The day index travels as the report's value, so a mission's condition can ask for a certain
  // day; the first day is 0.
  ReportMission(static_cast<int>(MissionKind::FinishDayTasks), 1, day, 0);
  return Claim::Claimed;
}

bool MissionData_SO::BoxReached(int box, int score) {
  // A score equal to the threshold is enough; an index outside the table is never reached.
  return box >= 0 && box < static_cast<int>(kBoxScores.size()) && score >= kBoxScores[static_cast<size_t>(box)];
}

MissionData_SO::Box MissionData_SO::OpenScoreBox(int box, std::vector<GoodsEntry>& granted) {
  // Emptied before any check, so a refused call leaves no rewards from an earlier one in the
  // caller's list.
  granted.clear();
  if (box < 0 || box >= static_cast<int>(kBoxScores.size()) || static_cast<size_t>(box) >= NewPlayerMissionDatas.size()) {
    engine::log::Error("score box {} has no rewards; nothing is opened", box);
    return Box::NoSuchBox;
  }
  if (SaveManager::GetNewTaskBoxState(box)) return Box::AlreadyOpened;
  if (!BoxReached(box, SaveManager::NewTaskScore.Get())) return Box::NotReached;
  // The rewards and the box's opened mark in one transaction.
  const bool stored = GrantTransaction::Run([&](engine::KeyValueStore::Batch& batch) {
    granted = NewPlayerMissionDatas[static_cast<size_t>(box)].GrantAll();
    GrantTransaction::SetNewTaskBoxState(batch, box);
  });
  if (!stored) {
    // The list was filled inside the transaction before the write failed, so it is emptied again;
    // otherwise the caller would show rewards the player did not get.
    granted.clear();
    engine::log::Error("score box {}: its rewards could not be saved; nothing is granted and the box stays closed", box);
    return Box::NotSaved;
  }
  return Box::Opened;
}
