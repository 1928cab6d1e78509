/*
 * Applies rewards to the player's profile, in two forms. GrantRewards takes reward lines in two
 * passes, fragments and then currencies, and ends with one save whose result it returns. GrantItem
 * takes a single data record and either adds currency or creates an owned piece; RewardItemData
 * runs it over a whole bundle.
 */
#include "data/RewardEntry.h"

#include "data/CurrentSettings.h"
#include "data/EquipCard.h"
#include "data/EquipData.h"
#include "data/GameData.h"
#include "data/SaveManager.h"
#include "data/WeaponCard.h"
#include "engine/core/Log.h"

std::vector<GoodsEntry> RewardItemData::GrantAll() const {
  std::vector<GoodsEntry> out;
  out.reserve(Datas.size());
  // Calls GrantItem directly rather than through ItemData::grant, so this works without an
  // installed handler.
  for (const ItemData& d : Datas) out.push_back(reward::GrantItem(d));
  return out;
}

std::vector<GoodsEntry> RewardItemData::ToGoodsEntries() const {
  std::vector<GoodsEntry> out;
  out.reserve(Datas.size());
  for (const ItemData& d : Datas) out.push_back(reward::ToGoodsEntry(d));
  return out;
}

namespace reward {

namespace {

// Fragments first: they only change the profile in memory, so the currency saves carry them.
bool ApplyFragments(SaveManager& saves, const RewardEntry& e) {
  const GameData* data = GameData::Instance();
  // Without a database the name cannot be checked, so any name that is not empty is passed on.
  if (e.Name.empty() || (data && !data->GetWeaponByName(e.Name))) {
    engine::log::Error("reward: {} fragments of \"{}\" name no weapon; they are not granted", e.Amount, e.Name);
    return false;
  }
  return saves.AddWeaponDebrisByName(e.Name, e.Amount);
}

}  // namespace

bool GrantRewards(std::span<const RewardEntry> entries) {
  SaveManager* saves = SaveManager::Instance();
  CurrentSettings* settings = CurrentSettings::Instance();
  for (const RewardEntry& e : entries) {
    // Negative amounts are logged in this pass and skipped silently in the next, so each is
    // reported once.
    if (e.Amount < 0) {
      engine::log::Error("reward: a {} line of {} is negative; it is not granted", EnumName(e.Kind), e.Amount);
      continue;
    }
    // The result is not used: a refused fragment line does not stop the remaining rewards.
    if (e.Kind == RewardKind::WeaponDebris) ApplyFragments(*saves, e);
  }
  for (const RewardEntry& e : entries) {
    if (e.Amount < 0) continue;
    switch (e.Kind) {
      case RewardKind::Golds: settings->UpdateGolds(e.Amount); break;
      case RewardKind::Diamond: settings->UpdateCurrency(e.Amount); break;
      case RewardKind::Strength: settings->UpdateStrength(e.Amount, true); break;
      // Already handled in the first pass; the case keeps these lines from reaching the warning
      // below.
      case RewardKind::WeaponDebris: break;
      default:
        engine::log::Warn("reward: a {} line ({}) is not a reward line; skipped", EnumName(e.Kind), e.Amount);
        break;
    }
  }
  // Needed even after the currency updates: a batch of fragments alone has changed the profile
  // only in memory until here.
  return saves->Save();
}

GoodsEntry ToGoodsEntry(const ItemData& item) { return GoodsEntry{item.ItemCardType, item.Value, nullptr}; }

GoodsEntry GrantItem(const ItemData& item) {
  GoodsEntry out = ToGoodsEntry(item);
  // The kind decides what Value means: Golds with 50 adds 50 gold, while Equip with 50 looks up
  // the card numbered 50.
  switch (item.ItemCardType) {
    case RewardKind::Diamond: CurrentSettings::Instance()->UpdateCurrency(item.Value); return out;
    case RewardKind::Golds: CurrentSettings::Instance()->UpdateGolds(item.Value); return out;
    default: break;
  }
  const GameData* data = GameData::Instance();
  const EquipCard* card = data ? data->GetCardByNumber(item.Value) : nullptr;
  if (!card) {
    engine::log::Error("reward: no card has the number {} ({} reward); nothing is granted", item.Value,
                       EnumName(item.ItemCardType));
    // The entry still carries kind and value, with a null Equip, so GrantAll keeps one entry per
    // record.
    return out;
  }
  out.Equip = SaveManager::Instance()->CreateEquip(*card);
  return out;
}

}  // namespace reward
