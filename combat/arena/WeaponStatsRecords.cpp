#include "combat/arena/WeaponStatsRecords.h"

namespace {
// Free: nothing but the store holds it.
bool IsFree(const std::shared_ptr<WeaponStats>& stats, WeaponStats::Kind kind) {
  return stats.use_count() == 1 && stats->kind() == kind;
}
}  // namespace

std::vector<WeaponStatsRecords::Record>& WeaponStatsRecords::records() {
  static std::vector<Record> all;
  return all;
}

std::shared_ptr<WeaponStats> WeaponStatsRecords::Make(WeaponStats::Kind kind) {
  switch (kind) {
    case WeaponStats::Kind::Ranged: return std::make_shared<RangedWeaponStats>();
    case WeaponStats::Kind::Melee: return std::make_shared<MeleeWeaponStats>();
    default: return std::make_shared<WeaponStats>();
  }
}

std::shared_ptr<WeaponStats> WeaponStatsRecords::Take(WeaponStats::Kind kind, const void* source) {
  auto& all = records();
  Record* free = nullptr;
  for (Record& record : all) {
    if (!IsFree(record.stats, kind)) continue;
    if (!free) free = &record;
    if (record.source == source) {
      free = &record;
      break;
    }
  }
  if (!free) free = &all.emplace_back(Record{Make(kind), nullptr});
  free->source = source;
  return free->stats;
}

std::shared_ptr<RangedWeaponStats> WeaponStatsRecords::TakeRanged(const void* source) {
  return std::static_pointer_cast<RangedWeaponStats>(Take(WeaponStats::Kind::Ranged, source));
}

void WeaponStatsRecords::KeepFree(WeaponStats::Kind kind, size_t count) {
  auto& all = records();
  size_t free = 0;
  for (const Record& record : all)
    if (IsFree(record.stats, kind)) ++free;
  for (; free < count; ++free) all.push_back(Record{Make(kind), nullptr});
}

size_t WeaponStatsRecords::Made() { return records().size(); }
