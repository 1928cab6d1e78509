/*
 * Copies one upgrade level's values and their prices from a data document into HomeConfig and
 * MinerConfig, one field at a time.
 */
#include "data/HomeConfig.h"

#include "data/DataReader.h"

// The quoted names are the keys looked up in the data, so a member can be renamed freely, while a
// changed key must change in the data too.
void HomeConfig::Read(DataReader& r) {
  r.Field("HP", HP);
  r.Field("HPPrice", HPPrice);
  r.Field("AddHP", AddHP);
  r.Field("AddHPPrice", AddHPPrice);
  r.Field("PropNum", PropNum);
  r.Field("PropPrice", PropPrice);
  r.Field("GoldRate", GoldRate);
  r.Field("GoldRatePrice", GoldRatePrice);
  r.Field("SkipWave", SkipWave);
  r.Field("SkipWavePrice", SkipWavePrice);
  r.Field("WaitEnemy", WaitEnemy);
  r.Field("WaitEnemyPrice", WaitEnemyPrice);
}

void MinerConfig::Read(DataReader& r) {
  r.Field("CollectTime", CollectTime);
  r.Field("CollectPrice", CollectPrice);
  r.Field("WoodNum", WoodNum);
  r.Field("WoodPrice", WoodPrice);
  r.Field("MinerNum", MinerNum);
  r.Field("MinerPrice", MinerPrice);
  r.Field("MoveSpeed", MoveSpeed);
  r.Field("MoveSpeedPrice", MoveSpeedPrice);
  r.Field("AddNum", AddNum);
  r.Field("AddNumPrice", AddNumPrice);
  r.Field("IgnoreEnemy", IgnoreEnemy);
  r.Field("IgnorePrice", IgnorePrice);
}
