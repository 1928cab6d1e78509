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
  static std::shared_ptr<WeaponStats> Take(WeaponStats::Kind kind);
  static std::shared_ptr<RangedWeaponStats> TakeRanged();
  // Records made so far, held or free.
  static size_t Made();

 private:
  static std::vector<std::shared_ptr<WeaponStats>>& records();
};
