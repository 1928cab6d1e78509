/*
 * Reads and changes temporary bonuses by slot. Add and Subtract look up the slot first, so a
 * refused key changes no value, counts no write and raises no event.
 */
#include "combat/units/BonusStatTable.h"

#include "combat/units/PlayerRunData.h"
#include "combat/units/RunEvents.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

int BonusStatTable::Get(StatKey key) const { return Owner->ScaleByGain(key, Value(key)); }

void BonusStatTable::Add(StatKey key, int amount) {
  const int slot = RunStatCatalog::BonusSlotOf(key);
  if (slot < 0) {
    LOG_WARN_LIMITED("wave bonus: '{}' is not a bonus stat; {} not added", key.str(), amount);
    return;
  }
  values_[static_cast<size_t>(slot)] += amount;
  ++writes_;
  // Raised after the value and the write count change, so a listener that reads the table sees the
  // new bonus.
  RunEvents::RaiseBonusStatChanged(*Owner, key, amount);
}

void BonusStatTable::Subtract(StatKey key, int amount) {
  const int slot = RunStatCatalog::BonusSlotOf(key);
  if (slot < 0) {
    LOG_WARN_LIMITED("wave bonus: '{}' is not a bonus stat; {} not taken off", key.str(), amount);
    return;
  }
  values_[static_cast<size_t>(slot)] -= amount;
  ++writes_;
  RunEvents::RaiseBonusStatChanged(*Owner, key, amount);
}
