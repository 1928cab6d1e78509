/*
 * Prices, upgrades, recycles, puts on and takes off equipment for one character, keeping the save
 * data and, when there is one, the run state in step. The operations that change something follow
 * one course: refuse bad input, change the state in memory, call SaveWith once, and undo the
 * changes by hand if that save fails. Events and mission reports go out after a successful save,
 * so listeners don't hear of a change that was rolled back. A piece is worn when its IsEquip flag
 * is set and the character's slot holds its id; both must change together.
 */
#include "meta/EquipmentBench.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "combat/units/PlayerRunData.h"
#include "data/ClientStaticConfig.h"
#include "data/EquipCard.h"
#include "data/GameData.h"
#include "data/SaveManager.h"
#include "engine/core/Log.h"
#include "framework/EventCenter.h"
#include "framework/StartupHooks.h"

namespace {

// Weapon must stay first: AutoFill and TakeOffAll start at index 1 to leave the weapon alone,
// while SlotsFull goes through the whole list.
constexpr EquipType kSlots[EquipmentBench::kSlotCount] = {EquipType::Weapon, EquipType::Head, EquipType::Body,
                                                         EquipType::Legs,   EquipType::Ring, EquipType::Arm};

SaveManager& Saves() { return *SaveManager::Instance(); }

// The sum is made in 64 bits because the gold count is kept in 32. With 2147483600 gold, adding 47
// still fits and adding 48 does not.
bool GoldWouldOverflow(int64_t gold, int64_t add) { return gold + add > std::numeric_limits<int32_t>::max(); }

}  // namespace

const EquipCard* EquipmentBench::Card(const EquipData& piece) {
  const GameData* data = GameData::Instance();
  return data ? data->GetCardByNumber(piece.CardNumber) : nullptr;
}

// A piece without a card counts as tier 0, and the price lookups below are then made with that
// tier.
int EquipmentBench::Tier(const EquipData& piece) {
  const EquipCard* card = Card(piece);
  return card ? card->Level() : 0;
}

// A result of 0 means no upgrade is possible, not a free one: the level is out of range or the
// configured price is not positive. The price is the one for leaving the current level, so a level
// 0 piece asks for entry 0.
int EquipmentBench::UpgradePrice(const EquipData& piece) {
  if (piece.Level < 0 || piece.Level >= kMaxLevel) return 0;
  const int price = ClientStaticConfig::Instance().WeaponLevelUpCostAt(Tier(piece), piece.Level);
  if (price <= 0) {
    engine::log::Error("piece {}: the upgrade price at tier {} level {} is {}; the upgrade is refused", piece.Id,
                       Tier(piece), piece.Level, price);
    return 0;
  }
  return price;
}

// The base price of the tier plus what the upgrades cost, from level 0 up to the current one. With
// a base of 50 and upgrade prices of 10 and 20, a level 2 piece gives 80. A missing price anywhere
// on the way gives -1, which callers must test before adding the value to the gold.
int64_t EquipmentBench::RecycleValue(const EquipData& piece) {
  const ClientStaticConfig& config = ClientStaticConfig::Instance();
  const int tier = Tier(piece);
  const int base = config.RecyclePriceAt(tier);
  if (base <= 0) {
    engine::log::Error("piece {}: the recycle price of tier {} is {}; it is not recycled", piece.Id, tier, base);
    return -1;
  }
  int64_t value = base;
  for (int level = 0; level < std::min(piece.Level, kMaxLevel); ++level) {
    const int paid = config.WeaponLevelUpCostAt(tier, level);
    if (paid <= 0) {
      engine::log::Error("piece {}: the upgrade price at tier {} level {} is {}; it is not recycled", piece.Id, tier,
                         level, paid);
      return -1;
    }
    value += paid;
  }
  return value;
}

EquipmentBench::Piece EquipmentBench::Slot(EquipType slot) const { return Saves().GetEquipData(character_, slot); }

// The bestFirst flag turns round the tier order alone; type and card id rise in both cases, and
// equal entries keep their order in the save. Pieces without a card sort with zeros for all three
// keys.
std::vector<EquipmentBench::Piece> EquipmentBench::Unworn(bool bestFirst) {
  struct Entry {
    Piece piece;
    int tier;
    int type;
    int id;
  };
  std::vector<Entry> found;
  for (const Piece& piece : Saves().state.EquipDatas) {
    if (!piece || piece->IsEquip) continue;
    const EquipCard* card = Card(*piece);
    found.push_back({piece, card ? card->Level() : 0, card ? static_cast<int>(card->EquipType) : 0, card ? card->ID : 0});
  }
  std::stable_sort(found.begin(), found.end(), [bestFirst](const Entry& a, const Entry& b) {
    if (a.tier != b.tier) return bestFirst ? a.tier > b.tier : a.tier < b.tier;
    if (a.type != b.type) return a.type < b.type;
    return a.id < b.id;
  });
  std::vector<Piece> out;
  out.reserve(found.size());
  for (Entry& e : found) out.push_back(std::move(e.piece));
  return out;
}

// The price is tested apart from the gold, since a refusal price of 0 would be covered by an empty
// purse.
bool EquipmentBench::CanUpgrade(const EquipData& piece) {
  const int price = piece.Level < kMaxLevel ? UpgradePrice(piece) : 0;
  return price > 0 && Saves().state.GoldsNumber >= price;
}

// An empty slot makes any piece with a card that the run accepts better. Otherwise the tier must
// be strictly higher, and a weapon must also share the worn one's ItemName: a tier 3 weapon of
// another name does not beat a tier 2 one, while a tier 3 head piece beats a tier 2 one.
bool EquipmentBench::IsBetter(const EquipData& piece) const {
  const EquipCard* card = Card(piece);
  if (!card || (run_ && !run_->CanTakeEquipment(piece))) return false;
  const Piece worn = Slot(card->EquipType);
  if (!worn) return true;
  const EquipCard* wornCard = Card(*worn);
  if (!wornCard || wornCard->Level() >= card->Level()) return false;
  return card->EquipType != EquipType::Weapon || wornCard->ItemName == card->ItemName;
}

bool EquipmentBench::SlotsFull() const {
  for (EquipType slot : kSlots)
    if (!Slot(slot)) return false;
  return true;
}

// Looks for the same handle in the save's list, not for an equal Id. Null is never owned, so
// callers may dereference the piece once this returns true.
bool EquipmentBench::Owned(const Piece& piece) const {
  const auto& owned = Saves().state.EquipDatas;
  return piece && std::find(owned.begin(), owned.end(), piece) != owned.end();
}

// Does nothing without a run, or when the run already holds the piece, so a repeated call does not
// add it twice. A piece without a card is treated like armour and goes to Equips.
void EquipmentBench::AddToRun(const Piece& piece) {
  if (!run_ || !piece) return;
  const EquipCard* card = Card(*piece);
  if (card && card->EquipType == EquipType::Weapon) {
    if (run_->EquippedWeapon != piece) run_->EquipWeapon(piece, true);
  } else if (std::find(run_->Equips.begin(), run_->Equips.end(), piece) == run_->Equips.end()) {
    run_->AddEquip(piece);
  }
}

void EquipmentBench::RemoveFromRun(const Piece& piece) {
  if (!run_ || !piece) return;
  const EquipCard* card = Card(*piece);
  // Only stats that are on come off: a piece the run state does not hold changes nothing.
  if (card && card->EquipType == EquipType::Weapon) {
    if (run_->EquippedWeapon == piece) run_->UnequipWeapon(piece);
  } else if (std::find(run_->Equips.begin(), run_->Equips.end(), piece) != run_->Equips.end()) {
    run_->RemoveEquip(piece);
  }
}

// Runs after each successful Equip or AutoFill, so swapping a piece in a full set reports the
// mission again.
void EquipmentBench::ReportIfFull() const {
  if (SlotsFull() && StartupHooks::ReportMission) StartupHooks::ReportMission(kFullSlotsMission, 1, 0, 0);
}

EquipmentBench::Result EquipmentBench::Upgrade(const Piece& piece) {
  if (!Owned(piece)) {
    engine::log::Warn("equipment upgrade: the piece is not owned; nothing is spent");
    return Result::NotOwned;
  }
  // Tested before the price, because UpgradePrice also gives 0 at the top level and the caller
  // would get NoPrice instead of MaxLevel.
  if (piece->Level >= kMaxLevel) return Result::MaxLevel;
  const int price = UpgradePrice(*piece);
  if (price <= 0) return Result::NoPrice;
  SaveManager& saves = Saves();
  if (saves.state.GoldsNumber < price) return Result::NoGolds;
  const bool worn = piece->IsEquip;
  saves.state.GoldsNumber -= price;
  // The run must let go of the piece at its old level and take it back at the new one; raising the
  // level in between keeps removal matched to what was added. The rollback below repeats the same
  // three steps with the level going down.
  if (worn) RemoveFromRun(piece);
  ++piece->Level;
  if (worn) AddToRun(piece);
  if (!saves.SaveWith({})) {
    if (worn) RemoveFromRun(piece);
    --piece->Level;
    if (worn) AddToRun(piece);
    saves.state.GoldsNumber += price;
    return Result::NotSaved;
  }
  EventCenter::Broadcast(MetaEventType::ChangeGolds, MetaEventArg{-price});
  if (const EquipCard* card = Card(*piece)) EventCenter::Broadcast(MetaEventType::UpgradeWeapon, MetaEventArg{card->ItemName});
  EventCenter::Broadcast(MetaEventType::UpgradeRedPoint);
  if (StartupHooks::ReportMission) StartupHooks::ReportMission(kUpgradeMission, 1, 0, 0);
  return Result::Done;
}

EquipmentBench::Result EquipmentBench::Equip(const Piece& piece) {
  if (!Owned(piece)) {
    engine::log::Warn("equip: the piece is not owned");
    return Result::NotOwned;
  }
  const EquipCard* card = Card(*piece);
  if (!card) {
    engine::log::Error("equip: piece {} has no card {}", piece->Id, piece->CardNumber);
    return Result::Refused;
  }
  // The flag belongs to the piece and does not say who wears it, so a piece worn by another
  // character is refused too.
  if (piece->IsEquip) {
    engine::log::Warn("equip: piece {} is worn already", piece->Id);
    return Result::Refused;
  }
  if (run_ && !run_->CanTakeEquipment(*piece)) return Result::Refused;
  const EquipType slot = card->EquipType;
  // Kept for the rollback, which has to put the former piece back on if the save fails.
  const Piece old = Slot(slot);
  if (old) {
    old->IsEquip = false;
    RemoveFromRun(old);
  }
  piece->IsEquip = true;
  AddToRun(piece);
  // The slot's id goes into the same save as the flags. Id 0 marks an empty slot, as Unequip
  // writes it.
  const bool stored = Saves().SaveWith([&](engine::KeyValueStore::Batch& batch) {
    SaveManager::SetEquipWeaponId(batch, character_, slot, piece->Id);
  });
  if (!stored) {
    RemoveFromRun(piece);
    piece->IsEquip = false;
    if (old) {
      old->IsEquip = true;
      AddToRun(old);
    }
    return Result::NotSaved;
  }
  ReportIfFull();
  return Result::Done;
}

// The test is against this character's slot, not ownership alone: null, a piece without a card and
// a piece worn elsewhere all return NotOwned.
EquipmentBench::Result EquipmentBench::Unequip(const Piece& piece) {
  const EquipCard* card = piece ? Card(*piece) : nullptr;
  if (!card || Slot(card->EquipType) != piece) {
    engine::log::Warn("take off: the piece is not worn by character {}", character_);
    return Result::NotOwned;
  }
  piece->IsEquip = false;
  RemoveFromRun(piece);
  const bool stored = Saves().SaveWith([&](engine::KeyValueStore::Batch& batch) {
    SaveManager::SetEquipWeaponId(batch, character_, card->EquipType, 0);
  });
  if (!stored) {
    piece->IsEquip = true;
    AddToRun(piece);
    return Result::NotSaved;
  }
  return Result::Done;
}

EquipmentBench::Result EquipmentBench::Recycle(const Piece& piece) {
  if (!Owned(piece)) {
    engine::log::Warn("recycle: the piece is not owned; no gold is given");
    return Result::NotOwned;
  }
  const int64_t value = RecycleValue(*piece);
  if (value < 0) return Result::NoPrice;
  SaveManager& saves = Saves();
  if (GoldWouldOverflow(saves.state.GoldsNumber, value)) {
    engine::log::Error("recycle: {} gold more would overflow the gold count; piece {} is kept", value, piece->Id);
    return Result::Refused;
  }
  const EquipCard* card = Card(*piece);
  // Settled before the piece leaves the list. It also implies a card, which the save callback
  // relies on when it reads the slot type.
  const bool wornHere = card && Slot(card->EquipType) == piece;
  if (wornHere) RemoveFromRun(piece);
  auto& owned = saves.state.EquipDatas;
  const auto at = std::find(owned.begin(), owned.end(), piece);
  // Remembered so that a failed save puts the piece back at its old place in the list.
  const auto index = at - owned.begin();
  owned.erase(at);
  saves.state.GoldsNumber += static_cast<int32_t>(value);
  const bool stored = saves.SaveWith([&](engine::KeyValueStore::Batch& batch) {
    if (wornHere) SaveManager::SetEquipWeaponId(batch, character_, card->EquipType, 0);
  });
  if (!stored) {
    saves.state.GoldsNumber -= static_cast<int32_t>(value);
    owned.insert(owned.begin() + index, piece);
    if (wornHere) AddToRun(piece);
    return Result::NotSaved;
  }
  // Cleared after the save has succeeded, so the rollback above has no flag to restore.
  piece->IsEquip = false;
  EventCenter::Broadcast(MetaEventType::ChangeGolds, MetaEventArg{static_cast<int>(value)});
  return Result::Done;
}

// Sells the whole selection with a single save: either all accepted pieces go, or none and the
// result is 0. Null, unowned, worn and repeated pieces are skipped, as are those without a price.
int EquipmentBench::BulkRecycle(const std::vector<Piece>& pieces) {
  SaveManager& saves = Saves();
  std::vector<Piece> taken;
  int64_t total = 0;
  for (const Piece& piece : pieces) {
    if (!Owned(piece) || piece->IsEquip || std::find(taken.begin(), taken.end(), piece) != taken.end()) {
      engine::log::Warn("bulk recycle: a piece that is not owned, or is worn, is skipped");
      continue;
    }
    const int64_t value = RecycleValue(*piece);
    if (value < 0) continue;
    // Counts the gold already promised to earlier pieces. One that does not fit is passed over,
    // and a cheaper one later may still go: with room for 100, values of 80, 30 and 15 sell the
    // first and the last for 95.
    if (GoldWouldOverflow(saves.state.GoldsNumber, total + value)) {
      engine::log::Error("bulk recycle: {} gold more would overflow the gold count; piece {} is kept", value, piece->Id);
      continue;
    }
    total += value;
    taken.push_back(piece);
  }
  if (taken.empty()) return 0;
  // Copies the handles, not the pieces, which is enough to restore the list and its order.
  const std::vector<Piece> before = saves.state.EquipDatas;
  auto& owned = saves.state.EquipDatas;
  owned.erase(std::remove_if(owned.begin(), owned.end(),
                             [&](const Piece& p) { return std::find(taken.begin(), taken.end(), p) != taken.end(); }),
              owned.end());
  saves.state.GoldsNumber += static_cast<int32_t>(total);
  if (!saves.SaveWith({})) {
    saves.state.GoldsNumber -= static_cast<int32_t>(total);
    owned = before;
    return 0;
  }
  EventCenter::Broadcast(MetaEventType::ChangeGolds, MetaEventArg{static_cast<int>(total)});
  return static_cast<int>(taken.size());
}

// Fills the empty slots other than the weapon's and leaves worn pieces as they are. It takes the
// first piece the run accepts, in the order GetAllNoEquipData returns them, without comparing
// tiers here.
int EquipmentBench::AutoFill() {
  std::vector<std::pair<EquipType, Piece>> filled;
  for (size_t i = 1; i < std::size(kSlots); ++i) {
    const EquipType slot = kSlots[i];
    if (Slot(slot)) continue;
    for (const Piece& piece : Saves().GetAllNoEquipData(slot)) {
      if (run_ && !run_->CanTakeEquipment(*piece)) continue;
      piece->IsEquip = true;
      AddToRun(piece);
      filled.emplace_back(slot, piece);
      break;
    }
  }
  if (filled.empty()) return 0;
  const bool stored = Saves().SaveWith([&](engine::KeyValueStore::Batch& batch) {
    for (const auto& [slot, piece] : filled) SaveManager::SetEquipWeaponId(batch, character_, slot, piece->Id);
  });
  if (!stored) {
    // The filled slots were empty before, so undoing means taking the new pieces off again with
    // nothing to put back.
    for (const auto& [slot, piece] : filled) {
      RemoveFromRun(piece);
      piece->IsEquip = false;
    }
    return 0;
  }
  ReportIfFull();
  return static_cast<int>(filled.size());
}

// Empties all slots but the weapon's in one save and returns how many pieces came off; 0 means
// that nothing was worn there or that the save failed and the pieces are back on.
int EquipmentBench::TakeOffAll() {
  std::vector<std::pair<EquipType, Piece>> taken;
  for (size_t i = 1; i < std::size(kSlots); ++i) {
    const Piece piece = Slot(kSlots[i]);
    if (!piece) continue;
    piece->IsEquip = false;
    RemoveFromRun(piece);
    taken.emplace_back(kSlots[i], piece);
  }
  if (taken.empty()) return 0;
  const bool stored = Saves().SaveWith([&](engine::KeyValueStore::Batch& batch) {
    for (const auto& entry : taken) SaveManager::SetEquipWeaponId(batch, character_, entry.first, 0);
  });
  if (!stored) {
    for (const auto& entry : taken) {
      entry.second->IsEquip = true;
      AddToRun(entry.second);
    }
    return 0;
  }
  return static_cast<int>(taken.size());
}
