#pragma once
// One monster definition, listed in the game database; waves and elites name it by `Nubmer`.
#include <string>

#include "data/UnitStats.h"

class DataReader;

struct MonsterSettings {
  int ID = 0;       // index in the database's monster list (set by the loader)
  int Nubmer = 0;   // the monster number used by wave and elite data
  std::string Name;
  UnitStats Settings;
  std::string Remarks;

  void Read(DataReader& r);
};
