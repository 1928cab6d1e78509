#pragma once
// The missions on the reward pages' world (the shipped database, a store on disk that a restart
// opens again, the menu manager): a small mission table of three new-player days and a few daily
// missions, a clock the test moves, and the player registered on its first day.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <ctime>
#include <memory>

#include "data/SaveManager.h"
#include "framework/MetaClock.h"
#include "meta/MissionData_SO.h"
#include "tests/run/RewardPageFixture.h"

namespace missiontest {

using json = nlohmann::json;

// Noon, local time, on a day of December 2026.
inline int64_t Noon(int day) {
  std::tm t{};
  t.tm_year = 2026 - 1900;
  t.tm_mon = 11;
  t.tm_mday = day;
  t.tm_hour = 12;
  t.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&t));
}

inline json Mission(const char* kind, int id, int value, const char* op = "大于等于", int need = 0, int upper = 0, int exp = 40,
             int diamond = 5) {
  return json{{"MissionName", kind}, {"missionID", id}, {"Exp", exp},         {"Diamond", diamond},
              {"Value", value},      {"OperateType", op}, {"NeedValue", need}, {"UpperValue", upper}};
}

// Three new-player days and a few daily missions; eight boxes of gold (box 5: diamonds).
inline json Table() {
  json boxes = json::array();
  for (int i = 0; i < 8; ++i)
    boxes.push_back({{"Datas", json::array({{{"ItemCardType", i == 5 ? "Diamond" : "Golds"}, {"Value", 10 * (i + 1)}}})}});
  return json{
      {"NewPlayerMissionConfig",
       json::array({{{"missions", json::array({Mission("击杀怪物", 1, 10), Mission("每日登录", 2, 3),
                                               Mission("使用不同角色", 3, 3)})}},
                    {{"missions", json::array({Mission("击杀怪物", 11, 5), Mission("完成本日任务", 12, 1, "等于", 1)})}},
                    {{"missions", json::array({Mission("击杀怪物", 21, 5)})}}})},
      {"NewPlayerMissionDatas", boxes},
      {"DailyMissionConfig", json::array({Mission("击杀怪物", 101, 3, "大于等于", 0, 0, 10, 7), Mission("每日登录", 102, 1),
                                          Mission("完成所有每日任务", 103, 2), Mission("砍树", 104, 4)})},
      {"missionDatas", json::array({{{"MissionName", "击杀怪物"}, {"description", "Txt_Mission_KillMonsters"}}})},
  };
}

class MissionTest : public rewardpage::RewardPageTest {
 protected:
  void SetUp() override {
    RewardPageTest::SetUp();
    now = Noon(10);
    MetaClock::source = [this] { return now; };
    ASSERT_TRUE(SaveManager::RegisterTime.Set(now));
    Use(Table());
  }
  void TearDown() override {
    if (MissionData_SO::HoldingReports()) MissionData_SO::HoldReports(false);
    MissionData_SO::SetInstance(nullptr);
    MetaClock::source = nullptr;
    RewardPageTest::TearDown();
  }
  // A fresh asset object: nothing cached.
  MissionData_SO& Use(const json& table) {
    engine::Result<MissionData_SO> read = MissionData_SO::LoadFromAsset(table);
    EXPECT_TRUE(read) << read.error();
    MissionData_SO::SetInstance(std::make_shared<MissionData_SO>(std::move(read).value()));
    return Missions();
  }
  static MissionData_SO& Missions() { return *MissionData_SO::Instance(); }
  static const MissionConfig& M(int id) {
    const MissionConfig* m = Missions().Find(id);
    EXPECT_NE(m, nullptr) << "mission " << id;
    return *m;
  }
  static void Report(MissionKind kind, int add = 1, int value = 0, int param = 0) {
    MissionData_SO::ReportMission(static_cast<int>(kind), add, value, param);
  }
  // The game killed and started again: the store from disk, the asset read afresh.
  void Restart(const json& table = Table()) {
    Relaunch();
    Use(table);
  }
  // Straight to complete, as reports would leave it.
  static void Complete(int id) { ASSERT_TRUE(M(id).SetCurValue(M(id).Value)); }

  int64_t now = 0;
};

}  // namespace missiontest
