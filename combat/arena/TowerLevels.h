#pragma once
// The tower-defence upgrade levels and the level tables they index. A property's level (source 0:
// the saved level plus the one bought in this run) picks the HomeConfig or MinerConfig of the game
// database at that index. A level past the end of its table reads the table's last entry (logged);
// an empty table reads the defaults. Saved levels past their table are clamped when the profile
// is loaded into the tower screens.
#include "data/HomeConfig.h"

enum class HomeProperty : int { HP = 0, AddHP = 1, Prop = 2, GoldRate = 3, Skip = 4, Wait = 5 };
enum class MinerProperty : int { Time = 0, Wood = 1, Miner = 2, Speed = 3, Cost = 4, Ignore = 5 };

class TowerLevels {
 public:
  static constexpr int kPropertyCount = 6;

  // The level of a property: source 0 saved + run, 1 saved, 2 run.
  static int HomeLevel(HomeProperty p, int source = 0);
  static int MinerLevel(MinerProperty p, int source = 0);
  // The config at the property's level (source 0).
  static const HomeConfig& Home(HomeProperty p);
  static const MinerConfig& Miner(MinerProperty p);
  // The config at a level, or null when the table has none.
  static const HomeConfig* HomeAt(int level);
  static const MinerConfig* MinerAt(int level);

  // Brings every saved home and miner level that lies past its table back to the table's last
  // level, and saves the profile when one changed. Returns how many were clamped.
  static int ClampSavedLevels();
};
