#pragma once
// The stat lines an armour or accessory piece can roll ("Singletons/EquipStatLines"): one row per
// stat key, each with the value of a freshly rolled line and the gain of that line per upgrade
// level, for the card tiers 1 to 4. The order of the rows is the order a ring lists its two lines
// in, and the lower rows are the likelier single lines, so the rows are never reordered.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "engine/services/Result.h"
#include "framework/SignletonsDataBase.h"
#include "framework/StatKey.h"

class DataReader;

struct EquipStatLine {
  static constexpr int kTiers = 4;
  StatKey Key;
  std::vector<int> Values;           // entry tier - 1: the value of a new line
  std::vector<float> LevelUpValues;  // entry tier - 1: the gain per upgrade level
  void Read(DataReader& r);
};

class EquipStatLines : public SignletonsDataBase<EquipStatLines> {
 public:
  std::vector<EquipStatLine> Lines;

  // The row of the key, or -1.
  int RowOf(StatKey key) const;

  void Read(DataReader& r);
  static engine::Result<EquipStatLines> LoadFromAsset(const nlohmann::json& json);
};
