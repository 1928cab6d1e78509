/*
 * Combines a weapon card's loaded fields with the values stored in prefs under the card's own keys
 * to tell whether it is locked, equipped and how much its upgrades add. Read fills the loaded
 * fields and checks the raw stats.
 */
#include "data/WeaponCard.h"

#include "data/DataReader.h"
#include "data/DataSchema.h"
#include "data/GameData.h"
#include "data/PrefKey.h"
#include "engine/core/Math.h"

bool WeaponCard::IsLock() const {
  if (WeaponDefaultLock || prefs::GetInt(Keys().Lock, 0) != 0) return false;
  const GameData* db = GameData::Instance();
  if (!db) return false;
  // With UnLockCondition 3, a top difficulty of 3 gives 2 < 3, locked; 4 gives 3 < 3, open.
  return db->GetTopUnlockedDifficulty() - 1 < UnLockCondition;
}

bool WeaponCard::IsEquiped() const { return prefs::GetInt(Keys().Equiped, 0) == 1; }

void WeaponCard::SetIsEquiped(bool equipped) const { prefs::SetInt(Keys().Equiped, equipped ? 1 : 0); }

int WeaponCard::GetUpgradeTotal() const {
  float sum = 0.f;
  const int levels = LevelUp();
  // The size check stops the sum at the end of the list when the level is higher than the number
  // of values.
  for (int i = 0; i < levels && i < static_cast<int>(UpgradeValues.size()); ++i) sum += UpgradeValues[i];
  return engine::math::RoundToInt(sum);
}

int WeaponCard::SumEffectValue(engine::Name key) const {
  static const engine::Name kMaxHp("stat_max_hp");
  int value = 0;
  for (const EffectDef& e : Effects) {
    if (e.Key == key) {
      value = e.value;
      break;
    }
  }
  return key == kMaxHp ? value + GetUpgradeTotal() : value;
}

void WeaponCard::Read(DataReader& r) {
  EquipCard::Read(r);
  r.Field("AttackType", AttackType);
  r.Field("InGameSpritePath", InGameSpritePath);
  r.Field("BaseWeaponPrice", BaseWeaponPrice);
  r.Field("WeaponDefaultLock", WeaponDefaultLock);
  r.RawObject("Stats", Stats);
  // Needs AttackType read already, because IsRangedWeapon chooses the field list by it. After a
  // failed read the check is skipped.
  if (!r.failed()) {
    schema::Check(r, "Stats", Stats,
                  IsRangedWeapon() ? schema::RangedWeaponStatsFields() : schema::MeleeWeaponStatsFields());
  }
  r.Field("HigherLevelCard", HigherLevelNumber);
  r.Field("RecommendWeapons", RecommendWeapons);
  r.Field("RecommendProps", RecommendProps);
  r.Field("RecommendLevelUps", RecommendLevelUps);
  r.Field("UpgradePrices", UpgradePrices);
  r.Field("ShapeType", ShapeType);
  r.Field("WeaponType", WeaponType);
  r.Field("WeaponAttackType", WeaponAttackType);
  r.Field("LevelUpProps", LevelUpPropNumbers);
  r.Field("Rarity", Rarity);
  r.Field("UpgradeDebris", UpgradeDebris);
  r.Field("UnLockCondition", UnLockCondition);
}
