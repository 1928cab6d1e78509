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
  // A piece's level bonus reads two increments per upgrade level, one for each of the card's first
  // two effects, and its rolled lines are looked up by tier. The card still loads.
  if (EquipType == ::EquipType::Weapon)
    r.WarnAt("EquipType", "an equipment card needs a slot other than Weapon; its pieces are treated as weapon pieces");
  if (EquipLevel < 1 || EquipLevel > kMaxTier)
    r.WarnAt("EquipLevel", "must be 1 to " + std::to_string(kMaxTier) + ", found " + std::to_string(EquipLevel) +
                               "; its pieces roll no stat lines");
  if (Effects.size() > kMaxEffects)
    r.WarnAt("Effects", "an equipment card has at most " + std::to_string(kMaxEffects) + " effects, found " +
                            std::to_string(Effects.size()) + "; the ones past the second do not grow with a piece's level");
}
