#pragma once
// The kinds of meta-game events carried by EventCenter.

enum class MetaEventType : int {
  NULL_ = 0,  // "NULL" (NULL itself is taken by the C library)
  UpgradeCharacter = 1,
  UpgradeWeapon = 2,
  ChangeDiamond = 3,
  ChangeCharacter = 4,
  UpgradeRedPoint = 5,
  ChangeGolds = 6,
  UpgradePassLevelReward = 7,
  UpgradeMissionExp = 8,
  UpgradeMissionProgress = 9,
  UpgradeDailyTask = 10,
  BannerChange = 11,
  RefreshGift = 12,
  ChangeStrength = 13,
};

// The event kind's name ("BannerChange"); "?" for a value outside the list.
const char* MetaEventTypeName(MetaEventType type);
