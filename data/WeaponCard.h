#pragma once
// A weapon: an equipment card with its attack kind, stats, tiers and shop price.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "data/EquipCard.h"

class PropCard;

class WeaponCard : public EquipCard {
 public:
  WeaponCard() : EquipCard(CardKind::Weapon) {}

  ::AttackType AttackType = ::AttackType::SHOOT;
  std::string InGameSpritePath;
  int BaseWeaponPrice = 0;
  bool WeaponDefaultLock = false;
  // The weapon stats as written (ranged stats for SHOOT, melee stats otherwise); checked at load
  // against the stat fields and turned into live stats by the weapon code.
  nlohmann::json Stats = nlohmann::json::object();
  // The same weapon one tier up, or null; in data its card number ("HigherLevelCard": 20002).
  WeaponCard* HigherLevelCard = nullptr;
  int HigherLevelNumber = 0;
  std::vector<std::string> RecommendWeapons;
  std::vector<std::string> RecommendProps;
  std::vector<std::string> RecommendLevelUps;
  std::vector<int> UpgradePrices;
  ItemShape ShapeType = ItemShape::None;
  ::WeaponType WeaponType = ::WeaponType::Glove;
  ::WeaponAttackType WeaponAttackType = ::WeaponAttackType::Melee;
  // In data their card numbers ("LevelUpProps": [100301]).
  std::vector<PropCard*> LevelUpProps;
  std::vector<int> LevelUpPropNumbers;
  int Rarity = 0;
  std::vector<int> UpgradeDebris;  // fragments per upgrade level
  int UnLockCondition = 0;

  // Open by default or with "_LOCK" set; otherwise, with a database, locked while the top
  // unlocked difficulty - 1 is below UnLockCondition.
  bool IsLock() const override;
  int CardPrice() const override { return BaseWeaponPrice; }
  bool IsDefaultLock() const override { return WeaponDefaultLock; }

  // "<ItemName>_Equiped" equals 1.
  bool IsEquiped() const;
  void SetIsEquiped(bool equipped) const;
  bool IsRangedWeapon() const { return AttackType == ::AttackType::SHOOT; }
  // UpgradeValues[0 ... LevelUp - 1] summed, rounded half to even.
  int GetUpgradeTotal() const;
  // The value of the first effect with that Key (0 when none); "stat_max_hp" adds GetUpgradeTotal.
  int SumEffectValue(engine::Name key) const;

  void Read(DataReader& r) override;

 protected:
  std::unique_ptr<UpgradeData> NewUpgradeData() const override { return std::make_unique<WeaponUpgradeData>(); }
};
