/*
 * Places children in cells of one fixed size. The input passes report the width and height the
 * grid needs; a flexible grid derives its rows from the rect's current width, so widths must be
 * settled before the vertical pass. SetCellsAlongAxis then takes the grid's shape from CountCells,
 * asks GetStartOffset where that block begins, and maps each child index to a column and row.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine {

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  const int n = static_cast<int>(rectChildren().size());
  int minColumns = 1, preferredColumns = 1;
  if (constraint_ == Constraint::FixedColumnCount) {
    minColumns = preferredColumns = constraintCount_;
  } else if (constraint_ == Constraint::FixedRowCount) {
    // Rounds up to whole columns: 7 children in 3 rows give 2.33, so 3 columns. The small
    // subtraction stops an exact quotient that float rounding pushed slightly up from gaining a
    // column.
    minColumns = preferredColumns = static_cast<int>(std::ceil(n / static_cast<float>(constraintCount_) - 0.001f));
  } else {
    minColumns = 1;
    // Prefers a roughly square grid: 10 children have a root of 3.16, so 4 columns.
    preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
  }
  const float pad = padding().horizontal();
  SetLayoutInputForAxis(pad + (cellSize_.x + spacing_.x) * minColumns - spacing_.x,
                        pad + (cellSize_.x + spacing_.x) * preferredColumns - spacing_.x, -1.f, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
  const int n = static_cast<int>(rectChildren().size());
  int minRows = 1;
  if (constraint_ == Constraint::FixedColumnCount) {
    minRows = static_cast<int>(std::ceil(n / static_cast<float>(constraintCount_) - 0.001f));
  } else if (constraint_ == Constraint::FixedRowCount) {
    minRows = constraintCount_;
  } else {
    const float width = rectTransform().rect().width;
    // One spacing is added because the last cell needs no gap after it: width 320 without padding,
    // cells of 100 and spacing 10 give 330 / 110, so 3 columns.
    const int cellsX = std::max(
        1, static_cast<int>(std::floor((width - padding().horizontal() + spacing_.x + 0.001f) / (cellSize_.x + spacing_.x))));
    minRows = static_cast<int>(std::ceil(n / static_cast<float>(cellsX)));
  }
  const float space = padding().vertical() + (cellSize_.y + spacing_.y) * minRows - spacing_.y;
  SetLayoutInputForAxis(space, space, -1.f, 1);
}

GridLayoutGroup::Cells GridLayoutGroup::CountCells(int n) {
  const Rect r = rectTransform().rect();
  Cells c;
  if (constraint_ == Constraint::FixedColumnCount) {
    c.countX = constraintCount_;
    if (n > c.countX) c.countY = n / c.countX + (n % c.countX > 0 ? 1 : 0);
  } else if (constraint_ == Constraint::FixedRowCount) {
    c.countY = constraintCount_;
    if (n > c.countY) c.countX = n / c.countY + (n % c.countY > 0 ? 1 : 0);
  } else {
    auto fit = [](float size, float pad, float cell, float gap) {
      // A step of zero or less cannot be divided by, so the count is left unbounded here and
      // clamped to the children or lines below.
      if (cell + gap <= 0.f) return INT_MAX;
      return std::max(1, static_cast<int>(std::floor((size - pad + gap + 0.001f) / (cell + gap))));
    };
    c.countX = fit(r.width, padding().horizontal(), cellSize_.x, spacing_.x);
    c.countY = fit(r.height, padding().vertical(), cellSize_.y, spacing_.y);
  }
  const int lines = [&](int perLine) {
    return static_cast<int>(std::ceil(n / static_cast<float>(std::max(1, perLine))));
  }(startAxis_ == StartAxis::Horizontal ? c.countX : c.countY);
  if (startAxis_ == StartAxis::Horizontal) {
    c.perMainAxis = c.countX;
    c.actualX = std::clamp(c.countX, 1, std::max(1, n));
    // Trims the grid to the lines in use, so the block is aligned by what it holds: 5 children
    // with room for 4 columns and 6 rows make 4 by 2.
    c.actualY = std::clamp(c.countY, 1, std::max(1, lines));
  } else {
    c.perMainAxis = c.countY;
    c.actualY = std::clamp(c.countY, 1, std::max(1, n));
    c.actualX = std::clamp(c.countX, 1, std::max(1, lines));
  }
  return c;
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
  const auto& children = rectChildren();
  if (axis == 0) {
    // Sizes only; the vertical pass places the cells once the widths are known.
    for (RectTransform* child : children) {
      child->SetAnchors({0.f, 1.f}, {0.f, 1.f});
      child->SetSizeDelta(cellSize_);
    }
    return;
  }
  const int n = static_cast<int>(children.size());
  const Cells c = CountCells(n);
  // The remainder picks the horizontal side and the quotient the vertical one. A 1 mirrors the
  // index below: with 4 columns, column 0 becomes 3.
  const int cornerX = static_cast<int>(startCorner_) % 2;
  const int cornerY = static_cast<int>(startCorner_) / 2;
  const float requiredX = c.actualX * cellSize_.x + (c.actualX - 1) * spacing_.x;
  const float requiredY = c.actualY * cellSize_.y + (c.actualY - 1) * spacing_.y;
  const float startX = GetStartOffset(0, requiredX);
  const float startY = GetStartOffset(1, requiredY);
  for (int i = 0; i < n; ++i) {
    int x, y;
    if (startAxis_ == StartAxis::Horizontal) {
      x = i % c.perMainAxis;
      y = i / c.perMainAxis;
    } else {
      x = i / c.perMainAxis;
      y = i % c.perMainAxis;
    }
    if (cornerX == 1) x = c.actualX - 1 - x;
    if (cornerY == 1) y = c.actualY - 1 - y;
    RectTransform& child = *children[static_cast<size_t>(i)];
    SetChildAlongAxis(child, 0, startX + (cellSize_.x + spacing_.x) * x, cellSize_.x);
    SetChildAlongAxis(child, 1, startY + (cellSize_.y + spacing_.y) * y, cellSize_.y);
  }
}

}  // namespace engine
