/*
 * Hands each member of the stat block to the DataReader under the field name used in the data, one
 * call per field.
 */
#include "data/UnitStats.h"

#include "data/DataReader.h"

// The quoted strings, not the member names, tie this code to the data, mixed spelling included, so
// a member can be renamed while its string stays.
void UnitStats::Read(DataReader& r) {
  r.Field("PrefabPath", PrefabPath);
  r.Field("Health", Health);
  r.Field("HealthIncreaseEachWave", HealthIncreaseEachWave);
  r.Field("Speed", Speed);
  r.Field("SpeedRandomization", SpeedRandomization);
  r.Field("Damage", Damage);
  r.Field("DamageIncreaseEachWave", DamageIncreaseEachWave);
  r.Field("CoinsDropped", CoinsDropped);
  r.Field("BaseDropChance", BaseDropChance);
  r.Field("ItemDropChance", ItemDropChance);
  r.Field("AttackCD", AttackCD);
  r.Field("knockback_resistance", knockback_resistance);
  r.Field("can_drop_consumables", can_drop_consumables);
  r.Field("always_drop_consumables", always_drop_consumables);
  r.Field("Armor", Armor);
  r.Field("ArmorIncreaseEachWave", ArmorIncreaseEachWave);
  r.Field("UnitInformation", UnitInformation);
  r.Field("Remarks", Remarks);
}
