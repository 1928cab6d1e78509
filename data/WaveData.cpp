/*
 * Reads the wave records as a nested structure: a wave names its list of groups, a group its list
 * of unit entries, and a unit entry its counts, chance and monster number.
 */
#include "data/WaveData.h"

#include "data/DataReader.h"

void WaveUnitData::Read(DataReader& r) {
  r.Field("Number", Number);
  r.Field("UnitType", UnitType);
  r.Field("min_number", min_number);
  r.Field("max_number", max_number);
  r.Field("spawn_chance", spawn_chance);
  r.Field("MonsterSettingsContent", MonsterSettingsContent);
  // The data's "UnitData" is a number, so it goes into UnitDataNumber. The pointer member UnitData
  // is not set by Read and has to be resolved from that number afterwards.
  r.Field("UnitData", UnitDataNumber);
  r.Field("Remarks", Remarks);
}

void WaveGroupData::Read(DataReader& r) {
  r.Field("spawn_chance", spawn_chance);
  r.Field("spawn_timing", spawn_timing);
  r.Field("repeating", repeating);
  r.Field("repeating_interval", repeating_interval);
  r.Field("reduce_repeating_interval", reduce_repeating_interval);
  r.Field("min_repeating_interval", min_repeating_interval);
  r.Field("area", area);
  r.Field("spawn_dist_away_from_edges", spawn_dist_away_from_edges);
  r.Field("spawn_edge_of_map", spawn_edge_of_map);
  r.Field("WaveUnitsContents", WaveUnitsContents);
  r.Field("wave_units_data", wave_units_data);
  r.Field("is_neutral", is_neutral);
  r.Field("is_boss", is_boss);
  r.Field("is_horde", is_horde);
  r.Field("min_difficulty", min_difficulty);
  r.Field("min_wave", min_wave);
  r.Field("max_wave", max_wave);
}

void WaveData::Read(DataReader& r) {
  r.Field("WaveNumber", WaveNumber);
  r.Field("GroupsData", GroupsData);
  r.Field("Remarks", Remarks);
}
