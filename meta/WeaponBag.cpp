/*
 * Reads the bag's state from the database on each call and keeps none of its own. Sort and
 * DeployedCount read the weapons' flags, and SetDeployed changes one by writing its stored
 * preference.
 */
#include "meta/WeaponBag.h"

#include <algorithm>

#include "data/PrefKey.h"
#include "data/WeaponCard.h"
#include "engine/core/Log.h"

WeaponBag::Lists WeaponBag::Sort(const GameData& db) {
  Lists out;
  for (WeaponCard* weapon : db.GetWeaponsOfTier(1, false)) {
    if (weapon->IsLock()) out.locked.push_back(weapon);
    else (weapon->IsEquiped() ? out.deployed : out.undeployed).push_back(weapon);
  }
  std::stable_sort(out.locked.begin(), out.locked.end(),
                   [](const WeaponCard* a, const WeaponCard* b) { return a->UnLockCondition < b->UnLockCondition; });
  return out;
}

int WeaponBag::DeployedCount(const GameData& db) {
  int n = 0;
  for (const WeaponCard* weapon : db.GetWeaponsOfTier(1, false))
    if (!weapon->IsLock() && weapon->IsEquiped()) ++n;
  return n;
}

WeaponBag::Outcome WeaponBag::SetDeployed(const GameData& db, const WeaponCard& weapon, bool on) {
  const std::vector<WeaponCard*> listed = db.GetWeaponsOfTier(1, false);
  // Compares addresses, so a copy of a listed weapon is refused.
  if (std::find(listed.begin(), listed.end(), &weapon) == listed.end()) {
    engine::log::Error("weapon bag: {} is not a tier-1 weapon of the bag; it is not {}", weapon.ItemName,
                       on ? "deployed" : "withdrawn");
    return Outcome::NotListed;
  }
  if (on) {
    // Comes before the limit, so deploying a deployed weapon again in a full bag is Done, not
    // Full. Withdrawing skips these tests.
    if (weapon.IsEquiped()) return Outcome::Done;
    if (weapon.IsLock()) {
      engine::log::Warn("weapon bag: {} is locked and cannot be deployed", weapon.ItemName);
      return Outcome::Locked;
    }
    if (DeployedCount(db) >= kDeployLimit) return Outcome::Full;
  }
  if (!prefs::SetInt(weapon.Keys().Equiped, on ? 1 : 0)) return Outcome::NotSaved;
  return Outcome::Done;
}

float WeaponBag::GridHeight(size_t cells) {
  // Rounds up: 5 cells give (5 - 1) / 4 + 1 = 2 rows, 420 high. Zero is handled apart because 0 -
  // 1 would wrap around.
  const size_t rows = cells == 0 ? 1 : (cells - 1) / kColumns + 1;
  return static_cast<float>(rows) * kRowHeight;
}
