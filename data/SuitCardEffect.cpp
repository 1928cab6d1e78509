/*
 * Copies the set bonuses from the data asset field by field, without checking them.
 */
#include "data/SuitCardEffect.h"

#include "data/DataReader.h"

void SetEffects::Read(DataReader& r) { r.Field("Effects", Effects); }

void SuitCardEffect::Read(DataReader& r) {
  r.Field("WeaponClass", WeaponClass);
  r.Field("SetBonuses", SetBonuses);
  r.Field("Remarks", Remarks);
}
