#pragma once
// A danger level with its wave times, enemy scaling and map.
#include <string>
#include <vector>

#include "data/CardBase.h"
#include "engine/core/Math.h"

// The map of a difficulty.
struct MapInfor {
  std::string IconName;
  std::string MapAssetName;  // the map to load
  std::vector<std::string> BGMPaths;
  engine::Color MapColor;
  void Read(DataReader& r);
};

class DifficultyCard : public CardBase {
 public:
  DifficultyCard() : CardBase(CardKind::Difficulty) {}

  int DifficultyLevel = 0;
  std::vector<int> LevelTime;  // wave durations in seconds, by zero-based wave
  int MaxEnemies = 100;
  int MaxWave = 20;
  int EnemyHPIncrease = 1;
  int EnemyHPEachWaveIncrease = 1;
  int BossHPIncrease = 1;
  int BossHPEachWaveIncrease = 1;
  float DropChance = 0.f;
  std::vector<float> DropEquipChances;
  std::vector<float> EliteDropChance;
  std::vector<float> EliteDropEquipChances;
  MapInfor DifficultyMapInfor;
  int CurMaxEnemies = 100;
  int testNumber = 100;
  int TestNubmer() const { return testNumber; }
  void SetTestNubmer(int value) { testNumber = value; }

  // Level 0 and cards with "_LOCK" set are open; otherwise open once the best wave stored for
  // the previous difficulty reaches that difficulty's MaxWave.
  bool IsLock() const override;
  int Level() const override { return DifficultyLevel; }
  // The waves of a run at this difficulty; the last one is WaveCount() - 1 (zero-based). The
  // content check holds LevelTime to this length.
  int WaveCount() const { return MaxWave; }

  void Read(DataReader& r) override;
};
