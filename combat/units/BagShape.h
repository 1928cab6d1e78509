#pragma once
// What the run data reads of a weapon shape placed in the backpack grid. The backpack's drag
// item implements it; the run data never owns shapes.
#include <cstddef>
#include <span>

class WeaponCard;

class BagShape {
 public:
  virtual ~BagShape() = default;
  // The weapon the shape holds.
  virtual WeaponCard* Weapon() const = 0;
  // Id of the cell the shape is anchored on, and of every cell it covers.
  virtual int PlaceBagItem() const = 0;
  virtual std::span<const int> CellIds() const = 0;
  // The cells touching the shape from outside (a cell may be listed more than once): how many,
  // and the shape occupying the i-th of them, or null when it is empty.
  virtual size_t NearCellCount() const = 0;
  virtual const BagShape* NearCellOccupant(size_t i) const = 0;
};
