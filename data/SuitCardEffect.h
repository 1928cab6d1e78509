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
};
