#pragma once
// The weapon-set bonus of one weapon class: entry i of SetBonuses holds the effects for i + 2
// owned weapons of the class.
#include <string>
#include <vector>

#include "data/CardEnums.h"
#include "data/EffectDef.h"

class DataReader;

struct SetEffects {
  std::vector<EffectDef> Effects;
  void Read(DataReader& r);
};

struct SuitCardEffect {
  CardType WeaponClass = CardType::Character;
  std::vector<SetEffects> SetBonuses;
  std::string Remarks;
  void Read(DataReader& r);

  // The one bonus in force with that many weapons of the class: entry count - 2, and from 6
  // weapons on entry 4; -1 below 2 weapons or when the set has no such entry. Only that entry
  // holds, not every entry up to it.
  static constexpr int kLastCountedEntry = 4;
  int ActiveBonusIndex(int weaponCount) const {
    if (weaponCount < 2) return -1;
    const int entry = weaponCount - 2 < kLastCountedEntry ? weaponCount - 2 : kLastCountedEntry;
    return static_cast<size_t>(entry) < SetBonuses.size() ? entry : -1;
  }
};
