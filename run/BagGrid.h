#pragma once
// The backpack grid as the run sees it: its cells (usable from the start, unlocked in this run, or
// locked), the shapes placed on them, and what a drop does: a weapon placed on usable cells pushes
// their occupants out, a weapon dropped onto an identical weapon that can go up a tier merges into
// it, a bag dropped on locked cells next to the usable area unlocks them. The weapons the character
// fights with are exactly the placed weapons: every change of the placed shapes rebuilds them in
// the run data (weapons the run gained otherwise, from its items, stay).
//
// Cells are numbered from 1, row by row. The screen's drag items and the pilot drive this model
// with cell ids; the screen only turns pointer positions into ids.
#include <array>
#include <span>
#include <vector>

#include "combat/units/BagShape.h"
#include "data/BagLayout.h"

class PlayerRunData;
struct SaveDragItem;
class WeaponCard;

// One shape of the backpack: a weapon, or a bag that unlocks cells.
class BagItem final : public BagShape {
 public:
  // A weapon shape with the cells of its weapon's shape.
  BagItem(WeaponCard* weapon, std::vector<BagCellOffset> cells) : weapon_(weapon), cells_(std::move(cells)) {}
  // A bag shape: its index among the shop's bags, and whether it still needs its advert.
  static BagItem Bag(int bagIndex, std::vector<BagCellOffset> cells, bool adLock) {
    BagItem bag(nullptr, std::move(cells));
    bag.bagIndex_ = bagIndex;
    bag.adLock_ = adLock;
    return bag;
  }

  WeaponCard* Weapon() const override { return weapon_; }
  int PlaceBagItem() const override { return placeId_; }
  std::span<const int> CellIds() const override { return cellIds_; }
  size_t NearCellCount() const override { return nearOccupants_.size(); }
  const BagShape* NearCellOccupant(size_t i) const override { return i < nearOccupants_.size() ? nearOccupants_[i] : nullptr; }

  bool IsBag() const { return bagIndex_ >= 0; }
  int BagIndex() const { return bagIndex_; }
  bool AdLocked() const { return adLock_; }
  void LiftAdLock() { adLock_ = false; }
  // The shape's cells, the first one {0, 0}.
  std::span<const BagCellOffset> Cells() const { return cells_; }
  // The cells touching the shape from outside (a cell next to two of its cells is listed twice).
  std::span<const int> NearCells() const { return nearCells_; }

 private:
  friend class BagGrid;
  WeaponCard* weapon_;
  std::vector<BagCellOffset> cells_;
  int bagIndex_ = -1;
  bool adLock_ = false;
  int placeId_ = -1;
  std::vector<int> cellIds_;
  bool placed_ = false;
  WeaponCard* applied_ = nullptr;  // the weapon the run data was given for this shape
  std::vector<int> nearCells_;
  std::vector<const BagShape*> nearOccupants_;
};

class BagGrid {
 public:
  enum class Outcome {
    Returned,  // back to the row (or left there); a placed one left the grid
    Placed,    // placed on the cells; pushedOut lists the shapes it sent back to the row
    Merged,    // went up into mergedInto; the dropped shape is used up
    Unlocked,  // a bag: its cells are usable now; the bag is used up
    NeedsAd,   // a bag that fits but needs its advert first; it stays in the row
  };
  struct Drop {
    Outcome outcome = Outcome::Returned;
    BagItem* mergedInto = nullptr;
    std::vector<BagItem*> pushedOut;
    std::vector<int> cells;  // the cells it lies on, or the cells unlocked
  };
  static constexpr int kNone = 0;  // no cell

  BagGrid() = default;
  explicit BagGrid(BagLayout layout);
  // The run data whose unlocked cells and weapons the grid keeps.
  void Bind(PlayerRunData* run) { run_ = run; }

  const BagLayout& layout() const { return layout_; }
  bool HasCell(int id) const { return id >= 1 && id <= layout_.CellCount(); }
  // Usable: from the start of every run, or unlocked in this run.
  bool IsActive(int id) const;
  // The neighbours [above, below, left, right]; kNone where there is none.
  std::array<int, 4> Neighbours(int id) const;
  // The cell `columns` right and `rows` down of a cell, or kNone off the grid.
  int CellAt(int id, int columns, int rows) const;
  // The cells under the shape's cells when its first cell lies on anchorId: for a weapon only the
  // usable ones (locked cells are not shown while it is dragged), for a bag every cell.
  std::vector<int> CellsUnder(const BagItem& item, int anchorId) const;
  // A bag fits on cells that are all locked and of which one touches a usable cell.
  bool CanUnlock(std::span<const int> cells) const;
  BagItem* Occupant(int id) const;
  // The shape is placed in the grid.
  bool ContainsItem(const BagItem& item) const { return item.placed_; }
  // Placed weapon shapes, in placing order.
  const std::vector<BagItem*>& Placed() const { return placed_; }

  // The end of a drag with the shape's first cell over anchorId (kNone: outside the grid).
  Drop DropAt(BagItem& item, int anchorId);
  // The end of a drag over another shape (in the row or in the grid), touching no cell: the two
  // merge when they hold the same weapon and it can go up a tier; else the dragged one goes back.
  Drop DropOn(BagItem& item, BagItem& target);
  // Back to the row: a placed shape leaves the grid and its weapon the run.
  void RemoveItem(BagItem& item);
  // A shape of a resumed run back on its saved cells. Cells that are not in the grid, or already
  // taken, are dropped with a log line; false (and not placed) when none is left. The weapons are
  // not rebuilt: the run data came back with them (see AdoptRestored).
  bool Restore(BagItem& item, const SaveDragItem& saved);
  // After the restores: the placed shapes become the run data's shapes; a weapon the run data does
  // not hold yet is given to it.
  void AdoptRestored();
  // The run's weapons from the placed shapes: the weapons given for shapes before are taken back,
  // then each placed shape's weapon is given in placing order.
  void RebuildWeapons();
  // A new run: the grid forgets its shapes without touching the run data.
  void Forget();

 private:
  void Vacate(BagItem& item);
  void Occupy(BagItem& item, std::vector<int> cells);
  void RefreshNear();
  BagItem* MergeTarget(const BagItem& item, std::span<const int> cells) const;
  static bool CanMerge(const BagItem& a, const BagItem& b);

  BagLayout layout_;
  PlayerRunData* run_ = nullptr;
  std::vector<BagItem*> occupants_;  // by cell id (0 unused)
  std::vector<BagItem*> placed_;
};
