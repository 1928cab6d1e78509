#pragma once
// The records weapons compute their live stats into, shared by every weapon of the process. A
// weapon's stats are computed again whenever its owner's stats change, while the shots it fired
// keep the record they were fired with; a record is handed out again only once nothing but this
// store holds it. The store grows to the most records held at once and makes none after, so the
// weapons made for each wave and the reloads of a fight reuse the records of earlier ones.
#include <cstddef>
#include <memory>
#include <vector>

#include "combat/arena/WeaponStats.h"

class WeaponStatsRecords {
 public:
  // A record of `kind` that nothing else holds (it keeps the values last computed into it), or
  // a new one of default values when every record of that kind is held.
  // Of the free records, one last taken with the same `source` comes first: computed again from
  // the same card, its texts and lists fit the room they had.
  static std::shared_ptr<WeaponStats> Take(WeaponStats::Kind kind, const void* source = nullptr);
  static std::shared_ptr<RangedWeaponStats> TakeRanged(const void* source = nullptr);
  // Makes records of `kind` until `count` of them are free: a weapon switched on before the
  // fight keeps room for the reloads of its stats while its shots fly.
  static void KeepFree(WeaponStats::Kind kind, size_t count);
  // Makes records until `count` taken last with `source` are free, each a copy of `like`: computed
  // into again from the same card, a reload in the fight fits the room of their texts and lists.
  static void KeepFreeLike(const WeaponStats& like, const void* source, size_t count);
  // The most records taken with `source` held at once so far (by the weapons of one card and the
  // shots they fired), counted from the first KeepFreeLike with it.
  static size_t MostHeld(const void* source);
  // Records made so far, held or free.
  static size_t Made();

 private:
  struct Record {
    std::shared_ptr<WeaponStats> stats;
    const void* source = nullptr;
  };
  static std::vector<Record>& records();
  struct Peak {
    const void* source = nullptr;
    size_t held = 0;
  };
  static std::vector<Peak>& peaks();
  static std::shared_ptr<WeaponStats> Make(WeaponStats::Kind kind);
};
