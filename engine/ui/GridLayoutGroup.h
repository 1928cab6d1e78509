#pragma once
// Children in a grid of equal cells, filled line by line from a start corner along a start axis.
// The number of cells per line comes from a fixed column or row count, or (flexible) from how
// many cells fit in the group's width or height.
#include "engine/ui/LayoutGroup.h"

namespace engine {

class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner : uint8_t { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class StartAxis : uint8_t { Horizontal, Vertical };
  enum class Constraint : uint8_t { Flexible, FixedColumnCount, FixedRowCount };

  Vec2 cellSize() const { return cellSize_; }
  void SetCellSize(Vec2 v) { Set(cellSize_, v); }
  Vec2 spacing() const { return spacing_; }
  void SetSpacing(Vec2 v) { Set(spacing_, v); }
  Corner startCorner() const { return startCorner_; }
  void SetStartCorner(Corner c) { Set(startCorner_, c); }
  StartAxis startAxis() const { return startAxis_; }
  void SetStartAxis(StartAxis a) { Set(startAxis_, a); }
  Constraint constraint() const { return constraint_; }
  void SetConstraint(Constraint c) { Set(constraint_, c); }
  int constraintCount() const { return constraintCount_; }
  // At least 1.
  void SetConstraintCount(int n) { Set(constraintCount_, n < 1 ? 1 : n); }

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
  void SetLayoutVertical() override { SetCellsAlongAxis(1); }

 protected:
  struct Cells {
    int countX = 1, countY = 1;          // cells that fit (or the constraint) on each axis
    int perMainAxis = 1;                 // cells per line along the start axis
    int actualX = 1, actualY = 1;        // columns and rows actually used
  };
  // The cell counts for `childCount` children in the group's current rectangle.
  Cells CountCells(int childCount);
  // Axis 0 sizes the children; axis 1 places them.
  virtual void SetCellsAlongAxis(int axis);

 private:
  Vec2 cellSize_{100.f, 100.f};
  Vec2 spacing_{};
  Corner startCorner_ = Corner::UpperLeft;
  StartAxis startAxis_ = StartAxis::Horizontal;
  Constraint constraint_ = Constraint::Flexible;
  int constraintCount_ = 2;
};

}  // namespace engine
