/*
 * Rebuilds the linked stats from the owner's list: each link divides its source by the points per
 * step, multiplies by its value and adds the result to its key's slot. The owner's gain is applied
 * only when Get reads, so stored values never include it.
 */
#include "combat/units/LinkedStatTable.h"

#include "combat/units/SpecialEffects.h"
#include "combat/units/StatEffects.h"
#include "combat/units/PlayerRunData.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

int LinkedStatTable::Get(StatKey key) const { return Owner->ScaleByGain(key, Value(key)); }

void LinkedStatTable::Recompute() {
  // The loop adds to the slots, so old values must go first; with no link list the table stays at
  // zero.
  Clear();
  const auto* links = Owner->GetList<EffectList<GainStatForEveryStatEffect>>(RunStats::StatLinks);
  if (!links) return;
  for (const EffectRef<GainStatForEveryStatEffect>& ref : *links) {
    const GainStatForEveryStatEffect& link = *ref;
    const StatKey key = link.Key;
    const int slot = RunStatCatalog::LinkedSlotOf(key);
    if (slot < 0) {
      LOG_ERROR_LIMITED("stat links: '{}' cannot be a linked stat; link skipped", key.str());
      continue;
    }
    // Keeps the division below from a zero divisor, and from a negative one that would flip the
    // sign.
    if (link.NumberStatScaled < 1) {
      LOG_ERROR_LIMITED("stat links: '{}' is scaled per {} points; link skipped", key.str(), link.NumberStatScaled);
      continue;
    }
    float source = 0.f;
    if (link.StatScaled == StatKeys::Materials) {
      source = static_cast<float>(Owner->Materials);
      DependsOnMaterials = true;
    } else if (link.StatScaled == RunStats::Structure) {
      const auto* structures = Owner->GetList<EffectList<StructureEffect>>(RunStats::Structures);
      source = structures ? static_cast<float>(structures->size()) : 0.f;
    } else if (link.StatScaled == RunStats::LivingEnemy) {
      source = LivingEnemyCount ? static_cast<float>(LivingEnemyCount()) : 0.f;
    } else {
      // Base and wave bonus only: links never feed each other.
      const StatKey scaled = link.StatScaled;
      source = Owner->GetBaseStat(scaled) + static_cast<float>(Owner->Bonus.Get(scaled));
    }
    // Divided as floats, so partial steps count: 25 points at 2 per 10 give 5, not 4. Each link is
    // truncated by itself before it is added.
    const float amount = source / static_cast<float>(link.NumberStatScaled) * static_cast<float>(link.value);
    values_[static_cast<size_t>(slot)] += engine::math::TruncToInt(amount);
  }
  // Counted again once the values are in: a total read while they were built (a source's hook may
  // read stats) must not outlive them.
  ++writes_;
}
