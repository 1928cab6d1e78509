/*
 * Places children by turning each index into a slot number, which is then split into a line and a
 * position on that line. The line feed exists only in that mapping: it skips slots, and the
 * measuring and placing passes both count lines from the last child's slot. A fixed row count is
 * the exception in measuring, where the constraint itself gives the height.
 */
#include "framework/MyGridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/ui/RectTransform.h"

using engine::GridLayoutGroup;

int MyGridLayoutGroup::SlotOf(int index, int lineFeedNum, int perLine) {
  perLine = std::max(1, perLine);
  if (lineFeedNum <= 0 || index < lineFeedNum) return index;
  return index + perLine - lineFeedNum % perLine;
}

int MyGridLayoutGroup::LinesPlaced(int childCount, int lineFeedNum, int perLine) {
  if (childCount <= 0) return 0;
  // Slots rise with the index, so the last child's line is the highest: 6 children, feed 5, 4 per
  // line give slot 8 and 8 / 4 + 1 = 3 lines.
  return SlotOf(childCount - 1, lineFeedNum, perLine) / std::max(1, perLine) + 1;
}

void MyGridLayoutGroup::SetLineFeedNum(int n) {
  LineFeedNum = n;
  engine::LayoutRebuilder::Rebuild(rectTransform());
}

void MyGridLayoutGroup::CalculateLayoutInputVertical() {
  const int n = static_cast<int>(rectChildren().size());
  const engine::Vec2 cell = cellSize();
  const float gapX = spacing().x, gapY = spacing().y;
  int rows = 1;
  if (constraint() == Constraint::FixedRowCount) {
    rows = constraintCount();
  } else {
    int perRow = constraintCount();
    if (constraint() == Constraint::Flexible) {
      const float width = rectTransform().rect().width;
      // A cell step of zero or less cannot be divided by, so the row is then unlimited. The 0.001
      // keeps an exact fit from rounding down: width 320, no padding, cells of 100 and gaps of 10
      // give 330.001 / 110, so 3.
      perRow = cell.x + gapX <= 0.f
                   ? INT_MAX
                   : std::max(1, static_cast<int>(std::floor((width - padding().horizontal() + gapX + 0.001f) /
                                                             (cell.x + gapX))));
    }
    // Clamping to the child count also keeps INT_MAX out of SlotOf, where adding the index would
    // overflow.
    rows = LinesPlaced(n, LineFeedNum, std::clamp(perRow, 1, std::max(1, n)));
  }
  // Each row is counted with a gap after it, so the one after the last row is taken off again.
  const float space = (cell.y + gapY) * static_cast<float>(rows) + padding().vertical() - gapY;
  SetLayoutInputForAxis(space, space, -1.f, 1);
}

void MyGridLayoutGroup::SetCellsAlongAxis(int) {
  const auto& children = rectChildren();
  const int n = static_cast<int>(children.size());
  Cells c = CountCells(n);
  // A line wider than the children places them as a line of exactly their count does.
  c.perMainAxis = std::clamp(c.perMainAxis, 1, std::max(1, n));
  // Lines across the start axis: those the slots take, not the plain child count's.
  const int lines = LinesPlaced(n, LineFeedNum, c.perMainAxis);
  if (startAxis() == StartAxis::Horizontal)
    c.actualY = std::clamp(c.countY, 1, std::max(1, lines));
  else
    c.actualX = std::clamp(c.countX, 1, std::max(1, lines));
  const engine::Vec2 cell = cellSize();
  const engine::Vec2 gap = spacing();
  const int cornerX = static_cast<int>(startCorner()) % 2;
  const int cornerY = static_cast<int>(startCorner()) / 2;
  const float startX = GetStartOffset(0, c.actualX * cell.x + (c.actualX - 1) * gap.x);
  const float startY = GetStartOffset(1, c.actualY * cell.y + (c.actualY - 1) * gap.y);
  const bool horizontalStart = startAxis() == StartAxis::Horizontal;
  for (int i = 0; i < n; ++i) {
    const int slot = SlotOf(i, LineFeedNum, c.perMainAxis);
    int x = horizontalStart ? slot % c.perMainAxis : slot / c.perMainAxis;
    int y = horizontalStart ? slot / c.perMainAxis : slot % c.perMainAxis;
    // Mirrors the column for a right-hand start corner: with 4 columns, x 0 becomes 3. This needs
    // the line count that includes skipped slots, or the result could go negative.
    if (cornerX == 1) x = c.actualX - 1 - x;
    if (cornerY == 1) y = c.actualY - 1 - y;
    engine::RectTransform& child = *children[static_cast<size_t>(i)];
    child.SetAnchors({0.f, 1.f}, {0.f, 1.f});
    SetChildAlongAxis(child, 0, startX + (cell.x + gap.x) * static_cast<float>(x), cell.x);
    SetChildAlongAxis(child, 1, startY + (cell.y + gap.y) * static_cast<float>(y), cell.y);
  }
}
