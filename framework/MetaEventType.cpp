/*
 * Maps an event kind to a string literal in one switch, so the returned pointer stays valid for
 * the whole run and must not be freed.
 */
#include "framework/MetaEventType.h"

const char* MetaEventTypeName(MetaEventType type) {
  switch (type) {
    case MetaEventType::NULL_: return "NULL";
    case MetaEventType::UpgradeCharacter: return "UpgradeCharacter";
    case MetaEventType::UpgradeWeapon: return "UpgradeWeapon";
    case MetaEventType::ChangeDiamond: return "ChangeDiamond";
    case MetaEventType::ChangeCharacter: return "ChangeCharacter";
    case MetaEventType::UpgradeRedPoint: return "UpgradeRedPoint";
    case MetaEventType::ChangeGolds: return "ChangeGolds";
    case MetaEventType::UpgradePassLevelReward: return "UpgradePassLevelReward";
    case MetaEventType::UpgradeMissionExp: return "UpgradeMissionExp";
    case MetaEventType::UpgradeMissionProgress: return "UpgradeMissionProgress";
    case MetaEventType::UpgradeDailyTask: return "UpgradeDailyTask";
    case MetaEventType::BannerChange: return "BannerChange";
    case MetaEventType::RefreshGift: return "RefreshGift";
    case MetaEventType::ChangeStrength: return "ChangeStrength";
  }
  // Reached only by a value cast from outside the enum, such as 14. The switch has no default
  // case, which lets compilers warn when a new enumerator lacks its name.
  return "?";
}
