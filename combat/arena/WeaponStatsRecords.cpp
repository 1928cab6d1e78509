#include "combat/arena/WeaponStatsRecords.h"

std::vector<std::shared_ptr<WeaponStats>>& WeaponStatsRecords::records() {
  static std::vector<std::shared_ptr<WeaponStats>> all;
  return all;
}

std::shared_ptr<WeaponStats> WeaponStatsRecords::Take(WeaponStats::Kind kind) {
  auto& all = records();
  for (const std::shared_ptr<WeaponStats>& record : all)
    if (record.use_count() == 1 && record->kind() == kind) return record;
  std::shared_ptr<WeaponStats> made;
  switch (kind) {
    case WeaponStats::Kind::Ranged: made = std::make_shared<RangedWeaponStats>(); break;
    case WeaponStats::Kind::Melee: made = std::make_shared<MeleeWeaponStats>(); break;
    default: made = std::make_shared<WeaponStats>(); break;
  }
  all.push_back(made);
  return made;
}

std::shared_ptr<RangedWeaponStats> WeaponStatsRecords::TakeRanged() {
  return std::static_pointer_cast<RangedWeaponStats>(Take(WeaponStats::Kind::Ranged));
}

size_t WeaponStatsRecords::Made() { return records().size(); }
