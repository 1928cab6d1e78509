#pragma once
// Temporary stat bonuses that last at most one wave (stats while moving or standing, on hit,
// stacking, next-wave stats, conversion results). Exactly 22 fixed keys; reads of other keys give
// 0, and adding to another key is refused with a log line. Cleared at run reset and at the start
// and end of every wave. Every change of the values counts one write (Writes()).
#include <array>
#include <string_view>

#include "combat/units/RunStatCatalog.h"

class PlayerRunData;

class BonusStatTable {
 public:
  explicit BonusStatTable(PlayerRunData& owner) : Owner(&owner) {}
  // One table per run data, for its whole life.
  BonusStatTable(const BonusStatTable&) = delete;
  BonusStatTable& operator=(const BonusStatTable&) = delete;

  PlayerRunData* Owner;

  // The stored bonus times the owner's gain multiplier of the key, truncated toward zero; 0 for a
  // key outside the table. No allocation.
  int Get(StatKey key) const;
  // The stored bonus without gain; 0 outside the table.
  int Value(StatKey key) const {
    const int slot = RunStatCatalog::BonusSlotOf(key);
    return slot < 0 ? 0 : values_[static_cast<size_t>(slot)];
  }
  // The stored value at a slot of the table (RunStatCatalog::KeyInfo).
  int ValueAtSlot(int slot) const { return values_[static_cast<size_t>(slot)]; }
  // Values[key] += amount, then the bonus-stat-changed event with (owner, key, amount).
  void Add(StatKey key, int amount);
  // Values[key] -= amount, then the same event with the positive amount.
  void Subtract(StatKey key, int amount);
  void Add(std::string_view key, int amount) { Add(StatKey(key), amount); }
  void Subtract(std::string_view key, int amount) { Subtract(StatKey(key), amount); }
  // Every value to 0; no event.
  void Clear() {
    values_.fill(0);
    ++writes_;
  }
  // Writes so far: every add, subtract and clear adds one (a refused one does not).
  uint64_t Writes() const { return writes_; }

 private:
  std::array<int, RunStatCatalog::kBonusKeyCount> values_{};
  uint64_t writes_ = 0;
};
