#pragma once
// The player's profile, stored as XML under the key "save". Changed in place and saved at once.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/EquipData.h"
#include "data/SaveRecords.h"

class PlayerSave {
 public:
  static constexpr const char* kXmlName = "PlayerSave";
  // Fixed array sizes; a stored array read shorter is padded with zeros.
  static constexpr size_t kWeaponCount = 12;  // tower weapons, indexed as GameData.WeaponsList
  static constexpr size_t kHomeLevelCount = 6;
  static constexpr size_t kWeaponLevelColumns = 4;
  static constexpr size_t kWeaponLevelCount = kWeaponCount * kWeaponLevelColumns;
  static constexpr size_t kMinerLevelCount = 6;
  static constexpr size_t kSpeedCount = 3;

  std::vector<int32_t> WeaponLocks = std::vector<int32_t>(kWeaponCount, 0);
  std::vector<int32_t> HomeLevels = std::vector<int32_t>(kHomeLevelCount, 0);
  std::vector<int32_t> WeaponLevels = std::vector<int32_t>(kWeaponLevelCount, 0);
  std::vector<int32_t> MinerLevels = std::vector<int32_t>(kMinerLevelCount, 0);
  std::vector<int32_t> SpeedLocks = std::vector<int32_t>(kSpeedCount, 0);
  bool HighPassIsUnlock = false;
  int32_t PassLevel = 1;
  int32_t UnlockedLevel = 0;
  int32_t CurrentPassEx = 0;
  int32_t StrengthNumber = 0;
  int32_t DiamondNumber = 0;
  int32_t DiamondCollect = 0;
  int32_t GoldsNumber = 0;
  int32_t MiddleCurrencyNumber = 0;
  int32_t HighCurrencyNumber = 0;
  std::vector<PassDataValue> passDataValues;
  // Pieces are shared: a run holds on to the pieces it wears while the lists change.
  std::vector<std::shared_ptr<EquipData>> EquipDatas;
  std::vector<std::shared_ptr<EquipData>> TempEquipDatas;
  std::vector<GiftData> GiftDatas;
  std::vector<WeaponDebris> WeaponDebries;
  bool ShowPing = false;
  bool ShowFrameRate = true;
  std::string LanguageCode;  // empty: none chosen

  // A new profile's unlocks: the first tower weapon and the first game speed.
  void Init();
  // Adds to the last entry of `key`, or appends one. The caller saves.
  void AddPassDatavalueItem(const std::string& key, int32_t value);
  // Grows the fixed arrays to their sizes (a text written with fewer entries).
  void PadArrays();

  template <typename A>
  void Fields(A& a) {
    a.Field("passDataValues", passDataValues);
    SharedListField(a, "EquipDatas", EquipDatas);
    SharedListField(a, "TempEquipDatas", TempEquipDatas);
    a.Field("GiftDatas", GiftDatas);
    a.Field("WeaponDebries", WeaponDebries);
    a.Field("WeaponLocks", WeaponLocks);
    a.Field("HomeLevels", HomeLevels);
    a.Field("WeaponLevels", WeaponLevels);
    a.Field("MinerLevels", MinerLevels);
    a.Field("SpeedLocks", SpeedLocks);
    a.Field("HighPassIsUnlock", HighPassIsUnlock);
    a.Field("PassLevel", PassLevel);
    a.Field("UnlockedLevel", UnlockedLevel);
    a.Field("CurrentPassEx", CurrentPassEx);
    a.Field("StrengthNumber", StrengthNumber);
    a.Field("DiamondNumber", DiamondNumber);
    a.Field("DiamondCollect", DiamondCollect);
    a.Field("GoldsNumber", GoldsNumber);
    a.Field("MiddleCurrencyNumber", MiddleCurrencyNumber);
    a.Field("HighCurrencyNumber", HighCurrencyNumber);
    a.Field("ShowPing", ShowPing);
    a.Field("ShowFrameRate", ShowFrameRate);
    a.Field("LanguageCode", LanguageCode);
  }
};
