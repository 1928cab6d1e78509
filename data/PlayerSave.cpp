/*
 * Brings the profile's fixed-size arrays to their full length, sets the starting unlocks and sums
 * pass values by key.
 */
#include "data/PlayerSave.h"

void PlayerSave::Init() {
  // Padding comes first so that index 0 exists in both lists below.
  PadArrays();
  WeaponLocks[0] = 1;
  SpeedLocks[0] = 1;
}

void PlayerSave::AddPassDatavalueItem(const std::string& key, int32_t value) {
  // The test precedes the decrement, so the unsigned index runs from size - 1 down to 0 and an
  // empty list is skipped.
  for (size_t i = passDataValues.size(); i-- > 0;) {
    if (passDataValues[i].Key == key) {
      passDataValues[i].Value += value;
      return;
    }
  }
  passDataValues.push_back({key, value});
}

void PlayerSave::PadArrays() {
  PadToSize(WeaponLocks, kWeaponCount);
  PadToSize(HomeLevels, kHomeLevelCount);
  PadToSize(WeaponLevels, kWeaponLevelCount);
  PadToSize(MinerLevels, kMinerLevelCount);
  PadToSize(SpeedLocks, kSpeedCount);
}
