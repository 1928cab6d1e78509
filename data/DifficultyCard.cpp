/*
 * Loads a difficulty card with its map block and decides whether the difficulty may be played. The
 * lock test combines the card's own preference, the loaded database and the stored player
 * progress, so its answer can change while the card does not.
 */
#include "data/DifficultyCard.h"

#include "data/DataReader.h"
#include "data/GameData.h"
#include "data/LocalPrefs.h"
#include "data/PrefKey.h"
#include "engine/core/Log.h"

void MapInfor::Read(DataReader& r) {
  r.Field("IconName", IconName);
  r.Field("MapAssetName", MapAssetName);
  r.Field("BGMPaths", BGMPaths);
  r.Field("MapColor", MapColor);
}

bool DifficultyCard::IsLock() const {
  // Levels below 1 leave here, which keeps the subtraction below from going negative before it
  // becomes an unsigned index.
  if (Level() < 1 || prefs::GetInt(Keys().Lock, 0) != 0) return false;
  const GameData* db = GameData::Instance();
  // The list is indexed by level: level 3 looks at AllDifficulty[2].
  const size_t previous = static_cast<size_t>(Level() - 1);
  if (!db || previous >= db->AllDifficulty.size() || !db->AllDifficulty[previous]) {
    LOG_WARN_LIMITED("Difficulty {} has no difficulty {} before it in the database; kept locked", ItemName,
                     Level() - 1);
    return true;
  }
  const DifficultyCard& p = *db->AllDifficulty[previous];
  // With a MaxWave of 20, a stored best of 19 keeps this card locked and 20 opens it.
  return LocalPrefs::Instance().GetDifficultyMaxLevel(p.Level()) < p.MaxWave;
}

void DifficultyCard::Read(DataReader& r) {
  CardBase::Read(r);
  r.Field("DifficultyLevel", DifficultyLevel);
  r.Field("LevelTime", LevelTime);
  r.Field("MaxEnemies", MaxEnemies);
  r.Field("MaxWave", MaxWave);
  r.Field("EnemyHPIncrease", EnemyHPIncrease);
  r.Field("EnemyHPEachWaveIncrease", EnemyHPEachWaveIncrease);
  r.Field("BossHPIncrease", BossHPIncrease);
  r.Field("BossHPEachWaveIncrease", BossHPEachWaveIncrease);
  r.Field("DropChance", DropChance);
  r.Field("DropEquipChances", DropEquipChances);
  r.Field("EliteDropChance", EliteDropChance);
  r.Field("EliteDropEquipChances", EliteDropEquipChances);
  r.Field("DifficultyMapInfor", DifficultyMapInfor);
  r.Field("CurMaxEnemies", CurMaxEnemies);
  r.Field("testNumber", testNumber);
}
