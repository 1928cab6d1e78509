/*
 * Loads the round reward table, checks it, and answers which wave unlocks a reward. A bad wave row
 * is emptied, not removed, so the row numbers still match the levels, and WaveOf reads an empty
 * row as 0.
 */
#include "meta/RoundRewardTable.h"

#include <fmt/format.h>

#include "data/DataReader.h"

// For the row {2, 3, 5} index 1 gives 3. Loaded waves start at 1, so 0 is free to mean no reward.
int RoundRewardTable::WaveOf(int level, int index) const {
  if (level < 0 || static_cast<size_t>(level) >= RoundRewardWaves.size() || index < 0 || index >= kRewards) return 0;
  const std::vector<int>& row = RoundRewardWaves[static_cast<size_t>(level)];
  return row.size() == kRewards ? row[static_cast<size_t>(index)] : 0;
}

void RoundRewardTable::Read(DataReader& r) {
  std::vector<std::vector<int>> items;
  r.Field("Waves", RoundRewardWaves);
  r.Field("Items", items);
  if (r.failed()) return;
  if (items.size() != kRewards)
    return r.FailAt("Items", fmt::format("needs {} reward lists, found {}", kRewards, items.size()));
  for (size_t level = 0; level < RoundRewardWaves.size(); ++level) {
    std::vector<int>& row = RoundRewardWaves[level];
    bool good = row.size() == kRewards;
    for (int wave : row) good = good && wave >= 1;
    if (!good) {
      r.WarnAt("Waves", fmt::format("row {} is not {} waves from 1; level {} has no round rewards", level, kRewards, level));
      row.clear();
    }
  }
  // Makes one list per reward up front, so RoundRewardItems[i] exists even when all its pairs are
  // skipped.
  RoundRewardItems.assign(kRewards, {});
  for (size_t i = 0; i < items.size(); ++i) {
    const std::vector<int>& flat = items[i];
    if (flat.size() % 2 != 0) r.WarnAt("Items", fmt::format("reward {} has an odd number of values; the last is left out", i));
    // [0, 1000, 2, 10] is read as (0, 1000) and (2, 10). Testing k + 1 leaves out an odd last
    // value and copes with an empty list.
    for (size_t k = 0; k + 1 < flat.size(); k += 2) {
      const Pair pair{flat[k], flat[k + 1]};
      if (pair.code < 0 || pair.code >= kCodes || pair.amount < 1) {
        r.WarnAt("Items", fmt::format("reward {}: the pair ({}, {}) is not a known code with an amount from 1; skipped", i,
                                      pair.code, pair.amount));
        continue;
      }
      RoundRewardItems[i].push_back(pair);
    }
  }
}

engine::Result<RoundRewardTable> RoundRewardTable::LoadFromAsset(const nlohmann::json& json) {
  return ReadDataDocument<RoundRewardTable>(json, Path() + ".json");
}
