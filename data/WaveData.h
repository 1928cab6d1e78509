#pragma once
// The wave records: a wave is a list of spawn groups, a group a list of unit entries.
#include <string>
#include <vector>

#include "data/CardEnums.h"

class DataReader;
struct MonsterSettings;

// One unit entry of a group. In data the monster is named by its number: "UnitData": 101.
struct WaveUnitData {
  std::string Number;
  ::UnitType UnitType = ::UnitType::ENEMY;
  int min_number = 1;
  int max_number = 1;
  float spawn_chance = 1.f;
  std::string MonsterSettingsContent;
  const MonsterSettings* UnitData = nullptr;
  std::string Remarks;

  int UnitDataNumber = 0;  // the monster number as written; 0 = none

  void Read(DataReader& r);
};

// One spawn group.
struct WaveGroupData {
  float spawn_chance = 1.f;
  int spawn_timing = 1;
  int repeating = 999;
  int repeating_interval = 3;
  int reduce_repeating_interval = 0;
  int min_repeating_interval = 1;
  int area = -1;
  int spawn_dist_away_from_edges = 0;
  bool spawn_edge_of_map = false;
  std::string WaveUnitsContents;
  std::vector<WaveUnitData> wave_units_data;
  bool is_neutral = false;
  bool is_boss = false;
  bool is_horde = false;
  int min_difficulty = 0;
  int min_wave = 0;
  int max_wave = 99;

  // A copy with its own unit list.
  WaveGroupData Clone() const { return *this; }
  void Read(DataReader& r);
};

// One wave.
struct WaveData {
  std::string WaveNumber;
  std::vector<WaveGroupData> GroupsData;
  std::string Remarks;

  void Read(DataReader& r);
};
