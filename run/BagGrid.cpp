/*
 * Keeps which shape lies on which cell and turns a drop into a placement, a merge, an unlock or a
 * return. DropAt and DropOn change the shapes through Vacate and Occupy, which keep occupants_,
 * placed_ and the item's own cell list in step; RebuildWeapons then carries the placed shapes over
 * to the run data and RefreshNear updates the neighbour lists. A resumed run goes through Restore
 * for its shapes and then AdoptRestored instead, as its weapons came back with it. The grid holds
 * bare pointers, so an item must stay at its address while it is placed.
 */
#include "run/BagGrid.h"

#include <algorithm>

#include "combat/units/PlayerRunData.h"
#include "data/SaveRecords.h"
#include "data/WeaponCard.h"
#include "engine/core/Log.h"

namespace {

bool SameWeapon(const WeaponCard* a, const WeaponCard* b) { return a && b && a->CardNumber == b->CardNumber; }

bool Has(std::span<const int> ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

}  // namespace

// One slot more than there are cells lets a cell id index the list directly; slot 0 stays null.
BagGrid::BagGrid(BagLayout layout) : layout_(std::move(layout)) {
  occupants_.assign(static_cast<size_t>(layout_.CellCount() + 1), nullptr);
}

bool BagGrid::IsActive(int id) const {
  if (!HasCell(id)) return false;
  if (Has(layout_.ActiveCells, id)) return true;
  return run_ && Has(run_->BagUnlocks, id);
}

int BagGrid::CellAt(int id, int columns, int rows) const {
  if (!HasCell(id)) return kNone;
  // Ids start at 1, so one is taken off before the division and added back at the end. With 5
  // cells a line, cell 7 is column 1, row 1; one right and one down gives 2 * 5 + 2 + 1 = 13. The
  // column check keeps a step right from cell 5 from wrapping round to cell 6.
  const int line = layout_.LineCells;
  const int column = (id - 1) % line + columns;
  const int row = (id - 1) / line + rows;
  if (column < 0 || column >= line || row < 0 || row >= layout_.Rows) return kNone;
  return row * line + column + 1;
}

std::array<int, 4> BagGrid::Neighbours(int id) const {
  return {CellAt(id, 0, -1), CellAt(id, 0, 1), CellAt(id, -1, 0), CellAt(id, 1, 0)};
}

std::vector<int> BagGrid::CellsUnder(const BagItem& item, int anchorId) const {
  std::vector<int> cells;
  if (!HasCell(anchorId)) return cells;
  for (const BagCellOffset& offset : item.cells_) {
    const int cell = CellAt(anchorId, offset.dx, offset.dy);
    // A skipped cell makes the result shorter than the shape, which is how DropAt tells that the
    // shape does not fit.
    if (cell == kNone) continue;
    if (!item.IsBag() && !IsActive(cell)) continue;
    cells.push_back(cell);
  }
  return cells;
}

bool BagGrid::CanUnlock(std::span<const int> cells) const {
  if (cells.empty()) return false;
  bool touches = false;
  for (int cell : cells) {
    if (IsActive(cell)) return false;
    // kNone is no cell, so IsActive is false for a neighbour off the grid.
    for (int near : Neighbours(cell)) touches = touches || IsActive(near);
  }
  return touches;
}

BagItem* BagGrid::Occupant(int id) const { return HasCell(id) ? occupants_[static_cast<size_t>(id)] : nullptr; }

bool BagGrid::CanMerge(const BagItem& a, const BagItem& b) {
  return &a != &b && !a.IsBag() && !b.IsBag() && SameWeapon(a.weapon_, b.weapon_) && b.weapon_->HigherLevelCard;
}

BagItem* BagGrid::MergeTarget(const BagItem& item, std::span<const int> cells) const {
  for (BagItem* placed : placed_) {
    if (!SameWeapon(placed->weapon_, item.weapon_) || !placed->weapon_->HigherLevelCard) continue;
    // The drop must cover every cell of the placed weapon; covering only some of them pushes it
    // out in DropAt instead.
    if (std::all_of(placed->cellIds_.begin(), placed->cellIds_.end(), [&](int c) { return Has(cells, c); })) return placed;
  }
  return nullptr;
}

// applied_ is left as it is: RebuildWeapons still needs it to take back the weapon of a shape that
// has left the grid.
void BagGrid::Vacate(BagItem& item) {
  for (int cell : item.cellIds_)
    if (Occupant(cell) == &item) occupants_[static_cast<size_t>(cell)] = nullptr;
  item.cellIds_.clear();
  item.placeId_ = -1;
  item.nearCells_.clear();
  item.nearOccupants_.clear();
  if (item.placed_) std::erase(placed_, &item);
  item.placed_ = false;
}

void BagGrid::Occupy(BagItem& item, std::vector<int> cells) {
  for (int cell : cells) occupants_[static_cast<size_t>(cell)] = &item;
  item.placeId_ = cells.empty() ? -1 : cells.front();
  item.cellIds_ = std::move(cells);
  item.placed_ = true;
  placed_.push_back(&item);
}

void BagGrid::RefreshNear() {
  for (BagItem* item : placed_) {
    item->nearCells_.clear();
    item->nearOccupants_.clear();
    for (int cell : item->cellIds_) {
      for (int near : Neighbours(cell)) {
        if (near == kNone || Has(item->cellIds_, near)) continue;
        item->nearCells_.push_back(near);
        item->nearOccupants_.push_back(Occupant(near));
      }
    }
  }
}

BagGrid::Drop BagGrid::DropAt(BagItem& item, int anchorId) {
  Drop drop;
  std::vector<int> cells = CellsUnder(item, anchorId);
  if (cells.empty() || cells.size() != item.cells_.size()) {
    RemoveItem(item);
    return drop;
  }
  if (item.IsBag()) {
    if (!CanUnlock(cells)) return drop;
    drop.cells = cells;
    if (item.adLock_) {
      drop.outcome = Outcome::NeedsAd;
      return drop;
    }
    if (run_) run_->BagUnlocks.insert(run_->BagUnlocks.end(), cells.begin(), cells.end());
    else engine::log::Error("backpack: no run data to unlock cells for");
    drop.outcome = Outcome::Unlocked;
    return drop;
  }
  // A weapon dropped back on its own cells can be its own match; it must not go up a tier by
  // itself, so it goes on to be placed.
  if (BagItem* into = MergeTarget(item, cells); into && into != &item) {
    into->weapon_ = into->weapon_->HigherLevelCard;
    Vacate(item);
    RebuildWeapons();
    RefreshNear();
    drop.outcome = Outcome::Merged;
    drop.mergedInto = into;
    return drop;
  }
  // The occupants go back to the row, from the last cell to the first; a shape moved onto cells
  // overlapping its own is taken up first and placed anew.
  for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
    BagItem* occupant = Occupant(*it);
    if (!occupant) continue;
    // Vacating frees all cells of the occupant, so a shape lying under several of the cells is met
    // and pushed out once.
    Vacate(*occupant);
    if (occupant != &item) drop.pushedOut.push_back(occupant);
  }
  Vacate(item);
  Occupy(item, cells);
  RebuildWeapons();
  RefreshNear();
  drop.outcome = Outcome::Placed;
  drop.cells = std::move(cells);
  return drop;
}

BagGrid::Drop BagGrid::DropOn(BagItem& item, BagItem& target) {
  Drop drop;
  if (!CanMerge(item, target)) {
    RemoveItem(item);
    return drop;
  }
  // Read before Vacate clears placed_. Two shapes of the row merge without touching the run's
  // weapons.
  const bool changesWeapons = item.placed_ || target.placed_;
  target.weapon_ = target.weapon_->HigherLevelCard;
  Vacate(item);
  // The merged shape fights at its new tier at once, wherever the dragged one came from.
  if (changesWeapons) RebuildWeapons();
  RefreshNear();
  drop.outcome = Outcome::Merged;
  drop.mergedInto = &target;
  return drop;
}

void BagGrid::RemoveItem(BagItem& item) {
  const bool wasPlaced = item.placed_;
  Vacate(item);
  if (!wasPlaced) return;
  RebuildWeapons();
  RefreshNear();
}

bool BagGrid::Restore(BagItem& item, const SaveDragItem& saved) {
  std::vector<int> cells;
  for (int32_t id : saved.BagItems) {
    if (!HasCell(id)) {
      engine::log::Error("backpack: the saved cell {} of weapon {} is not a cell of the backpack; dropped", id,
                         saved.CardNumber);
      continue;
    }
    // The second test catches an id saved twice: cells 3, 3, 4 come back as 3, 4.
    if (Occupant(id) || Has(cells, id)) {
      engine::log::Error("backpack: the saved cell {} of weapon {} is taken already; dropped", id, saved.CardNumber);
      continue;
    }
    cells.push_back(id);
  }
  if (cells.empty()) {
    engine::log::Error("backpack: weapon {} has no saved cell left in the backpack; it goes back to the row",
                       saved.CardNumber);
    return false;
  }
  Vacate(item);
  Occupy(item, std::move(cells));
  if (Has(item.cellIds_, saved.PlaceId)) item.placeId_ = saved.PlaceId;
  else engine::log::Error("backpack: weapon {} was anchored on cell {}, which it does not cover; cell {} is used",
                          saved.CardNumber, saved.PlaceId, item.placeId_);
  RefreshNear();
  return true;
}

void BagGrid::AdoptRestored() {
  if (!run_) return;
  run_->BagShapes.clear();
  for (BagItem* item : placed_) {
    const auto held = std::count_if(run_->Weapons.begin(), run_->Weapons.end(),
                                    [&](const WeaponCard* w) { return SameWeapon(w, item->weapon_); });
    const auto claimed = std::count_if(run_->BagShapes.begin(), run_->BagShapes.end(),
                                       [&](const BagShape* s) { return SameWeapon(s->Weapon(), item->weapon_); });
    // Counting tells equal weapons apart: with two held and three placed, the first two see 2 > 0
    // and 2 > 1 and are adopted, the third sees 2 > 2 and is given.
    if (held > claimed) {
      run_->BagShapes.push_back(item);
    } else {
      engine::log::Error("backpack: the resumed run did not hold weapon {} of its backpack; it is given again",
                         item->weapon_ ? item->weapon_->CardNumber : 0);
      run_->AddBagWeapon(item);
    }
    item->applied_ = item->weapon_;
  }
}

void BagGrid::RebuildWeapons() {
  if (!run_) return;
  const std::vector<BagShape*> before = std::move(run_->BagShapes);
  run_->BagShapes.clear();
  for (BagShape* shape : before) {
    const auto* item = dynamic_cast<const BagItem*>(shape);
    // After a merge weapon_ is already the higher tier, while applied_ is still the card the run
    // was given; taking back weapon_ would leave the old one in the run.
    WeaponCard* given = item ? item->applied_ : shape->Weapon();
    if (!given) continue;
    // Only a weapon the run data still holds is taken back (its stats were applied with it).
    const bool held = std::any_of(run_->Weapons.begin(), run_->Weapons.end(),
                                  [&](const WeaponCard* w) { return SameWeapon(w, given); });
    if (held) run_->RemoveWeapon(given);
  }
  for (BagItem* item : placed_) {
    run_->AddBagWeapon(item);
    item->applied_ = item->weapon_;
  }
}

void BagGrid::Forget() {
  // Vacate erases from placed_, so the loop walks a copy.
  for (BagItem* item : std::vector<BagItem*>(placed_)) Vacate(*item);
  std::fill(occupants_.begin(), occupants_.end(), nullptr);
}
