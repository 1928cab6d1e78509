/*
 * Lends out shared weapon stats objects and learns from their shared_ptr use counts when they are
 * free again, so no call gives one back. Take looks for a free record, makes one only when it
 * finds none, and raises the peak of a source that has one. KeepFree and KeepFreeLike fill the
 * store ahead of time; KeepFreeLike also creates the peak entry, so takes made before it are not
 * measured. Sources are compared by address and not dereferenced.
 */
#include "combat/arena/WeaponStatsRecords.h"

#include <algorithm>

namespace {
// Free: nothing but the store holds it.
bool IsFree(const std::shared_ptr<WeaponStats>& stats, WeaponStats::Kind kind) {
  // The one reference counted here is the store's own, so a copy of the pointer kept anywhere else
  // blocks reuse.
  return stats.use_count() == 1 && stats->kind() == kind;
}
}  // namespace

std::vector<WeaponStatsRecords::Record>& WeaponStatsRecords::records() {
  static std::vector<Record> all;
  return all;
}

std::vector<WeaponStatsRecords::Peak>& WeaponStatsRecords::peaks() {
  static std::vector<Peak> all;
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
    // The first free record is a fallback; the scan goes on for one with the same source.
    if (!free) free = &record;
    if (record.source == source) {
      free = &record;
      break;
    }
  }
  // Growing the vector can move its records, so `free` must point at the element emplace_back
  // returns.
  if (!free) free = &all.emplace_back(Record{Make(kind), nullptr});
  free->source = source;
  // This copy comes before the count below so that the record being taken is included: with two
  // already out for the source, held becomes 3.
  std::shared_ptr<WeaponStats> taken = free->stats;
  if (source) {
    for (Peak& peak : peaks()) {
      if (peak.source != source) continue;
      size_t held = 0;
      for (const Record& record : all)
        if (record.source == source && record.stats.use_count() > 1) ++held;
      peak.held = std::max(peak.held, held);
      break;
    }
  }
  return taken;
}

std::shared_ptr<RangedWeaponStats> WeaponStatsRecords::TakeRanged(const void* source) {
  return std::static_pointer_cast<RangedWeaponStats>(Take(WeaponStats::Kind::Ranged, source));
}

void WeaponStatsRecords::KeepFree(WeaponStats::Kind kind, size_t count) {
  auto& all = records();
  size_t free = 0;
  for (const Record& record : all)
    if (IsFree(record.stats, kind)) ++free;
  // With 1 free and a count of 3, this makes 2.
  for (; free < count; ++free) all.push_back(Record{Make(kind), nullptr});
}

void WeaponStatsRecords::KeepFreeLike(const WeaponStats& like, const void* source, size_t count) {
  auto& all = records();
  size_t free = 0;
  for (const Record& record : all)
    if (record.source == source && IsFree(record.stats, like.kind())) ++free;
  for (; free < count; ++free) {
    std::shared_ptr<WeaponStats> stats = Make(like.kind());
    stats->CopyFrom(like);
    all.push_back(Record{std::move(stats), source});
  }
  auto& known = peaks();
  if (source && std::none_of(known.begin(), known.end(), [source](const Peak& p) { return p.source == source; }))
    known.push_back(Peak{source, 0});
}

size_t WeaponStatsRecords::MostHeld(const void* source) {
  for (const Peak& peak : peaks())
    if (peak.source == source) return peak.held;
  return 0;
}

size_t WeaponStatsRecords::Made() { return records().size(); }
