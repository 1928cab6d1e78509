#pragma once
// The lobby's round rewards ("Singletons/RoundRewardTable"): for each difficulty level the waves at
// which its three rewards unlock, and the base contents of the three rewards as (code, amount)
// pairs. Codes: 0 gold, 1 diamonds, 2 stamina, 3 weapon fragments of rarity 1, 4 of rarity 2.
//
//   { "Waves": [[2, 3, 5], [3, 7, 10], ...],          one row per difficulty level
//     "Items": [[0, 500], [0, 1000, 2, 10], [1, 100, 3, 20, 4, 10]] }
//
// Checked at load: a level row that is not three positive waves is logged and left empty (that
// level has no round rewards); a pair with an unknown code or an amount below 1 is logged and
// skipped; a document without exactly three reward lists is refused.
#include <nlohmann/json.hpp>

#include <vector>

#include "engine/services/Result.h"
#include "framework/SignletonsDataBase.h"

class DataReader;

class RoundRewardTable : public SignletonsDataBase<RoundRewardTable> {
 public:
  static constexpr int kRewards = 3;
  static constexpr int kCodes = 5;  // codes 0 .. 4
  struct Pair {
    int code = 0;
    int amount = 0;
    bool operator==(const Pair&) const = default;
  };

  std::vector<std::vector<int>> RoundRewardWaves;   // "Waves": by level, kRewards waves or empty
  std::vector<std::vector<Pair>> RoundRewardItems;  // "Items": kRewards lists

  // The wave that unlocks reward `index` on `level`; 0 when the level has no such reward.
  int WaveOf(int level, int index) const;

  void Read(DataReader& r);
  static engine::Result<RoundRewardTable> LoadFromAsset(const nlohmann::json& json);
};
