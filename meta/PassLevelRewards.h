#pragma once
// The progress rewards: the rewards of PassLevelData, claimed one after the other, each once the
// player has reached its difficulty and level. "PassLevelRewardIndex" is the next one to claim.
//
// A stored index below 0 or past the end is read as the nearest bound with a log line. A claim
// checks the progress again, grants every reward of the entry (each saved as it is granted), and
// only then moves the index on; past the last reward a claim does nothing.
#include <optional>
#include <vector>

#include "data/PassLevelData.h"

class PassLevelRewards {
 public:
  // The index of the next reward, within 0 ... the number of rewards.
  static int Index();
  // The next reward to claim; null once every reward is claimed (or without the asset).
  static const PassLevelItemData* Current();
  // The player's progress: the highest unlocked difficulty's index and the best wave on it.
  struct Progress {
    int difficulty = 0;
    int level = 0;
  };
  static Progress PlayerProgress();
  static bool IsReached(const PassLevelItemData& reward, Progress progress);
  static bool IsReached(const PassLevelItemData& reward) { return IsReached(reward, PlayerProgress()); }
  // Grants the current reward when it is reached: the rewards given, the index moved on.
  static std::optional<std::vector<GoodsEntry>> Claim();
};
