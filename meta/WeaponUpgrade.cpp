/*
 * Looks up what a weapon's next level costs and carries out the upgrade. Entry does the checked
 * table lookup behind NextPrice, NextFragments and NextCost. Upgrade takes the cost from the
 * profile in memory, writes profile and level together, and puts the cost back if nothing was
 * saved.
 */
#include "meta/WeaponUpgrade.h"

#include <string>
#include <vector>

#include "data/SaveManager.h"
#include "data/WeaponCard.h"
#include "engine/core/Log.h"
#include "engine/services/KeyValueStore.h"
#include "framework/EventCenter.h"

namespace {

// Entry `level` of one of the weapon's cost tables; none outside it or when not positive.
std::optional<int32_t> Entry(const WeaponCard& weapon, const std::vector<int>& table, const char* name, bool logEnd) {
  const int level = weapon.LevelUp();
  if (level < 0) {
    engine::log::Warn("weapon {}: stored level {} is below 0; no upgrade is offered", weapon.ItemName, level);
    return std::nullopt;
  }
  // The level is the index of the next step: with two entries, level 1 reads the second and level
  // 2 finds none. Running off the end is normal at the top level, so it is logged only on request.
  if (static_cast<size_t>(level) >= table.size()) {
    if (logEnd)
      engine::log::Warn("weapon {}: {} has no entry for level {} ({} entries); no upgrade is offered", weapon.ItemName,
                        name, level, table.size());
    return std::nullopt;
  }
  const int value = table[static_cast<size_t>(level)];
  if (value <= 0) {
    engine::log::Error("weapon {}: {} entry {} is {}, not a positive amount; no upgrade is offered", weapon.ItemName,
                       name, level, value);
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<int32_t> WeaponUpgrade::NextPrice(const WeaponCard& weapon) {
  return Entry(weapon, weapon.UpgradePrices, "UpgradePrices", false);
}

std::optional<int32_t> WeaponUpgrade::NextFragments(const WeaponCard& weapon) {
  return Entry(weapon, weapon.UpgradeDebris, "UpgradeDebris", false);
}

std::optional<WeaponUpgrade::Cost> WeaponUpgrade::NextCost(const WeaponCard& weapon) {
  // The price comes first, so a weapon at the end of its price table returns before the lookup
  // that logs a missing entry.
  const std::optional<int32_t> price = NextPrice(weapon);
  if (!price) return std::nullopt;
  // A price without its fragment entry: the tables disagree, which is worth a line.
  const std::optional<int32_t> fragments = Entry(weapon, weapon.UpgradeDebris, "UpgradeDebris", true);
  if (!fragments) return std::nullopt;
  return Cost{*price, *fragments};
}

WeaponUpgrade::Outcome WeaponUpgrade::Upgrade(const WeaponCard& weapon) {
  const std::optional<Cost> cost = NextCost(weapon);
  if (!cost) return Outcome::NoUpgrade;
  SaveManager& saves = *SaveManager::Instance();
  PlayerSave& profile = saves.state;
  // Gold is only compared here and taken after the fragments, so a refusal of either has nothing
  // to give back.
  if (profile.GoldsNumber < cost->gold) return Outcome::NotEnoughGold;
  if (!saves.AddWeaponDebrisByName(weapon.ItemName, -cost->fragments)) return Outcome::NotEnoughFragments;
  profile.GoldsNumber -= cost->gold;
  const int32_t level = weapon.LevelUp() + 1;
  bool saved = false;
  // Leaves `saved` false, so the undo below also covers this case.
  if (saves.profileWritesHeld()) {
    engine::log::Error("weapon {}: the profile cannot be written this session; the upgrade is not made", weapon.ItemName);
  } else {
    // Serialized after both deductions, so the stored text holds the new balances.
    const std::string text = SaveManager::Serialize(profile);
    saved = engine::Store().Atomically([&](engine::KeyValueStore::Batch& batch) {
      batch.SetString(SaveManager::kProfileKey, text);
      batch.SetInt(weapon.Keys().LevelUp, level);
    });
    if (!saved) engine::log::Error("weapon {}: saving the upgrade to level {} failed; nothing was spent", weapon.ItemName, level);
  }
  if (!saved) {
    // Memory must match the store again, so both amounts return.
    profile.GoldsNumber += cost->gold;
    saves.AddWeaponDebrisByName(weapon.ItemName, cost->fragments);
    return Outcome::NotSaved;
  }
  // Announced only once saved, as a negative change: a price of 100 sends -100.
  EventCenter::Broadcast(MetaEventType::ChangeGolds, MetaEventArg{-cost->gold});
  return Outcome::Upgraded;
}

const char* WeaponUpgrade::ToastOf(Outcome outcome) {
  switch (outcome) {
    case Outcome::NotEnoughGold: return kGoldToast;
    case Outcome::NotEnoughFragments: return kFragmentsToast;
    default: return "";
  }
}
