#pragma once
// Upgrade records: entry i - 1 of a card's upgrade list holds the extra effects of upgrade level i.
// A weapon's entries also carry the weapon stat changes of that level.
#include <string>
#include <vector>

#include "data/EffectDef.h"

class DataReader;

// One damage bonus from an owner's stat (1 = 100 %).
struct ScalingStat {
  std::string StatName;
  float StatScale = 0.f;
  void Read(DataReader& r);
};

struct UpgradeData {
  int CardNumber = 0;
  std::vector<EffectDef> Effects;
  std::string Remarks;

  virtual ~UpgradeData() = default;
  virtual void Read(DataReader& r);
};

struct WeaponUpgradeData : UpgradeData {
  int CoolDown = 0;
  int Damage = 0;
  float Accuracy = 0.f;
  float CritChance = 0.f;
  float CritDamage = 0.f;
  int MinRange = 0;
  int MaxRange = 0;
  int Knockback = 0;
  float LifeSteal = 0.f;
  std::vector<ScalingStat> ScalingStats;

  void Read(DataReader& r) override;
};
