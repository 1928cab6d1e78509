#pragma once
// An item of the shop.
#include <optional>
#include <string>
#include <vector>

#include "data/AppearanceData.h"
#include "data/CardBase.h"

class PropCard : public CardBase {
 public:
  // The item number that is open in every mixed run.
  static constexpr int kMixRunItem = 100170;

  PropCard() : CardBase(CardKind::Prop) {}

  int PropLevel = 0;  // tier, 1-based
  int BasePropPrice = 0;
  bool PropDefaultLock = false;
  std::string AppearanceContent;
  std::vector<AppearanceData> AppearanceDatas;
  int NumberLimit = 0;  // most copies a run may own, for cards tagged Astrict
  std::vector<std::string> Tags;
  std::string FrontCardNumber;  // number of a prerequisite item, as text, or empty

  // Read once at load: FrontCardNumber as an integer when it parses as one.
  std::optional<int> FrontCard;
  // The last LevelUpEffect among Effects (the weapon it needs and that weapon's upgrade level).
  struct WeaponGate {
    WeaponType weapon = WeaponType::Glove;
    int level = 0;
  };
  std::optional<WeaponGate> LevelUpGate;

  // Open in a mixed run for kMixRunItem, and when open by default; otherwise locked while
  // "<ItemName>_LOCK" is 0.
  bool IsLock() const override;
  int Level() const override { return PropLevel; }
  int CardPrice() const override { return BasePropPrice; }
  bool IsDefaultLock() const override { return PropDefaultLock; }

  void Read(DataReader& r) override;
};
