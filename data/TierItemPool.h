#pragma once
// The pools of one tier (ALL_ITEMS, ITEMS, WEAPONS, UPGRADES) and the tier's chance figures.
#include <array>
#include <vector>

#include "data/ItemPoolKey.h"

class CardBase;

struct TierItemPool {
  TierItemPool() = default;
  TierItemPool(float minWave, float baseChance, float waveBonusChance, float maxChance)
      : MinWave(minWave), BaseChance(baseChance), WaveBonusChance(waveBonusChance), MaxChance(maxChance) {}

  // The keys that have a list (there is no CONSUMABLES list).
  static bool HasPool(ItemPoolKey key) {
    return key == ItemPoolKey::ALL_ITEMS || key == ItemPoolKey::ITEMS || key == ItemPoolKey::WEAPONS ||
           key == ItemPoolKey::UPGRADES;
  }
  // The list of a key; an empty list for a key without one.
  std::vector<CardBase*>& Pool(ItemPoolKey key) { return Pools[HasPool(key) ? static_cast<size_t>(key) : kNoPool]; }
  const std::vector<CardBase*>& Pool(ItemPoolKey key) const {
    return Pools[HasPool(key) ? static_cast<size_t>(key) : kNoPool];
  }

  float MinWave = 0.f;
  float BaseChance = 0.f;
  float WaveBonusChance = 0.f;
  float MaxChance = 0.f;

 private:
  static constexpr size_t kNoPool = static_cast<size_t>(ItemPoolKey::CONSUMABLES);  // always empty
  std::array<std::vector<CardBase*>, EnumCount<ItemPoolKey>()> Pools;
};
