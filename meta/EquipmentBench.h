#pragma once
// The rules of the equipment menu for one character: the six slots, the owned pieces not worn, the
// upgrade and recycle prices, and every change a player makes (equip, take off, upgrade, recycle
// one or many, fill the empty slots, take everything off). Each change is checked again when it is
// called, kept in step with the local player's run state (a piece's stats come off before it
// leaves a slot or changes level and go on again after), and saved in one write with the slot
// keys it touches, so a game killed at any point finds either the whole change or none of it.
#include <cstdint>
#include <memory>
#include <vector>

#include "data/CardEnums.h"
#include "data/EquipData.h"

class EquipCard;
class PlayerRunData;

class EquipmentBench {
 public:
  static constexpr int kMaxLevel = 10;
  static constexpr int kSlotCount = 6;
  static constexpr int kUpgradeMission = 105;
  static constexpr int kFullSlotsMission = 106;
  static constexpr int kGiftEnter = 3003;
  static constexpr int kGiftNoGolds = 3005;

  enum class Result { Done, MaxLevel, NoGolds, NoPrice, Refused, NotOwned, NotSaved };
  using Piece = std::shared_ptr<EquipData>;

  // `run` is the run state the worn pieces' stats are on (null: none is kept in step).
  EquipmentBench(int characterNumber, PlayerRunData* run) : character_(characterNumber), run_(run) {}

  static const EquipCard* Card(const EquipData& piece);
  // The card's tier (1 to 4); 0 without a card.
  static int Tier(const EquipData& piece);
  // WeaponLevelUpCost of the piece's tier and level while the level is at most 9; 0 at the maximum
  // and when the entry is missing or not positive (logged: such a price is refused).
  static int UpgradePrice(const EquipData& piece);
  // Every upgrade paid for the piece plus the base price of its tier; -1 (logged) when an entry is
  // missing or not positive, so the piece is not recycled for a wrong sum.
  static int64_t RecycleValue(const EquipData& piece);

  // The piece worn in a slot, or null.
  Piece Slot(EquipType slot) const;
  // The owned pieces not worn: best tier first (then slot type, then card) for the owned list, or
  // lowest tier first for the bulk list. Stable: equal pieces keep the profile's order.
  static std::vector<Piece> Unworn(bool bestFirst);
  // The upgrade mark of a worn piece: below the maximum and the gold covers the price.
  static bool CanUpgrade(const EquipData& piece);
  // The "better" mark of a piece in the owned list: the run state would take it and the character's
  // slot of its type is empty, or holds a lower tier (for a weapon, of the same weapon).
  bool IsBetter(const EquipData& piece) const;
  // All six slots hold a piece.
  bool SlotsFull() const;

  // Gold spent and the level raised by one; a worn piece's stats follow the new level. Broadcasts
  // "ChangeGolds", "UpgradeWeapon" (the card's ItemName) and "UpgradeRedPoint"; reports the mission.
  Result Upgrade(const Piece& piece);
  // Into its slot (the piece there before comes off); refused when the run state cannot take it.
  // Reports the full-slots mission when all six slots are then filled.
  Result Equip(const Piece& piece);
  // Out of this character's slot.
  Result Unequip(const Piece& piece);
  // Taken off when worn, removed from the profile and its value added to the gold, in one write.
  Result Recycle(const Piece& piece);
  // The owned, unworn pieces of the list recycled together and saved once; the others are skipped
  // (logged). How many were recycled.
  int BulkRecycle(const std::vector<Piece>& pieces);
  // Each empty slot from Head to Arm gets the best unworn piece of its type that the run state takes;
  // the weapon slot is never filled. How many slots were filled.
  int AutoFill();
  // Every piece from Head to Arm comes off; the weapon stays. How many came off.
  int TakeOffAll();

 private:
  bool Owned(const Piece& piece) const;
  void AddToRun(const Piece& piece);
  void RemoveFromRun(const Piece& piece);
  void ReportIfFull() const;

  int character_;
  PlayerRunData* run_;
};
