#include "data/EquipCard.h"

#include "data/DataReader.h"
#include "data/PrefKey.h"

int EquipCard::LevelUp() const { return prefs::GetInt(Keys().LevelUp, 1); }

void EquipCard::Read(DataReader& r) {
  CardBase::Read(r);
  r.Field("EquipType", EquipType);
  r.Field("EquipLevel", EquipLevel);
  r.Field("UpgradeValues", UpgradeValues);
}
