/*
 * Names the fields of scaling stats and upgrade entries to the DataReader, with weapon entries
 * adding their own after the shared ones.
 */
#include "data/UpgradeData.h"

#include "data/DataReader.h"

void ScalingStat::Read(DataReader& r) {
  r.Field("StatName", StatName);
  r.Field("StatScale", StatScale);
}

void UpgradeData::Read(DataReader& r) {
  r.Field("CardNumber", CardNumber);
  r.Field("Effects", Effects);
  r.Field("Remarks", Remarks);
}

void WeaponUpgradeData::Read(DataReader& r) {
  // Without this call a weapon entry would miss its card number, effects and remarks.
  UpgradeData::Read(r);
  r.Field("CoolDown", CoolDown);
  r.Field("Damage", Damage);
  r.Field("Accuracy", Accuracy);
  r.Field("CritChance", CritChance);
  r.Field("CritDamage", CritDamage);
  r.Field("MinRange", MinRange);
  r.Field("MaxRange", MaxRange);
  r.Field("Knockback", Knockback);
  r.Field("LifeSteal", LifeSteal);
  r.Field("ScalingStats", ScalingStats);
}
