#pragma once
// Stats that scale with something else ("stat_links": one point of armour per 10 materials, per
// structure, per living enemy, or per points of another stat). Exactly 18 fixed keys, rebuilt
// from scratch by Recompute; between two recomputations the values stay as they were. Every
// recomputation and clear counts one write (Writes()).
#include <array>
#include <functional>

#include "combat/units/RunStatCatalog.h"

class PlayerRunData;

class LinkedStatTable {
 public:
  explicit LinkedStatTable(PlayerRunData& owner) : Owner(&owner) {}
  // One table per run data, for its whole life.
  LinkedStatTable(const LinkedStatTable&) = delete;
  LinkedStatTable& operator=(const LinkedStatTable&) = delete;

  PlayerRunData* Owner;
  // Some link scales with the owner's materials (set by Recompute).
  bool DependsOnMaterials = false;

  // Living enemies reported by the running game's spawner; unset (0 enemies) when no game runs.
  static inline std::function<int()> LivingEnemyCount;

  // The stored value times the owner's gain multiplier of the key, truncated toward zero; 0 for a
  // key outside the table. No allocation.
  int Get(StatKey key) const;
  int Value(StatKey key) const {
    const int slot = RunStatCatalog::LinkedSlotOf(key);
    return slot < 0 ? 0 : values_[static_cast<size_t>(slot)];
  }
  // The stored value at a slot of the table (RunStatCatalog::KeyInfo).
  int ValueAtSlot(int slot) const { return values_[static_cast<size_t>(slot)]; }
  // Rebuilds every value from the owner's "stat_links" list, in list order. A link on a key
  // outside the table, or scaled per 0 (or fewer) points, is logged and skipped.
  void Recompute();
  void Clear() {
    values_.fill(0);
    DependsOnMaterials = false;
    ++writes_;
  }
  // Writes so far (every recomputation counts).
  uint64_t Writes() const { return writes_; }

 private:
  std::array<int, RunStatCatalog::kLinkedKeyCount> values_{};
  uint64_t writes_ = 0;
};
