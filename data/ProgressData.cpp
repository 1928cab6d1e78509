/*
 * Loads the enemy scaling multipliers: LoadFromAsset hands the JSON to ReadDataDocument, and the
 * Read methods map the nested fields.
 */
#include "data/ProgressData.h"

#include "data/DataReader.h"

void EnemyScaling::Read(DataReader& r) {
  r.Field("Health", Health);
  r.Field("Damage", Damage);
  r.Field("Speed", Speed);
}

void ProgressData::Read(DataReader& r) { r.Field("EnemyScaling", EnemyScaling); }

engine::Result<ProgressData> ProgressData::LoadFromAsset(const nlohmann::json& json) {
  return ReadDataDocument<ProgressData>(json, Path() + ".json");
}
