#pragma once
// A playable character.
#include <string>
#include <vector>

#include "data/AppearanceData.h"
#include "data/CardBase.h"

class WeaponCard;

class CharacterCard : public CardBase {
 public:
  CharacterCard() : CardBase(CardKind::Character) {}

  bool DefaultLockState = false;
  std::string FirstWeaponContent;
  // The starting weapons offered; in data their card numbers: "FirstWeapons": [20001, 20005].
  std::vector<WeaponCard*> FirstWeapons;
  std::vector<int> FirstWeaponNumbers;
  std::string AppearanceContent;
  std::vector<AppearanceData> AppearanceDatas;
  std::vector<std::string> WantedTags;  // item tags the character favours in the shop
  std::vector<int> MixLimit;
  std::vector<std::string> RecommendWeapons;  // card numbers as text
  std::string ProductID;

  // Unlocked when the configuration unlocks every character or the card is open by default;
  // otherwise locked while "<ItemName>_LOCK" is 0.
  bool IsLock() const override;
  int Level() const override;         // "_Level", -1 when absent
  int LevelUp() const override;       // "_LevelUp", 1 when absent
  int EndLessLevel() const override;  // "_EndLessLevel", -1 when absent
  int EndLessDiff() const override;   // "_EndLessDiff", -1 when absent
  void ReleaseCachedAssets() override;

  // Adverts watched today toward unlocking the character ("<ItemName>TodayADPro").
  int GetTodayAdProgress() const;
  void SetTodayAdProgress(int views) const;

  void Read(DataReader& r) override;
};
