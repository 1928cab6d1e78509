#pragma once
// The reward lines of the lobby's and the run's reward pages, the reward bundles of the data
// assets, and the one place where a reward of any kind reaches the profile.
//
// Two grants exist: a RewardEntry line (gold, diamonds, stamina, weapon fragments) is granted by
// GrantRewards; an ItemData record of a data asset (gold, diamonds, or a piece of the card with
// its number) by GrantItem, which is what ItemData::grant holds once the game is wired. Both apply
// the reward to the profile and save it before they return, so a page may show the reward as
// received afterwards.
#include <span>
#include <string>
#include <vector>

#include "data/PassLevelData.h"
#include "data/RewardKind.h"

// One reward line.
struct RewardEntry {
  RewardKind Kind = RewardKind::None;
  int Id = 0;  // carried along, read by nothing
  int Amount = 0;
  std::string Name;  // the weapon of a WeaponDebris line; empty otherwise
  int Rarity = 1;    // the tier of the cell background; 1 for currencies
};

// The rewards of a data asset, in display order.
struct RewardItemData {
  std::vector<ItemData> Datas;

  // GrantItem on each record, in order: one entry per record.
  std::vector<GoodsEntry> GrantAll() const;
  // The same records, nothing granted.
  std::vector<GoodsEntry> ToGoodsEntries() const;
};

namespace reward {

// Gold, diamonds and stamina (over its cap) through CurrentSettings; fragments through the save
// manager. Other kinds, a negative amount, and a fragment line that names no weapon are skipped
// with a log line. The profile is saved once all are applied: false when it could not be written
// (the rewards stay in the profile in memory and reach the store with its next save).
bool GrantRewards(std::span<const RewardEntry> entries);

// Diamonds and gold are added; any other kind makes a new owned piece of the card with the
// number `Value` (the weapon with that number, else the equipment card). No such card: nothing is
// granted and the entry has no piece.
GoodsEntry GrantItem(const ItemData& item);
// Kind and value copied; nothing granted.
GoodsEntry ToGoodsEntry(const ItemData& item);

}  // namespace reward
