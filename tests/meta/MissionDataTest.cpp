// The missions: progress by kind (comparisons, clamping, parameter memory, the days open since
// registration), the write-through cache (one transaction and at most one event per report,
// nothing written or read when nothing matches; a fight's reports held and written together, kept
// over a refused write), the table's checks at load, the claims and score
// boxes (tested again when called, the grant saved before the mark, a killed game finding
// everything once), and the score bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "combat/units/RunStatCatalog.h"
#include "data/SaveManager.h"
#include "engine/core/Log.h"
#include "engine/services/MemoryStore.h"
#include "framework/EventCenter.h"
#include "framework/GameUtils.h"
#include "framework/MetaClock.h"
#include "meta/MenuNewPlayerTask.h"
#include "meta/MissionData_SO.h"
#include "meta/UIMissionItem.h"
#include "tests/data/SaveTestSupport.h"
#include "tests/meta/MissionFixture.h"

namespace {

using Kind = MissionKind;
using json = nlohmann::json;
using missiontest::Mission;
using missiontest::MissionTest;
using missiontest::Table;

// --- comparisons ---

struct CompareCase {
  int value;
  MissionCompare op;
  // upper is the inclusive end of a Within range. The rows for the one-sided operators leave it at
  // 0, which must not change their result.
  int need, upper;
  bool passes;
};

TEST(MissionCompareTest, EachComparisonAndTheRangeUpToItsUpperBound) {
  using C = MissionCompare;
  // Each operator gets at least one passing and one failing row right at its boundary, so a slip
  // between "greater" and "greater or equal" shows up. The last row casts 99, outside the
  // operators tested here, with value, need and upper all equal to 3: an operator that is not
  // known must fail even then.
  const CompareCase cases[] = {
      {3, C::Equal, 3, 0, true},        {2, C::Equal, 3, 0, false},       {4, C::Greater, 3, 0, true},
      {3, C::Greater, 3, 0, false},     {2, C::Less, 3, 0, true},         {3, C::Less, 3, 0, false},
      {3, C::GreaterEqual, 3, 0, true}, {2, C::GreaterEqual, 3, 0, false}, {3, C::LessEqual, 3, 0, true},
      {4, C::LessEqual, 3, 0, false},   {2, C::NotEqual, 3, 0, true},     {3, C::NotEqual, 3, 0, false},
      {1, C::Within, 1, 3, true},       {3, C::Within, 1, 3, true},       {4, C::Within, 1, 3, false},
      {0, C::Within, 1, 3, false},      {0, C::Within, -2, 0, true},      {3, static_cast<C>(99), 3, 3, false},
  };
  for (const CompareCase& c : cases)
    EXPECT_EQ(MissionData_SO::CompareValue(c.value, c.op, c.need, c.upper), c.passes)
        << c.value << " op " << static_cast<int>(c.op) << " need " << c.need << " upper " << c.upper;
}

// --- progress by kind ---

struct ProgressCase {
  // Used as the test's name suffix by the generator lambda, so it must be unique in the suite and
  // hold only letters, digits and underscores.
  const char* what;
  json mission;
  // Raw reports in the order kind, add, value, param. They are applied one after another, so their
  // order matters for the kinds that remember a parameter.
  std::vector<MissionData_SO::Report> reports;
  int progress;
  // The text the mission remembers between reports: empty for plain counters, a list such as
  // "#3#7" for characters, or the last counted day for logins.
  std::string param;
};

class ProgressByKind : public MissionTest, public ::testing::WithParamInterface<ProgressCase> {};

// Runs the reports against a table whose daily set is just the mission under test, then checks
// count and remembered parameter twice: from the live object and from what a restart reads back.
TEST_P(ProgressByKind, ReportsCountAsTheMissionSays) {
  const ProgressCase& c = GetParam();
  json table = Table();
  table["DailyMissionConfig"] = json::array({c.mission});
  Use(table);
  for (const MissionData_SO::Report& r : c.reports) MissionData_SO::ReportMission(r.kind, r.add, r.value, r.param);
  const MissionConfig& m = Missions().DailyMissionConfig.at(0);
  EXPECT_EQ(m.CurValue(), c.progress);
  EXPECT_EQ(m.CurParam(), c.param);
  // The same table must be passed again. Restart's default is the standard table, whose first
  // daily mission is a different one.
  Restart(table);
  // Fetched anew because Restart installs a new asset object; m refers into the one it replaced.
  const MissionConfig& stored = Missions().DailyMissionConfig.at(0);
  EXPECT_EQ(stored.CurValue(), c.progress) << "after a restart";
  EXPECT_EQ(stored.CurParam(), c.param) << "after a restart";
}

// Worth tracing: 8 + 5 kills against a target of 10 store 10, not 13. Character 3 after 13 counts,
// so "#13" must not be mistaken for a match of 3. Logins compare whole dates: 20261114 and
// 20261214 share a day number yet count as two, while 20261213 after 20261214 counts nothing and
// leaves the later date remembered. A mission already at its target keeps "#3" and does not append
// "#7".
INSTANTIATE_TEST_SUITE_P(
    Kinds, ProgressByKind,
    ::testing::Values(
        ProgressCase{"kills_count_one_each", Mission("击杀怪物", 500, 10), {{114, 1, 0, 0}, {114, 1, 0, 0}, {114, 1, 0, 0}}, 3, ""},
        ProgressCase{"another_kind_counts_nothing", Mission("击杀怪物", 500, 10), {{113, 1, 0, 0}, {1003, 1, 0, 0}}, 0, ""},
        ProgressCase{"an_overshoot_stops_at_the_target", Mission("击杀怪物", 500, 10), {{114, 8, 0, 0}, {114, 5, 0, 0}}, 10, ""},
        ProgressCase{"range_at_its_lower_bound", Mission("通关章节", 500, 5, "区间内", 1, 3), {{101, 1, 1, 0}}, 1, ""},
        ProgressCase{"range_at_its_upper_bound", Mission("通关章节", 500, 5, "区间内", 1, 3), {{101, 1, 3, 0}}, 1, ""},
        ProgressCase{"range_past_its_upper_bound", Mission("通关章节", 500, 5, "区间内", 1, 3), {{101, 1, 4, 0}}, 0, ""},
        ProgressCase{"range_below_its_lower_bound", Mission("通关章节", 500, 5, "区间内", 1, 3), {{101, 1, 0, 0}}, 0, ""},
        ProgressCase{"chapter_of_one_level", Mission("通关章节", 500, 1, "等于", 2), {{101, 1, 1, 0}, {101, 1, 2, 0}}, 1, ""},
        ProgressCase{"threshold_below", Mission("达到最大生命值", 500, 1, "大于等于", 20), {{110, 1, 19, 0}}, 0, ""},
        ProgressCase{"threshold_reached", Mission("达到最大生命值", 500, 1, "大于等于", 20), {{110, 1, 20, 0}, {110, 1, 30, 0}}, 1, ""},
        ProgressCase{"characters_count_once_each", Mission("使用不同角色", 500, 5),
                     {{1002, 1, 0, 3}, {1002, 1, 0, 3}, {1002, 1, 0, 7}}, 2, "#3#7"},
        ProgressCase{"a_character_number_inside_another_is_new", Mission("使用不同角色", 500, 5),
                     {{1002, 1, 0, 13}, {1002, 1, 0, 3}}, 2, "#13#3"},
        ProgressCase{"a_login_counts_once_a_day", Mission("每日登录", 500, 5),
                     {{1001, 1, 0, 20261214}, {1001, 1, 0, 20261214}}, 1, "20261214"},
        ProgressCase{"logins_on_two_days", Mission("每日登录", 500, 5),
                     {{1001, 1, 0, 20261214}, {1001, 1, 0, 20261215}}, 2, "20261215"},
        ProgressCase{"a_login_a_month_later_on_the_same_day_number", Mission("每日登录", 500, 5),
                     {{1001, 1, 0, 20261114}, {1001, 1, 0, 20261214}}, 2, "20261214"},
        ProgressCase{"a_clock_moved_back_counts_no_login", Mission("每日登录", 500, 5),
                     {{1001, 1, 0, 20261214}, {1001, 1, 0, 20261213}}, 1, "20261214"},
        ProgressCase{"a_complete_mission_records_no_parameter", Mission("使用不同角色", 500, 1),
                     {{1002, 1, 0, 3}, {1002, 1, 0, 7}}, 1, "#3"}),
    [](const auto& info) { return std::string(info.param.what); });

// Mission 101 needs 3 kills and stops at 2 here, so it is the claimed mark that blocks the third
// kill and not the clamp at the target.
TEST_F(MissionTest, AClaimedMissionTakesNoMoreReports) {
  Report(Kind::KillMonsters, 2);
  ASSERT_TRUE(M(101).SetIsGet(true));
  Report(Kind::KillMonsters, 1);
  EXPECT_EQ(M(101).CurValue(), 2);
}

TEST_F(MissionTest, ReportsReachTheNewPlayerDaysOpenSinceRegistration) {
  struct Case {
    int daysLater;
    // The table has one kill mission per new-player day (ids 1, 11 and 21), so the length of this
    // list is also the expected number of open days.
    std::vector<int> reached;  // the new-player kill missions that count
  };
  // Kept apart because now is moved in each case, while the registration time saved by the fixture
  // stays put.
  const int64_t registered = now;
  // Nine days later still opens three days: the count stops at the number of days the table has.
  for (const Case& c : {Case{0, {1}}, Case{1, {1, 11}}, Case{2, {1, 11, 21}}, Case{9, {1, 11, 21}}}) {
    Use(Table());
    // Progress lives in the store and outlasts the new asset object, so each case has to set it
    // back to 0 or the counts of the case before would add up.
    for (int id : {1, 11, 21}) ASSERT_TRUE(M(id).SetCurValue(0));
    // The fixture registers at noon, so adding whole days of 86400 seconds lands on the intended
    // date even if the local clock shifts by an hour in between.
    now = registered + int64_t{86400} * c.daysLater;
    EXPECT_EQ(Missions().UnlockedDays(), static_cast<int>(c.reached.size())) << c.daysLater << " days later";
    Report(Kind::KillMonsters);
    for (int id : {1, 11, 21}) {
      const bool reached = std::find(c.reached.begin(), c.reached.end(), id) != c.reached.end();
      EXPECT_EQ(M(id).CurValue(), reached ? 1 : 0) << "mission " << id << ", " << c.daysLater << " days later";
    }
  }
  now = registered - 86400 * 3;
  Use(Table());
  EXPECT_EQ(Missions().UnlockedDays(), 1) << "a clock set before the registration opens the first day only";
}

// Each stat becomes one report whose value is compared with the mission's threshold. Critical
// chance 9 against 10 just misses, dodge 10 against 10 just passes, and maximum health 25 against
// 20 passes with room to spare.
TEST_F(MissionTest, TheStatReportReadsTheLocalPlayersRunStats) {
  json table = Table();
  table["DailyMissionConfig"] = json::array({Mission("达到闪避", 601, 1, "大于等于", 10), Mission("达到暴击", 602, 1, "大于等于", 10),
                                             Mission("达到最大生命值", 603, 1, "大于等于", 20),
                                             Mission("达到元素伤害", 604, 1, "大于等于", 5),
                                             Mission("达到生命再生", 605, 1, "大于等于", 5),
                                             Mission("获得建筑物", 606, 1, "大于等于", 1)});
  Use(table);
  ASSERT_NE(local, nullptr);
  local->Stats.SetInt(RunStats::Dodge, 10);
  local->Stats.SetInt(RunStats::CritChance, 9);
  local->Stats.SetInt(RunStats::MaxHp, 25);
  local->Stats.SetInt(RunStats::ElementalDamage, 0);
  local->Stats.SetInt(RunStats::HpRegeneration, 5);
  int events = 0;
  const char key = 0;
  // The lambda captures events by reference and the callback is tied to the address of key, both
  // locals, so the listeners have to be removed before the test returns.
  auto count = EventCallback<MetaEventArg>::Lambda(this, &key, [&events](const MetaEventArg&) { ++events; });
  EventCenter::AddListener<MetaEventArg>(MetaEventType::UpgradeDailyTask, count);
  // One counter serves both event types, so a change announced once per stat, or under both types,
  // would push it above 1.
  EventCenter::AddListener<MetaEventArg>(MetaEventType::UpgradeMissionProgress, count);
  MissionData_SO::ReportStatMissions();
  EventCenter::RemoveListener<MetaEventArg>(MetaEventType::UpgradeDailyTask, count);
  EventCenter::RemoveListener<MetaEventArg>(MetaEventType::UpgradeMissionProgress, count);
  EXPECT_EQ(M(601).CurValue(), 1);
  EXPECT_EQ(M(602).CurValue(), 0);
  EXPECT_EQ(M(603).CurValue(), 1);
  EXPECT_EQ(M(604).CurValue(), 0);
  EXPECT_EQ(M(605).CurValue(), 1);
  EXPECT_EQ(M(606).CurValue(), 0) << "no structures";
  EXPECT_EQ(events, 1) << "the six stat reports are one change";
}

// --- the write-through cache ---

// A memory store that counts what reaches it.
class CountingStore final : public engine::KeyValueStore {
 public:
  engine::MemoryStore inner;
  // Mutable because the getters are const and still have to count. Each getter uses the comma
  // operator: it bumps the counter first and then returns the inner store's answer.
  mutable int reads = 0;
  // writes counts only the direct setters. Writes made inside a transaction go to the inner
  // store's batch and show up as one in batches, which is how the tests tell the two paths apart.
  int writes = 0, batches = 0;
  // While set, each transaction is refused as a whole and direct writes still work.
  bool failBatches = false;
  bool HasKey(std::string_view key) const override { return ++reads, inner.HasKey(key); }
  void DeleteKey(std::string_view key) override { inner.DeleteKey(key); }
  void DeleteAll() override { inner.DeleteAll(); }
  int32_t GetInt(std::string_view key, int32_t fallback) const override { return ++reads, inner.GetInt(key, fallback); }
  float GetFloat(std::string_view key, float fallback) const override { return ++reads, inner.GetFloat(key, fallback); }
  std::string GetString(std::string_view key, std::string_view fallback) const override {
    return ++reads, inner.GetString(key, fallback);
  }
  engine::ReadStatus TryGetString(std::string_view key, std::string& out) const override {
    return ++reads, inner.TryGetString(key, out);
  }
  bool SetInt(std::string_view key, int32_t value) override { return ++writes, inner.SetInt(key, value); }
  bool SetFloat(std::string_view key, float value) override { return ++writes, inner.SetFloat(key, value); }
  bool SetString(std::string_view key, std::string_view value) override { return ++writes, inner.SetString(key, value); }
  bool Atomically(const std::function<void(Batch&)>& writes_) override {
    ++batches;
    // The short circuit means a refused transaction never runs its callback, so the inner store
    // stays untouched. The attempt has been counted already.
    return !failBatches && inner.Atomically(writes_);
  }
  void Save() override {}
};

// The missions over a counting store, with the progress events counted.
class CountingMissionTest : public MissionTest {
 protected:
  // The order matters. The base set-up comes first because it prepares the world and its own
  // store; the counting store then replaces that one. Being empty, it needs the registration time
  // again, and a new asset object drops whatever was cached from the old store. The listeners come
  // last.
  void SetUp() override {
    MissionTest::SetUp();
    auto owned = std::make_unique<CountingStore>();
    // A borrowed pointer: SetStore takes the ownership on the next line, so it is good only while
    // this store stays installed.
    store_ = owned.get();
    engine::SetStore(std::move(owned));
    ASSERT_TRUE(SaveManager::RegisterTime.Set(now));
    Use(Table());
    EventCenter::AddListener<MetaEventArg>(MetaEventType::UpgradeDailyTask, count_);
    EventCenter::AddListener<MetaEventArg>(MetaEventType::UpgradeMissionProgress, count_);
  }
  void TearDown() override {
    // Removed before the base tears down, since the callback captures this and must not outlive
    // the fixture.
    EventCenter::RemoveListener<MetaEventArg>(MetaEventType::UpgradeDailyTask, count_);
    EventCenter::RemoveListener<MetaEventArg>(MetaEventType::UpgradeMissionProgress, count_);
    MissionTest::TearDown();
  }
  CountingStore* store_ = nullptr;
  int events = 0;
  EventCallback<MetaEventArg> count_ =
      EventCallback<MetaEventArg>::Lambda(this, &kKey, [this](const MetaEventArg&) { ++events; });
  // Only its address is used, as the second half of the callback's identity beside this.
  static inline const char kKey = 0;
};

TEST_F(CountingMissionTest, AKillWritesOnceRaisesOneEventAndReadsNothingOnceCached) {
  CountingStore& store = *store_;

  Report(Kind::KillMonsters);  // the first report reads the state once
  // The counters start from zero here, with missions 1 and 101 both at one kill and their state
  // cached, so the next report shows the steady cost of a kill.
  store.reads = store.writes = store.batches = events = 0;
  Report(Kind::KillMonsters);
  EXPECT_EQ(store.batches, 1) << "the kill missions of both sets in one transaction";
  EXPECT_EQ(store.writes, 0) << "nothing written outside it";
  EXPECT_EQ(store.reads, 0) << "progress is read from the cache";
  EXPECT_EQ(events, 1);

  store.batches = events = 0;
  Report(static_cast<Kind>(555));
  Report(Kind::WaveWithOneHp);  // no mission of the table counts it
  EXPECT_EQ(store.batches + store.writes, 0) << "nothing written when no mission matched";
  EXPECT_EQ(events, 0);

  // A report the store refuses is not counted, and the cache says so.
  store.failBatches = true;
  // Outside a hold a refused report is dropped, not kept for later: mission 1 stays at 2, and the
  // next good kill makes it 3, not 4.
  Report(Kind::KillMonsters);
  EXPECT_EQ(M(1).CurValue(), 2);
  EXPECT_EQ(events, 0);
  store.failBatches = false;
  Report(Kind::KillMonsters);
  EXPECT_EQ(M(1).CurValue(), 3);
  EXPECT_EQ(store.inner.GetInt("MissionConfig1", 0), 3) << "written through";

  // Another store in use: the cache made from this one is not read.
  engine::SetStore(nullptr);
  // The cache held 3 for this mission, so 0 shows that it is tied to the store it was filled from.
  // The local store must not be used past this point, as its ownership went to SetStore.
  EXPECT_EQ(M(1).CurValue(), 0);
}

TEST_F(CountingMissionTest, AFightsReportsAreHeldAndWrittenTogetherWhenTheHoldEnds) {
  CountingStore& store = *store_;
  // A daily mission claimed before the fight: the fight's writes never undo its mark.
  Complete(101);
  // A real claim, so mission 101 enters the fight with its target of 3 reached and its mark saved.
  ASSERT_EQ(Missions().ClaimDaily(M(101)), MissionData_SO::Claim::Claimed);
  store.batches = store.writes = events = 0;

  MissionData_SO::HoldReports(true);
  for (int i = 0; i < 4; ++i) Report(Kind::KillMonsters);
  // The kinds that remember each parameter keep each report: the same character twice counts once.
  for (int character : {7, 7, 8}) Report(Kind::UseDifferentCharacters, 1, 0, character);
  EXPECT_EQ(store.batches + store.writes, 0) << "nothing written during the fight";
  EXPECT_EQ(events, 0);
  // Four kills collapse into one entry of 4, and the characters 7, 7 and 8 keep an entry each: 1 +
  // 3 = 4. Summing the characters would lose which ones were used.
  EXPECT_EQ(MissionData_SO::HeldReportCount(), 4u) << "the kills summed, the characters one by one";
  MissionData_SO::HoldReports(false);
  EXPECT_EQ(store.batches, 1) << "one transaction at the end of the hold";
  EXPECT_EQ(store.writes, 0);
  EXPECT_EQ(events, 1);
  EXPECT_EQ(MissionData_SO::HeldReportCount(), 0u);
  EXPECT_EQ(store.inner.GetInt("MissionConfig1", 0), 4);
  // Three character reports, two different characters: the duplicate is dropped when the held
  // reports are applied, not when they are queued.
  EXPECT_EQ(store.inner.GetInt("MissionConfig3", 0), 2);
  // The four kills of the fight also match this mission, but it is claimed and keeps its 3.
  EXPECT_EQ(M(101).CurValue(), M(101).Value);

  // The store cut short at the hold's end: what was written stays, the held kills wait for the
  // next write, and the claim keeps its mark.
  MissionData_SO::HoldReports(true);
  Report(Kind::KillMonsters);
  Report(Kind::KillMonsters);
  store.failBatches = true;
  MissionData_SO::HoldReports(false);
  EXPECT_EQ(store.inner.GetInt("MissionConfig1", 0), 4);
  EXPECT_EQ(store.inner.GetInt("MissionIsGet101", 0), 1);
  // The two kills are still queued as a single summed entry, while the cached progress below stays
  // at the 4 that was really written.
  EXPECT_EQ(MissionData_SO::HeldReportCount(), 1u);
  EXPECT_EQ(M(1).CurValue(), 4);
  store.failBatches = false;
  MissionData_SO::HoldReports(true);
  Report(Kind::KillMonsters);
  MissionData_SO::HoldReports(false);
  // 4 stored, plus 2 left over from the refused write, plus 1 from this hold gives 7. The target
  // of 10 is far enough away that the clamp cannot hide a double count.
  EXPECT_EQ(store.inner.GetInt("MissionConfig1", 0), 7) << "the kills of both holds, once each";
  EXPECT_EQ(MissionData_SO::HeldReportCount(), 0u);
  EXPECT_TRUE(M(101).IsGet());
}

// --- the table's checks ---

TEST_F(MissionTest, BadRowsAreLeftOutAndTheRestKept) {
  // Of the eight daily rows, only the first and the last are valid. Each row between them breaks a
  // single rule, so a check that stops working lets exactly its own id into the list compared
  // below.
  json table = Table();
  json bad = json::array({Mission("击杀怪物", 101, 9),
                          Mission("击杀怪物", 1, 9),                      // id 1 is a new-player mission's
                          Mission("不存在", 701, 1),                      // no such kind
                          Mission("击杀怪物", 702, 1, "差不多"),          // no such comparison
                          Mission("击杀怪物", 703, -1),                   // negative target
                          Mission("击杀怪物", 704, 1, "大于等于", 0, 0, 10, -5),  // negative reward
                          Mission("通关章节", 705, 1, "区间内", 3, 1),    // empty range
                          Mission("砍树", 706, 2)});
  table["DailyMissionConfig"] = bad;
  // Box 2 gets a worthless gold entry followed by a good diamond one: the bad entry is dropped
  // alone and its neighbour moves up to index 0.
  table["NewPlayerMissionDatas"][2]["Datas"] = json::array({{{"ItemCardType", "Golds"}, {"Value", 0}},
                                                           {{"ItemCardType", "Diamond"}, {"Value", 3}}});
  MissionData_SO& missions = Use(table);
  ASSERT_EQ(missions.NewPlayerMissionDatas.at(2).Datas.size(), 1u) << "a box reward of 0 is refused";
  EXPECT_EQ(missions.NewPlayerMissionDatas.at(2).Datas[0].Value, 3);
  std::vector<int> ids;
  for (const MissionConfig& m : missions.DailyMissionConfig) ids.push_back(m.missionID);
  EXPECT_EQ(ids, (std::vector<int>{101, 706})) << "the later row of a repeated id is skipped";
  // Id 1 appears in both sets. The new-player mission keeps it and the daily row is the one left
  // out.
  EXPECT_EQ(missions.NewPlayerMissionConfig.at(0).missions.at(0).MissionName, Kind::KillMonsters);

  // Unlike a bad row, which is skipped, these two make the whole load fail: a root that is no
  // object, and a table without a single new-player day.
  EXPECT_FALSE(MissionData_SO::LoadFromAsset(json::array())) << "not a table";
  EXPECT_FALSE(MissionData_SO::LoadFromAsset(json{{"NewPlayerMissionConfig", json::array()}})) << "no new-player day";
}

TEST(MissionAssetTest, TheShippedTableLoadsWithUniqueIdsAndDescribesEveryKindItUses) {
  engine::Assets::SetRoot(GAME_ASSETS_DIR);
  // With no instance set, the next call to Instance loads the table from the asset root chosen
  // above. Both globals are put back at the end so that later tests do not see the real table.
  MissionData_SO::SetInstance(nullptr);
  const MissionData_SO* missions = MissionData_SO::Instance();
  ASSERT_NE(missions, nullptr);
  EXPECT_GE(missions->NewPlayerMissionConfig.size(), 1u);
  EXPECT_EQ(missions->NewPlayerMissionDatas.size(), MissionData_SO::kBoxScores.size());
  std::set<int> ids;
  // Pointers into the loaded table's own vectors, valid until the instance is dropped at the end
  // of the test.
  std::vector<const MissionConfig*> all;
  for (const NewMissionConfig& day : missions->NewPlayerMissionConfig) {
    EXPECT_FALSE(day.missions.empty());
    for (const MissionConfig& m : day.missions) all.push_back(&m);
  }
  for (const MissionConfig& m : missions->DailyMissionConfig) all.push_back(&m);
  for (const MissionConfig* m : all) {
    // One set of ids for both kinds of mission, because progress and claim marks are stored under
    // keys made from the id alone ("MissionConfig1", "MissionIsGet101"). Two missions with one id
    // would share both.
    EXPECT_TRUE(ids.insert(m->missionID).second) << "id " << m->missionID;
    EXPECT_NE(missions->GetMissionData(m->MissionName), nullptr) << "kind " << static_cast<int>(m->MissionName);
    EXPECT_NE(m->MissionName, Kind::OpenChest) << "nothing reports kind 103: mission " << m->missionID << " could never end";
    EXPECT_GT(m->Value, 0) << "mission " << m->missionID;
  }
  for (const RewardItemData& box : missions->NewPlayerMissionDatas) EXPECT_FALSE(box.Datas.empty());
  MissionData_SO::SetInstance(nullptr);
  engine::Assets::SetRoot("");
}

// --- claims ---

struct ClaimCase {
  const char* what;
  int id;
  bool complete, taken;
  MissionData_SO::Claim result;
};

class MissionClaimTest : public MissionTest, public ::testing::WithParamInterface<ClaimCase> {};

// The expected totals are worked out from values taken before the claim, then checked on the live
// objects and once more after a restart, so a grant or mark that was only in memory would fail the
// second round.
TEST_P(MissionClaimTest, AClaimIsTestedAgainAndSavedBeforeItsMark) {
  const ClaimCase& c = GetParam();
  const bool daily = Missions().IsDaily(M(c.id));
  if (c.complete) Complete(c.id);
  if (c.taken) {
    ASSERT_TRUE(M(c.id).SetIsGet(true));
  }
  const int diamonds = Profile().DiamondNumber;
  const int score = SaveManager::NewTaskScore.Get();
  const MissionData_SO::Claim result = daily ? Missions().ClaimDaily(M(c.id)) : Missions().ClaimNewPlayer(M(c.id));
  EXPECT_EQ(result, c.result);
  const bool claimed = c.result == MissionData_SO::Claim::Claimed;
  // From the fixture's table: claiming daily mission 101 adds 7 diamonds, claiming new-player
  // mission 1 adds 5.
  const int diamondsAfter = diamonds + (claimed ? M(c.id).Diamond : 0);
  // Only new-player claims feed the box score, 40 for mission 1. A daily mission has an Exp value
  // too, but its claim must leave this score alone.
  const int scoreAfter = score + (claimed && !daily ? M(c.id).Exp : 0);
  const int finished = claimed ? 1 : 0;  // the "all daily" or "day's tasks" mission
  const int finishedId = daily ? 103 : 12;
  for (bool restarted : {false, true}) {
    if (restarted) Restart();
    EXPECT_EQ(Profile().DiamondNumber, diamondsAfter) << (restarted ? "after a restart" : "");
    EXPECT_EQ(SaveManager::NewTaskScore.Get(), scoreAfter) << (restarted ? "after a restart" : "");
    EXPECT_EQ(M(c.id).IsGet(), claimed || c.taken) << (restarted ? "after a restart" : "");
    if (daily) {
      EXPECT_EQ(M(finishedId).CurValue(), finished) << (restarted ? "after a restart" : "");
    }
  }
  // A second claim grants nothing more.
  const MissionData_SO::Claim again = daily ? Missions().ClaimDaily(M(c.id)) : Missions().ClaimNewPlayer(M(c.id));
  // Compared with "not claimed" rather than one fixed result, since the refusal differs by case:
  // an incomplete mission is still incomplete, a claimed one is already taken.
  EXPECT_NE(again, MissionData_SO::Claim::Claimed);
  EXPECT_EQ(Profile().DiamondNumber, diamondsAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Claims, MissionClaimTest,
    ::testing::Values(ClaimCase{"daily_not_complete", 101, false, false, MissionData_SO::Claim::NotComplete},
                      ClaimCase{"daily_already_taken", 101, true, true, MissionData_SO::Claim::AlreadyTaken},
                      ClaimCase{"daily_complete", 101, true, false, MissionData_SO::Claim::Claimed},
                      ClaimCase{"new_player_not_complete", 1, false, false, MissionData_SO::Claim::NotComplete},
                      ClaimCase{"new_player_already_taken", 1, true, true, MissionData_SO::Claim::AlreadyTaken},
                      ClaimCase{"new_player_complete", 1, true, false, MissionData_SO::Claim::Claimed}),
    [](const auto& info) { return std::string(info.param.what); });

// Mission 12 counts only reports whose value equals 1. Mission 11 sits on the second day, index 1,
// so its claim matches and brings mission 12 to its target of 1.
TEST_F(MissionTest, ANewPlayerClaimCountsTowardsItsDaysTasks) {
  now += 86400;  // day 2 open
  Complete(11);
  EXPECT_EQ(Missions().ClaimNewPlayer(M(11)), MissionData_SO::Claim::Claimed);
  EXPECT_EQ(M(12).CurValue(), 1) << "the claim of a day-2 mission reports day index 1";
}

// Complete writes the progress directly, without asking whether the day is open, so all three
// missions are finished and the refusal can only come from the closed day or the wrong set.
TEST_F(MissionTest, AClaimOfADayNotOpenYetOrOfTheWrongSetIsRefused) {
  Complete(11);  // day 2, not open on the day of registration
  EXPECT_EQ(Missions().ClaimNewPlayer(M(11)), MissionData_SO::Claim::NotAMission);
  Complete(101);
  EXPECT_EQ(Missions().ClaimNewPlayer(M(101)), MissionData_SO::Claim::NotAMission);
  Complete(1);
  EXPECT_EQ(Missions().ClaimDaily(M(1)), MissionData_SO::Claim::NotAMission);
  EXPECT_FALSE(M(11).IsGet());
  EXPECT_FALSE(M(1).IsGet());
}

TEST_F(MissionTest, AClaimWhoseDiamondsCannotBeSavedIsNotMarked) {
  Complete(101);
  // The profile cannot be written: a store that refuses every write from now on.
  auto refusing = std::make_unique<savetest::FaultyStore>();
  // Taken before the pointer is moved into SetStore. The object itself does not move, so the
  // reference stays good while that store is installed.
  savetest::FaultyStore& store = *refusing;
  // The new store starts without the progress made above, so the finished count is put in
  // directly; otherwise the claim would stop at "not complete" and never reach the save.
  store.inner.SetInt("MissionConfig101", M(101).Value);
  // Only the profile key is refused. The claim mark could still be written, so its absence below
  // shows that the mark waits for the grant to be saved.
  store.failWritesOf = {SaveManager::kProfileKey};
  engine::SetStore(std::move(refusing));
  // A new asset object, so that progress is read from the store just installed.
  Use(Table());
  EXPECT_EQ(Missions().ClaimDaily(M(101)), MissionData_SO::Claim::NotSaved);
  EXPECT_FALSE(M(101).IsGet());
  EXPECT_EQ(store.inner.GetInt("MissionIsGet101", 0), 0);
}

TEST_F(MissionTest, TheRedPointsAskForAClaimOrAReachedBox) {
  EXPECT_FALSE(Missions().HasClaimableDaily());
  EXPECT_FALSE(Missions().HasClaimableNewPlayer());
  Complete(101);
  EXPECT_TRUE(Missions().HasClaimableDaily());
  Complete(11);
  EXPECT_FALSE(Missions().HasClaimableNewPlayer()) << "day 2 is not open yet";
  now += 86400;
  EXPECT_TRUE(Missions().HasClaimableNewPlayer());
  ASSERT_EQ(Missions().ClaimNewPlayer(M(11)), MissionData_SO::Claim::Claimed);
  // Claiming mission 11 reported one finished task for day 2, which completes mission 12 and
  // leaves something to claim again.
  EXPECT_TRUE(Missions().HasClaimableNewPlayer()) << "the claim completed the day's-tasks mission";
  ASSERT_EQ(Missions().ClaimNewPlayer(M(12)), MissionData_SO::Claim::Claimed);
  // The two claims bring 40 points each, and 80 is short of the 100 that box 0 asks for, so
  // neither a mission nor a box is waiting.
  EXPECT_FALSE(Missions().HasClaimableNewPlayer());
  ASSERT_TRUE(SaveManager::NewTaskScore.Set(100));
  EXPECT_TRUE(Missions().HasClaimableNewPlayer()) << "box 0 reached";
  std::vector<GoodsEntry> granted;
  ASSERT_EQ(Missions().OpenScoreBox(0, granted), MissionData_SO::Box::Opened);
  EXPECT_FALSE(Missions().HasClaimableNewPlayer());
}

// --- score boxes and the score bar ---

TEST_F(MissionTest, AReachedBoxOpensOnceAndGrantsBeforeItIsMarked) {
  // 150 lies between box 0 at 100 and box 1 at 200, so one box can be opened and the next one
  // cannot.
  ASSERT_TRUE(SaveManager::NewTaskScore.Set(150));
  std::vector<GoodsEntry> granted;
  EXPECT_EQ(Missions().OpenScoreBox(1, granted), MissionData_SO::Box::NotReached);
  // A refused open must not list any goods for the caller to show.
  EXPECT_TRUE(granted.empty());
  const int golds = Profile().GoldsNumber;
  EXPECT_EQ(Missions().OpenScoreBox(0, granted), MissionData_SO::Box::Opened);
  ASSERT_EQ(granted.size(), 1u);
  // The fixture gives box i a reward of 10 * (i + 1), which is 10 for box 0.
  EXPECT_EQ(granted[0].Value, 10);
  Restart();
  EXPECT_EQ(Profile().GoldsNumber, golds + 10);
  EXPECT_TRUE(SaveManager::GetNewTaskBoxState(0));
  EXPECT_EQ(Missions().OpenScoreBox(0, granted), MissionData_SO::Box::AlreadyOpened);
  EXPECT_EQ(Profile().GoldsNumber, golds + 10) << "a second open grants nothing";
  // Valid boxes run from 0 to 7. The index just past the end and a negative one are answered with
  // a result and never reach the table.
  EXPECT_EQ(Missions().OpenScoreBox(8, granted), MissionData_SO::Box::NoSuchBox);
  EXPECT_EQ(Missions().OpenScoreBox(-1, granted), MissionData_SO::Box::NoSuchBox);
}

// The bar has eight equal parts, though the scores between boxes are not equal, and it fills
// linearly inside each part. 130 is 0.3 of the way from 100 to 200, so the bar shows (1 + 0.3) / 8
// = 0.1625. 1300 is halfway from 1200 to 1400, so it shows 7.5 / 8 = 0.9375. Past 1400 it stays at
// 1.
TEST(ScoreSliderTest, EachBoxSitsAtAnEighthAndThePastTheLastIsFull) {
  struct Case {
    int score;
    float slider;
    int reached;  // boxes whose score is reached
  };
  for (const Case& c : {Case{0, 0.f, 0}, Case{50, 0.0625f, 0}, Case{100, 0.125f, 1}, Case{130, 0.125f + 0.3f / 8, 1},
                        Case{150, 0.1875f, 1}, Case{1200, 7.f / 8, 7}, Case{1300, 7.f / 8 + 0.5f / 8, 7},
                        Case{1400, 1.f, 8}, Case{5000, 1.f, 8}}) {
    EXPECT_NEAR(MenuNewPlayerTask::ScoreSlider(c.score), c.slider, 1e-6f) << "score " << c.score;
    int reached = 0;
    // BoxReached adds 1 for each box whose score is met, equality included: a score of exactly 100
    // counts box 0. This ties the bar to the same thresholds that opening a box uses.
    for (int box = 0; box < MenuNewPlayerTask::kBoxes; ++box) reached += MissionData_SO::BoxReached(box, c.score);
    EXPECT_EQ(reached, c.reached) << "score " << c.score;
  }
}

// The bar is current over target, 3 of 10 giving 0.3. A target of 0 has nothing left to do and is
// shown as full.
TEST(MissionRowTest, ARowsBarIsItsProgressAndATargetOfZeroIsFull) {
  EXPECT_FLOAT_EQ(UIMissionItem::Progress(0, 10), 0.f);
  EXPECT_FLOAT_EQ(UIMissionItem::Progress(3, 10), 0.3f);
  EXPECT_FLOAT_EQ(UIMissionItem::Progress(10, 10), 1.f);
  EXPECT_FLOAT_EQ(UIMissionItem::Progress(0, 0), 1.f) << "no division by zero";
}

}  // namespace
