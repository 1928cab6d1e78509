/*
 * Keeps the limits in one flat list searched from the front, with at most one entry per key and
 * application.
 */
#include "combat/units/EffectStateStore.h"

#include <algorithm>

void EffectStateStore::DropOwner(uint32_t owner) {
  // The upper half of a packed key is the owner: owner 7, slot 2 packs to 0x700000002, and the
  // shift gives 7 back.
  std::erase_if(states_, [owner](const auto& entry) { return (entry.first >> 32) == owner; });
  std::erase_if(limits_, [owner](const Held& h) { return h.who.owner == owner; });
}

void EffectStateStore::HoldLimit(uint32_t keyIndex, EffectInstanceKey who, int value) {
  for (Held& h : limits_) {
    if (h.keyIndex == keyIndex && h.who == who) {
      // Holding again overwrites, so a single release is enough.
      h.value = value;
      return;
    }
  }
  limits_.push_back({keyIndex, who, value});
}

bool EffectStateStore::ReleaseLimit(uint32_t keyIndex, EffectInstanceKey who) {
  const auto it = std::find_if(limits_.begin(), limits_.end(),
                               [&](const Held& h) { return h.keyIndex == keyIndex && h.who == who; });
  if (it == limits_.end()) return false;
  limits_.erase(it);
  return true;
}

int EffectStateStore::LowestLimit(uint32_t keyIndex, int fallback) const {
  bool any = false;
  int best = 0;
  for (const Held& h : limits_) {
    if (h.keyIndex != keyIndex) continue;
    // The flag, not a special value, marks the first match, so a held limit of 0 counts. With 60
    // and 40 held the result is 40, and 60 once the 40 is released.
    best = any ? std::min(best, h.value) : h.value;
    any = true;
  }
  return any ? best : fallback;
}

int EffectStateStore::HighestLimit(uint32_t keyIndex, int fallback) const {
  bool any = false;
  int best = 0;
  for (const Held& h : limits_) {
    if (h.keyIndex != keyIndex) continue;
    best = any ? std::max(best, h.value) : h.value;
    any = true;
  }
  return any ? best : fallback;
}
