#pragma once
// The rules of the character upgrade menu: the gold of an upgrade from a level, the upgrade itself
// (gold spent and level stored together), the red point, and unlocking a locked character by
// rewarded adverts. Each rule is checked again when it is called, whatever the menu shows.
#include "data/CharacterCard.h"

class CharacterUpgrade {
 public:
  static constexpr int kMaxLevel = 10;
  static constexpr int kLevelUpMission = 107;
  static constexpr int kGiftFirstEntry = 2000;
  static constexpr int kGiftAfterUpgrade = 3004;
  static constexpr int kGiftNoGolds = 3006;

  enum class Result { Upgraded, MaxLevel, NoGolds, Locked, NoPrice, NotSaved };
  enum class AdResult { Counted, Unlocked, AlreadyOpen, NoCount, NotSaved };

  // The gold of the upgrade from `level` (1 to 9): LevelUpCost[level]. 0 at the maximum level and
  // when the configured entry is missing or not positive (logged: such a price is refused).
  static int Cost(int level);
  // Unlocked, below the maximum level and the profile's gold covers the next upgrade.
  static bool RedPoint(const CharacterCard& character);
  // Upgrades an unlocked character one level: the gold is taken from the profile and the new level
  // stored in one write, then "ChangeGolds" and "UpgradeCharacter" (the ItemName) are broadcast and
  // the level-up mission reported. Nothing changes unless the result is Upgraded.
  static Result Upgrade(const CharacterCard& character);
  // One finished advert toward unlocking a locked character: today's progress plus one; once it
  // reaches CharacterADNumber the character is unlocked in the same write and gets its starting
  // piece. A configured number below 1 is refused (logged) and counts nothing.
  static AdResult AdWatched(const CharacterCard& character);
  // The adverts needed to unlock, as configured.
  static int AdsNeeded();
};
