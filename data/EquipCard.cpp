#include "data/EquipCard.h"

#include <string>

#include "data/DataReader.h"
#include "data/PrefKey.h"

int EquipCard::LevelUp() const { return prefs::GetInt(Keys().LevelUp, 1); }

void EquipCard::Read(DataReader& r) {
  CardBase::Read(r);
  r.Field("EquipType", EquipType);
  r.Field("EquipLevel", EquipLevel);
  r.Field("UpgradeValues", UpgradeValues);
  if (r.failed() || kind() != CardKind::Equip) return;
  // A piece's level bonus reads two increments per upgrade level, one for each of the card's own
  // effects, and its rolled lines are looked up by tier.
  if (EquipType == ::EquipType::Weapon) return r.FailAt("EquipType", "an equipment card needs a slot other than Weapon");
  if (EquipLevel < 1 || EquipLevel > kMaxTier)
    return r.FailAt("EquipLevel", "must be 1 to " + std::to_string(kMaxTier) + ", found " + std::to_string(EquipLevel));
  if (Effects.size() > kMaxEffects)
    return r.FailAt("Effects", "an equipment card has at most " + std::to_string(kMaxEffects) + " effects, found " +
                                   std::to_string(Effects.size()));
}
