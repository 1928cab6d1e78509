/*
 * Hands out a list of rewards in order, with a saved index as the place in that list. Index reads
 * the saved place, Current turns it into an entry, and IsReached compares that entry with the
 * player's difficulty and best wave. Claim runs all its checks before it grants, so a refused
 * claim changes nothing.
 */
#include "meta/PassLevelRewards.h"

#include <algorithm>

#include "data/DifficultyCard.h"
#include "data/GameData.h"
#include "data/LocalPrefs.h"
#include "data/SaveManager.h"
#include "engine/core/Log.h"

int PassLevelRewards::Index() {
  const PassLevelData* data = PassLevelData::Instance();
  const int count = data ? static_cast<int>(data->LevelData.size()) : 0;
  const int stored = SaveManager::PassLevelRewardIndex.Get();
  // With 5 rewards a stored 7 becomes 5, one past the last entry, which Current reports as null; a
  // stored -2 becomes 0.
  const int index = std::clamp(stored, 0, count);
  if (index != stored)
    engine::log::Warn("progress rewards: the stored index {} is outside 0-{}; {} is used", stored, count, index);
  return index;
}

const PassLevelItemData* PassLevelRewards::Current() {
  const PassLevelData* data = PassLevelData::Instance();
  if (!data) return nullptr;
  const size_t index = static_cast<size_t>(Index());
  return index < data->LevelData.size() ? &data->LevelData[index] : nullptr;
}

PassLevelRewards::Progress PassLevelRewards::PlayerProgress() {
  const GameData* data = GameData::Instance();
  if (!data || data->AllDifficulty.empty()) return {};
  const int top = data->GetTopUnlockedDifficulty();
  const DifficultyCard* card = data->AllDifficulty[static_cast<size_t>(top)];
  return {top, card ? LocalPrefs::Instance().GetDifficultyMaxLevel(card->Level()) : 0};
}

bool PassLevelRewards::IsReached(const PassLevelItemData& reward, Progress progress) {
  // Difficulty is compared first and the level only breaks a tie: a reward at difficulty 1, level
  // 10 is reached by progress (2, 0) and (1, 10) but not by (1, 9).
  return reward.BigLevel < progress.difficulty || (reward.BigLevel == progress.difficulty && progress.level >= reward.Level);
}

std::optional<std::vector<GoodsEntry>> PassLevelRewards::Claim() {
  const PassLevelItemData* reward = Current();
  if (!reward) {
    engine::log::Info("progress rewards: every reward is claimed; nothing to claim");
    return std::nullopt;
  }
  if (!IsReached(*reward)) {
    engine::log::Warn("progress rewards: reward {} needs difficulty {} level {}; it is not reached yet", Index(),
                      reward->BigLevel, reward->Level);
    return std::nullopt;
  }
  // Checked before granting because the index moves on afterwards whatever the grant returned.
  if (!ItemData::grant) {
    engine::log::Error("progress rewards: no reward handler is installed; reward {} stays to claim", Index());
    return std::nullopt;
  }
  const int index = Index();
  // Each reward is saved as it is granted; the index moves on afterwards.
  std::vector<GoodsEntry> given = reward->GrantAll();
  // The rewards are granted by now, so a failed write is logged and they are still returned.
  if (!SaveManager::PassLevelRewardIndex.Set(index + 1))
    engine::log::Error("progress rewards: the index {} could not be written", index + 1);
  return given;
}
