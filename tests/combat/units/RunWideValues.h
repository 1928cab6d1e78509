#pragma once
// The run-wide values of PlayerRunData as a new process has them.
#include "combat/units/PlayerRunData.h"

inline void ResetRunWideValues() {
  PlayerRunData::MaxWave = 20;
  PlayerRunData::WaveIndex = 0;
  PlayerRunData::RebirthsLeft = 0;
  PlayerRunData::RebirthAdCount = 0;
  PlayerRunData::ShopBuyAssetCount = 0;
  PlayerRunData::ShopBuyAssetAdCount = 0;
  PlayerRunData::IsEndless = false;
  PlayerRunData::IsMixRun = false;
  PlayerRunData::Difficulty = nullptr;
  PlayerRunData::CurMaxEnemies = -1;
  PlayerRunData::ShareReviveCount = 0;
  PlayerRunData::LoadedFromSave = false;
}
