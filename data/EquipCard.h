#pragma once
// An equipment piece; weapons are a kind of it.
#include <vector>

#include "data/CardBase.h"

class EquipCard : public CardBase {
 public:
  // Checked when an equipment card (not a weapon card) is read.
  static constexpr int kMaxTier = 4;
  static constexpr size_t kMaxEffects = 2;

  EquipCard() : CardBase(CardKind::Equip) {}

  ::EquipType EquipType = ::EquipType::Weapon;
  int EquipLevel = 0;  // tier 1 to 4
  std::vector<float> UpgradeValues;  // per upgrade level

  int Level() const override { return EquipLevel; }
  int LevelUp() const override;  // "_LevelUp", 1 when absent

  void Read(DataReader& r) override;

 protected:
  explicit EquipCard(CardKind kind) : CardBase(kind) {}
};
