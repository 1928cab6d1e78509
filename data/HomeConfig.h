#pragma once
// Level tables of the tower-defence home and its miners (one entry per upgrade level).
class DataReader;

struct HomeConfig {
  int HP = 20;
  int HPPrice = 5;
  float AddHP = 0.1f;
  int AddHPPrice = 10;
  int PropNum = 2;
  int PropPrice = 25;
  float GoldRate = 0.3f;
  int GoldRatePrice = 50;
  int SkipWave = 0;
  int SkipWavePrice = 150;
  float WaitEnemy = 10.f;
  int WaitEnemyPrice = 50;

  void Read(DataReader& r);
};

struct MinerConfig {
  float CollectTime = 7.5f;
  int CollectPrice = 3;
  int WoodNum = 0;
  int WoodPrice = 10;
  int MinerNum = 1;
  int MinerPrice = 10;
  float MoveSpeed = 200.f;
  int MoveSpeedPrice = 10;
  float AddNum = 1.f;
  int AddNumPrice = 20;
  bool IgnoreEnemy = false;
  int IgnorePrice = 5000;

  void Read(DataReader& r);
};
